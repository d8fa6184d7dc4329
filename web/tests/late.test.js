// The game opens its window while the packages it starts on download, starts its world once the
// first is in and shows the menu once the second is; the page draws the menu from it alone and fetches the rest while it
// shows: a run asked for before its files are in waits on the black fade, then plays as any
// other, and a name may take a common character that only the later, fuller font has.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { PHONE, decodeSave, layoutToCss, usePhone, openGame, tempDir } = require('./support');

const START_BUTTON = layoutToCss({ anchor: [0.5, 0], at: [-500, 115] });  // 开始游戏
const PACKAGE_DATA = /\/twofloors-(start|menu|music|floors|font)\.data$/;
// Lines that would say that a file not fetched yet was taken for a missing one.
const MISSING = /no sound clip|cannot use the image|no sprite|no animation controller|error:/;

const phone = usePhone();

/// The game in a context of its own (no service worker, which would answer from its copies),
/// each later package (and with `holdFirst` the two the game starts on too) held back until
/// `release(name)` lets it through.
async function openHeld(args, { holdFirst = false } = {}) {
  const context = await phone.browser.newContext({ ...PHONE, serviceWorkers: 'block' });
  const held = [];
  const open = new Set(holdFirst ? [] : ['start', 'menu']);
  await context.route(PACKAGE_DATA, route => {
    if (open.has(PACKAGE_DATA.exec(route.request().url())[1])) route.continue();
    else held.push(route);
  });
  const game = await openGame(context, args);
  const refuse = name => {
    open.delete(name);
    for (const r of held.filter(r => r.request().url().endsWith(`/twofloors-${name}.data`))) {
      held.splice(held.indexOf(r), 1);
      r.abort();
    }
  };
  const release = name => {
    open.add(name);
    for (const r of held.filter(r => r.request().url().endsWith(`/twofloors-${name}.data`))) {
      held.splice(held.indexOf(r), 1);
      r.continue();
    }
  };
  /// Until the page has asked for `name`'s data.
  const asked = async name => {
    const end = Date.now() + 30000;
    while (!held.some(r => r.request().url().endsWith(`/twofloors-${name}.data`))) {
      if (Date.now() > end) throw new Error(`the page did not ask for ${name}`);
      await game.page.waitForTimeout(20);
    }
  };
  return { ...game, context, held, release, refuse, asked };
}
const troubles = lines => lines.filter(l => MISSING.test(l) || l.startsWith('pageerror') || l.includes('name-refused'));

test('the game opens its window while its files download, starts its world once the first ones are in, and the menu once the rest are', async () => {
  const { page, lines, waitFor, context, release, asked } = await openHeld('--trace', { holdFirst: true });
  try {
    await asked('start');
    await asked('menu');
    // The window is open: SDL has sized the canvas to the phone's pixels (it starts at 300x150).
    await page.waitForFunction(w => document.getElementById('canvas').width === w, PHONE.viewport.width * PHONE.deviceScaleFactor, { timeout: 20000 });
    await page.waitForTimeout(1000);
    assert.ok(!lines.some(l => / scene-load Persistent$/.test(l)), 'the world started without its files');
    assert.strictEqual(await page.evaluate(() => window.twofloors.exitCode), null);
    assert.ok(await page.isVisible('#loading'), 'the loading bar went before the game\'s files were in');

    release('start');
    await waitFor(/^scene-load Persistent$/, 30000);
    await page.waitForTimeout(1000);
    assert.ok(!lines.some(l => / scene-load MainMenu$| page mainMenu$/.test(l)), 'the menu loaded before its files were in');
    release('menu');
    await waitFor(/^fade 0 end$/, 30000);
    assert.ok(!(await page.isVisible('#loading')), 'the loading bar stayed over the menu');
    assert.deepStrictEqual(troubles(lines), []);
  } finally {
    await context.close();
  }
});

test('when the files the game starts on cannot be fetched, it ends with an error naming the font, not on a black screen', async () => {
  const { page, lines, waitFor, context, refuse, asked } = await openHeld('--trace', { holdFirst: true });
  try {
    await asked('start');
    refuse('start');
    await waitFor(/^twofloors: the rest of the game's files could not be fetched: .*twofloors-start\.data/, 30000);
    await waitFor(/^twofloors: exit 1$/, 30000);
    assert.ok(lines.some(l => l.startsWith('error:') && l.includes('/assets/font.otf')), lines.slice(-8).join('\n'));
    assert.ok(!(await page.isVisible('#loading')), 'the loading bar stayed');
    assert.ok(!lines.some(l => / scene-load /.test(l)));
  } finally {
    await context.close();
  }
});

test('the menu shows before the later files are in; a run asked for at once waits on the black fade, then plays', async () => {
  const { page, lines, waitFor, context, held, release } = await openHeld('--trace');
  try {
    await waitFor(/^fade 0 end$/);
    assert.ok(held.length > 0, 'the page fetched no later package');
    assert.ok(!lines.some(l => l.startsWith('twofloors: files in:')), lines.filter(l => l.includes('files in')).join('\n'));
    // The menu's music was asked for and is not there yet, which is no error.
    assert.ok(lines.some(l => / music velun_menu$/.test(l)), 'the menu asked for no music');

    await page.touchscreen.tap(START_BUTTON.x, START_BUTTON.y);
    await waitFor(/^fade 1 end$/);
    await page.waitForTimeout(1500);
    const black = lines.findIndex(l => / fade 1 end$/.test(l));
    const since = lines.slice(black);
    assert.ok(!since.some(l => / scene-load Floor1$| state play$/.test(l)), 'the floor loaded before its files were in');
    assert.ok(!since.some(l => / fade 0 begin$/.test(l)), 'the screen cleared with no floor');

    release('music');
    await waitFor(/^twofloors: files in: music$/, 30000);
    release('floors');
    await waitFor(/^twofloors: files in: floors$/, 30000);
    await waitFor(/^state play$/);
    await waitFor(/^talk black_start$/);
    const after = lines.slice(black);
    const loaded = after.findIndex(l => / scene-load Floor1$/.test(l));
    assert.ok(loaded > after.findIndex(l => l === 'twofloors: files in: floors'), 'the floor loaded before its files');
    assert.ok(loaded < after.findIndex(l => / fade 0 end$/.test(l)), 'the screen cleared before the floor was in');
    assert.deepStrictEqual(troubles(lines), []);
  } finally {
    await context.close();
  }
});

test('a name with a common character the menu\'s font lacks is taken once the fuller font is in', async () => {
  // 琳 is in none of the game's texts: only the fuller font has it.
  const { page, lines, waitFor, context, release } = await openHeld('--headless --trace --autoplay 3-arcade --seconds 604800');
  try {
    release('music');
    release('floors');
    await page.waitForSelector('#type:not(.hidden)', { timeout: 90000 });
    assert.ok(!lines.includes('twofloors: files in: font'), 'the font came though it was held');
    release('font');
    await waitFor(/^twofloors: files in: font$/, 30000);
    await page.focus('#type');
    await page.keyboard.insertText('琳达');
    await page.keyboard.press('Enter');
    await waitFor(/^rank 0$/, 30000);
    const saves = await page.evaluate(() => window.twofloors.saves());
    const file = path.join(tempDir('tf-rank-'), 'rankingListData.txt');
    fs.writeFileSync(file, Buffer.from(saves['rankingListData.txt'], 'base64'));
    assert.match(JSON.stringify(await decodeSave(file)), /"琳达"/);
    assert.deepStrictEqual(troubles(lines), []);
  } finally {
    await context.close();
  }
});

test('when the floors cannot be fetched, a run ends with an error naming the floor, not on a black screen', async () => {
  const { page, lines, waitFor, context, release, refuse } = await openHeld('--trace');
  try {
    await waitFor(/^fade 0 end$/);
    release('music');
    await waitFor(/^twofloors: files in: music$/, 30000);
    await page.waitForTimeout(300);  // the floors are asked for now
    refuse('floors');
    await waitFor(/^twofloors: the rest of the game's files could not be fetched: /, 30000);
    await page.touchscreen.tap(START_BUTTON.x, START_BUTTON.y);
    await waitFor(/^twofloors: exit 1$/, 30000);
    assert.ok(lines.some(l => l.startsWith('error:') && l.includes('Floor1.json')), lines.slice(-8).join('\n'));
  } finally {
    await context.close();
  }
});
