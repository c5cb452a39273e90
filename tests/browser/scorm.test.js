// The SCORM package inside a learning platform: a real SCORM 1.2 runtime
// (scorm-again) receives the score, the status, every answer and the time,
// and the launch page plays as the one-file quiz without one.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { launchBrowser, newPage, runCli, serve, writeSite } from './harness.js';
import { addPlatform, recorded } from './lms.js';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

// Two choice questions and two written ones, one of them beyond Shift_JIS.
const quiz = {
  questions: [
    { text: '1+1は？', choices: ['2', '3', '4'] },
    { text: '日本の首都は？', choices: ['東京', '大阪', '京都'] },
    { text: '「はな」を漢字で', choices: ['花'] },
    { text: '𠮷の読みは？', choices: ['よし'] },
  ],
  settings: { EndQ_N: '4', timeC: '0' },
};

async function platform({ mastery, platformMastery = false, played = quiz } = {}) {
  const folder = writeSite(played);
  const zip = join(folder, 'パッケージ.zip');
  runCli(['scorm', join(folder, 'data.js'), zip, ...(mastery === undefined ? [] : ['--mastery', String(mastery)])]);
  addPlatform(folder, zip, { platformMastery });
  const server = await serve(folder);
  const { page, errors } = await newPage(browser);
  await page.goto(server.url + 'lms.html');
  const frame = page.frame({ name: 'sco' });
  await frame.waitForFunction(() => document.body.dataset.view === 'start');
  return { page, frame, errors, close: async () => { await page.context().close(); await server.close(); } };
}

// Answers every question, the first and third asked right and the others
// wrong, and says what a platform should have been told of each.
async function playRun(page, frame) {
  await frame.click('text=クイズの開始');
  const expected = [];
  for (let i = 0; i < 4; ++i) {
    const right = i % 2 === 0;
    const { qN, written, correct } = await frame.evaluate(() => ({ qN, written: Ans[qN].length === 1, correct: Ans[qN][0] }));
    if (i === 3) await page.clock.runFor(65_000);
    if (written) {
      const typed = right ? correct : 'ちがう';
      await frame.fill('input[name=ansF]', typed);
      await frame.click('#main button[data-choice="-1"]');
      expected.push({ id: `Q${qN + 1}`, type: 'fill-in', student_response: typed, result: right ? 'correct' : 'wrong', pattern: correct });
    } else {
      const choice = right ? 0 : 2;
      await frame.locator(`#main button[data-choice="${choice}"]`).click();
      expected.push({ id: `Q${qN + 1}`, type: 'choice', student_response: 'ac'[choice / 2], result: right ? 'correct' : 'wrong', pattern: 'a' });
    }
  }
  assert.equal(await frame.evaluate(() => document.body.dataset.view), 'result');
  return expected;
}

async function leave(page) {
  await page.evaluate(() => {
    document.querySelector('iframe').src = 'about:blank';
  });
  await page.waitForFunction(() => calls.LMSFinish > 0);
}

const cases = [
  { name: 'without a mastery score a finished run is completed', options: {}, status: 'completed' },
  { name: 'the platform passes the mastery score on: 50 % of 50 passes', options: { mastery: 50, platformMastery: true }, status: 'passed' },
  { name: 'the package alone knows the mastery score: 50 % of 75 fails', options: { mastery: 75 }, status: 'failed' },
];

for (const { name, options, status } of cases) {
  test(`a full run reaches the runtime: ${name}`, async () => {
    const { page, frame, errors, close } = await platform(options);
    const expected = await playRun(page, frame);
    assert.deepEqual(await frame.evaluate(() => window.scormProblems), []);
    await leave(page);
    const values = await recorded(page);
    assert.equal(values.raw, '50');
    assert.equal(values.min, '0');
    assert.equal(values.max, '100');
    assert.equal(values.status, status);
    assert.deepEqual(values.interactions, expected);
    for (const interaction of values.interactions) {
      // SCORM 1.2's own forms: an identifier without spaces, a choice as one letter.
      assert.match(interaction.id, /^[\x21-\x7e]{1,255}$/);
      if (interaction.type === 'choice') assert.match(interaction.student_response, /^[a-j]$/);
    }
    // Sent at the end of the run and again on leaving, as HHHH:MM:SS.SS.
    const sentTimes = values.sent.filter(([element]) => element === 'cmi.core.session_time').map(([, value]) => value);
    assert.equal(sentTimes.length, 2);
    for (const time of sentTimes) assert.match(time, /^\d{4}:\d{2}:\d{2}\.\d{2}$/);
    assert.ok(sentTimes[0] >= '0000:01:05.00', sentTimes[0]);
    assert.match(values.sessionTime, /^00:01:0[5-9]\.\d{1,2}$/);
    assert.deepEqual(values.calls, { LMSInitialize: 1, LMSCommit: 1, LMSFinish: 1 });
    assert.deepEqual(errors, []);
    await close();
  });
}

test('without a platform the launch page plays the quiz and says nothing of one', async () => {
  const folder = writeSite(quiz);
  const zip = join(folder, 'package.zip');
  runCli(['scorm', join(folder, 'data.js'), zip, '--mastery', '80']);
  addPlatform(folder, zip);
  const server = await serve(folder);
  const { page, errors } = await newPage(browser);
  await page.goto(server.url + 'package/index.html');
  await page.waitForFunction(() => document.body.dataset.view === 'start');
  await playRun(page, page.mainFrame());
  assert.deepEqual(await page.evaluate(() => [score.trueA, score.falseA]), [2, 2]);
  assert.equal(await page.locator('#lms').count(), 0);
  assert.deepEqual(await page.evaluate(() => window.scormProblems), []);
  assert.deepEqual(errors, []);
  await page.context().close();
  await server.close();
});

test('a platform that refuses to start the quiz is shown to the student, and the quiz plays on', async () => {
  const { page, frame, errors, close } = await platform();
  // Another content object has already started with the runtime, so this
  // one's LMSInitialize fails as it would on a platform that refuses it.
  await page.evaluate(() => {
    API.LMSInitialize('');
  });
  await frame.evaluate(() => location.reload());
  await frame.waitForFunction(() => document.body.dataset.view === 'start');
  await playRun(page, frame);
  const notice = await frame.locator('#lms').innerText();
  assert.match(notice, /^学習システムに結果を記録できませんでした（LMSInitialize: 101 /);
  assert.deepEqual(errors, []);
  await close();
});

test('a question whose time runs out is sent as wrong, with no answer', async () => {
  const timed = { questions: [quiz.questions[0]], settings: { EndQ_N: '1', timeC: '1', Max_T: '2' } };
  const { page, frame, errors, close } = await platform({ played: timed });
  await frame.click('text=クイズの開始');
  await page.clock.runFor(3000);
  assert.equal(await frame.evaluate(() => document.body.dataset.view), 'result');
  await leave(page);
  const values = await recorded(page);
  assert.equal(values.raw, '0');
  assert.deepEqual(values.interactions, [{ id: 'Q1', type: 'choice', student_response: '', result: 'wrong', pattern: 'a' }]);
  assert.ok(!values.sent.some(([element]) => element.endsWith('.student_response')), 'no answer is sent');
  assert.deepEqual(errors, []);
  await close();
});
