// The browser's part of `make bench` (tests/bench/bench.py runs it): a run
// of 1000 questions, each question page's own load time (navigation to
// load event, as the browser measures it) behind the preview server and
// behind a plain caching server, against the same page without its script,
// and the page at position 999, where the draw has one question left.
// Prints one JSON object.
import { spawn } from 'node:child_process';
import { readdirSync, readFileSync, utimesSync, writeFileSync } from 'node:fs';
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

// Both servers' runs side by side, one answer on each in turn, so whatever
// else the machine does weighs on both alike.
async function measure(browser, sites) {
  const quizzes = [];
  for (const site of sites) {
    const quiz = await openQuiz(browser, site, { clock: false });
    await quiz.start();
    quizzes.push({ site, quiz, pages: [], bare: [] });
  }
  for (let i = 0; i < questions; ++i) {
    for (const run of quizzes) {
      run.pages.push(await loadTime(run.quiz.main));
      await run.quiz.answer(0);
    }
  }
  // The same page without its script, in the same frame.
  for (let i = 0; i < 50; ++i) {
    for (const run of quizzes) {
      await run.quiz.main.goto(run.site.url + 'Quiz-noscript.html');
      run.bare.push(await loadTime(run.quiz.main));
    }
  }
  const results = [];
  for (const { quiz, pages, bare } of quizzes) {
    await quiz.close();
    results.push({
      page_ms: median(pages),
      noscript_ms: median(bare),
      page_to_noscript: median(pages) / median(bare),
      last_page_ms: pages[pages.length - 1],
      last_to_median: pages[pages.length - 1] / median(pages),
    });
  }
  return results;
}

const folder = writeSite(choiceQuiz(questions, { EndQ_N: String(questions) }));
const page = readFileSync(join(folder, 'Quiz.html'), 'latin1');
writeFileSync(
  join(folder, 'Quiz-noscript.html'),
  page.replace(/<SCRIPT[\s\S]*?<\/SCRIPT>/gi, '').replace(/ onLoad="[^"]*"/i, ''),
  'latin1',
);
// Files a day old, as on a real server: the plain server's dates then let
// the browser keep them without asking, the best a caching server gives.
const dayAgo = new Date(Date.now() - 86_400_000);
for (const name of readdirSync(folder)) utimesSync(join(folder, name), dayAgo, dayAgo);
const browser = await launchBrowser();
const sites = [await serve(folder), await plainServer(folder)];
const results = {};
try {
  [results.preview, results.plain] = await measure(browser, sites);
} finally {
  for (const site of sites) await site.close();
}
await browser.close();
results.preview_to_plain = results.preview.page_ms / results.plain.page_ms;
process.stdout.write(JSON.stringify(results) + '\n');
