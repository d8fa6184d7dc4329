#!/usr/bin/env node
// Runs the browser build's game under node, headless: the same wasm as the page, for fast
// checks that it plays as the desktop build does.
//   node --no-experimental-fetch web/run-node.js SITE [--saves DIR] [--files DIR] -- GAME-ARGS...
// SITE is the built site folder; --saves DIR (created if missing) is the save folder on disk,
// so that its files can be compared with the desktop's; --files DIR is seen by the game as
// /files (a recording to play back with --script /files/run.txt). The exit status is the game's.
'use strict';
const fs = require('fs');
const path = require('path');

const argv = process.argv.slice(2);
const dash = argv.indexOf('--');
const own = dash < 0 ? argv : argv.slice(0, dash);
const gameArgs = dash < 0 ? [] : argv.slice(dash + 1);
const site = own[0];
const savesAt = own.indexOf('--saves');
const savesDir = savesAt >= 0 ? path.resolve(own[savesAt + 1]) : null;
const filesAt = own.indexOf('--files');
const filesDir = filesAt >= 0 ? path.resolve(own[filesAt + 1]) : null;
if (!site) {
  console.error('usage: run-node.js SITE [--saves DIR] -- GAME-ARGS...');
  process.exit(2);
}

const createTwofloors = require(path.resolve(site, 'twofloors.js'));
// The page fetches these while the game starts and after the menu shows; here every file is in
// before the game starts, as on the desktop (each loader, run before the game, adds its files).
const PACKAGES = ['start', 'menu', 'music', 'floors', 'font'];
const game = {
  // Trace lines and log lines go where the desktop's go.
  print: line => process.stdout.write(line + '\n'),
  printErr: line => process.stderr.write(line + '\n'),
  locateFile: file => path.resolve(site, file),
  preRun: [module => {
    module.FS.mkdir('/saves');
    if (savesDir) {
      fs.mkdirSync(savesDir, { recursive: true });
      module.FS.mount(module.FS.filesystems.NODEFS, { root: savesDir }, '/saves');
    }
    if (filesDir) {
      module.FS.mkdir('/files');
      module.FS.mount(module.FS.filesystems.NODEFS, { root: filesDir }, '/files');
    }
  }],
  twofloorsPersistSaves: () => {},
  twofloorsTextField: () => {},  // no page, so no field of its own
  twofloorsEnded: code => { process.exitCode = code; },
};
global.twofloorsLate = game;
for (const name of PACKAGES) require(path.resolve(site, `twofloors-${name}.js`));
createTwofloors(game).then(module => module.callMain(gameArgs));
