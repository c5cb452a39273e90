// Writes quiz sites with the program's own writers, serves them over
// loopback through the program's preview server (no character set declared,
// as on a plain web server), and plays them in Chromium with randomness and
// time under the test's control.
import { execFileSync, spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve, sep, delimiter } from 'node:path';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';

const here = new URL('.', import.meta.url).pathname;
const makeSite = process.env.MONDORA_MAKE_SITE ?? resolve(here, '../../build/bin/make-test-site');
const cli = process.env.MONDORA_CLI ?? resolve(here, '../../build/bin/mondora-cli');

export function findChromium() {
  if (process.env.MONDORA_CHROMIUM) return process.env.MONDORA_CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = join(dir, name);
      if (existsSync(candidate)) return candidate;
    }
  }
  throw new Error('chromium was not found on PATH (or in MONDORA_CHROMIUM)');
}

// Runs mondora-cli with the arguments; fails the test when it fails.
export function runCli(args) {
  execFileSync(cli, args, { stdio: ['ignore', 'ignore', 'inherit'] });
}

// A quiz is {questions: [{text, choices: [correct, ...]}], settings: {...}},
// every text as the author typed it; files (path in the folder: bytes) are
// there before the site is written, as the pictures a quiz shows.
export function writeSite(quiz, files = {}) {
  const folder = mkdtempSync(join(tmpdir(), 'mondora-site-'));
  for (const [name, bytes] of Object.entries(files)) {
    mkdirSync(dirname(join(folder, name)), { recursive: true });
    writeFileSync(join(folder, name), bytes);
  }
  const description = join(folder, 'quiz.json');
  writeFileSync(description, JSON.stringify(quiz));
  execFileSync(makeSite, [description, folder + sep], { stdio: ['ignore', 'ignore', 'inherit'] });
  rmSync(description);
  return folder;
}

// Serves the folder through the program's own preview server, as an author
// would try a quiz before putting it on a web server.
export async function serve(folder) {
  const server = spawn(cli, ['serve', folder], { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((resolveUrl, reject) => {
    let said = '';
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const line = said.split('\n')[0];
      if (said.includes('\n')) resolveUrl(line.replace(/index\.html$/, ''));
    });
    server.on('exit', (code) => reject(new Error(`mondora-cli serve ended with ${code}`)));
  });
  return {
    url,
    close: () =>
      new Promise((done) => {
        server.removeAllListeners('exit');
        server.on('exit', done);
        server.kill();
      }),
  };
}

export async function launchBrowser() {
  return chromium.launch({
    executablePath: findChromium(),
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
}

// A page with Math.random answering from `draws` (each a number from 0 up
// to 1, used in turn across all pages and frames and then repeated) and the
// page clock installed, so no test waits for real seconds.
export async function newPage(browser, { draws, clock = true, slow = [] } = {}) {
  const context = await browser.newContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  if (draws) {
    // Every page of the frameset takes the next number from one count kept
    // in the top window, so the sequence runs on across page loads.
    await page.addInitScript((values) => {
      Math.random = () => {
        const shared = window.top;
        shared.__draw = shared.__draw ?? 0;
        return values[shared.__draw++ % values.length];
      };
    }, draws);
  }
  // Files named in `slow` arrive late, as they may over a real network.
  for (const file of slow) {
    await page.route(`**/${file}`, async (route) => {
      await new Promise((r) => setTimeout(r, 300));
      await route.continue();
    });
  }
  if (clock) await page.clock.install();
  return { page, errors };
}

// Opens a site's frameset in a new page.
export async function openQuiz(browser, site, options = {}) {
  const { page, errors } = await newPage(browser, options);
  await page.goto(site.url + 'index.html');
  const quiz = new Quiz(page, errors);
  page.on('framenavigated', (frame) => {
    if (frame.name() === 'main') quiz.visited.push(new URL(frame.url()).pathname.split('/').pop());
  });
  await quiz.waitFor('main.html');
  return quiz;
}

// Tags the window of a page load; a new load is a new window.
function tagLoad() {
  return (window.__load ??= crypto.randomUUID());
}

export class Quiz {
  constructor(page, errors) {
    this.page = page;
    this.errors = errors;
    // The pages frame main has shown, in order.
    this.visited = [];
  }

  get main() {
    return this.page.frame({ name: 'main' });
  }

  get scoreFrame() {
    return this.page.frame({ name: 'score' });
  }

  // Waits until frame main shows the page, fully loaded; with `after`, a
  // load other than the one that token names.
  async waitFor(file, { after } = {}) {
    const deadline = Date.now() + 10000;
    for (;;) {
      const frame = this.main;
      if (frame && frame.url().endsWith('/' + file)) {
        try {
          const [state, origin] = await frame.evaluate(() => [document.readyState, (window.__load ??= crypto.randomUUID())]);
          if (state === 'complete' && origin !== after) return frame;
        } catch {
          // The frame navigated while we asked; look again.
        }
      }
      if (Date.now() > deadline) throw new Error(`frame main never showed ${file} (it shows ${frame?.url()})`);
      await new Promise((r) => setTimeout(r, 10));
    }
  }

  // Names the page load now in frame main; changes with every load.
  async loadToken() {
    return this.main.evaluate(tagLoad);
  }

  // Waits for the page that follows the load `token` names, and says which.
  async nextPage(token) {
    const deadline = Date.now() + 10000;
    for (;;) {
      const frame = this.main;
      try {
        const [state, origin] = await frame.evaluate(() => [document.readyState, (window.__load ??= crypto.randomUUID())]);
        if (state === 'complete' && origin !== token) return new URL(frame.url()).pathname.split('/').pop();
      } catch {
        // Navigating; look again.
      }
      if (Date.now() > deadline) throw new Error('frame main never moved on');
      await new Promise((r) => setTimeout(r, 10));
    }
  }

  async start() {
    const token = await this.loadToken();
    await this.main.click('text=クイズの開始');
    return this.waitFor('Quiz.html', { after: token });
  }

  async score() {
    return this.scoreFrame.evaluate(() => {
      const form = document.scoreN;
      return [form.seikai.value, form.huseikai.value, form.ritu.value];
    });
  }

  async state() {
    return this.scoreFrame.evaluate(() => ({ trueA, falseA, tf, t_ans, used: [...used], start_t }));
  }

  // What the question page shows: its text, the index of the question and
  // the choice index behind each button in display order.
  async question() {
    return this.main.evaluate(() => ({ qN, dom: [...Dom], text: document.body.innerText }));
  }

  // Answers with the button at display position i and returns the next page.
  async answer(i) {
    const token = await this.loadToken();
    await this.main.locator('input[type=button]').nth(i).click();
    return this.nextPage(token);
  }

  // Answers with the button of choice index `choice` (0 is the correct one).
  async answerChoice(choice) {
    const position = await this.main.evaluate((c) => Dom.indexOf(c), choice);
    if (position < 0) throw new Error(`choice ${choice} is not shown`);
    return this.answer(position);
  }

  async write(text) {
    const token = await this.loadToken();
    await this.main.fill('input[name=ansF]', text);
    await this.main.click('input[type=button]');
    return this.nextPage(token);
  }

  async close() {
    await this.page.context().close();
  }
}

// Writes the quiz, serves it, opens it, plays it and checks that the pages
// raised no script error; cleans up whatever happens.
export async function withQuiz(browser, quiz, options, play) {
  const folder = writeSite(quiz);
  for (const [name, content] of Object.entries(options.files ?? {})) writeFileSync(join(folder, name), content);
  const site = await serve(folder);
  const run = await openQuiz(browser, site, options);
  try {
    await play(run, site);
    assert.deepEqual(run.errors, [], 'the pages raised no script error');
  } finally {
    await run.close();
    await site.close();
  }
}

// A quiz of n multiple-choice questions with three choices each.
export function choiceQuiz(n, settings = {}) {
  return {
    questions: Array.from({ length: n }, (_, k) => ({
      text: `問題${k + 1}：日本語の質問`,
      choices: [`正解${k + 1}`, `誤り${k + 1}`, `外れ${k + 1}`],
    })),
    settings: { timeC: '0', ...settings },
  };
}

export async function bodyText(frame) {
  return frame.evaluate(() => document.body.innerText);
}
