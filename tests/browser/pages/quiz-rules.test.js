// The quiz's rules on their own: draws, scores, ranks and the time limit.
import test from 'node:test';
import assert from 'node:assert/strict';
import { runScript } from './load.js';
import { rankCases, answerCases } from '../rule-cases.js';

const { QuizRules } = runScript('quiz-rules.js', {});

// A seeded source (mulberry32), so a failing draw can be replayed.
function seeded(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

test('a pool asks every question once before any question again', () => {
  for (const [size, seed] of [[1, 1], [2, 7], [10, 3], [57, 11], [1000, 5]]) {
    const pool = new QuizRules.Pool(size, seeded(seed));
    for (let round = 0; round < 3; round++) {
      const drawn = Array.from({ length: size }, () => pool.draw());
      assert.deepEqual([...drawn].sort((a, b) => a - b), [...Array(size).keys()], `size ${size}, round ${round}`);
    }
  }
});

test('every question can come first, and the draw follows its random source', () => {
  const size = 5;
  const first = new Set();
  for (let seed = 1; seed < 200; seed++) first.add(new QuizRules.Pool(size, seeded(seed)).draw());
  assert.deepEqual([...first].sort(), [0, 1, 2, 3, 4]);
  const a = new QuizRules.Pool(30, seeded(42));
  const b = new QuizRules.Pool(30, seeded(42));
  assert.deepEqual(Array.from({ length: 45 }, () => a.draw()), Array.from({ length: 45 }, () => b.draw()));
});

test('a pool goes on from the questions an earlier run left, then starts over', () => {
  const pool = new QuizRules.Pool(6, seeded(7), [4, 1, 5]);
  const drawn = Array.from({ length: 3 }, () => pool.draw());
  assert.deepEqual([...drawn].sort(), [1, 4, 5]);
  assert.deepEqual([...pool.remaining()], []);
  const next = Array.from({ length: 6 }, () => pool.draw());
  assert.deepEqual([...next].sort(), [0, 1, 2, 3, 4, 5]);
});

test('the questions not yet asked survive as text, a thousand of them within 4096 characters', () => {
  for (const [size, left] of [
    [1, [0]],
    [6, [0, 5]],
    [7, [6]],
    [50, [0, 13, 49]],
    [1000, [...Array(1000).keys()].filter((q) => q % 3 === 1)],
    [12, []],
  ]) {
    const text = QuizRules.encodeRemaining(size, left);
    assert.ok(text.length <= 4096, `${size}: ${text.length}`);
    assert.deepEqual([...QuizRules.decodeRemaining(size, text)], left, `${size}: ${text}`);
  }
  // Another quiz's text, or none, leaves the pool to start afresh.
  assert.equal(QuizRules.decodeRemaining(10, QuizRules.encodeRemaining(12, [1])), null);
  for (const other of [null, '', 'x', '10:!!', '10:AB'.slice(0, 3)]) assert.equal(QuizRules.decodeRemaining(10, other), null);
});

test('the lowest and highest random numbers still draw a question in the pool', () => {
  for (const r of [0, 0.9999999999]) {
    const pool = new QuizRules.Pool(4, () => r);
    const drawn = Array.from({ length: 4 }, () => pool.draw());
    assert.deepEqual([...drawn].sort(), [0, 1, 2, 3]);
  }
});

test('a shuffle shows every choice once, and every order can come', () => {
  const orders = new Set();
  for (let seed = 1; seed < 400; seed++) {
    const order = QuizRules.shuffled(3, seeded(seed));
    assert.deepEqual([...order].sort(), [0, 1, 2]);
    orders.add(order.join(''));
  }
  assert.equal(orders.size, 6);
  assert.deepEqual([...QuizRules.shuffled(1, Math.random)], [0]);
});

for (const c of answerCases) {
  test(`an answer: ${c.name}`, () => {
    assert.equal(QuizRules.isRight(c.answer === 'written' ? QuizRules.WRITTEN : c.answer === 'time-out' ? QuizRules.TIME_OUT : c.answer, c.typed ?? '', c.correct), c.right);
  });
}

for (const c of rankCases) {
  test(`${c.right} right of ${c.asked}: rank ${c.rank}, rate ${c.rate}`, () => {
    assert.equal(QuizRules.rank(c.right, c.asked), c.rank);
    assert.equal(QuizRules.rate(c.right, c.asked), c.rate);
  });
}

test('the time runs out once, after its seconds, and a stopped clock stays still', () => {
  const ticks = [];
  let out = 0;
  const clock = new QuizRules.Countdown(3, (left) => ticks.push(left), () => out++);
  clock.tick();
  clock.tick();
  assert.equal(out, 0);
  clock.tick();
  assert.equal(out, 1);
  clock.tick();
  clock.tick();
  assert.deepEqual(ticks, [2, 1, 0]);
  assert.equal(out, 1);

  const stopped = new QuizRules.Countdown(2, () => {}, () => out++);
  stopped.tick();
  stopped.stop();
  stopped.tick();
  stopped.tick();
  assert.equal(stopped.left(), 1);
  assert.equal(out, 1);
});
