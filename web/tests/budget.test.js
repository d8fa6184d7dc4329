// What the phone downloads. Before the menu: the page, the game's JS and wasm and the first
// package (the menu's files), at most 2 MB as served; the test fails only past 3 MB, so that it catches a later
// package folded into the first one by mistake, not a few kilobytes. The wasm stays far inside
// its own budget (1.2 MB gzip; the test fails only past twice that). The figures themselves:
// web/bench/phone.js.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { env } = require('./support');

const LATE = ['music', 'floors', 'font'];
const servedSize = name => fs.statSync(path.join(env('TWOFLOORS_SITE'), `${name}.gz`)).size;

test('the wasm as served is far inside its budget', () => {
  const gz = servedSize('twofloors.wasm');
  assert.ok(gz < 2 * 1.2e6, `twofloors.wasm.gz is ${(gz / 1e6).toFixed(2)} MB`);
});

test('what arrives before the menu is far inside its budget, and the later packages are not part of it', () => {
  const html = fs.readFileSync(path.join(env('TWOFLOORS_SITE'), 'index.html'), 'utf8');
  // What the page itself names (its scripts and style, the loaders of the two packages the game
  // starts on), the wasm and those packages' data.
  const named = [...html.matchAll(/<(?:script|link)\b[^>]*\b(?:src|href)="([^"]+)"/g)].map(m => m[1]);
  const first = ['index.html', ...named.filter(f => /\.(js|css)$/.test(f)), 'twofloors.wasm', 'twofloors-start.data', 'twofloors-menu.data'];
  for (const loader of ['twofloors-start.js', 'twofloors-menu.js'])
    assert.ok(first.includes(loader), `index.html does not preload ${loader}: ${named.join(' ')}`);
  for (const name of LATE) assert.ok(!named.some(f => f.includes(`twofloors-${name}`)), `index.html loads ${name} itself`);
  const js = fs.readFileSync(path.join(env('TWOFLOORS_SITE'), 'twofloors.js'), 'utf8');
  for (const name of ['start', 'menu', ...LATE]) assert.ok(!js.includes(`twofloors-${name}.data`), `the game's JS preloads ${name}`);
  const total = first.reduce((sum, f) => sum + servedSize(f), 0);
  assert.ok(total < 3e6, `${(total / 1e6).toFixed(2)} MB before the menu: ${first.join(' ')}`);
  // Each later package holds what it is for: the floors' scenes, the fuller font.
  const loader = name => fs.readFileSync(path.join(env('TWOFLOORS_SITE'), `twofloors-${name}.js`), 'utf8');
  assert.match(loader('floors'), /"\/assets\/Scenes\/Floor1\.json"/);
  assert.match(loader('font'), /"\/assets\/font-full\.otf"/);
  assert.match(loader('start'), /"\/assets\/Scenes\/Persistent\.json"/);
  assert.match(loader('start'), /"\/assets\/font\.otf"/);
  assert.match(loader('menu'), /"\/assets\/Scenes\/MainMenu\.json"/);
  for (const name of ['start', 'menu']) assert.doesNotMatch(loader(name), /"\/assets\/Scenes\/Floor1\.json"/);
});

test('the site holds the page\'s files and nothing else, each with its compressed copy', () => {
  const site = env('TWOFLOORS_SITE');
  const files = fs.readdirSync(site).filter(f => !f.endsWith('.gz')).sort();
  const late = ['start', 'menu', ...LATE].flatMap(name => [`twofloors-${name}.data`, `twofloors-${name}.js`]);
  assert.deepStrictEqual(files, ['icon-192.png', 'icon-512.png', 'index.html', 'manifest.webmanifest', 'options.js',
                                 'page.css', 'page.js', 'sw.js', ...late, 'twofloors.js',
                                 'twofloors.wasm'].sort());
  for (const f of files) assert.ok(fs.existsSync(path.join(site, `${f}.gz`)), `${f}.gz`);
});
