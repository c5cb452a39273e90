// Runs one of the program's scripts (src/site/pages) in a context of its own,
// without a browser: the test hands in the window it needs.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import vm from 'node:vm';

const pages = resolve(new URL('.', import.meta.url).pathname, '../../../src/site/pages');

export function pageText(name) {
  return readFileSync(resolve(pages, name), 'utf8');
}

// Fills the template's places with the values given and runs it with the
// window as its global object; returns the window.
export function runScript(name, window, values = {}) {
  const text = pageText(name).replace(/@([A-Za-z_][A-Za-z0-9_-]*)@/g, (whole, key) => {
    if (!(key in values)) throw new Error(`${name}: no value for ${whole}`);
    return values[key];
  });
  window.window = window;
  vm.createContext(window);
  vm.runInContext(text, window, { filename: name });
  return window;
}
