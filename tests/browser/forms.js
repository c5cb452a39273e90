// The forms a quiz is published in, each behind one driver, so one table of
// scenarios plays every form: the Shift_JIS site from a server that declares
// no character set, the UTF-8 site from servers that declare UTF-8 and
// Shift_JIS, the one-file quiz from the disk, from the preview server and
// inside another page's frame, and the SCORM package inside a learning
// platform's frame.
import { createServer } from 'node:http';
import { readFileSync, writeFileSync } from 'node:fs';
import { basename, extname, join, normalize } from 'node:path';
import { pathToFileURL } from 'node:url';
import { newPage, openQuiz, serve, writeSite } from './harness.js';
import { addPlatform } from './lms.js';

const types = { '.html': 'text/html', '.js': 'application/javascript', '.gif': 'image/gif' };

// A plain static server that declares a character set for every text file,
// as GitHub Pages (UTF-8) or a misconfigured host (Shift_JIS) does.
export async function serveDeclaring(folder, charset) {
  const server = createServer((request, response) => {
    const file = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^\/+/, '');
    try {
      const body = readFileSync(join(folder, file));
      const type = types[extname(file)] ?? 'application/octet-stream';
      response.writeHead(200, { 'Content-Type': type.startsWith('image') ? type : `${type}; charset=${charset}` });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((done) => server.close(done)),
  };
}

const siteViews = { 'Quiz.html': 'question', 'end.html': 'result', 'main.html': 'start' };

// The site in its frames, through the harness's Quiz.
class SiteDriver {
  constructor(quiz) {
    this.quiz = quiz;
    this.page = quiz.page;
    this.errors = quiz.errors;
  }
  // Waits until frame main holds a whole page, whichever it is.
  async settled() {
    const deadline = Date.now() + 10000;
    for (;;) {
      try {
        const frame = this.quiz.main;
        if (await frame.evaluate(() => document.readyState === 'complete' && document.body !== null)) return frame;
      } catch {
        // Navigating; look again.
      }
      if (Date.now() > deadline) throw new Error('frame main never settled');
      await new Promise((r) => setTimeout(r, 10));
    }
  }
  async text() {
    return (await this.settled()).evaluate(() => document.body.innerText);
  }
  async start() {
    await this.quiz.start();
    return 'question';
  }
  score() {
    return this.quiz.score();
  }
  async state() {
    const { trueA, falseA, used } = await this.quiz.state();
    return { trueA, falseA, used };
  }
  question() {
    return this.quiz.question();
  }
  async answerChoice(choice) {
    return siteViews[await this.quiz.answerChoice(choice)];
  }
  async write(text) {
    return siteViews[await this.quiz.write(text)];
  }
  async answerRight(n) {
    let view;
    for (let i = 0; i < n; ++i) view = await this.answerChoice(0);
    return view;
  }
  async doubleClickChoice(choice) {
    const token = await this.quiz.loadToken();
    const position = await this.quiz.main.evaluate((c) => Dom.indexOf(c), choice);
    await this.quiz.main.locator('input[type=button]').nth(position).dblclick();
    return siteViews[await this.quiz.nextPage(token)];
  }
  // A time-out answers the question and loads the next page a moment
  // later; the page's own answered flag says whether to wait for it.
  async tick(ms) {
    const token = await this.quiz.loadToken();
    await this.page.clock.runFor(ms);
    const answered = await this.quiz.main
      .evaluate((t) => window.__load !== t || (typeof kaitou_F !== 'undefined' && kaitou_F === 1), token)
      .catch(() => true);
    if (answered) await this.quiz.nextPage(token);
  }
  async images() {
    return (await this.settled()).evaluate(() => [...document.images].map((img) => img.src.split('/').pop()));
  }
  view() {
    return siteViews[new URL(this.quiz.main.url()).pathname.split('/').pop()];
  }
  close() {
    return this.quiz.close();
  }
}

// The one-file quiz: one page, one view redrawn in place.
class OfflineDriver {
  constructor(page, frame, errors, images) {
    this.page = page;
    this.frame = frame;
    this.errors = errors;
    this.imageNames = images;
    // The program's own player, and whether a learning platform holds it.
    this.player = true;
    this.platform = frame.name() === 'sco';
    // Served from the site, the default return address answers.
    this.backShown = !this.platform && frame.url().startsWith('http');
  }
  text() {
    return this.frame.evaluate(() => document.getElementById('main').innerText);
  }
  async start() {
    await this.frame.click('text=クイズの開始');
    return this.view();
  }
  // The score line is text; read as the site's fields hold it.
  score() {
    return this.frame.evaluate(() => ['seikai', 'huseikai', 'ritu'].map((id) => document.getElementById(id).textContent));
  }
  state() {
    return this.frame.evaluate(() => ({ trueA: score.trueA, falseA: score.falseA, used: [...score.used] }));
  }
  question() {
    return this.frame.evaluate(() => ({ qN, dom: [...Dom], text: document.getElementById('main').innerText }));
  }
  async position(choice) {
    const position = await this.frame.evaluate((c) => Dom.indexOf(c), choice);
    if (position < 0) throw new Error(`choice ${choice} is not shown`);
    return position;
  }
  async answerChoice(choice) {
    await this.frame.locator('#main button[data-choice]').nth(await this.position(choice)).click();
    return this.view();
  }
  async write(text) {
    await this.frame.fill('input[name=ansF]', text);
    await this.frame.click('#main button[data-choice="-1"]');
    return this.view();
  }
  async doubleClickChoice(choice) {
    await this.frame.locator('#main button[data-choice]').nth(await this.position(choice)).dblclick();
    return this.view();
  }
  async tick(ms) {
    await this.page.clock.runFor(ms);
  }
  // Answers n questions right, from inside the page, as a quick student would.
  async answerRight(n) {
    await this.frame.evaluate((count) => {
      for (let i = 0; i < count; ++i) document.querySelector('#main button[data-choice="0"]').click();
    }, n);
    return this.view();
  }
  // Each image by the name it was put in under.
  images() {
    return this.frame.evaluate(
      (names) => [...document.images].map((img) => names.find(([, uri]) => uri === img.src)?.[0] ?? img.src),
      this.imageNames,
    );
  }
  view() {
    return this.frame.evaluate(() => document.body.dataset.view);
  }
  close() {
    return this.page.context().close();
  }
}

function timerImages(folder) {
  return ['ct1.gif', 'ct2.gif'].map((name) => [name, `data:image/gif;base64,${readFileSync(join(folder, name)).toString('base64')}`]);
}

async function offline(browser, folder, options, open) {
  const { page, errors } = await newPage(browser, options);
  const frame = await open(page);
  await frame.waitForFunction(() => document.body.dataset.view === 'start');
  const driver = new OfflineDriver(page, frame, errors, timerImages(folder));
  // The page asks whether its return address answers before it shows it.
  if (driver.backShown) await frame.waitForFunction(() => !document.querySelector('a.back').hidden);
  return driver;
}

export const forms = [
  {
    name: 'the Shift_JIS site from a server that declares no character set',
    write: (quiz) => writeSite(quiz),
    serve: (folder) => serve(folder),
    open: async (browser, site, options) => new SiteDriver(await openQuiz(browser, site, options)),
  },
  {
    name: 'the UTF-8 site from a server that declares UTF-8',
    write: (quiz) => writeSite({ ...quiz, encoding: 'utf-8' }),
    serve: (folder) => serveDeclaring(folder, 'utf-8'),
    open: async (browser, site, options) => new SiteDriver(await openQuiz(browser, site, options)),
    slowRuns: false,
  },
  {
    name: 'the UTF-8 site from a server that declares Shift_JIS',
    write: (quiz) => writeSite({ ...quiz, encoding: 'utf-8' }),
    serve: (folder) => serveDeclaring(folder, 'Shift_JIS'),
    open: async (browser, site, options) => new SiteDriver(await openQuiz(browser, site, options)),
    slowRuns: false,
  },
  {
    name: 'offline.html from the disk',
    write: (quiz) => writeSite({ ...quiz, offline: true }),
    serve: async (folder) => ({ folder, close: async () => {} }),
    open: (browser, site, options) =>
      offline(browser, site.folder, options, async (page) => {
        await page.goto(pathToFileURL(join(site.folder, 'offline.html')).href);
        return page.mainFrame();
      }),
  },
  {
    name: 'offline.html from the preview server',
    write: (quiz) => writeSite({ ...quiz, offline: true }),
    serve: async (folder) => ({ folder, ...(await serve(folder)) }),
    open: (browser, site, options) =>
      offline(browser, site.folder, options, async (page) => {
        await page.goto(site.url + 'offline.html');
        return page.mainFrame();
      }),
  },
  {
    name: 'offline.html inside a frame of another page',
    write: (quiz) => {
      const folder = writeSite({ ...quiz, offline: true });
      writeFileSync(join(folder, 'host.html'), '<!DOCTYPE html><p>学習サイト</p><iframe name="quiz" src="offline.html" width="100%" height="900"></iframe>');
      return folder;
    },
    serve: async (folder) => ({ folder, ...(await serve(folder)) }),
    open: (browser, site, options) =>
      offline(browser, site.folder, options, async (page) => {
        await page.goto(site.url + 'host.html');
        const frame = page.frame({ name: 'quiz' });
        await frame.waitForLoadState('load');
        return frame;
      }),
  },
  {
    name: "the SCORM package's launch page inside a learning platform",
    write: (quiz) => {
      const folder = writeSite({ ...quiz, scorm: true });
      addPlatform(folder, join(folder, `${basename(folder)}.zip`));
      return folder;
    },
    serve: async (folder) => ({ folder, ...(await serve(folder)) }),
    open: (browser, site, options) =>
      offline(browser, site.folder, options, async (page) => {
        await page.goto(site.url + 'lms.html');
        const frame = page.frame({ name: 'sco' });
        await frame.waitForLoadState('load');
        return frame;
      }),
  },
];
