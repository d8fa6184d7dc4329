// What the phone downloads: the wasm as served stays far inside its budget (1.2 MB gzip; the
// test fails only past twice that, so that it catches a library pulled in by mistake, not a
// few kilobytes). The figures themselves: web/bench/phone.js.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { env } = require('./support');

test('the wasm as served is far inside its budget', () => {
  const gz = fs.statSync(path.join(env('TWOFLOORS_SITE'), 'twofloors.wasm.gz')).size;
  assert.ok(gz < 2 * 1.2e6, `twofloors.wasm.gz is ${(gz / 1e6).toFixed(2)} MB`);
});

test('the site holds the page\'s files and nothing else, each with its compressed copy', () => {
  const site = env('TWOFLOORS_SITE');
  const files = fs.readdirSync(site).filter(f => !f.endsWith('.gz')).sort();
  assert.deepStrictEqual(files, ['icon-192.png', 'icon-512.png', 'index.html', 'manifest.webmanifest', 'options.js',
                                 'page.css', 'page.js', 'sw.js', 'twofloors.data', 'twofloors.js', 'twofloors.wasm']);
  for (const f of files) assert.ok(fs.existsSync(path.join(site, `${f}.gz`)), `${f}.gz`);
});
