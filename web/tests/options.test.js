// What the page takes from its address: the options that show or measure, with values of the
// form they must have; everything else refused by name, its value with it.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { fromAddress } = require('../page/options.js');

const q = text => `?args=${encodeURIComponent(text)}`;
const cases = [
  ['nothing', '', [], []],
  ['the showing options', '--trace --state-hash --headless --arcade', ['--trace', '--state-hash', '--headless', '--arcade'], []],
  ['a shipped route and a size', '--autoplay 3-arcade --size 844x390', ['--autoplay', '3-arcade', '--size', '844x390'], []],
  ['a route by path', '--autoplay ../saves/x', [], ['--autoplay']],
  ['insets', '--safe-area 44,0,44,21', ['--safe-area', '44,0,44,21'], []],
  ['the value given with =', '--frames=90 --seed=4', ['--frames', '90'], ['--seed']],
  ['options that write or move files', '--record /saves/savedata.txt --screenshot a.png --data-dir /x --trace',
   ['--trace'], ['--record', '--screenshot', '--data-dir']],
  ['options that change the rules or the clock', '--fixed-step 0.5 --frame-time 1 --seed 7',
   [], ['--fixed-step', '--frame-time', '--seed']],
  ['a value that is not one', '--size 99999999x1 --frames -1', [], ['--size', '--frames']],
  ['an unknown option', '--gpu --no-vsync', [], ['--gpu', '--no-vsync']],
  ['a word that is no option', 'hello --trace', ['--trace'], ['hello']],
];
for (const [name, args, taken, refused] of cases) {
  test(`the address: ${name}`, () => {
    const got = fromAddress(q(args));
    assert.deepStrictEqual(got.args, taken);
    assert.deepStrictEqual(got.refused.map(r => r.option), refused);
  });
}
