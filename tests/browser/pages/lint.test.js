// Every page and script the program writes passes the linter, and the
// linter does catch a fault seeded into one of them.
import test from 'node:test';
import assert from 'node:assert/strict';
import { resolve } from 'node:path';
import { ESLint } from 'eslint';
import { pageText } from './load.js';

const top = resolve(new URL('.', import.meta.url).pathname, '../../..');
const linter = () => new ESLint({ cwd: top, overrideConfigFile: resolve(top, 'tests/browser/eslint.config.js') });

const problems = (results) =>
  results.flatMap((r) => r.messages.map((m) => `${r.filePath}:${m.line}: ${m.message} (${m.ruleId})`));

test('the pages and scripts lint clean', async () => {
  const results = await linter().lintFiles(['src/site/pages']);
  assert.ok(results.length >= 10, `only ${results.length} files were linted`);
  assert.deepEqual(problems(results), []);
});

for (const { file, seed, rule } of [
  { file: 'offline-engine.js', seed: '\nfunction later(){return undefinedName;}\n', rule: 'no-undef' },
  { file: 'scorm-client.js', seed: '\nif(scormMastery==1){scormMastery=2;}\n', rule: 'eqeqeq' },
  { file: 'quiz-rules.js', seed: '\n(function(){var unused=1;})();\n', rule: 'no-unused-vars' },
  { file: 'data.js', seed: '\nfunction later(){return unknownSetting;}\n', rule: 'no-undef' },
  { file: 'Quiz.html', seed: '<SCRIPT>document.write(notDefined);</SCRIPT>\n', rule: 'no-undef' },
]) {
  test(`a fault seeded into ${file} is caught (${rule})`, async () => {
    const text = pageText(file) + seed;
    const results = await linter().lintText(text, { filePath: resolve(top, 'src/site/pages', file) });
    const rules = results.flatMap((r) => r.messages.map((m) => m.ruleId));
    assert.ok(rules.includes(rule), `found only ${JSON.stringify(problems(results))}`);
  });
}
