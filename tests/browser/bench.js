// The browser's part of `make bench` (tests/bench/bench.py runs it): a run
// of 1000 questions, each question page's own load time (navigation to
// load event, as the browser measures it) behind the preview server and
// behind a plain caching server, against the same page without its script,
// and the page at position 999, where the draw has one question left.
// Prints one JSON object.
import { spawn } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { choiceQuiz, launchBrowser, openQuiz, serve, writeSite } from './harness.js';

const questions = Number(process.env.MONDORA_BENCH_QUESTIONS ?? 1000);

async function plainServer(folder) {
  const server = spawn('python3', ['-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  const port = await new Promise((resolve, reject) => {
    let said = '';
    server.stdout.on('data', (chunk) => {
      said += chunk;
      const found = said.match(/port (\d+)/);
      if (found) resolve(found[1]);
    });
    server.on('exit', (code) => reject(new Error(`http.server ended with ${code}`)));
  });
  return {
    url: `http://127.0.0.1:${port}/`,
    close: () =>
      new Promise((done) => {
        server.removeAllListeners('exit');
        server.on('exit', done);
        server.kill();
      }),
  };
}

const loadTime = (frame) => frame.evaluate(() => performance.getEntriesByType('navigation')[0].duration);

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function measure(browser, site) {
  const quiz = await openQuiz(browser, site, { clock: false });
  const pages = [];
  await quiz.start();
  for (let i = 0; i < questions; ++i) {
    pages.push(await loadTime(quiz.main));
    await quiz.answer(0);
  }
  // The same page without its script, in the same frame.
  const bare = [];
  for (let i = 0; i < 50; ++i) {
    await quiz.main.goto(site.url + 'Quiz-noscript.html');
    bare.push(await loadTime(quiz.main));
  }
  await quiz.close();
  return {
    page_ms: median(pages),
    noscript_ms: median(bare),
    page_to_noscript: median(pages) / median(bare),
    last_page_ms: pages[pages.length - 1],
    last_to_median: pages[pages.length - 1] / median(pages),
  };
}

const folder = writeSite(choiceQuiz(questions, { EndQ_N: String(questions) }));
const page = readFileSync(join(folder, 'Quiz.html'), 'latin1');
writeFileSync(
  join(folder, 'Quiz-noscript.html'),
  page.replace(/<SCRIPT[\s\S]*?<\/SCRIPT>/gi, '').replace(/ onLoad="[^"]*"/i, ''),
  'latin1',
);
const browser = await launchBrowser();
const results = {};
for (const [name, start] of [
  ['preview', serve],
  ['plain', plainServer],
]) {
  const site = await start(folder);
  try {
    results[name] = await measure(browser, site);
  } finally {
    await site.close();
  }
}
await browser.close();
results.preview_to_plain = results.preview.page_ms / results.plain.page_ms;
process.stdout.write(JSON.stringify(results) + '\n');
