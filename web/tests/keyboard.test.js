// The ranking's name entry takes the phone's own keyboard: the page lays a field of its own
// over the game's, and what is typed there, an input method's composition included, reaches
// the game, whose 12-character rule and refusals stay as on the desktop.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { decodeSave, usePhone, openGame, tempDir } = require('./support');

const phone = usePhone();

test('a name typed through the page\'s field, composed by an input method, enters the ranking', async () => {
  // Route 3 in the arcade version ends by tapping the name field; the run then waits for the player.
  const { page, lines, waitFor } = await openGame(phone.context, '--headless --trace --autoplay 3-arcade --seconds 604800');
  await page.waitForSelector('#type:not(.hidden)', { timeout: 60000 });
  await page.focus('#type');
  const cdp = await phone.context.newCDPSession(page);
  // An input method: pinyin being composed, then the characters it gives.
  await cdp.send('Input.imeSetComposition', { text: 'guo', selectionStart: 3, selectionEnd: 3 });
  await cdp.send('Input.imeSetComposition', { text: '过', selectionStart: 1, selectionEnd: 1 });
  await cdp.send('Input.insertText', { text: '过' });
  await page.keyboard.insertText('客X');
  await page.keyboard.press('Backspace');  // the X goes again
  await page.keyboard.press('Enter');
  await waitFor(/^rank 0$/, 30000);
  const saves = await page.evaluate(() => window.twofloors.saves());
  const file = path.join(tempDir('tf-rank-'), 'rankingListData.txt');
  fs.writeFileSync(file, Buffer.from(saves['rankingListData.txt'], 'base64'));
  const ranking = await decodeSave(file);
  assert.match(JSON.stringify(ranking), /"过客"/, JSON.stringify(ranking));
  assert.ok(!lines.some(l => l.includes('name-refused')), lines.filter(l => l.includes('name-refused')).join('\n'));
  await page.close();
});
