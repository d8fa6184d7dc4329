#!/usr/bin/env node
// Where the slow frames of route 5 go in the browser build, as the phone benchmark plays it
// (4x slower CPU): a V8 CPU profile of the whole run, cut into frames at the page's idle
// time, and for the slowest frames the functions they spent their time in (inclusive), with
// the frames' own time. Build with function names for it to say much:
//   emcmake cmake ... -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs, then
//   web/bench/profile.js [--top N] [--route R] [--out profile.cpuprofile] [--site DIR]
// (--site: the site of another build, e.g. one so linked beside build-web; build-web/site unless)
'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const root = path.resolve(__dirname, '..', '..');
const { chromium } = require(path.join(root, 'web', 'tests', 'node_modules', 'playwright-core'));

const arg = (name, def) => { const i = process.argv.indexOf(name); return i > 0 ? process.argv[i + 1] : def; };
const TOP = Number(arg('--top', 10));
const ROUTE = arg('--route', '5');
const OUT = arg('--out', '');
const site = path.resolve(arg('--site', path.join(root, 'build-web', 'site')));

async function serve() {
  const server = spawn('python3', [path.join(root, 'web', 'serve.py'), site, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise(resolve => server.stdout.on('data', d => { const m = /http:\/\/\S+/.exec(String(d)); if (m) resolve(m[0]); }));
  return { server, url };
}

(async () => {
  const { server, url } = await serve();
  const browser = await chromium.launch({ executablePath: process.env.TWOFLOORS_CHROMIUM || '/usr/bin/chromium' });
  try {
    const context = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    const lines = [];
    page.on('console', m => lines.push(m.text()));
    const waitLine = async (re, ms) => { const end = Date.now() + ms; for (;;) { const l = lines.find(x => re.test(x)); if (l) return l; if (Date.now() > end) throw new Error(`no ${re}`); await page.waitForTimeout(20); } };
    await page.goto(`${url}?args=${encodeURIComponent(`--autoplay ${ROUTE} --trace`)}`);
    // The page starts a route by itself once the floors are in: profiled from its play on.
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
    await waitLine(/\] state play$/, 120000);
    await cdp.send('Profiler.start');
    await waitLine(/\] ending \d$/, 600000);
    const { profile } = await cdp.send('Profiler.stop');
    if (OUT) fs.writeFileSync(OUT, JSON.stringify(profile));
    report(profile);
    await context.close();
  } finally {
    await browser.close();
    server.kill();
  }
})().catch(e => { console.error(e); process.exit(1); });

function report(profile) {
  const byId = new Map(profile.nodes.map(n => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const stackOf = id => { const s = []; for (let i = id; i !== undefined; i = parent.get(i)) s.push(byId.get(i).callFrame.functionName || '(anon)'); return s; };
  const stacks = new Map();
  const stack = id => { if (!stacks.has(id)) stacks.set(id, stackOf(id)); return stacks.get(id); };
  // Samples in the game's frame (under the main loop's callback), grouped into runs.
  let t = profile.startTime;
  const frames = [];
  let cur = null;
  for (let i = 0; i < profile.samples.length; ++i) {
    t += profile.timeDeltas[i];
    const s = stack(profile.samples[i]);
    const inFrame = s.some(f => /TimedStep|RunFrame/.test(f));
    if (inFrame) {
      if (!cur || t - cur.end > 1500) { cur = { start: t, end: t, samples: [] }; frames.push(cur); }
      cur.end = t;
      cur.samples.push({ s, dt: profile.timeDeltas[i + 1] || 100 });
    } else if (cur && !s.some(f => /\(program\)|\(garbage collector\)/.test(f))) {
      cur = null;
    }
  }
  for (const f of frames) f.ms = (f.end - f.start) / 1000;
  frames.sort((a, b) => b.ms - a.ms);
  console.log(`${frames.length} frames sampled; the slowest ${TOP}:`);
  for (const f of frames.slice(0, TOP)) {
    const incl = new Map(), self = new Map();
    for (const { s, dt } of f.samples) {
      for (const name of new Set(s)) incl.set(name, (incl.get(name) || 0) + dt);
      self.set(s[0], (self.get(s[0]) || 0) + dt);
    }
    console.log(`\n== frame of ${f.ms.toFixed(1)} ms at ${((f.start - profile.startTime) / 1e6).toFixed(2)} s`);
    const top = [...incl].sort((a, b) => b[1] - a[1]).slice(0, 30);
    for (const [name, us] of top) console.log(`  ${(us / 1000).toFixed(2).padStart(7)} ms incl  ${((self.get(name) || 0) / 1000).toFixed(2).padStart(6)} self  ${name}`);
  }
  // Across the 1 % slowest frames.
  const slow = frames.slice(0, Math.max(1, Math.ceil(frames.length / 100)));
  const self = new Map();
  for (const f of slow) for (const { s, dt } of f.samples) self.set(s[0], (self.get(s[0]) || 0) + dt);
  console.log(`\n== self time over the slowest ${slow.length} frames`);
  for (const [name, us] of [...self].sort((a, b) => b[1] - a[1]).slice(0, 30)) console.log(`  ${(us / 1000).toFixed(2).padStart(8)} ms  ${name}`);
}
