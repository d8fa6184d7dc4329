// The game's work per frame in play, drawn at the phone's pixels on a 4x slower CPU: route 3
// (seven floor switches in about a minute). The targets are a p99 of 3 ms and no frame over
// 33 ms at a floor switch; the test fails only far past them (p99 over five times its target,
// a step over twice the frame's), so that it catches a stall brought back (a floor loaded in
// one frame, a chunk read back from the GPU), not the noise of a busy machine. The figures
// themselves, on route 5: web/bench/phone.js.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const os = require('node:os');
const { env, usePhone } = require('./support');
const { STEPS_AT } = require('./steps');

const phone = usePhone();
const percentile = (xs, p) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(p * s.length))]; };


// Headless Chromium draws WebGL on the CPU (SwiftShader), beside a page slowed 4x: with few
// cores the two contend and the figures measure the machine, not the game (on two cores p50
// 6.4 ms, p99 53 ms and route 3 slower than real time). The test wants six to itself.
const CORES_NEEDED = 6;
const cores = os.availableParallelism ? os.availableParallelism() : os.cpus().length;
const skip = cores < CORES_NEEDED && `${cores} cores here; the frames are measured with ${CORES_NEEDED} or more`;

test('frames in play at 4x slowdown stay far inside their budget, floor switches too', { skip }, async t => {
  const page = await phone.context.newPage();
  const lines = [];
  page.on('console', m => lines.push(m.text()));
  await page.addInitScript(STEPS_AT);
  const cdp = await phone.context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await page.goto(`${env('TWOFLOORS_URL')}?args=${encodeURIComponent('--autoplay 3 --trace')}`);
  await page.waitForFunction(() => window.stepsAt && window.stepsAt.to !== undefined, null, { timeout: 300000, polling: 500 });
  const { from, to } = await page.evaluate(() => window.stepsAt);
  const switches = lines.filter(l => /^\[f\d+\] scene-load Floor/.test(l)).length;
  assert.ok(switches >= 7, `${switches} floor loads`);
  const work = (await page.evaluate(() => window.twofloors.frameWork())).slice(from, to);
  assert.ok(work.length > 1000, `${work.length} steps in play`);
  const p99 = percentile(work, 0.99), worst = Math.max(...work);
  t.diagnostic(`${work.length} steps: p50 ${percentile(work, 0.5).toFixed(2)} ms, p99 ${p99.toFixed(2)} ms, longest ${worst.toFixed(1)} ms`);
  assert.ok(p99 <= 5 * 3, `work p99 ${p99.toFixed(2)} ms over ${work.length} steps`);
  assert.ok(worst <= 2 * 33, `the longest step took ${worst.toFixed(1)} ms`);
  await cdp.detach();
  await page.close();
});
