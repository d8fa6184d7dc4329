// The page hidden during a run (another app, the screen locked): the game pauses at once and
// stays paused when the page is shown again, until the player closes the pause. And a second
// tab of the game waits for the first, so that neither overwrites the other's saves.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { decodeSave, layoutToCss, usePhone, openGame, tempDir } = require('./support');

const phone = usePhone();

test('a hidden page pauses the run: no tick until it is shown and the pause closed', async () => {
  const { page, lines, waitFor } = await openGame(phone.context, '--trace');
  await waitFor(/^fade 0 end$/);
  const start = layoutToCss({ anchor: [0.5, 0], at: [-500, 115] });
  await page.touchscreen.tap(start.x, start.y);
  await waitFor(/^talk black_start$/);
  await page.waitForTimeout(1200);
  await page.touchscreen.tap(422, 195);  // past the narration: the countdown runs
  await waitFor(/^tick 98$/);

  const ticks = () => lines.filter(l => /\] tick \d+$/.test(l)).length;
  // Headless Chromium keeps every page visible: the page is told it is hidden, as a phone's
  // browser tells it when another app comes to the front, and then that it is shown again.
  const setHidden = hidden => page.evaluate(h => {
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await waitFor(/^pause on$/, 5000);
  const before = ticks();
  await page.waitForTimeout(2500);
  await setHidden(false);
  await page.waitForTimeout(2500);
  assert.strictEqual(ticks(), before, 'the countdown ran on while the page was hidden or after it came back');
  assert.ok(!lines.some(l => /\] pause off$/.test(l)), 'the game resumed by itself');

  const resume = layoutToCss({ anchor: [0.5, 0.5], at: [-270, -310] });  // 继续
  await page.touchscreen.tap(resume.x, resume.y);
  await waitFor(/^pause off$/);
  await page.waitForTimeout(2200);
  assert.ok(ticks() > before, 'the countdown did not go on after 继续');
  await page.close();
});

test('a second tab waits for the first to close, then starts on the saves it left', async () => {
  const first = await openGame(phone.context, '--headless --autoplay 3');
  const second = await openGame(phone.context, '--trace');
  await second.waitFor(/^twofloors: the game is open in another tab; this one waits for it to close$/, 20000);
  assert.ok(await second.page.isVisible('#elsewhere'));
  await first.waitFor(/^twofloors: exit 0$/, 60000);
  await first.page.close();
  await second.waitFor(/^fade 0 end$/);
  // It read the saves again, as the first tab left them: ending 3.
  const saves = await second.page.evaluate(() => window.twofloors.saves());
  assert.ok(saves['savedEndings.txt'], Object.keys(saves).join(' '));
  const file = path.join(tempDir('tf-tabs-'), 'savedEndings.txt');
  fs.writeFileSync(file, Buffer.from(saves['savedEndings.txt'], 'base64'));
  assert.deepStrictEqual((await decodeSave(file)).list, [3]);
  await second.page.close();
});
