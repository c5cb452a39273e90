// The pictures a quiz shows travel with it: into a site written to another
// folder, into the one-file quiz alone in an empty folder, and into the
// SCORM package a learning platform unpacks.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, sep } from 'node:path';
import { pathToFileURL } from 'node:url';
import { deflateSync } from 'node:zlib';
import { launchBrowser, newPage, openQuiz, runCli, serve, writeSite } from './harness.js';
import { addPlatform } from './lms.js';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
});

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// A PNG of width × 1 pixels of one colour, written here byte by byte.
function png(width, [r, g, b]) {
  const chunk = (type, body) => {
    const head = Buffer.alloc(4);
    head.writeUInt32BE(body.length);
    const sum = Buffer.alloc(4);
    sum.writeUInt32BE(crc32(Buffer.concat([Buffer.from(type), body])));
    return Buffer.concat([head, Buffer.from(type), body, sum]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(1, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const row = Buffer.concat([Buffer.from([0]), Buffer.from(Array.from({ length: width }, () => [r, g, b]).flat())]);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(row)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// One question showing a map, every result comment a flower: the folder
// of its data.js, with the pictures beside it under Japanese names.
function quizWithPictures() {
  const flower = '<img src="images/%E8%8A%B1%E4%B8%B8.png" alt="花丸">よくできました';
  return writeSite(
    {
      questions: [{ text: '<IMG SRC="images/地図 1.png" ALT="地図">どこ？', choices: ['東京', '大阪'] }],
      settings: { EndQ_N: '1', timeC: '0', ans: '2', comment: Array(11).fill(flower) },
    },
    { 'images/地図 1.png': png(40, [0, 90, 160]), 'images/花丸.png': png(24, [220, 40, 60]) },
  );
}

const shown = (frame, alt) =>
  frame.evaluate((a) => [...document.images].filter((i) => i.alt === a).map((i) => i.complete && i.naturalWidth), alt);

test('a site written to another folder shows the question’s picture and the comment’s', async () => {
  const source = quizWithPictures();
  const elsewhere = mkdtempSync(join(tmpdir(), 'mondora-elsewhere-'));
  runCli(['site', join(source, 'data.js'), elsewhere + sep]);
  const site = await serve(elsewhere);
  const quiz = await openQuiz(browser, site, { clock: false });
  try {
    const question = await quiz.start();
    await question.waitForFunction(() => [...document.images].every((i) => i.complete));
    assert.deepEqual(await shown(question, '地図'), [40]);
    await quiz.answer(0);
    const result = await quiz.waitFor('end.html');
    await result.waitForFunction(() => [...document.images].every((i) => i.complete));
    assert.deepEqual(await shown(result, '花丸'), [24]);
    assert.deepEqual(quiz.errors, []);
  } finally {
    await quiz.close();
    await site.close();
  }
});

test('offline.html alone in an empty folder shows every picture from inside itself', async () => {
  const source = quizWithPictures();
  const empty = mkdtempSync(join(tmpdir(), 'mondora-alone-'));
  runCli(['offline', join(source, 'data.js'), join(empty, 'offline.html')]);
  const context = await browser.newContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  try {
    await page.goto(pathToFileURL(join(empty, 'offline.html')).href);
    await page.click('text=クイズの開始');
    await page.waitForFunction(() => [...document.images].every((i) => i.complete));
    assert.deepEqual(await shown(page.mainFrame(), '地図'), [40]);
    await page.locator('#main button[data-choice]').first().click();
    await page.waitForFunction(() => document.body.dataset.view === 'result');
    await page.waitForFunction(() => [...document.images].every((i) => i.complete));
    assert.deepEqual(await shown(page.mainFrame(), '花丸'), [24]);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('the SCORM package, unpacked by a platform, shows every picture from its own files', async () => {
  const source = quizWithPictures();
  const zip = join(source, 'パッケージ.zip');
  runCli(['scorm', join(source, 'data.js'), zip]);
  // The launch page lies in package/, so only the package's own files are
  // found at its addresses.
  addPlatform(source, zip);
  const server = await serve(source);
  const { page, errors } = await newPage(browser);
  try {
    await page.goto(server.url + 'lms.html');
    const frame = page.frame({ name: 'sco' });
    await frame.waitForFunction(() => document.body.dataset.view === 'start');
    await frame.click('text=クイズの開始');
    await frame.waitForFunction(() => [...document.images].every((i) => i.complete));
    assert.deepEqual(await shown(frame, '地図'), [40]);
    await frame.locator('#main button[data-choice]').first().click();
    await frame.waitForFunction(() => document.body.dataset.view === 'result');
    await frame.waitForFunction(() => [...document.images].every((i) => i.complete));
    assert.deepEqual(await shown(frame, '花丸'), [24]);
    assert.deepEqual(errors, []);
  } finally {
    await page.context().close();
    await server.close();
  }
});

// What mondora-cli says when it refuses.
function refusal(args) {
  try {
    execFileSync(process.env.MONDORA_CLI, args, { stdio: ['ignore', 'pipe', 'pipe'] });
    return `${args[0]} succeeded`;
  } catch (error) {
    return error.stdout.toString() + error.stderr.toString();
  }
}

test('a missing picture is named by check and stops every writer before a file is written', () => {
  const source = writeSite(
    { questions: [{ text: '<img src="images/消えた.png">どこ？', choices: ['東京', '大阪'] }], settings: { EndQ_N: '1', timeC: '0' } },
    { 'images/消えた.png': png(8, [0, 0, 0]) },
  );
  rmSync(join(source, 'images'), { recursive: true });
  const out = mkdtempSync(join(tmpdir(), 'mondora-missing-'));
  const data = join(source, 'data.js');
  for (const args of [
    ['check', data],
    ['site', data, join(out, 'site') + sep],
    ['offline', data, join(out, 'offline.html')],
    ['scorm', data, join(out, 'quiz.zip')],
  ])
    assert.match(refusal(args), /1問目の問題の「images\/消えた\.png」/, args[0]);
  const written = readdirSync(out).flatMap((name) => (name === 'site' ? readdirSync(join(out, name)) : [name]));
  assert.deepEqual(written, []);
});
