import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { bodyText, choiceQuiz, launchBrowser, withQuiz } from './harness.js';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

const quiz = () => choiceQuiz(3, { EndQ_N: '2', B_pass: 'back.html' });

test('the start page loaded before the score frame raises no error', async () => {
  await withQuiz(browser, quiz(), { slow: ['score.html'] }, async (run) => {
    await run.waitFor('main.html');
    await run.scoreFrame.waitForFunction(() => document.readyState === 'complete');
    assert.deepEqual(await run.score(), ['0', '0', '0']);
    await run.start();
    await run.answerChoice(0);
    assert.deepEqual(await run.score(), ['1', '0', '100']);
  });
});

test('reloading the score frame mid-run starts over from the start page', async () => {
  await withQuiz(browser, quiz(), {}, async (run) => {
    await run.start();
    await run.answerChoice(0);
    assert.deepEqual(await run.score(), ['1', '0', '100']);
    const token = await run.loadToken();
    await run.scoreFrame.evaluate(() => location.reload());
    assert.equal(await run.nextPage(token), 'main.html');
    assert.deepEqual(await run.score(), ['0', '0', '0']);
  });
});

test('the result page with nothing answered goes back to the start page', async () => {
  await withQuiz(browser, quiz(), {}, async (run) => {
    const token = await run.loadToken();
    run.visited.length = 0;
    await run.main.evaluate(() => (location.href = 'end.html'));
    // The result page may be caught complete before its load handler moves on.
    await run.waitFor('main.html', { after: token });
    assert.deepEqual(run.visited, ['end.html', 'main.html']);
  });
});

test('the question page after a complete run moves on to the result page', async () => {
  await withQuiz(browser, quiz(), {}, async (run) => {
    await run.start();
    await run.answerChoice(0);
    assert.equal(await run.answerChoice(0), 'end.html');
    const token = await run.loadToken();
    await run.main.evaluate(() => (location.href = 'Quiz.html'));
    await run.nextPage(token);
    await run.waitFor('end.html');
    assert.deepEqual(await run.score(), ['2', '0', '100']);
  });
});

for (const [where, link] of [
  ['score', 'やり直し'],
  ['main', 'もう１回！'],
]) {
  test(`"${link}" starts the quiz afresh`, async () => {
    await withQuiz(browser, quiz(), {}, async (run) => {
      await run.start();
      await run.answerChoice(0);
      await run.answerChoice(1);
      const frame = where === 'score' ? run.scoreFrame : run.main;
      await Promise.all([run.page.waitForNavigation(), frame.click(`text=${link}`)]);
      assert.equal(new URL(run.page.url()).pathname, '/index.html');
      await run.waitFor('main.html');
      assert.deepEqual(await run.score(), ['0', '0', '0']);
    });
  });
}

for (const [page, link] of [
  ['main.html', 'もどる'],
  ['end.html', 'もうやめる'],
]) {
  test(`"${link}" opens the return page in the whole window`, async () => {
    const files = { 'back.html': '<html><body>back</body></html>' };
    await withQuiz(browser, quiz(), { files }, async (run) => {
      if (page === 'end.html') {
        await run.start();
        await run.answerChoice(0);
        await run.answerChoice(0);
      }
      await Promise.all([run.page.waitForURL(/back\.html$/), run.main.click(`text=${link}`)]);
      assert.equal(new URL(run.page.url()).pathname, '/back.html');
    });
  });
}
