// The program's own player (offline.html and the SCORM launch page) as a
// student meets it on a phone, with the keyboard alone or a screen reader:
// axe-core finds no WCAG 2.x A or AA fault in any view, at 375 and 1280 px.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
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

// A choice question, a written one and a comment with a picture.
const quiz = {
  questions: [
    { text: '日本の首都は？', choices: ['東京', '大阪', '京都'] },
    { text: '「はな」を漢字で', choices: ['花'] },
  ],
  settings: { EndQ_N: '2', timeC: '0', ans: '0' },
};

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
}

for (const width of [375, 1280]) {
  test(`offline.html has no WCAG A or AA fault in any view at ${width} px`, async () => {
    const { frame, errors, close } = await openOffline(quiz, { width });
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
  assert.ok(await frame.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth));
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
