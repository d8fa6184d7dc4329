// Saves that move: 导出存档 in the main page's settings writes the five save files as one file
// to download; 导入存档 on another phone (a fresh browser profile) takes it, checking every save
// with the game's decoder first, and the game starts again on them; a damaged one is refused
// whole and nothing changes.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { PHONE, decodeSave, layoutToCss, usePhone, openGame, tempDir } = require('./support');

const SETTINGS = layoutToCss({ anchor: [0, 1], at: [190, -102] });         // 设置 on the main page
const EXPORT = layoutToCss({ anchor: [0.5, 0.5], at: [-40, -190] });       // 导出存档 in the settings
const IMPORT = layoutToCss({ anchor: [0.5, 0.5], at: [320, -190] });       // 导入存档

const phone = usePhone();

async function settingsOf(context) {
  const game = await openGame(context, '--trace');
  await game.waitFor(/^fade 0 end$/);
  await game.page.touchscreen.tap(SETTINGS.x, SETTINGS.y);
  await game.page.waitForTimeout(600);
  return game;
}
async function endingsIn(saves) {
  const file = path.join(tempDir('tf-endings-'), 'savedEndings.txt');
  fs.writeFileSync(file, Buffer.from(saves['savedEndings.txt'], 'base64'));
  return (await decodeSave(file)).list;
}

test('saves exported on one phone and imported on another give the same endings; a damaged file is refused whole', async () => {
  // The first phone: ending 3 reached, then its saves exported.
  const first = await phone.browser.newContext({ ...PHONE, acceptDownloads: true });
  const run = await openGame(first, '--headless --autoplay 3');
  await run.waitFor(/^twofloors: exit 0$/, 60000);
  await run.page.close();
  const out = await settingsOf(first);
  const download = out.page.waitForEvent('download');
  await out.page.touchscreen.tap(EXPORT.x, EXPORT.y);
  const file = path.join(tempDir('tf-export-'), (await download).suggestedFilename());
  await (await download).saveAs(file);
  await out.waitFor(/^twofloors: saves exported: /);
  await first.close();
  const exported = JSON.parse(fs.readFileSync(file, 'utf8'));
  assert.deepStrictEqual(await endingsIn(exported.saves), [3]);

  // The second phone, fresh: a damaged copy first, refused with nothing changed.
  const second = await phone.browser.newContext(PHONE);
  const damaged = path.join(tempDir('tf-damaged-'), 'damaged.json');
  const broken = JSON.parse(JSON.stringify(exported));
  broken.saves['savedata.txt'] = Buffer.from('not a save').toString('base64');
  fs.writeFileSync(damaged, JSON.stringify(broken));
  const refuse = await settingsOf(second);
  const before = await refuse.page.evaluate(() => window.twofloors.saves());
  let chooser = refuse.page.waitForEvent('filechooser');
  await refuse.page.touchscreen.tap(IMPORT.x, IMPORT.y);
  await (await chooser).setFiles(damaged);
  await refuse.waitFor(/^twofloors: saves not imported: savedata\.txt: /);
  assert.deepStrictEqual(await refuse.page.evaluate(() => window.twofloors.saves()), before);

  // Then the whole copy: the game starts again on it.
  chooser = refuse.page.waitForEvent('filechooser');
  await refuse.page.touchscreen.tap(IMPORT.x, IMPORT.y);
  const reloaded = refuse.page.waitForEvent('load');
  await (await chooser).setFiles(file);
  await reloaded;
  await refuse.page.waitForFunction(() => window.twofloors && window.twofloors.saves);
  const after = await refuse.page.evaluate(() => window.twofloors.saves());
  assert.deepStrictEqual(await endingsIn(after), [3]);
  for (const name of Object.keys(exported.saves)) assert.strictEqual(after[name], exported.saves[name], name);
  await second.close();
});
