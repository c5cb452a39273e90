// The rules of a quiz run, as the site's pages play it, apart from any page:
// the one-file quiz plays by them, and the tests hold the site to the same
// table of cases. Nothing here touches the document.
var QuizRules = (function () {
  "use strict";

  // Draws question numbers without repeats: every question is asked once
  // before any is asked again. A draw takes one step whatever the pool: the
  // questions not yet asked stand in a list, and the one drawn is swapped out.
  function Pool(size, random) {
    var remaining = [];
    this.draw = function () {
      if (remaining.length === 0) {
        for (var i = 0; i < size; i++) remaining.push(i);
      }
      var j = Math.floor(random() * remaining.length);
      var q = remaining[j];
      remaining[j] = remaining[remaining.length - 1];
      remaining.pop();
      return q;
    };
  }

  // The order in which a question's choices are shown: every order as likely.
  function shuffled(n, random) {
    var order = [];
    for (var i = 0; i < n; i++) order.push(i);
    for (var k = n - 1; k > 0; k--) {
      var j = Math.floor(random() * (k + 1));
      var t = order[k];
      order[k] = order[j];
      order[j] = t;
    }
    return order;
  }

  // What an answer is: a choice by its place in the question (0 is the
  // correct one), the written answer, or the time running out.
  var WRITTEN = -1;
  var TIME_OUT = -2;

  // A choice is right when it is the first of its question; a written
  // answer when it is exactly the correct answer; a time-out never.
  function isRight(answer, typed, correct) {
    if (answer === WRITTEN) return typed === correct;
    return answer === 0;
  }

  // The score line's rate, as the score frame shows it.
  function rate(right, asked) {
    return asked === 0 ? 0 : (right / asked) * 100;
  }

  // The rank comment a result earns: 0 for all right, then one a tenth.
  function rank(right, asked) {
    var x = (right / asked) * 10;
    if (x === 10) return 0;
    for (var r = 1; r < 10; r++) {
      if (x >= 10 - r) return r;
    }
    return 10;
  }

  // A question's time: each tick takes a second, and the time running out
  // is told once; ticks after it, or after stop(), change nothing.
  function Countdown(seconds, onTick, onOut) {
    var left = seconds;
    var running = true;
    this.tick = function () {
      if (!running || left <= 0) return;
      left--;
      onTick(left);
      if (left <= 0) {
        running = false;
        onOut();
      }
    };
    this.stop = function () {
      running = false;
    };
    this.left = function () {
      return left;
    };
  }

  return {
    Pool: Pool,
    shuffled: shuffled,
    WRITTEN: WRITTEN,
    TIME_OUT: TIME_OUT,
    isRight: isRight,
    rate: rate,
    rank: rank,
    Countdown: Countdown,
  };
})();
