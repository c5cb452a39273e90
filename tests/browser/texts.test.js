import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { bodyText, launchBrowser, withQuiz } from './harness.js';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

test('author texts keep their HTML, their quotes and characters beyond Shift_JIS', async () => {
  const quiz = {
    questions: [
      { text: '<B>太字</B>の「"引用"」と \'it\'s\'', choices: ['😀', '𠮷野家', '¥100'] },
      { text: '絵文字で答えて', choices: ['😀'] },
    ],
    settings: { EndQ_N: '2', timeC: '0', msg: '<I>"評価"</I>は', comment: ['満点'] },
  };
  // The first draw asks the choice question, the second the written one.
  const draws = [0.1, 0.1, 0.5, 0.9, 0.9];
  await withQuiz(browser, quiz, { draws }, async (run) => {
    const page = await run.start();
    assert.equal(await page.evaluate(() => document.querySelector('b')?.textContent), '太字');
    const text = await bodyText(page);
    assert.match(text, /太字の「"引用"」と 'it's'/);
    for (const choice of ['😀', '𠮷野家', '¥100']) assert.ok(text.includes(choice), choice);
    assert.equal(await run.answerChoice(0), 'Quiz.html');

    assert.match(await bodyText(run.main), /絵文字で答えて/);
    assert.equal(await run.write('😀'), 'end.html');
    assert.deepEqual(await run.score(), ['2', '0', '100']);
    const result = await bodyText(run.main);
    assert.match(result, /"評価"は満点/);
    assert.equal(await run.main.evaluate(() => document.querySelectorAll('i').length), 1);
  });
});
