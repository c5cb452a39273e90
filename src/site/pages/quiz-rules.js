// The rules of a quiz run, as the site's pages play it, apart from any page:
// the one-file quiz plays by them, and the tests hold the site to the same
// table of cases. Nothing here touches the document.
var QuizRules = (function () {
  "use strict";

  // Draws question numbers without repeats: every question is asked once
  // before any is asked again. A draw takes one step whatever the pool: the
  // questions not yet asked stand in a list, and the one drawn is swapped out.
  // A pool may go on from the questions an earlier run left.
  function Pool(size, random, left) {
    var remaining = left ? left.slice() : [];
    this.remaining = function () {
      return remaining.slice();
    };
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

  // The questions not yet asked as text: the count, then one bit a question
  // in base64's letters, so a thousand questions fit a platform's 4096
  // characters of suspend data.
  var LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  function encodeRemaining(size, remaining) {
    var bits = [];
    for (var i = 0; i < size; i++) bits.push(0);
    for (var r = 0; r < remaining.length; r++) bits[remaining[r]] = 1;
    var text = size + ":";
    for (var k = 0; k < size; k += 6) {
      var value = 0;
      for (var b = 0; b < 6; b++) value = value * 2 + (bits[k + b] || 0);
      text += LETTERS.charAt(value);
    }
    return text;
  }
  // The list back, or null for a text of another quiz or none at all.
  function decodeRemaining(size, text) {
    var match = /^([0-9]+):([A-Za-z0-9+/]*)$/.exec(String(text || ""));
    if (!match || Number(match[1]) !== size || match[2].length !== Math.ceil(size / 6)) return null;
    var remaining = [];
    for (var k = 0; k < match[2].length; k++) {
      var value = LETTERS.indexOf(match[2].charAt(k));
      for (var b = 5; b >= 0; b--) {
        var q = k * 6 + (5 - b);
        if (q < size && Math.floor(value / Math.pow(2, b)) % 2 === 1) remaining.push(q);
      }
    }
    return remaining;
  }

  return {
    encodeRemaining: encodeRemaining,
    decodeRemaining: decodeRemaining,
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
