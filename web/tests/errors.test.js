// A data error ends the browser build's run as it ends the desktop's: the same error line,
// naming the file and what in it is wrong, and exit status 1. The error is a C++ exception
// thrown deep in the scene's reading and caught in the game's own frame, so this is where a
// build whose exceptions do not unwind would show: a trap, a page error, or no exit at all.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { env, run, tempDir, usePhone, openGame } = require('./support');

const SCENE = 'Scenes/Floor1.json';
// Each breaks the first floor's scene file without changing its length, so that the same bytes
// can be laid over the file in the page's package.
const BREAKS = [
  { what: 'a scene file that is not valid JSON', edit: text => text.replace(/("objects": \[\s*)\{/, '$1]') },
  { what: 'a scene object whose position is not numbers', edit: text => text.replace('"position": [38, 27]', '"position": ["x", 7]') },
];
const args = ['--headless', '--trace', '--autoplay', '1'];

/// Floor1's text as the case leaves it (checked to have changed and kept its length).
function broken(edit) {
  const text = fs.readFileSync(path.join(env('TWOFLOORS_ROUTES'), '..', SCENE), 'utf8');
  const out = edit(text);
  assert.notStrictEqual(out, text, 'the case changed nothing');
  assert.strictEqual(Buffer.byteLength(out), Buffer.byteLength(text));
  return out;
}

/// The desktop build on a copy of the Assets with the broken scene: its exit code and its one
/// error line, with the copy's folder written as the browser's /assets.
async function desktopError(text) {
  const assets = path.join(tempDir('tf-broken-'), 'assets');
  fs.cpSync(path.join(env('TWOFLOORS_ROUTES'), '..'), assets, { recursive: true });
  fs.writeFileSync(path.join(assets, SCENE), text);
  const r = await run(env('TWOFLOORS_DESKTOP'), [...args, '--assets', assets, '--data-dir', tempDir('tf-desktop-')]);
  const errors = r.stderr.split('\n').filter(l => l.startsWith('error:')).map(l => l.split(assets).join('/assets'));
  return { code: r.code, errors, assets };
}

for (const { what, edit } of BREAKS) {
  test(`${what}: under node, the same error line as the desktop's and exit 1`, async () => {
    const desktop = await desktopError(broken(edit));
    assert.strictEqual(desktop.code, 1);
    assert.strictEqual(desktop.errors.length, 1, desktop.errors.join('\n'));
    assert.match(desktop.errors[0], /\/assets\/Scenes\/Floor1\.json/);
    // The broken copy is seen as /files, and the game reads its Assets from there.
    const web = await run('node', ['--no-experimental-fetch', path.join(__dirname, '..', 'run-node.js'), env('TWOFLOORS_SITE'),
                                   '--files', desktop.assets, '--', ...args, '--assets', '/files']);
    assert.strictEqual(web.code, 1, web.stderr.slice(-2000));
    const errors = web.stderr.split('\n').filter(l => l.startsWith('error:')).map(l => l.split('/files').join('/assets'));
    assert.deepStrictEqual(errors, desktop.errors);
    assert.doesNotMatch(web.stderr, /RuntimeError|Aborted|WebAssembly\.Exception/);
  });
}

const phone = usePhone();

/// Where a file lies in a package's data, read off the package's loader.
function placeInPackage(name, file) {
  const loader = fs.readFileSync(path.join(env('TWOFLOORS_SITE'), `twofloors-${name}.js`), 'utf8');
  const m = new RegExp(`"filename": "/assets/${file.replace(/[./]/g, '\\$&')}", "start": (\\d+), "end": (\\d+)`).exec(loader);
  assert.ok(m, `${file} is not in the ${name} package`);
  return { start: Number(m[1]), end: Number(m[2]) };
}

for (const { what, edit } of BREAKS) {
  test(`${what}: in the page, the desktop's error line and "twofloors: exit 1"`, async () => {
    const text = broken(edit);
    const desktop = await desktopError(text);
    assert.strictEqual(desktop.errors.length, 1, desktop.errors.join('\n'));
    const { start, end } = placeInPackage('floors', SCENE);
    const context = await phone.browser.newContext({ serviceWorkers: 'block' });
    try {
      // The floors' package comes with the broken scene laid over the good one.
      await context.route(/\/twofloors-floors\.data$/, async route => {
        const response = await route.fetch();
        const body = Buffer.from(await response.body());
        assert.strictEqual(end - start, Buffer.byteLength(text));
        body.write(text, start, 'utf8');
        const headers = { ...response.headers() };
        delete headers['content-encoding'];
        delete headers['content-length'];
        await route.fulfill({ status: 200, headers, body });
      });
      const { page, lines, waitFor } = await openGame(context, args.join(' '));
      await waitFor(/^twofloors: exit 1$/, 90000);
      assert.deepStrictEqual(lines.filter(l => l.startsWith('error:')), desktop.errors);
      assert.strictEqual(await page.evaluate(() => window.twofloors.exitCode), 1);
      assert.deepStrictEqual(lines.filter(l => l.startsWith('pageerror') || /RuntimeError|Aborted/.test(l)), []);
    } finally {
      await context.close();
    }
  });
}
