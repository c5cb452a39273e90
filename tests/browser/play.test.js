import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { bodyText, choiceQuiz, launchBrowser, withQuiz } from './harness.js';
import { rankCases } from './rule-cases.js';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

test('a run of multiple-choice questions keeps the score and ends with the result page', async () => {
  await withQuiz(browser, choiceQuiz(3, { EndQ_N: '3' }), {}, async (run) => {
    const start = await bodyText(run.main);
    assert.match(start, /問題数： 3　問/);
    assert.match(start, /時間制限　なし/);
    assert.deepEqual(await run.score(), ['0', '0', '0']);

    const first = await run.start();
    const firstText = await bodyText(first);
    assert.match(firstText, /第 1 問/);
    assert.doesNotMatch(firstText, /正解は|○/);
    assert.equal(await run.answerChoice(0), 'Quiz.html');
    assert.deepEqual(await run.score(), ['1', '0', '100']);
    assert.match(await bodyText(run.main), /○　正解/);

    assert.equal(await run.answerChoice(1), 'Quiz.html');
    assert.deepEqual(await run.score(), ['1', '1', '50']);
    const { t_ans } = await run.state();
    const report = await bodyText(run.main);
    assert.match(report, new RegExp(`×　不正解　正解は　${t_ans}`));
    assert.match(report, /第 3 問/);

    assert.equal(await run.answerChoice(2), 'end.html');
    assert.deepEqual(await run.score(), ['1', '2', '33.33333333333333']);
    const result = await bodyText(run.main);
    assert.match(result, /全 1?3 問中/);
    assert.match(result, /正解数： 1　問/);
    assert.match(result, /不正解数： 2　問/);
    assert.match(result, /正解率： 33\.33333333333333 ％/);
    assert.match(result, /×　不正解　正解は/);
    assert.match(result, /あなたの評価は　「Ｇ」　です/);
  });
});

for (const [ans, afterWrong, afterRight] of [
  ['1', /×　不正解\n/, /○　正解/],
  ['2', null, null],
]) {
  test(`with ans ${ans} the previous answer is reported ${afterWrong ? 'without the correct answer' : 'not at all'}`, async () => {
    await withQuiz(browser, choiceQuiz(3, { EndQ_N: '3', ans }), {}, async (run) => {
      await run.start();
      await run.answerChoice(1);
      const wrong = await bodyText(run.main);
      assert.doesNotMatch(wrong, /正解は/);
      if (afterWrong) assert.match(wrong, afterWrong);
      else assert.doesNotMatch(wrong, /不正解|○/);
      await run.answerChoice(0);
      const right = await bodyText(run.main);
      if (afterRight) assert.match(right, afterRight);
      else assert.doesNotMatch(right, /○　正解/);
    });
  });
}

const marks = (text, mark) => text.split(mark).length - 1;

// Random numbers that draw the given question indices in turn, each page's
// three choices shuffled with draws that give 0, 1 and 2.
function drawing(indices, questions) {
  return indices.flatMap((q) => [(q + 0.5) / questions, 0.1, 0.5, 0.9]);
}

// The site's pages against the same table the quiz's rules are held to.
const rankLetters = 'ＳＡＢＣＤＥＦＧＨＩＪ';
for (const { right, asked: count, rank, rate } of rankCases) {
  const comment = rankLetters[rank];
  test(`${right} right of ${count} shows the rank comment ${comment}`, async () => {
    await withQuiz(browser, choiceQuiz(count, { EndQ_N: String(count) }), {}, async (run) => {
      await run.start();
      let page;
      for (let i = 0; i < count; ++i) page = await run.answerChoice(i < right ? 0 : 1);
      assert.equal(page, 'end.html');
      assert.deepEqual(await run.score(), [String(right), String(count - right), String(rate)]);
      const result = await bodyText(run.main);
      assert.match(result, new RegExp(`全 ${count} 問中`));
      assert.match(result, new RegExp(`あなたの評価は　「${comment}」　です`));
      // The result page shows the rate as tenths times ten.
      assert.ok(result.includes(`正解率： ${((right / count) * 10) * 10} ％`));
      // Two bars as long as the run, and the rate bar of exactly ten marks.
      assert.equal(marks(result, '■'), count + 10);
      assert.equal(marks(result, '□'), count);
      const blue = await run.main.evaluate(() => document.querySelectorAll('font[color="#8080FF"]').length);
      assert.equal(blue, right + Math.round((right / count) * 10));
    });
  });
}

test('a written answer counts only when it is exactly the correct answer', async () => {
  const quiz = {
    questions: [{ text: '英語で「りんご」は？', choices: ['Apple'] }],
    settings: { EndQ_N: '5', timeC: '0' },
  };
  await withQuiz(browser, quiz, {}, async (run) => {
    await run.start();
    assert.equal(await run.main.locator('input[name=ansF]').count(), 1);
    for (const wrong of ['apple', 'Ａｐｐｌｅ', 'Apple ']) {
      assert.equal(await run.write(wrong), 'Quiz.html');
    }
    assert.deepEqual((await run.state()).falseA, 3);
    assert.equal(await run.write('Apple'), 'Quiz.html');
    assert.deepEqual(await run.score(), ['1', '3', '25']);

    // Enter in the field submits the form: the same position again, nothing counted.
    const token = await run.loadToken();
    await run.main.fill('input[name=ansF]', 'Apple');
    await run.main.press('input[name=ansF]', 'Enter');
    assert.equal(await run.nextPage(token), 'Quiz.html');
    assert.match(run.main.url(), /Quiz\.html\?ansF=Apple$/);
    assert.match(await bodyText(run.main), /第 5 問/);
    assert.deepEqual(await run.score(), ['1', '3', '25']);
  });
});

test('ten choices are each shown once, and only the correct one counts', async () => {
  const choices = ['正', '二', '三', '四', '五', '六', '七', '八', '九', '十'];
  const quiz = { questions: [{ text: 'どれ？', choices }], settings: { EndQ_N: '10', timeC: '0' } };
  await withQuiz(browser, quiz, {}, async (run) => {
    await run.start();
    for (let round = 0; round < 10; ++round) {
      const { dom, text } = await run.question();
      assert.deepEqual([...dom].sort((a, b) => a - b), [0, 1, 2, 3, 4, 5, 6, 7, 8, 9]);
      const shown = text
        .split('\n')
        .map((line) => line.match(/^\s*(\d+)\.\s+(\S+)\s*$/))
        .filter(Boolean)
        .map((m) => m[2]);
      assert.deepEqual([...shown].sort(), [...choices].sort());
      assert.deepEqual(shown, dom.map((c) => choices[c]));
      const wrong = dom.find((c) => c !== 0);
      await run.answerChoice(round % 2 ? 0 : wrong);
    }
    assert.deepEqual((await run.state()).trueA, 5);
  });
});

test('a quiz with enough questions never repeats one within a run', async () => {
  await withQuiz(browser, choiceQuiz(8, { EndQ_N: '8' }), {}, async (run) => {
    await run.start();
    for (let i = 0; i < 8; ++i) await run.answerChoice(0);
    const { used } = await run.state();
    assert.deepEqual([...used].sort((a, b) => a - b), [0, 1, 2, 3, 4, 5, 6, 7]);
  });
});

test('a quiz with fewer questions than a run asks still asks them all, repeats allowed', async () => {
  await withQuiz(browser, choiceQuiz(2, { EndQ_N: '5' }), { draws: drawing([0], 2) }, async (run) => {
    await run.start();
    const asked = [];
    for (let i = 0; i < 5; ++i) {
      asked.push((await run.question()).qN);
      await run.answerChoice(0);
    }
    assert.deepEqual(asked, [0, 0, 0, 0, 0]);
    assert.equal(run.main.url().split('/').pop(), 'end.html');
    assert.deepEqual((await run.state()).used, []);
  });
});

test('with 150 questions the last ones can be drawn too', async () => {
  const draws = drawing([149, 101, 125], 150);
  await withQuiz(browser, choiceQuiz(150, { EndQ_N: '3' }), { draws }, async (run) => {
    await run.start();
    const asked = [];
    for (let i = 0; i < 3; ++i) {
      asked.push((await run.question()).qN);
      await run.answerChoice(0);
    }
    assert.deepEqual(asked, [149, 101, 125]);
  });
});

test('a run of 1000 questions asks every one once, and the last draw is quick', async () => {
  await withQuiz(browser, choiceQuiz(1000, { EndQ_N: '1000' }), { clock: false }, async (run) => {
    await run.start();
    for (let i = 0; i < 999; ++i) {
      const token = await run.loadToken();
      await run.main.evaluate(() => kaitou(0));
      await run.nextPage(token);
    }
    assert.match(await bodyText(run.main), /第 1000 問/);
    const took = await run.main.evaluate(() => {
      const begin = performance.now();
      select_Q();
      return performance.now() - begin;
    });
    assert.ok(took < 50, `the last draw took ${took} ms`);
    await run.answerChoice(0);
    const { used, trueA } = await run.state();
    assert.equal(trueA, 1000);
    assert.equal(new Set(used).size, 1000);
  });
});

test('a double click counts one answer', async () => {
  await withQuiz(browser, choiceQuiz(3, { EndQ_N: '3' }), {}, async (run) => {
    await run.start();
    const token = await run.loadToken();
    const position = await run.main.evaluate(() => Dom.indexOf(0));
    await run.main.locator('input[type=button]').nth(position).dblclick();
    await run.nextPage(token);
    assert.deepEqual(await run.score(), ['1', '0', '100']);
  });
});
