// A script for the page, added before its own, that counts the steps timed as the trace is
// written: frameWork() has an entry a step (a frame, or a part of a frame's scene load), so the
// trace's frame numbers do not index it. In the page: window.stepsAt.from and .to, the steps
// timed when play began and when the ending was told (the step writing the line is the next
// one), and window.stepLines, [step, line] for each scene, fade and state line.
'use strict';
const STEPS_AT = `(() => {
  window.stepsAt = {};
  for (const k of ['log', 'info', 'warn', 'error']) {
    const original = console[k].bind(console);
    console[k] = (...args) => {
      const text = String(args[0]);
      const mark = / state play$/.test(text) ? 'from' : / ending [0-9]$/.test(text) ? 'to' : null;
      if (mark && window.stepsAt[mark] === undefined && window.twofloors) window.stepsAt[mark] = window.twofloors.frameWork().length;
      if (window.twofloors && /^\\[f[0-9]+\\] (scene-|fade|state)/.test(text)) (window.stepLines = window.stepLines || []).push([window.twofloors.frameWork().length, text]);
      original(...args);
    };
  }
})();`;

module.exports = { STEPS_AT };
