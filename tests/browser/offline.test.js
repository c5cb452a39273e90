// What only the one-file quiz has to show: its keyboard, its small screens,
// its links, and author texts that would end its script element.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { choiceQuiz, launchBrowser, writeSite } from './harness.js';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

async function openOffline(quiz, { width = 1024 } = {}) {
  const folder = writeSite({ ...quiz, offline: true });
  const context = await browser.newContext({ viewport: { width, height: 700 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(pathToFileURL(join(folder, 'offline.html')).href);
  await page.waitForFunction(() => document.body.dataset.view === 'start');
  return { page, errors, close: () => context.close() };
}

const view = (page) => page.evaluate(() => document.body.dataset.view);

test('Tab reaches every button and link, and Enter answers a written question', async () => {
  const quiz = {
    questions: [
      { text: '選ぶ', choices: ['a', 'b', 'c'] },
      { text: '書く', choices: ['答え'] },
    ],
    settings: { EndQ_N: '2', timeC: '0' },
  };
  const { page, errors, close } = await openOffline(quiz);
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'クイズの開始');
  await page.keyboard.press('Enter');
  assert.equal(await view(page), 'question');
  const written = await page.evaluate(() => Ans[qN].length === 1);
  if (!written) {
    const reached = new Set();
    for (let i = 0; i < 12; ++i) {
      await page.keyboard.press('Tab');
      reached.add(await page.evaluate(() => document.activeElement.getAttribute('data-choice')));
    }
    for (const choice of ['0', '1', '2']) assert.ok(reached.has(choice), `button of choice ${choice} is reached`);
    await page.locator('button[data-choice="0"]').focus();
    await page.keyboard.press('Enter');
  }
  assert.equal(await page.evaluate(() => Ans[qN].length), 1);
  await page.focus('input[name=ansF]');
  await page.keyboard.type('答え');
  await page.keyboard.press('Enter');
  assert.equal(await view(page), written ? 'question' : 'result');
  assert.equal(await page.evaluate(() => score.trueA), written ? 1 : 2);
  assert.deepEqual(errors, []);
  await close();
});

test('at 320 px the pages need no side scrolling', async () => {
  const long = 'とても長い問題文'.repeat(20) + 'https://example.com/a/very/long/address/without/any/break/at/all';
  const quiz = choiceQuiz(2, { EndQ_N: '1', timeC: '1', Max_T: '30' });
  quiz.questions = quiz.questions.map((q) => ({ ...q, text: long }));
  const { page, errors, close } = await openOffline(quiz, { width: 320 });
  const fits = () => page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth);
  assert.ok(await fits(), 'start');
  await page.click('text=クイズの開始');
  assert.ok(await fits(), 'question');
  await page.locator('#main button[data-choice]').first().click();
  assert.equal(await view(page), 'result');
  assert.ok(await fits(), 'result');
  assert.deepEqual(errors, []);
  await close();
});

test('やり直し, もう１回！, もどる and もうやめる do what they do on the site', async () => {
  const { page, errors, close } = await openOffline(choiceQuiz(3, { EndQ_N: '2', B_pass: 'back.html' }));
  assert.equal(await page.getAttribute('a:text("もどる")', 'href'), 'back.html');
  await page.click('text=クイズの開始');
  await page.locator('#main button[data-choice]').first().click();
  await page.click('text=やり直し');
  assert.equal(await view(page), 'start');
  assert.deepEqual(await page.evaluate(() => ['seikai', 'huseikai'].map((id) => document.getElementById(id).textContent)), ['0', '0']);
  await page.click('text=クイズの開始');
  await page.locator('#main button[data-choice]').first().click();
  await page.locator('#main button[data-choice]').first().click();
  assert.equal(await view(page), 'result');
  assert.equal(await page.getAttribute('a:text("もうやめる")', 'href'), 'back.html');
  await page.click('text=もう１回！');
  assert.equal(await view(page), 'start');
  assert.equal(await page.evaluate(() => score.trueA + score.falseA), 0);
  assert.deepEqual(errors, []);
  await close();
});

test('an author text that would end a script element is shown, not run', async () => {
  const quiz = {
    questions: [{ text: '</script><script>window.ran=1</script><!--<b>太字</b>', choices: ['</SCRIPT>', 'x'] }],
    settings: { EndQ_N: '1', timeC: '0' },
  };
  const { page, errors, close } = await openOffline(quiz);
  await page.click('text=クイズの開始');
  assert.equal(await page.evaluate(() => window.ran), undefined);
  assert.equal(await page.evaluate(() => Qz[0]), '</script><script>window.ran=1</script><!--<b>太字</b>');
  assert.equal(await page.evaluate(() => Ans[0][0]), '</SCRIPT>');
  assert.deepEqual(errors, []);
  await close();
});
