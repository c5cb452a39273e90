// A learning platform in a page: the SCORM 1.2 runtime of npm's scorm-again
// as window.API, with the package's launch page in a frame, as a platform
// shows a package it imported.
import { execFileSync } from 'node:child_process';
import { copyFileSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

// The runtime's browser build, as the package installs it.
const runtime = new URL('node_modules/scorm-again/dist/scorm12.js', import.meta.url).pathname;

// Unpacks the package into folder/package and puts the platform's page
// beside it. With `platformMastery`, the platform passes the manifest's
// mastery score on, as platforms do; without it the page has only its own.
export function addPlatform(folder, zip, { platformMastery = false } = {}) {
  execFileSync('unzip', ['-q', '-o', zip, '-d', join(folder, 'package')]);
  copyFileSync(runtime, join(folder, 'scorm12.js'));
  const manifest = readFileSync(join(folder, 'package', 'imsmanifest.xml'), 'utf8');
  const mastery = manifest.match(/<adlcp:masteryscore>(\d+)<\/adlcp:masteryscore>/)?.[1] ?? '';
  writeFileSync(
    join(folder, 'lms.html'),
    `<!DOCTYPE html><html lang="ja"><head><meta charset="utf-8"><script src="scorm12.js"></script>
<script>
window.API = new Scorm12API({ logLevel: 5, autocommit: false });
${platformMastery && mastery ? `API.cmi.student_data.mastery_score = ${JSON.stringify(mastery)};` : ''}
// Counts what the package calls, on the runtime itself.
window.calls = { LMSInitialize: 0, LMSCommit: 0, LMSFinish: 0 };
for (const name of Object.keys(calls)) {
  const real = API[name].bind(API);
  API[name] = (...args) => { calls[name]++; return real(...args); };
}
// Every value as the package sent it, before the runtime keeps it its way.
window.sent = [];
const set = API.LMSSetValue.bind(API);
API.LMSSetValue = (element, value) => { sent.push([element, value]); return set(element, value); };
</script></head>
<body><p>学習システム</p><iframe name="sco" src="package/index.html" width="100%" height="900"></iframe></body></html>`,
  );
}

// What the runtime holds, as it would send it to the platform's server
// (its JSON rendering reads the elements a content object may only write).
export function recorded(page) {
  return page.evaluate(() => {
    const cmi = JSON.parse(JSON.stringify(API.cmi));
    const interactions = Object.values(cmi.interactions ?? {}).map((i) => ({
      id: i.id,
      type: i.type,
      student_response: i.student_response,
      result: i.result,
      pattern: i.correct_responses?.['0']?.pattern,
    }));
    return {
      raw: cmi.core.score.raw,
      min: cmi.core.score.min,
      max: cmi.core.score.max,
      status: cmi.core.lesson_status,
      sessionTime: cmi.core.session_time,
      sent: [...sent],
      interactions,
      calls: { ...calls },
    };
  });
}
