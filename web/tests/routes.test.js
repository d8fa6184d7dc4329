// Every route played by the browser build's wasm under node gives what the desktop build
// gives: the same exit code, the same trace and state hashes line for line, the same saves;
// and a recording made on the desktop plays back in the browser build to the same hashes.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { env, run, tempDir } = require('./support');

const routes = fs.readdirSync(env('TWOFLOORS_ROUTES')).filter(f => f.endsWith('.json')).map(f => f.slice(0, -5)).sort();
const args = route => ['--headless', '--trace', '--state-hash', '--autoplay', route];

for (const route of routes) {
  test(`route ${route} under node plays as on the desktop`, async () => {
    const desktopSaves = tempDir('tf-desktop-'), webSaves = tempDir('tf-web-');
    const [desktop, web] = await Promise.all([
      run(env('TWOFLOORS_DESKTOP'), [...args(route), '--data-dir', desktopSaves]),
      run('node', ['--no-experimental-fetch', path.join(__dirname, '..', 'run-node.js'), env('TWOFLOORS_SITE'),
                   '--saves', webSaves, '--', ...args(route)]),
    ]);
    assert.strictEqual(web.code, desktop.code, `exit codes; the browser build's stderr ends:\n${web.stderr.slice(-2000)}`);
    // The log lines name the save folder, which differs: /saves in the browser.
    const desktopTrace = desktop.stderr.split(desktopSaves).join('/saves').split('\n');
    const webTrace = web.stderr.split('\n');
    const at = desktopTrace.findIndex((line, i) => line !== webTrace[i]);
    assert.strictEqual(at < 0 && webTrace.length === desktopTrace.length, true,
                       `the traces part at line ${at + 1}:\n  desktop: ${desktopTrace[at]}\n  browser: ${webTrace[at]}`);
    assert.match(desktop.stderr, /ending \d/);
    const files = fs.readdirSync(desktopSaves).sort();
    assert.deepStrictEqual(fs.readdirSync(webSaves).sort(), files);
    for (const f of files)
      assert.ok(fs.readFileSync(path.join(webSaves, f)).equals(fs.readFileSync(path.join(desktopSaves, f))), `${f} differs`);
  });
}

test('a recording made on the desktop plays back in the browser build to the same trace and hashes', async () => {
  const files = tempDir('tf-recording-');
  const recording = path.join(files, 'run.txt');
  const made = await run(env('TWOFLOORS_DESKTOP'), [...args('5'), '--data-dir', tempDir('tf-desktop-'), '--record', recording]);
  assert.strictEqual(made.code, 0, made.stderr.slice(-2000));
  const playback = ['--headless', '--trace', '--state-hash', '--script'];
  const [desktop, web] = await Promise.all([
    run(env('TWOFLOORS_DESKTOP'), [...playback, recording, '--data-dir', tempDir('tf-desktop-')]),
    run('node', ['--no-experimental-fetch', path.join(__dirname, '..', 'run-node.js'), env('TWOFLOORS_SITE'),
                 '--files', files, '--', ...playback, '/files/run.txt']),
  ]);
  assert.strictEqual(web.code, 0, web.stderr.slice(-2000));
  const hashes = text => text.split('\n').filter(l => / hash [0-9a-f]{16}$| ending \d$/.test(l));
  assert.ok(hashes(desktop.stderr).length > 100);
  assert.deepStrictEqual(hashes(web.stderr), hashes(desktop.stderr));
});
