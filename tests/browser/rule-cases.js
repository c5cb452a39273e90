// One table of how a quiz judges and ranks, for the rules on their own
// (pages/quiz-rules.test.js) and for the site's pages played in a browser.
// The rank is the place of the comment shown among the eleven of data.js.
export const rankCases = [
  { right: 10, asked: 10, rank: 0, rate: 100 },
  { right: 9, asked: 10, rank: 1, rate: 90 },
  { right: 19, asked: 20, rank: 1, rate: 95 },
  { right: 8, asked: 10, rank: 2, rate: 80 },
  { right: 2, asked: 3, rank: 4, rate: (2 / 3) * 100 },
  { right: 1, asked: 3, rank: 7, rate: (1 / 3) * 100 },
  { right: 1, asked: 10, rank: 9, rate: 10 },
  { right: 1, asked: 11, rank: 10, rate: (1 / 11) * 100 },
  { right: 0, asked: 10, rank: 10, rate: 0 },
];

// An answer is a choice by its place in data.js (0 is the correct one), a
// written answer, or the time running out.
export const answerCases = [
  { name: 'the correct choice', answer: 0, correct: '東京', right: true },
  { name: 'another choice', answer: 3, correct: '東京', right: false },
  { name: 'the correct answer written', answer: 'written', typed: '東京', correct: '東京', right: true },
  { name: 'a written answer with a space more', answer: 'written', typed: '東京 ', correct: '東京', right: false },
  { name: 'a written answer in other letters', answer: 'written', typed: 'とうきょう', correct: '東京', right: false },
  { name: 'the time running out', answer: 'time-out', correct: '東京', right: false },
];
