// Lints every page and script the program writes (src/site/pages). Run from
// the project's top folder: `npm run lint` in tests/browser does so.
//
// The site's five pages and data.js are written byte for byte as quizzes
// made years ago have them: they keep their loose comparisons and their
// globals, and are held to the rules that catch real faults (undefined or
// unused names, unreachable code). The scripts of the one-file quiz and the
// SCORM client are the program's own and follow the strict rules.
import js from '@eslint/js';
import html from 'eslint-plugin-html';
import globals from 'globals';

// A template's places to fill (`@name@`) read as a number while linting, so
// the script around them parses as it will once filled.
const templates = {
  preprocess: (text) => [text.replace(/@[A-Za-z_][A-Za-z0-9_-]*@/g, '0')],
  postprocess: (messages) => messages.flat(),
  supportsAutofix: false,
};

// What data.js declares for the pages that load it.
const quizData = Object.fromEntries(
  ['Qz', 'Ans', 'EndQ_N', 'timeC', 'Max_T', 'imgN', 'imgN2', 'ans', 'B_pass', 'msg', 'comment', 'msg2', 'tM', 'fM']
    .map((name) => [name, 'readonly']),
);

const faults = {
  'no-undef': 'error',
  // A caught error that is not looked at is a choice: the quiz goes on.
  'no-unused-vars': ['error', { vars: 'local', args: 'none', caughtErrors: 'none' }],
  'no-empty': ['error', { allowEmptyCatch: true }],
  'no-unreachable': 'error',
  'no-dupe-keys': 'error',
  'no-redeclare': ['error', { builtinGlobals: false }],
};

const oldScript = { ecmaVersion: 5, sourceType: 'script' };

export default [
  // A frame of a page; its scripts are the files that fill it.
  { ignores: ['src/site/pages/offline.html', 'src/site/pages/host-script.html'] },
  { files: ['src/site/pages/**/*.js'], processor: templates },
  {
    files: ['src/site/pages/**/*.html'],
    plugins: { html },
    settings: { 'html/report-bad-indent': 'off' },
  },
  {
    // The site: frames and document.write, as the pages always had them.
    files: ['src/site/pages/{index,main,score,Quiz,end}.html', 'src/site/pages/answer-report.js'],
    languageOptions: {
      ...oldScript,
      // main.html and end.html keep their clock, and end.html its counter, in
      // undeclared globals, as they always have.
      globals: { ...globals.browser, ...quizData, hantei: 'readonly', myDate: 'writable', i: 'writable' },
    },
    rules: faults,
  },
  {
    // data.js judges the answer on the question page, whose question it reads.
    files: ['src/site/pages/data.js'],
    languageOptions: { ...oldScript, globals: { ...globals.browser, qN: 'readonly' } },
    rules: faults,
  },
  {
    files: ['src/site/pages/{quiz-rules,offline-engine,scorm-client}.js'],
    languageOptions: { ...oldScript, globals: globals.browser },
    rules: {
      ...js.configs.recommended.rules,
      ...faults,
      eqeqeq: ['error', 'always'],
    },
  },
  {
    // The one-file quiz runs after data.js, the rules and the page's own table.
    files: ['src/site/pages/offline-engine.js'],
    languageOptions: {
      globals: { ...quizData, QuizRules: 'readonly', offlineImages: 'readonly', offlineTitle: 'readonly' },
    },
  },
];
