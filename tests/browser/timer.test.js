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

const images = (frame) =>
  frame.evaluate(() => [...document.images].map((img) => [img.name, img.getAttribute('src') ?? '', img.src.split('/').pop()]));

test('the timer turns one image a second from the right and counts the time-out wrong', async () => {
  await withQuiz(browser, choiceQuiz(3, { EndQ_N: '2', timeC: '1', Max_T: '5' }), {}, async (run) => {
    assert.match(await bodyText(run.main), /時間制限　あり\n\(制限時間：1問5秒\)/);
    const page = await run.start();
    assert.match(await bodyText(page), /残り時間/);
    let shown = await images(page);
    assert.deepEqual(shown.map(([name]) => name), ['ctImg0', 'ctImg1', 'ctImg2', 'ctImg3', 'ctImg4']);
    assert.ok(shown.every(([, , file]) => file === 'ct1.gif'));

    await run.page.clock.runFor(1000);
    shown = await images(page);
    assert.deepEqual(shown.map(([, , file]) => file), ['ct1.gif', 'ct1.gif', 'ct1.gif', 'ct1.gif', 'ct2.gif']);
    await run.page.clock.runFor(3000);
    shown = await images(page);
    assert.deepEqual(shown.map(([, , file]) => file), ['ct1.gif', 'ct2.gif', 'ct2.gif', 'ct2.gif', 'ct2.gif']);
    assert.deepEqual(await run.score(), ['0', '0', '0']);

    const token = await run.loadToken();
    await run.page.clock.runFor(1000);
    assert.equal(await run.nextPage(token), 'Quiz.html');
    assert.deepEqual(await run.score(), ['0', '1', '0']);
    assert.match(await bodyText(run.main), /×　不正解　正解は/);

    // The last question's time-out leads to the result page, with no error
    // however long the clock then runs.
    const last = await run.loadToken();
    await run.page.clock.runFor(5000);
    assert.equal(await run.nextPage(last), 'end.html');
    await run.page.clock.runFor(5000);
    assert.deepEqual(await run.score(), ['0', '2', '0']);
  });
});

test('a click together with the time-out counts one answer', async () => {
  await withQuiz(browser, choiceQuiz(3, { EndQ_N: '3', timeC: '1', Max_T: '2' }), {}, async (run) => {
    await run.start();
    const token = await run.loadToken();
    await run.main.evaluate(() => {
      const right = Dom.indexOf(0);
      limit = 1;
      document.querySelectorAll('input[type=button]')[right].click();
      tim();
    });
    await run.nextPage(token);
    assert.deepEqual(await run.score(), ['1', '0', '100']);
  });
});

test('without a time limit no images are shown and the question waits', async () => {
  await withQuiz(browser, choiceQuiz(3, { EndQ_N: '3', timeC: '0' }), {}, async (run) => {
    const page = await run.start();
    assert.deepEqual(await images(page), []);
    assert.doesNotMatch(await bodyText(page), /残り時間/);
    await run.page.clock.runFor(60000);
    assert.deepEqual(await run.score(), ['0', '0', '0']);
    assert.match(await bodyText(run.main), /第 1 問/);
  });
});
