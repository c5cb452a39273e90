// The SCORM client on its own: how it finds the platform, what it reports
// and how it takes a platform's refusal, against a stub runtime.
import test from 'node:test';
import assert from 'node:assert/strict';
import { runScript } from './load.js';

// A SCORM 1.2 runtime that keeps what it is told; `failing` names calls that
// answer "false" with error 405.
function runtime({ values = {}, failing = [] } = {}) {
  const api = {
    calls: [],
    values: { 'cmi.core.lesson_status': 'not attempted', ...values },
    lastError: '0',
  };
  const answer = (name, result) => {
    api.lastError = failing.includes(name) ? '405' : '0';
    return failing.includes(name) ? 'false' : result;
  };
  api.LMSInitialize = (arg) => (api.calls.push(['LMSInitialize', arg]), answer('LMSInitialize', 'true'));
  api.LMSFinish = (arg) => (api.calls.push(['LMSFinish', arg]), answer('LMSFinish', 'true'));
  api.LMSCommit = (arg) => (api.calls.push(['LMSCommit', arg]), answer('LMSCommit', 'true'));
  api.LMSGetValue = (element) => (api.lastError = '0', api.values[element] ?? '');
  api.LMSSetValue = (element, value) => {
    api.calls.push(['LMSSetValue', element, value]);
    const result = answer('LMSSetValue', 'true');
    if (result === 'true') api.values[element] = value;
    return result;
  };
  api.LMSGetLastError = () => api.lastError;
  api.LMSGetErrorString = (code) => (code === '405' ? 'Incorrect Data Type' : '');
  return api;
}

// A page whose clock the test moves; its document keeps what is added.
function page({ parent, opener, top } = {}) {
  const listeners = {};
  const added = [];
  const clock = { now: 1_000_000 };
  class FakeDate {
    getTime() {
      return clock.now;
    }
  }
  const win = {
    Date: FakeDate,
    Math,
    String,
    parseFloat,
    parseInt,
    isFinite,
    opener: opener ?? null,
    addEventListener: (name, f) => (listeners[name] ??= []).push(f),
    document: {
      getElementById: (id) => added.find((e) => e.id === id) ?? null,
      createElement: () => ({ setAttribute() {}, textContent: '' }),
      body: { appendChild: (e) => added.push(e) },
    },
  };
  win.parent = parent ?? win;
  win.top = top ?? win;
  win.fire = (name) => (listeners[name] ?? []).forEach((f) => f());
  win.clock = clock;
  win.added = added;
  return win;
}

function client(win, mastery = 'null') {
  runScript('scorm-client.js', win, { mastery });
  win.fire('load');
  return win;
}

function frame(api) {
  const w = { API: api };
  w.parent = w;
  return w;
}

test('the platform is found up the parents, up to the frame that holds it', () => {
  const api = runtime();
  const top = frame(api);
  const middle = { parent: top };
  client(page({ parent: middle }));
  assert.deepEqual(api.calls[0], ['LMSInitialize', '']);
  assert.deepEqual(api.calls[1], ['LMSSetValue', 'cmi.core.lesson_status', 'incomplete']);
});

test('without one among the parents, the window that opened the page is asked', () => {
  const api = runtime();
  client(page({ opener: frame(api) }));
  assert.deepEqual(api.calls[0], ['LMSInitialize', '']);
});

test('a parent of another origin ends the search up the parents', () => {
  const api = runtime();
  const foreign = {
    get API() {
      throw new Error('SecurityError: Blocked a frame with origin');
    },
  };
  foreign.parent = frame(api);
  const win = client(page({ parent: foreign }));
  assert.deepEqual(api.calls, []);
  // No platform: the quiz plays on and nothing is reported.
  win.quizListener.answered({ question: 0, written: false, choice: 0, typed: '', right: true, correct: 'a' });
  win.quizListener.finished({ right: 1, wrong: 0 });
  assert.deepEqual(win.added, []);
});

test('the search stops after sixteen parents', () => {
  const api = runtime();
  let w = frame(api);
  for (let i = 0; i < 16; i++) w = { parent: w };
  client(page({ parent: w }));
  assert.deepEqual(api.calls, []);
});

function timesSent(api) {
  return api.calls.filter((c) => c[1] === 'cmi.core.session_time').map((c) => c[2]);
}

test('the time spent is sent as HHHH:MM:SS.SS, at the end of a run and on leaving', () => {
  const api = runtime();
  const win = client(page({ parent: frame(api) }));
  win.clock.now += (1 * 3600 + 2 * 60 + 3) * 1000 + 456;
  win.quizListener.finished({ right: 1, wrong: 1 });
  win.clock.now += 10_000 * 3600 * 1000;
  win.fire('pagehide');
  win.fire('beforeunload');
  assert.deepEqual(timesSent(api), ['0001:02:03.45', '9999:02:03.45']);
  assert.deepEqual(api.calls.filter((c) => c[0] === 'LMSFinish').length, 1);
});

for (const { name, mastery, platform, right, wrong, status, raw } of [
  { name: 'no mastery score', mastery: 'null', right: 2, wrong: 1, status: 'completed', raw: '66.67' },
  { name: "the package's mastery score, reached", mastery: '80', right: 4, wrong: 1, status: 'passed', raw: '80' },
  { name: "the package's mastery score, missed", mastery: '80', right: 3, wrong: 1, status: 'failed', raw: '75' },
  { name: "the platform's score before the package's", mastery: '80', platform: '70', right: 3, wrong: 1, status: 'passed', raw: '75' },
]) {
  test(`the status with ${name}`, () => {
    const values = platform ? { 'cmi.student_data.mastery_score': platform } : {};
    const api = runtime({ values });
    const win = client(page({ parent: frame(api) }), mastery);
    win.quizListener.finished({ right, wrong });
    assert.equal(api.values['cmi.core.score.raw'], raw);
    assert.equal(api.values['cmi.core.score.min'], '0');
    assert.equal(api.values['cmi.core.score.max'], '100');
    assert.equal(api.values['cmi.core.lesson_status'], status);
    assert.equal(api.calls.filter((c) => c[0] === 'LMSCommit').length, 1);
  });
}

test('each answer is one interaction, continuing the count the platform has', () => {
  const api = runtime({ values: { 'cmi.interactions._count': '2' } });
  const win = client(page({ parent: frame(api) }));
  win.quizListener.answered({ question: 4, written: false, choice: 2, typed: '', right: false, correct: '東京' });
  win.quizListener.answered({ question: 0, written: true, choice: -1, typed: 'x'.repeat(300), right: false, correct: '東京' });
  win.quizListener.answered({ question: 1, written: false, choice: -2, typed: '', right: false, correct: '東京' });
  assert.equal(api.values['cmi.interactions.2.id'], 'Q5');
  assert.equal(api.values['cmi.interactions.2.type'], 'choice');
  assert.equal(api.values['cmi.interactions.2.student_response'], 'c');
  assert.equal(api.values['cmi.interactions.2.correct_responses.0.pattern'], 'a');
  assert.equal(api.values['cmi.interactions.3.type'], 'fill-in');
  assert.equal(api.values['cmi.interactions.3.student_response'], 'x'.repeat(255));
  assert.equal(api.values['cmi.interactions.3.correct_responses.0.pattern'], '東京');
  // A time-out sends no answer, only the result.
  assert.equal(api.values['cmi.interactions.4.student_response'], undefined);
  assert.equal(api.values['cmi.interactions.4.result'], 'wrong');
});

test('a call the platform refuses is shown on the page, and the quiz goes on', () => {
  const api = runtime({ failing: ['LMSSetValue'] });
  const win = client(page({ parent: frame(api) }));
  win.quizListener.finished({ right: 1, wrong: 0 });
  assert.ok(win.scormProblems.length > 0);
  assert.match(win.scormProblems[0], /^LMSSetValue cmi\.core\.lesson_status: 405 Incorrect Data Type$/);
  assert.equal(win.added.length, 1);
  assert.match(win.added[0].textContent, /^学習システムに結果を記録できませんでした（LMSSetValue/);
});

test('a platform that refuses to start is left alone', () => {
  const api = runtime({ failing: ['LMSInitialize'] });
  const win = client(page({ parent: frame(api) }));
  win.quizListener.finished({ right: 1, wrong: 0 });
  assert.deepEqual(api.calls.map((c) => c[0]), ['LMSInitialize']);
  assert.match(win.scormProblems[0], /^LMSInitialize: 405/);
});
