// The program's own player (offline.html and the SCORM launch page) as a
// student meets it on a phone, with the keyboard alone or a screen reader:
// axe-core finds no WCAG 2.x A or AA fault in any view, at 375 and 1280 px.
import { test, before, after } from 'node:test';
import { execFileSync } from 'node:child_process';
import assert from 'node:assert/strict';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchBrowser, runCli, serve, writeSite } from './harness.js';
import { addPlatform } from './lms.js';

const axeSource = new URL('node_modules/axe-core/axe.min.js', import.meta.url).pathname;
const wcag = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22a', 'wcag22aa'];

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

// A choice question and a written one.
const quiz = {
  questions: [
    { text: '日本の首都は？', choices: ['東京', '大阪', '京都'] },
    { text: '「はな」を漢字で', choices: ['花'] },
  ],
  settings: { EndQ_N: '2', timeC: '0', ans: '0' },
};
// The same with a time limit: the start page offers the choice of time,
// each question shows its timer.
const timedQuiz = { ...quiz, settings: { ...quiz.settings, timeC: '1', Max_T: '30' } };

async function openOffline(played, { width = 1280, clock = false } = {}) {
  const folder = writeSite({ ...played, offline: true });
  const context = await browser.newContext({ viewport: { width, height: 800 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  if (clock) await page.clock.install();
  await page.goto(pathToFileURL(join(folder, 'offline.html')).href);
  await page.waitForFunction(() => document.body.dataset.view === 'start');
  return { page, frame: page.mainFrame(), errors, close: () => context.close() };
}

// The violations of the WCAG rules in the frame's document, each with the
// places it was found.
async function violations(frame) {
  await frame.addScriptTag({ path: axeSource });
  const results = await frame.evaluate((tags) => window.axe.run(document, { runOnly: { type: 'tag', values: tags } }), wcag);
  assert.ok(results.passes.length >= 10, 'axe ran its rules');
  return results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

const view = (frame) => frame.evaluate(() => document.body.dataset.view);
const written = (frame) => frame.evaluate(() => Ans[qN].length === 1);

// Plays the quiz through, the choice question wrong, checking each view.
async function everyView(frame, check) {
  await check('start');
  await frame.click('text=クイズの開始');
  for (let i = 0; i < 2; ++i) {
    await check(`question ${i + 1}`);
    if (await written(frame)) {
      await frame.fill('input[name=ansF]', '花');
      await frame.click('button[data-choice="-1"]');
    } else {
      await frame.click('button[data-choice="1"]');
    }
  }
  assert.equal(await view(frame), 'result');
  await check('result');
  await frame.click('#review');
  await check('review');
}

for (const [width, played, name] of [
  [375, quiz, ''],
  [1280, quiz, ''],
  [375, timedQuiz, ', timed'],
]) {
  test(`offline.html has no WCAG A or AA fault in any view at ${width} px${name}`, async () => {
    const { frame, errors, close } = await openOffline(played, { width, clock: played === timedQuiz });
    const found = [];
    await everyView(frame, async (name) => {
      for (const v of await violations(frame)) found.push(`${name}: ${v}`);
    });
    assert.deepEqual(found, []);
    assert.deepEqual(errors, []);
    await close();
  });
}

test('the SCORM launch page in a platform has no WCAG A or AA fault in any view', async () => {
  const folder = writeSite(quiz);
  const zip = join(folder, 'quiz.zip');
  runCli(['scorm', join(folder, 'data.js'), zip]);
  addPlatform(folder, zip);
  const server = await serve(folder);
  const context = await browser.newContext({ viewport: { width: 375, height: 800 } });
  const page = await context.newPage();
  try {
    await page.goto(server.url + 'lms.html');
    const frame = page.frame({ name: 'sco' });
    await frame.waitForFunction(() => document.body.dataset.view === 'start');
    assert.equal(await frame.title(), folder.split('/').pop());
    const found = [];
    await everyView(frame, async (name) => {
      for (const v of await violations(frame)) found.push(`${name}: ${v}`);
    });
    assert.deepEqual(found, []);
    // Inside the platform もうやめる ends the attempt there.
    await frame.click('#back');
    await frame.click('#quit');
    assert.equal(await view(frame), 'closed');
    assert.equal(await frame.locator('#feedback').textContent(), '終了しました。このウィンドウを閉じてください。');
    assert.equal(await page.evaluate(() => calls.LMSFinish), 1);
  } finally {
    await context.close();
    await server.close();
  }
});

test('a run with the keyboard alone: Tab, Enter and the number keys; the focus on each heading', async () => {
  const { page, frame, errors, close } = await openOffline(quiz);
  await page.keyboard.press('Tab');
  assert.equal(await frame.evaluate(() => document.activeElement.id), 'start');
  await page.keyboard.press('Enter');
  for (let i = 0; i < 2; ++i) {
    const heading = await frame.evaluate(() => [document.activeElement.tagName, document.activeElement.textContent]);
    assert.deepEqual(heading, ['H2', `第 ${i + 1} 問 / 全 2 問`]);
    if (await written(frame)) {
      await page.keyboard.press('Tab');
      assert.equal(await frame.evaluate(() => document.activeElement.name), 'ansF');
      await page.keyboard.type('花');
      await page.keyboard.press('Enter');
    } else {
      // The key of the choice shown first answers with it.
      const first = await frame.evaluate(() => Dom[0]);
      const right = await frame.evaluate(() => score.trueA);
      await page.keyboard.press('1');
      assert.equal(await frame.evaluate(() => score.trueA + score.falseA), i + 1);
      assert.equal(await frame.evaluate(() => score.trueA), right + (first === 0 ? 1 : 0));
    }
  }
  assert.equal(await view(frame), 'result');
  assert.equal(await frame.evaluate(() => document.activeElement.id), 'result');
  assert.deepEqual(errors, []);
  await close();
});

test('a screen reader hears each choice by its text, the heading, the feedback and the result', async () => {
  const { page, frame, errors, close } = await openOffline({
    questions: [{ text: '日本の首都は？', choices: ['東京', '大阪', '京都'] }],
    settings: { EndQ_N: '1', timeC: '0', ans: '0' },
  });
  await frame.click('text=クイズの開始');
  const snapshot = await page.locator('#main').ariaSnapshot();
  for (const line of ['heading "第 1 問 / 全 1 問" [level=2]', 'button "東京"', 'button "大阪"', 'button "京都"'])
    assert.ok(snapshot.includes(line), `${line} in\n${snapshot}`);
  await page.getByRole('button', { name: '大阪' }).click();
  assert.equal(await frame.locator('#feedback').getAttribute('aria-live'), 'polite');
  assert.equal(
    await frame.locator('#feedback').textContent(),
    '不正解　正解は　東京。終了しました。全 1 問中 0 問正解、正解率 0 ％',
  );
  const report = await frame.locator('.report').innerText();
  assert.match(report, /^×　不正解/);
  assert.deepEqual(errors, []);
  await close();
});

test('the timer is a timer that speaks at 10 and 5 seconds only', async () => {
  const { page, frame, errors, close } = await openOffline(
    { questions: [{ text: 'Q', choices: ['a', 'b'] }], settings: { EndQ_N: '1', timeC: '1', Max_T: '12', ans: '2' } },
    { clock: true },
  );
  await frame.click('text=クイズの開始');
  await frame.evaluate(() => {
    window.heard = [];
    new MutationObserver(() => heard.push(document.getElementById('feedback').textContent)).observe(
      document.getElementById('feedback'),
      { childList: true, characterData: true, subtree: true },
    );
  });
  assert.equal(await frame.locator('#timer').getAttribute('role'), 'timer');
  assert.equal(await frame.locator('#timer').getAttribute('aria-live'), 'off');
  await page.clock.runFor(11_000);
  assert.equal(await frame.locator('#left').textContent(), '1');
  assert.deepEqual(await frame.evaluate(() => heard), ['残り10秒', '残り5秒']);
  await page.clock.runFor(1_000);
  assert.equal(await view(frame), 'result');
  assert.deepEqual(errors, []);
  await close();
});

test('at 320 px every choice is a target of 44 × 44 px or more, the whole row', async () => {
  const { frame, errors, close } = await openOffline(quiz, { width: 320 });
  await frame.click('text=クイズの開始');
  if (await written(frame)) {
    await frame.fill('input[name=ansF]', '花');
    await frame.click('button[data-choice="-1"]');
  }
  const boxes = await frame.evaluate(() =>
    [...document.querySelectorAll('button.choice')].map((b) => {
      const r = b.getBoundingClientRect();
      return { width: r.width, height: r.height, row: b.parentElement.getBoundingClientRect().width };
    }),
  );
  assert.equal(boxes.length, 3);
  for (const box of boxes) {
    assert.ok(box.width >= 44 && box.height >= 44, JSON.stringify(box));
    assert.equal(box.width, box.row);
  }
  const fits = () => frame.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth);
  assert.ok(await fits(), 'question');
  await frame.click('button[data-choice="0"]');
  if (await view(frame) === 'question') {
    await frame.fill('input[name=ansF]', '花');
    await frame.click('button[data-choice="-1"]');
  }
  await frame.click('#review');
  assert.ok(await fits(), 'review');
  assert.deepEqual(errors, []);
  await close();
});

test('もどる and もうやめる stay hidden while the default return address leads nowhere', async () => {
  const { frame, errors, close } = await openOffline(quiz);
  assert.equal(await frame.locator('a.back').isHidden(), true);
  await close();
  const set = await openOffline({ ...quiz, settings: { ...quiz.settings, B_pass: 'https://example.com/' } });
  assert.equal(await set.frame.locator('a.back').isVisible(), true);
  assert.equal(await set.frame.locator('a.back').getAttribute('href'), 'https://example.com/');
  assert.deepEqual([...errors, ...set.errors], []);
  await set.close();
});

// Plays one run from the start page: each question answered with the
// choice of place `pick(i)`, or the right answer written.
async function playRun(frame, count, pick = () => 0) {
  await frame.click('text=クイズの開始');
  const asked = [];
  for (let i = 0; i < count; ++i) {
    asked.push(await frame.evaluate(() => qN));
    if (await written(frame)) {
      await frame.fill('input[name=ansF]', await frame.evaluate(() => Ans[qN][0]));
      await frame.click('button[data-choice="-1"]');
    } else {
      await frame.click(`button[data-choice="${pick(i)}"]`);
    }
  }
  assert.equal(await view(frame), 'result');
  return asked;
}

test('解答の確認 lists every question asked with the answers and marks, a time-out too, and prints whole', async () => {
  const { page, frame, errors, close } = await openOffline(
    {
      questions: [
        { text: '日本の首都は？', choices: ['東京', '大阪'] },
        { text: '「はな」を漢字で', choices: ['花'] },
        { text: '1+1は？', choices: ['2', '3'] },
      ],
      settings: { EndQ_N: '3', timeC: '1', Max_T: '30', ans: '2' },
    },
    { clock: true },
  );
  await frame.click('text=クイズの開始');
  const expected = [];
  for (let i = 0; i < 3; ++i) {
    const [question, correct, isWritten] = await frame.evaluate(() => [Qz[qN], Ans[qN][0], Ans[qN].length === 1]);
    if (i === 2) {
      await page.clock.runFor(31_000);
      expected.push([String(i + 1), question, '時間切れ', correct, '× 不正解']);
    } else if (isWritten) {
      await frame.fill('input[name=ansF]', 'はな');
      await frame.click('button[data-choice="-1"]');
      expected.push([String(i + 1), question, 'はな', correct, '× 不正解']);
    } else {
      await frame.click('button[data-choice="0"]');
      expected.push([String(i + 1), question, correct, correct, '○ 正解']);
    }
  }
  await frame.click('#review');
  assert.equal(await view(frame), 'review');
  assert.equal(await frame.evaluate(() => document.activeElement.id), 'reviewed');
  const rows = () =>
    frame.evaluate(() => [...document.querySelectorAll('.review tbody tr')].map((tr) => [...tr.cells].map((c) => c.innerText)));
  assert.deepEqual(await rows(), expected);
  await page.emulateMedia({ media: 'print' });
  const printed = await frame.evaluate(() =>
    [...document.querySelectorAll('.review tbody tr')].every((tr) => tr.getBoundingClientRect().height > 0),
  );
  assert.ok(printed, 'every row prints');
  assert.equal(await frame.locator('#score').isVisible(), false);
  // Chromium's own PDF of the page holds every row.
  const pdf = join(mkdtempSync(join(tmpdir(), 'mondora-review-')), 'review.pdf');
  await page.pdf({ path: pdf, format: 'A4' });
  const lines = pdfLines(pdf).join('\n');
  for (const [, question, given] of expected) {
    assert.ok(lines.includes(question.replace(/ /g, '')), `${question} printed`);
    assert.ok(lines.includes(given), `${given} printed`);
  }
  assert.ok(lines.includes('時間切れ'));
  await page.emulateMedia({ media: 'screen' });
  await frame.click('#back');
  assert.equal(await view(frame), 'result');
  await frame.click('#review');
  assert.deepEqual(await rows(), expected);
  assert.deepEqual(errors, []);
  await close();
});

test('the author can leave the review out', async () => {
  const folder = writeSite(quiz);
  runCli(['offline', join(folder, 'data.js'), join(folder, 'no-review.html'), '--no-review']);
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(pathToFileURL(join(folder, 'no-review.html')).href);
  await page.waitForFunction(() => document.body.dataset.view === 'start');
  await playRun(page.mainFrame(), 2);
  assert.equal(await page.locator('#review').count(), 0);
  await context.close();
});

test('制限時間: 2倍 doubles the limit, なし removes the timer, --fixed-time offers no choice', async () => {
  const timed = { questions: [{ text: 'Q', choices: ['a', 'b'] }], settings: { EndQ_N: '1', timeC: '1', Max_T: '5', ans: '2' } };
  const { page, frame, errors, close } = await openOffline(timed, { clock: true });
  const labels = await frame.locator('fieldset.time label').allInnerTexts();
  assert.deepEqual(labels.map((l) => l.trim()), ['標準 (5秒)', '2倍 (10秒)', 'なし']);
  assert.equal(await frame.locator('fieldset.time legend').innerText(), '制限時間');
  await frame.check('input[name=time][value="2"]');
  await frame.click('text=クイズの開始');
  assert.equal(await frame.locator('#left').textContent(), '10');
  assert.equal(await frame.locator('.clock img').count(), 10);
  await page.clock.runFor(9_000);
  assert.equal(await view(frame), 'question');
  await page.clock.runFor(1_000);
  assert.equal(await view(frame), 'result');
  await frame.click('#again');
  await frame.check('input[name=time][value="0"]');
  await frame.click('text=クイズの開始');
  assert.equal(await frame.locator('#timer').count(), 0);
  await page.clock.runFor(60_000);
  assert.equal(await view(frame), 'question');
  assert.deepEqual(errors, []);
  await close();

  const folder = writeSite(timed);
  runCli(['offline', join(folder, 'data.js'), join(folder, 'fixed.html'), '--fixed-time']);
  const context = await browser.newContext();
  const fixed = await context.newPage();
  await fixed.goto(pathToFileURL(join(folder, 'fixed.html')).href);
  await fixed.waitForFunction(() => document.body.dataset.view === 'start');
  assert.equal(await fixed.locator('fieldset.time').count(), 0);
  await fixed.click('text=クイズの開始');
  assert.equal(await fixed.locator('#left').textContent(), '5');
  await context.close();
});

const fifty = {
  questions: Array.from({ length: 50 }, (_, k) => ({ text: `問題${k + 1}`, choices: [`正解${k + 1}`, `誤り${k + 1}`] })),
  settings: { EndQ_N: '10', timeC: '0' },
};

test('もう１回！ and a later visit ask the questions not yet asked: 5 runs of 10 ask all 50 once, the sixth starts over', async () => {
  const folder = writeSite({ ...fifty, offline: true });
  const context = await browser.newContext();
  const url = pathToFileURL(join(folder, 'offline.html')).href;
  let page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.view === 'start');
  const asked = [];
  for (let run = 0; run < 5; ++run) {
    if (run === 2) {
      // A later visit, in the same browser.
      await page.close();
      page = await context.newPage();
      await page.goto(url);
      await page.waitForFunction(() => document.body.dataset.view === 'start');
      assert.match(await page.locator('#main').innerText(), /前回の続きから出題します。/);
    } else if (run > 0) {
      await page.click('#again');
    }
    asked.push(...(await playRun(page.mainFrame(), 10)));
  }
  assert.deepEqual([...asked].sort((a, b) => a - b), [...Array(50).keys()]);
  await page.click('#again');
  const sixth = await playRun(page.mainFrame(), 10);
  assert.equal(new Set(sixth).size, 10);
  // 最初から forgets what was asked.
  await page.click('#again');
  await page.click('#reset');
  assert.doesNotMatch(await page.locator('#main').innerText(), /前回の続き/);
  await context.close();
});

test('inside a platform the questions not yet asked go on in suspend data, to another computer too', async () => {
  const folder = writeSite(fifty);
  const zip = join(folder, 'quiz.zip');
  runCli(['scorm', join(folder, 'data.js'), zip]);
  addPlatform(folder, zip);
  const server = await serve(folder);
  const asked = [];
  let suspended = '';
  try {
    for (let launch = 0; launch < 2; ++launch) {
      // Each launch a browser of its own: nothing is kept but what the
      // platform keeps.
      const context = await browser.newContext();
      const page = await context.newPage();
      // The platform hands the package what it kept, as it does on launch.
      await page.addInitScript((data) => {
        let api;
        Object.defineProperty(window, 'API', {
          configurable: true,
          get: () => api,
          set: (value) => {
            api = value;
            if (data) api.cmi.suspend_data = data;
          },
        });
      }, suspended);
      await page.goto(server.url + 'lms.html');
      const frame = page.frame({ name: 'sco' });
      await frame.waitForFunction(() => document.body.dataset.view === 'start');
      asked.push(...(await playRun(frame, 10)));
      await frame.click('#quit');
      const [data, exit] = await page.evaluate(() => [
        API.cmi.suspend_data,
        sent.filter(([element]) => element === 'cmi.core.exit').pop()?.[1],
      ]);
      assert.equal(exit, 'suspend');
      assert.match(data, /^50:[A-Za-z0-9+/]{9}$/);
      const left = await frame.evaluate((text) => [...QuizRules.decodeRemaining(50, text)], data);
      assert.equal(left.length, 50 - asked.length);
      assert.ok(!asked.some((q) => left.includes(q)), 'what was asked is not left');
      suspended = data;
      await context.close();
    }
  } finally {
    await server.close();
  }
  assert.equal(new Set(asked).size, 20, 'the second launch asks none of the first’s');
});

test('inside a platform the time the student chose is noted for the teacher', async () => {
  const timed = { questions: [{ text: 'Q', choices: ['a', 'b'] }], settings: { EndQ_N: '1', timeC: '1', Max_T: '30' } };
  const folder = writeSite(timed);
  const zip = join(folder, 'quiz.zip');
  runCli(['scorm', join(folder, 'data.js'), zip]);
  addPlatform(folder, zip);
  const server = await serve(folder);
  const context = await browser.newContext();
  const page = await context.newPage();
  try {
    await page.goto(server.url + 'lms.html');
    const frame = page.frame({ name: 'sco' });
    await frame.waitForFunction(() => document.body.dataset.view === 'start');
    await frame.check('input[name=time][value="2"]');
    await frame.click('text=クイズの開始');
    assert.equal(await page.evaluate(() => API.cmi.comments), '制限時間: 2倍');
  } finally {
    await context.close();
    await server.close();
  }
});

// The text of a PDF as pdftotext reads it, a line each, without spaces; a
// kanji Qt's writer names by its Kangxi radical (⽇ for 日) read as it looks.
function pdfLines(pdf) {
  return execFileSync('pdftotext', [pdf, '-'], { encoding: 'utf8' })
    .split('\n')
    .map((line) => line.replace(/[ \f]/g, '').replace(/[\u2F00-\u2FD5]/g, (c) => c.normalize('NFKC')))
    .filter((line) => line !== '');
}

test('offline.html?seed=N asks the questions and shows the choices in the order of the worksheet printed with N', async () => {
  const played = {
    questions: Array.from({ length: 6 }, (_, k) => ({
      text: `問題${k + 1}`,
      choices: k === 2 ? [`答え${k + 1}`] : [`正解${k + 1}`, `誤り${k + 1}`, `外れ${k + 1}`, `違う${k + 1}`],
    })),
    settings: { EndQ_N: '6', timeC: '0' },
  };
  const folder = writeSite({ ...played, offline: true });
  const pdf = join(folder, 'sheet.pdf');
  runCli(['sheet', join(folder, 'data.js'), pdf, '--shuffle', '41']);
  // The sheet: each question with its choices after ア, イ, … as printed.
  const printed = [];
  for (const line of pdfLines(pdf)) {
    const question = /^問\d+(問題\d+)$/.exec(line);
    if (question) printed.push({ text: question[1], choices: [] });
    else if (/^[アイウエオカキクケコ]/.test(line)) printed.at(-1).choices.push(line.slice(1));
  }
  assert.equal(printed.length, 6);

  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(pathToFileURL(join(folder, 'offline.html')).href + '?seed=41');
  await page.waitForFunction(() => document.body.dataset.view === 'start');
  await page.click('text=クイズの開始');
  const asked = [];
  for (let i = 0; i < 6; ++i) {
    const shown = await page.evaluate(() => ({
      text: Qz[qN],
      choices: Ans[qN].length > 1 ? Dom.map((d) => Ans[qN][d]) : [],
    }));
    asked.push(shown);
    if (shown.choices.length) await page.click('button[data-choice="0"]');
    else {
      await page.fill('input[name=ansF]', 'x');
      await page.click('button[data-choice="-1"]');
    }
  }
  assert.deepEqual(asked, printed);
  await context.close();
});
