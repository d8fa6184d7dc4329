// The page as an app a player keeps: a manifest to install it by, and after one visit it
// opens and plays with the network cut.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { env, layoutToCss, usePhone, openGame } = require('./support');

const phone = usePhone();

test('the manifest names the game, its icons, landscape and full screen', async () => {
  const page = await phone.context.newPage();
  await page.goto(env('TWOFLOORS_URL'));
  const href = await page.getAttribute('link[rel="manifest"]', 'href');
  const manifest = await (await page.request.get(new URL(href, env('TWOFLOORS_URL')).href)).json();
  assert.strictEqual(manifest.name, '双层楼');
  assert.strictEqual(manifest.display, 'fullscreen');
  assert.strictEqual(manifest.orientation, 'landscape');
  for (const icon of manifest.icons) {
    const response = await page.request.get(new URL(icon.src, env('TWOFLOORS_URL')).href);
    assert.strictEqual(response.headers()['content-type'], 'image/png', icon.src);
  }
  await page.close();
});

test('after one visit the game opens and starts a run with the network cut', async () => {
  const first = await phone.context.newPage();
  await first.goto(env('TWOFLOORS_URL'));
  // Installed and in control once its files are all kept.
  await first.evaluate(() => navigator.serviceWorker.ready);
  await first.reload();
  await first.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
  await first.close();

  await phone.context.setOffline(true);
  try {
    const { page, waitFor } = await openGame(phone.context, '--trace');
    await waitFor(/^fade 0 end$/);
    const start = layoutToCss({ anchor: [0.5, 0], at: [-500, 115] });
    await page.touchscreen.tap(start.x, start.y);
    await waitFor(/^state play$/);
    await page.close();
  } finally {
    await phone.context.setOffline(false);
  }
});
