// What the browser build's tests share: the programs to compare with, the phone Chromium
// plays as, and reading the game's trace off the console.
'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const env = name => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run the tests through web/tests/run.sh`);
  return value;
};

/// Runs a program to its end: its exit code and what it wrote to stdout and stderr.
function run(command, args, options = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'], ...options });
    let stdout = '', stderr = '';
    child.stdout.on('data', d => { stdout += d; });
    child.stderr.on('data', d => { stderr += d; });
    child.on('error', reject);
    child.on('close', code => resolve({ code, stdout, stderr }));
  });
}

const tempDir = prefix => fs.mkdtempSync(path.join(os.tmpdir(), prefix));

/// A save file's value as JSON, read by the desktop's own tool.
async function decodeSave(file) {
  const r = await run(env('TWOFLOORS_SAVE_TOOL'), ['dump', file]);
  if (r.code !== 0) throw new Error(`twofloors-save dump ${file}: ${r.stderr}`);
  return JSON.parse(r.stdout);
}

// --- the phone ---
// A 6.1-inch phone held in landscape: 844x390 CSS pixels at two device pixels each, touch.
const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

/// Where a point of the game's 1920x1080 layout stands on the phone's screen, in CSS pixels:
/// `anchor` is the layout rectangle's anchor (0..1 of the canvas, y up), `at` its position from
/// it in layout units (y up). The layout fits the screen's height or width, whichever is tighter.
function layoutToCss({ anchor, at }) {
  const { width, height } = PHONE.viewport;
  const scale = Math.min(width / 1920, height / 1080);
  const canvas = { w: width / scale, h: height / scale };
  return { x: (anchor[0] * canvas.w + at[0]) * scale, y: height - (anchor[1] * canvas.h + at[1]) * scale };
}

async function launchPhone() {
  const { chromium } = require('playwright-core');
  const browser = await chromium.launch({ executablePath: env('TWOFLOORS_CHROMIUM') });
  const context = await browser.newContext(PHONE);
  return { browser, context };
}

/// A phone for the tests of one file: launched before the first, closed after the last.
/// `phone.browser` and `phone.context` (a context as that phone) are there inside the tests.
function usePhone() {
  const test = require('node:test');
  const phone = { browser: null, context: null };
  test.before(async () => Object.assign(phone, await launchPhone()));
  test.after(() => phone.browser && phone.browser.close());
  return phone;
}

/// Opens the page with these game arguments and collects its console lines.
async function openGame(context, args) {
  const page = await context.newPage();
  const lines = [];
  page.on('console', m => lines.push(m.text()));
  page.on('pageerror', e => lines.push(`pageerror: ${e.message}`));
  await page.goto(`${env('TWOFLOORS_URL')}?args=${encodeURIComponent(args)}`);
  /// Waits until a console line matches (a trace line is matched without its frame number).
  const waitFor = async (pattern, ms = 20000) => {
    const found = () => lines.find(l => pattern.test(l.replace(/^\[f\d+\] /, '')));
    const end = Date.now() + ms;
    while (!found()) {
      if (Date.now() > end) throw new Error(`no console line ${pattern} within ${ms} ms; the last ones:\n${lines.slice(-15).join('\n')}`);
      await page.waitForTimeout(50);
    }
    return found();
  };
  return { page, lines, waitFor };
}

module.exports = { env, run, tempDir, decodeSave, PHONE, layoutToCss, launchPhone, usePhone, openGame };
