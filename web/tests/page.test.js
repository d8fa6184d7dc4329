// The page in Chromium as a phone (landscape, two device pixels per CSS pixel, touch): it
// shows the menu, a finger starts a run and walks, a route reaches its ending, and the saves
// stay in the browser's storage across a reload.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { decodeSave, layoutToCss, usePhone, openGame, tempDir } = require('./support');

// 开始游戏 on the main page: anchored at the bottom middle, 500 units left of it, 115 up.
const START_BUTTON = layoutToCss({ anchor: [0.5, 0], at: [-500, 115] });

const phone = usePhone();

test('the page shows the main menu, drawn at the phone\'s own pixels', async () => {
  const { page, waitFor } = await openGame(phone.context, '--trace');
  await waitFor(/^fade 0 end$/);
  const shot = await page.screenshot();
  fs.writeFileSync(path.join(tempDir('tf-shot-'), 'menu.png'), shot);
  // A blank or one-colour frame compresses to a few kilobytes; the menu's art does not.
  assert.ok(shot.length > 100000, `the menu's screenshot is only ${shot.length} bytes`);
  const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  assert.deepStrictEqual(size, [844 * 2, 390 * 2]);
  await page.close();
});

test('a tap on 开始游戏 starts a run, and a drag walks the player out of the start room', async () => {
  const { page, lines, waitFor } = await openGame(phone.context, '--trace');
  await waitFor(/^fade 0 end$/);
  await page.touchscreen.tap(START_BUTTON.x, START_BUTTON.y);
  await waitFor(/^state play$/);
  await waitFor(/^talk black_start$/);
  await page.waitForTimeout(1200);
  await page.touchscreen.tap(422, 195);  // the narration goes on at a touch
  await waitFor(/^talk ro_m_start$/);
  // A thumb down on the right half of the screen and slid down: the player walks south, out
  // through the start room's door.
  const cdp = await phone.context.newCDPSession(page);
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 7 }] });
  await touch('touchStart', 600, 200);
  for (let i = 1; i <= 4; ++i) await touch('touchMove', 600, 200 + i * 20);
  await waitFor(/^door StartRoom open$/, 15000);
  await touch('touchEnd');
  assert.ok(!lines.some(l => l.startsWith('pageerror')), lines.filter(l => l.startsWith('pageerror')).join('\n'));
  await page.close();
});

test('route 3 reaches ending 3 in the page, and a reload still finds it saved', async () => {
  // Headless, so the route runs as fast as the page allows (the other tests draw).
  const game = await openGame(phone.context, '--headless --autoplay 3 --trace');
  await game.waitFor(/^ending 3$/, 120000);
  await game.page.waitForFunction(() => window.twofloors.exitCode !== null, null, { timeout: 60000 });
  assert.strictEqual(await game.page.evaluate(() => window.twofloors.exitCode), 0);
  await game.page.reload();
  await game.page.waitForFunction(() => window.twofloors && window.twofloors.saves, null);
  const saves = await game.page.evaluate(() => window.twofloors.saves());
  assert.ok(saves['savedEndings.txt'], `no savedEndings.txt after the reload: ${Object.keys(saves)}`);
  const file = path.join(tempDir('tf-saves-'), 'savedEndings.txt');
  fs.writeFileSync(file, Buffer.from(saves['savedEndings.txt'], 'base64'));
  assert.deepStrictEqual((await decodeSave(file)).list, [3]);
  await game.page.close();
});
