// What the page's address may ask of the game. On the desktop the command line belongs to
// the player; on the web anyone can send a link, so a link may carry only the options that
// show or measure. Those that write or move files, or change the game's rules or clock, are
// refused: the game starts as if they were not there, and the page says which were dropped.
(function (root) {
  'use strict';

  // Options without a value that a link may carry.
  const FLAGS = new Set(['--trace', '--state-hash', '--headless', '--arcade']);
  // Options with a value that a link may carry, each with the values it may have.
  const VALUED = new Map([
    ['--autoplay', /^[A-Za-z0-9][A-Za-z0-9_-]*$/],  // a route shipped in the build, by name
    ['--size', /^\d{2,5}x\d{2,5}$/],
    ['--frames', /^\d{1,9}$/],
    ['--seconds', /^\d{1,6}(\.\d{1,6})?$/],
    ['--safe-area', /^\d{1,4}(\.\d{1,3})?(,\d{1,4}(\.\d{1,3})?){3}$/],  // a phone's insets, to try them
  ]);
  // Refused with their value, so that the value is not taken for an option of its own.
  const WITH_VALUE = new Set(['--record', '--screenshot', '--data-dir', '--assets', '--font', '--script',
                              '--fixed-step', '--frame-time', '--seed', '--autoplay', '--size', '--frames',
                              '--seconds', '--safe-area']);
  const WHY = {
    '--record': 'writes a file', '--screenshot': 'writes a file', '--data-dir': 'moves the save folder',
    '--assets': 'reads other files', '--font': 'reads another file', '--script': 'reads a file',
    '--fixed-step': 'changes the game clock', '--frame-time': 'changes the game clock',
    '--seed': 'changes the game\'s chance',
  };

  /// The command line in an address's query (`?args=--autoplay%203%20--trace`): the
  /// arguments the game gets, and the options refused (each `{option, why}`).
  function fromAddress(search) {
    const params = new URLSearchParams(search || '');
    const words = (params.get('args') || '').split(/\s+/).filter(w => w.length > 0);
    const args = [];
    const refused = [];
    for (let i = 0; i < words.length; ++i) {
      let word = words[i];
      let value = null;
      const eq = word.indexOf('=');
      if (word.startsWith('--') && eq > 0) {
        value = word.slice(eq + 1);
        word = word.slice(0, eq);
      } else if (WITH_VALUE.has(word) && i + 1 < words.length) {
        value = words[++i];
      }
      if (FLAGS.has(word) && value === null) {
        args.push(word);
      } else if (VALUED.has(word) && value !== null && VALUED.get(word).test(value)) {
        args.push(word, value);
      } else {
        refused.push({ option: word, why: WHY[word] || (VALUED.has(word) ? 'its value is not one a link may give' : 'not an option a link may carry') });
      }
    }
    return { args, refused };
  }

  const api = { fromAddress };
  if (typeof module === 'object' && module.exports) module.exports = api;
  else root.TwofloorsOptions = api;
})(typeof globalThis !== 'undefined' ? globalThis : this);
