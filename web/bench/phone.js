#!/usr/bin/env node
// The browser build on a slow phone: what the page downloads (as served, gzip) before the menu
// and after it, how long from navigation to the menu's first frame on a 4x slower CPU over
// 10 Mbit/s with 60 ms of latency and when each later package is in, and the game's own work
// per frame in play (route 5) at that CPU.
//   web/bench/phone.js            (serves build-web/site itself; needs web/tests' npm package)
//   web/bench/phone.js --opening  the sizes and the opening only, without the frames in play
//   web/bench/phone.js --site DIR the site of another build than build-web's
'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const root = path.resolve(__dirname, '..', '..');
// --site DIR: another build's site (to set one against another on the same machine).
const siteAt = process.argv.indexOf('--site');
const site = path.resolve(siteAt > 0 ? process.argv[siteAt + 1] : path.join(root, 'build-web', 'site'));
const { chromium } = require(path.join(root, 'web', 'tests', 'node_modules', 'playwright-core'));

const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const SLOW = { cpu: 4, latency: 60, downBytes: 10e6 / 8, upBytes: 5e6 / 8 };
const percentile = (xs, p) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(p * s.length))]; };

const { STEPS_AT } = require(path.join(root, 'web', 'tests', 'steps.js'));

async function serve() {
  const server = spawn('python3', [path.join(root, 'web', 'serve.py'), site, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise(resolve => server.stdout.on('data', d => { const m = /http:\/\/\S+/.exec(String(d)); if (m) resolve(m[0]); }));
  return { server, url };
}

async function slowPage(browser) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: SLOW.latency, downloadThroughput: SLOW.downBytes, uploadThroughput: SLOW.upBytes });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: SLOW.cpu });
  const lines = [];
  page.on('console', m => lines.push({ at: Date.now(), text: m.text() }));
  // frameWork() has an entry a step, a frame or a part of a frame's scene load, so the trace's
  // frame numbers do not index it: the steps timed are counted as the lines are written.
  await page.addInitScript(STEPS_AT);
  const waitLine = async (re, ms) => { const end = Date.now() + ms; for (;;) { const l = lines.find(x => re.test(x.text)); if (l) return l; if (Date.now() > end) throw new Error(`no ${re}`); await page.waitForTimeout(20); } };
  return { context, page, lines, waitLine };
}

(async () => {
  const first = ['index.html', 'page.css', 'options.js', 'page.js', 'twofloors.js', 'twofloors.wasm', 'twofloors-start.js', 'twofloors-start.data', 'twofloors-menu.js', 'twofloors-menu.data'];
  const late = ['music', 'floors', 'font'].flatMap(n => [`twofloors-${n}.js`, `twofloors-${n}.data`]);
  const sizeOf = f => [f, fs.statSync(path.join(site, f + '.gz')).size, fs.statSync(path.join(site, f)).size];
  const list = (title, files) => {
    const sizes = files.map(sizeOf);
    console.log(`${title} (as served, gzip):`);
    for (const [f, gz, raw] of sizes) console.log(`  ${f.padEnd(22)} ${(gz / 1e6).toFixed(3)} MB  (raw ${(raw / 1e6).toFixed(3)} MB)`);
    const total = sizes.reduce((a, [, gz]) => a + gz, 0);
    console.log(`  ${'total'.padEnd(22)} ${(total / 1e6).toFixed(3)} MB`);
  };
  list('before the menu', first);
  list('while the menu shows', late);

  const { server, url } = await serve();
  const browser = await chromium.launch({ executablePath: process.env.TWOFLOORS_CHROMIUM || '/usr/bin/chromium' });
  try {
    // Opening: navigation to the menu's first frame, and to each later package in.
    const open = await slowPage(browser);
    const t0 = Date.now();
    await open.page.goto(`${url}?args=--trace`, { waitUntil: 'commit' });
    const menu = (await open.waitLine(/first-menu-frame/, 120000)).at - t0;
    const ins = [];
    for (const name of ['music', 'floors', 'font']) ins.push(`${name} ${(await open.waitLine(new RegExp(`files in: ${name}$`), 120000)).at - t0} ms`);
    console.log(`opening at ${SLOW.cpu}x CPU, ${SLOW.downBytes * 8 / 1e6} Mbit/s, ${SLOW.latency} ms: the menu's first frame ${menu} ms after navigation; in after navigation: ${ins.join(', ')}`);
    await open.context.close();

    if (process.argv.includes('--opening')) return;
    // Frames in play: route 5 in the page, its frames from the start of play to the ending.
    const play = await slowPage(browser);
    await play.page.goto(`${url}?args=${encodeURIComponent('--autoplay 5 --trace')}`);
    await play.waitLine(/\] state play$/, 120000);
    await play.waitLine(/\] ending \d$/, 600000);
    const { from, to } = await play.page.evaluate(() => window.stepsAt);
    const work = (await play.page.evaluate(() => window.twofloors.frameWork())).slice(from, to);
    const heap = await play.page.evaluate(() => window.twofloors.heapBytes());
    console.log(`frames in play (route 5, ${work.length} steps) at ${SLOW.cpu}x CPU: work p50 ${percentile(work, 0.5).toFixed(2)} ms, p99 ${percentile(work, 0.99).toFixed(2)} ms, worst ${Math.max(...work).toFixed(1)} ms`);
    console.log(`the wasm heap through route 5: ${(heap / 1048576).toFixed(0)} MB`);
    // The longest steps, each with the trace line written last before it (a scene load, a fade).
    const marks = await play.page.evaluate(() => window.stepLines || []);
    const longest = work.map((ms, i) => [ms, from + i]).sort((a, b) => b[0] - a[0]).slice(0, 5);
    for (const [ms, step] of longest) {
      const before = marks.filter(([at]) => at <= step).pop();
      console.log(`  step ${step}: ${ms.toFixed(1)} ms${before ? `, ${step - before[0]} after "${before[1]}"` : ''}`);
    }
    await play.context.close();
  } finally {
    await browser.close();
    server.kill();
  }
})().catch(e => { console.error(e); process.exit(1); });
