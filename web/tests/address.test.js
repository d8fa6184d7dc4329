// What a link may ask of the game: options that write or move files, or change the rules or
// the clock, are refused from the address and named, the saves stay byte for byte as they
// were, and text from the address is shown as the letters it is.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { env, usePhone, openGame } = require('./support');

const phone = usePhone();

async function savesAfter(args, check) {
  const game = await openGame(phone.context, args);
  await game.waitFor(/^twofloors: exit \d+$/, 60000);
  const saves = await game.page.evaluate(() => window.twofloors.saves());
  if (check) await check(game);
  await game.page.close();
  return saves;
}

test('options that write, move or change the rules are refused from a link and the saves stay as they were', async () => {
  // Saves to keep: a whole run of route 3 first.
  const before = await savesAfter('--headless --autoplay 3');
  assert.ok(before['savedEndings.txt'] && before['savedata.txt'], `route 3 left ${Object.keys(before)}`);
  const links = [
    ['--record', '/saves/savedata.txt'], ['--screenshot', '/saves/savedEndings.txt'], ['--data-dir', '/tmp/elsewhere'],
    ['--assets', '/saves'], ['--font', '/saves/savedata.txt'], ['--script', '/saves/savedata.txt'],
    ['--fixed-step', '0.5'], ['--frame-time', '1'], ['--seed', '7'],
  ];
  for (const [option, value] of links) {
    const after = await savesAfter(`--headless --trace --frames 90 ${option} ${value}`, async game => {
      assert.ok(game.lines.some(l => l.startsWith(`twofloors: refused from the address: ${option} `)), `${option} is not named`);
      // The game started as if the option were not there, and ran its 90 frames.
      assert.ok(game.lines.some(l => /^\[f\d+\] page mainMenu$/.test(l)), `${option}: the menu never came`);
      assert.ok(game.lines.includes('twofloors: exit 0'), `${option}: ${game.lines.slice(-5).join(' | ')}`);
      const notice = await game.page.textContent('#notice');
      assert.ok(notice.includes(option), `the page's notice does not name ${option}: ${notice}`);
    });
    assert.deepStrictEqual(after, before, `${option} ${value} changed the saves`);
  }
});

test('text from the address is shown as text, and no script of its own runs', async () => {
  const attempts = ['--<img src=x onerror="window.__pwned=1">', '"><script>window.__pwned=2</script>',
                    '--size=<svg/onload=window.__pwned=3>'];
  for (const text of attempts) {
    const game = await openGame(phone.context, `--headless --frames 30 ${text}`);
    await game.waitFor(/^twofloors: exit \d+$/, 30000);
    const notice = await game.page.textContent('#notice');
    const pwned = await game.page.evaluate(() => window.__pwned);
    const injected = await game.page.evaluate(() => document.querySelectorAll('#notice *, body > img, body > svg, body > script:not([src])').length);
    assert.strictEqual(pwned, undefined, `${text} ran a script`);
    assert.strictEqual(injected, 0, `${text} made elements`);
    assert.ok(notice.includes(text.split(/[= ]/)[0].slice(0, 6)), `the notice does not show ${text} as letters: ${notice}`);
    await game.page.close();
  }
});

test('the page and the server set a Content-Security-Policy that allows only the page\'s own files', async () => {
  const page = await phone.context.newPage();
  const response = await page.goto(`${env('TWOFLOORS_URL')}`);
  const header = response.headers()['content-security-policy'];
  const meta = await page.getAttribute('meta[http-equiv="Content-Security-Policy"]', 'content');
  for (const policy of [header, meta]) {
    assert.match(policy || '', /default-src 'self'/);
    assert.match(policy, /script-src 'self' 'wasm-unsafe-eval'(;|$)/);
    assert.doesNotMatch(policy, /'unsafe-inline'|'unsafe-eval'|\*/);
  }
  await page.close();
});
