// One table of scenarios, played on every form a quiz is published in.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { choiceQuiz, launchBrowser } from './harness.js';
import { forms } from './forms.js';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

async function play(form, quiz, options, scenario) {
  const folder = form.write(quiz);
  const site = await form.serve(folder);
  const run = await form.open(browser, site, options);
  try {
    await scenario(run);
    assert.deepEqual(run.errors, [], 'the page raised no script error');
  } finally {
    await run.close();
    await site.close();
  }
}

const marks = (text, mark) => text.split(mark).length - 1;

const scenarios = [
  {
    name: 'a full run keeps the score and ends with the result texts, the rank comment and the graph',
    quiz: choiceQuiz(3, { EndQ_N: '3' }),
    async play(run) {
      const start = await run.text();
      assert.match(start, /注意：クイズ中にブラウザのリロードボタンを押すと、初期化されます。/);
      assert.match(start, /＊変な状態になってしまった場合は「やり直し」をクリックして下さい。/);
      assert.match(start, /問題数： 3　問/);
      assert.match(start, /時間制限　なし/);
      // The program's own player links back only where the address answers,
      // and inside a platform never.
      if (run.player && !run.backShown) assert.doesNotMatch(start, /もどる/);
      else assert.match(start, /もどる/);
      assert.deepEqual(await run.score(), ['0', '0', '0']);
      assert.equal(await run.start(), 'question');
      const first = await run.text();
      assert.match(first, /第 1 問/);
      assert.match(first, /問題\d+：日本語の質問/);
      // The player's choices are numbered buttons, each named by its text.
      assert.match(first, run.player ? /^1\n(正解|誤り|外れ)\d$/m : /1\.　 ?　正解\d|1\.　 ?　誤り\d|1\.　 ?　外れ\d/);
      assert.equal(await run.answerChoice(0), 'question');
      assert.deepEqual(await run.score(), ['1', '0', '100']);
      assert.match(await run.text(), /○　正解/);
      assert.equal(await run.answerChoice(1), 'question');
      assert.match(await run.text(), /×　不正解　正解は　正解\d/);
      assert.equal(await run.answerChoice(2), 'result');
      assert.deepEqual(await run.score(), ['1', '2', '33.33333333333333']);
      const result = await run.text();
      assert.match(result, /-----おつかれさまでした。/);
      assert.match(result, /----貴方の最終スコア----/);
      assert.match(result, /全 3 問中/);
      assert.match(result, /正解数： 1　問/);
      assert.match(result, /不正解数： 2　問/);
      assert.match(result, /正解率： 33\.33333333333333 ％/);
      assert.match(result, /所要時間：　\d+(\.\d+)?　秒/);
      assert.match(result, /あなたの評価は　「Ｇ」　です/);
      assert.match(result, run.player && !run.platform && !run.backShown ? /もう１回！$/m : /もう１回！　／　もうやめる/);
      assert.equal(marks(result, '■'), 3 + 10);
      assert.equal(marks(result, '□'), 3);
    },
  },
  {
    name: 'a run asks no question twice while questions remain',
    quiz: choiceQuiz(20, { EndQ_N: '20' }),
    async play(run) {
      await run.start();
      for (let i = 0; i < 20; ++i) await run.answerChoice(0);
      const { used, trueA } = await run.state();
      assert.equal(trueA, 20);
      assert.equal(new Set(used).size, 20);
      assert.match(await run.text(), /あなたの評価は　「Ｓ」　です/);
    },
  },
  {
    name: 'a written answer counts only when exact, characters beyond Shift_JIS included',
    quiz: {
      questions: [{ text: '<B>𠮷</B>野家の絵文字は？', choices: ['😀𠮷'] }],
      settings: { EndQ_N: '3', timeC: '0' },
    },
    async play(run) {
      await run.start();
      assert.match(await run.text(), /𠮷野家の絵文字は？/);
      assert.equal(await run.write('😀吉'), 'question');
      assert.match(await run.text(), /×　不正解　正解は　😀𠮷/);
      assert.equal(await run.write('😀𠮷 '), 'question');
      assert.equal(await run.write('😀𠮷'), 'result');
      assert.deepEqual(await run.score(), ['1', '2', '33.33333333333333']);
    },
  },
  {
    name: 'the timer turns one image a second and counts the time-out wrong',
    quiz: choiceQuiz(3, { EndQ_N: '2', timeC: '1', Max_T: '3' }),
    async play(run) {
      assert.match(await run.text(), /時間制限　あり\n\(制限時間：1問3秒\)/);
      await run.start();
      assert.match(await run.text(), /残り時間/);
      assert.deepEqual(await run.images(), ['ct1.gif', 'ct1.gif', 'ct1.gif']);
      await run.tick(1000);
      assert.deepEqual(await run.images(), ['ct1.gif', 'ct1.gif', 'ct2.gif']);
      await run.tick(1000);
      assert.deepEqual(await run.images(), ['ct1.gif', 'ct2.gif', 'ct2.gif']);
      await run.tick(1000);
      assert.deepEqual(await run.score(), ['0', '1', '0']);
      assert.match(await run.text(), /×　不正解　正解は/);
      assert.match(await run.text(), /第 2 問/);
    },
  },
  {
    name: 'a double click counts one answer',
    quiz: choiceQuiz(3, { EndQ_N: '3' }),
    async play(run) {
      await run.start();
      await run.doubleClickChoice(0);
      assert.deepEqual(await run.score(), ['1', '0', '100']);
    },
  },
  {
    name: 'a run of 1000 questions reaches every one',
    quiz: choiceQuiz(1000, { EndQ_N: '1000' }),
    slow: true,
    options: { clock: false },
    async play(run) {
      await run.start();
      assert.equal(await run.answerRight(1000), 'result');
      const { used, trueA } = await run.state();
      assert.equal(trueA, 1000);
      assert.equal(new Set(used).size, 1000);
    },
  },
];

for (const form of forms) {
  for (const scenario of scenarios) {
    // The site's own suite plays its long run once; the UTF-8 site runs the
    // same scripts, only its bytes differ.
    const skip = scenario.slow && (form.slowRuns === false || form.name.includes('site'));
    test(`${form.name}: ${scenario.name}`, { skip }, () => play(form, scenario.quiz, scenario.options ?? {}, scenario.play));
  }
}
