// The game's page: loads the game and what the menu needs, starting the game as soon as its
// wasm is in (it opens its window while the menu's files come), and fetches the larger files
// (the floors' music and pictures, the fuller font) while the menu shows. It keeps the
// saves in the browser's storage. The first touch asks for full screen and starts the sound
// (browsers keep it off until a gesture). What the page shows of its own (the notice of
// refused options) is set as text, never as markup.
(function () {
  'use strict';
  const SAVES = '/saves';
  const $ = id => document.getElementById(id);
  const canvas = $('canvas');

  const { args, refused } = TwofloorsOptions.fromAddress(location.search);
  if (refused.length > 0) {
    const names = refused.map(r => r.option);
    for (const r of refused) console.log(`twofloors: refused from the address: ${r.option} (${r.why})`);
    $('notice').textContent = `链接里的这些选项不能用，已忽略：${names.join(' ')}`;
    $('notice').classList.remove('hidden');
    setTimeout(() => $('notice').classList.add('hidden'), 8000);
  }
  const headless = args.includes('--headless');
  // The window is the page: the game lays itself out for the page's size in CSS pixels and
  // draws at the display's own pixels.
  if (!args.includes('--size')) args.push('--size', `${Math.max(64, innerWidth)}x${Math.max(64, innerHeight)}`);
  // The display's rounded corners and camera cut-out, in CSS pixels: the game keeps its panels
  // and buttons inside them.
  if (!args.includes('--safe-area')) {
    const probe = document.createElement('div');
    probe.className = 'safe-area-probe';
    document.body.appendChild(probe);
    const css = getComputedStyle(probe);
    const inset = side => Math.max(0, Math.round(parseFloat(css[`padding${side}`]) || 0));
    args.push('--safe-area', ['Left', 'Top', 'Right', 'Bottom'].map(inset).join(','));
    probe.remove();
  }

  // --- the game's exit and its saves ---
  const state = { exitCode: null };
  let game = null;
  let syncing = false, again = false;
  function persist() {
    if (!game) return;
    if (syncing) { again = true; return; }
    syncing = true;
    game.FS.syncfs(false, err => {
      syncing = false;
      if (err) console.log(`twofloors: the saves could not be kept in the browser's storage: ${err}`);
      if (again) { again = false; persist(); }
    });
  }
  function toBase64(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }
  window.twofloors = {
    get exitCode() { return state.exitCode; },
    /// The size of the game's memory (the wasm heap) in bytes; it grows, never shrinks.
    heapBytes() { return game ? game.HEAP8.length : 0; },
    /// Each frame's work so far in milliseconds (what the game's own code took of it).
    frameWork() {
      const n = game ? game._twofloors_frames_timed() : 0;
      return Array.from({ length: n }, (_, i) => game._twofloors_frame_work(i));
    },
    /// The save folder's files by name, base64, once the folder has been loaded.
    saves() {
      return ready.then(() => {
        const out = {};
        for (const name of game.FS.readdir(SAVES)) {
          const path = `${SAVES}/${name}`;
          if (game.FS.isFile(game.FS.stat(path).mode)) out[name] = toBase64(game.FS.readFile(path));
        }
        return out;
      });
    },
  };

  // --- saves that move: one file out, one file in ---
  // The five save files; preferences.json stays with the phone it was set on.
  const SAVE_FILES = ['savedata.txt', 'savedEndings.txt', 'savedTimesEnd.txt', 'rankingListData.txt', 'settingsData.txt'];
  const EXPORT_NAME = '双层楼存档.json';
  function fromBase64(text) {
    const raw = atob(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }
  function say(text) {
    $('notice').textContent = text;
    $('notice').classList.remove('hidden');
    setTimeout(() => $('notice').classList.add('hidden'), 8000);
  }
  function exportSaves() {
    const saves = {};
    for (const name of SAVE_FILES) {
      const path = `${SAVES}/${name}`;
      if (game.FS.analyzePath(path).exists) saves[name] = toBase64(game.FS.readFile(path));
    }
    const blob = new Blob([JSON.stringify({ game: 'twofloors', saves }, null, 1)], { type: 'application/json' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = EXPORT_NAME;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    console.log(`twofloors: saves exported: ${Object.keys(saves).join(' ')}`);
  }
  /// Why the file's text cannot replace the saves, or null. Every save in it is checked with
  /// the game's own decoder before anything is written.
  function checkImport(text) {
    let doc;
    try { doc = JSON.parse(text); } catch (e) { return `not a save file of this game (${e.message})`; }
    if (!doc || doc.game !== 'twofloors' || typeof doc.saves !== 'object' || !doc.saves) return 'not a save file of this game';
    const names = Object.keys(doc.saves);
    if (names.length === 0) return 'it holds no save';
    for (const name of names) {
      if (!SAVE_FILES.includes(name)) return `${name}: not one of the game's save files`;
      let bytes;
      try { bytes = fromBase64(String(doc.saves[name])); } catch (e) { return `${name}: not base64`; }
      const why = game.ccall('twofloors_check_save', 'number', ['string', 'array', 'number'], [name, bytes, bytes.length]);
      if (why) {
        const reason = game.UTF8ToString(why);
        game._free(why);
        return `${name}: ${reason}`;
      }
    }
    return null;
  }
  function importSaves() {
    const picker = document.createElement('input');
    picker.type = 'file';
    picker.accept = '.json,application/json';
    picker.addEventListener('change', () => {
      const file = picker.files && picker.files[0];
      if (!file) return;
      file.text().then(text => {
        const why = checkImport(text);
        if (why) {
          console.log(`twofloors: saves not imported: ${why}`);
          say(`这个存档文件不能用，什么都没有改：${why}`);
          return;
        }
        const saves = JSON.parse(text).saves;
        for (const name of SAVE_FILES) {
          const path = `${SAVES}/${name}`;
          if (name in saves) game.FS.writeFile(path, fromBase64(saves[name]));
          else if (game.FS.analyzePath(path).exists) game.FS.unlink(path);
        }
        console.log(`twofloors: saves imported: ${Object.keys(saves).join(' ')}`);
        // The game reads its saves when it starts: it starts again on the new ones.
        game.FS.syncfs(false, () => location.reload());
      });
    });
    picker.click();
  }

  // --- loading ---
  function showProgress(text) {
    const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (!m) return;
    const share = Math.min(1, Number(m[1]) / Math.max(1, Number(m[2])));
    $('progress').style.width = `${(share * 100).toFixed(1)}%`;
    $('percent').textContent = `${Math.floor(share * 100)}%`;
  }

  // --- the files the game starts on ---
  // After the wasm, not beside it (the two would only share the network, and the game can
  // open its window, the longest part of its start, once its wasm is in), come two packages side
  // by side: `start`, what the game reads as it starts (its persistent scene, its data, the
  // font, the list of the later files), and `menu`, the rest of what the main menu needs, which
  // may still be on its way while the game starts its world. Their loaders (emscripten's file packager)
  // start their downloads as soon as they run; until the game is there they write into a
  // stand-in, which hands the files on when the game is ready.
  const FIRST = ['start', 'menu'];
  const firstIn = {}, firstFailed = {}, firstArrived = {};
  for (const name of FIRST) {
    firstArrived[name] = new Promise((resolve, reject) => { firstIn[name] = resolve; firstFailed[name] = reject; });
    firstArrived[name].catch(() => {});  // a download that fails before the game is ready is handled when it starts
  }
  const firstFetched = new Set();
  // Each loader has run (its download asked for), or could not be loaded.
  const firstSent = {}, firstAsked = {};
  for (const name of FIRST) firstAsked[name] = new Promise(resolve => { firstSent[name] = resolve; });
  const firstStandIn = {
    calledRun: false,
    preRun: [],
    setStatus: showProgress,
    FS_createPath: (...a) => game.FS_createPath(...a),
    FS_createDataFile: (...a) => game.FS_createDataFile(...a),
    addRunDependency: () => {},
    removeRunDependency: id => {
      for (const name of FIRST) if (String(id).endsWith(`twofloors-${name}.data`)) firstIn[name]();
    },
  };
  function fetchFirst(name) {
    if (firstFetched.has(name)) return;
    firstFetched.add(name);
    const data = `twofloors-${name}.data`;
    // The loader reports a failed download only by throwing from its request's handler.
    addEventListener('error', e => {
      if (!String(e.message).includes(data)) return;
      e.preventDefault();
      firstFailed[name](new Error(`${data}: ${e.message}`));
    });
    // The bar counts the two packages as one download.
    firstStandIn.expectedDataFileDownloads = 1;
    window.twofloorsLate = firstStandIn;
    const script = document.createElement('script');
    script.src = `twofloors-${name}.js`;
    script.onload = firstSent[name];
    script.onerror = () => { firstSent[name](); firstFailed[name](new Error(`${script.src} did not load`)); };
    document.body.appendChild(script);
  }
  /// The packages' files go into the game's folder (at once, or when their downloads end).
  function handFirstOver() {
    firstStandIn.calledRun = true;
    for (const write of firstStandIn.preRun.splice(0)) write();
  }
  if (typeof PerformanceObserver === 'function' && (PerformanceObserver.supportedEntryTypes || []).includes('resource')) {
    const wasmIn = new PerformanceObserver(list => {
      if (!list.getEntries().some(e => /\/twofloors\.wasm$/.test(e.name))) return;
      wasmIn.disconnect();
      for (const name of FIRST) fetchFirst(name);
    });
    wasmIn.observe({ type: 'resource', buffered: true });
  }

  const ready = createTwofloors({
    canvas,
    print: line => console.log(line),
    printErr: line => console.log(line),
    setStatus: showProgress,
    preRun: [module => {
      module.FS.mkdir(SAVES);
      module.FS.mount(module.FS.filesystems.IDBFS, {}, SAVES);
      module.addRunDependency('saves');
      module.FS.syncfs(true, err => {
        if (err) console.log(`twofloors: the saves in the browser's storage could not be read: ${err}`);
        module.removeRunDependency('saves');
      });
    }],
    twofloorsPersistSaves: persist,
    twofloorsTextField: showTextField,
    twofloorsExportSaves: exportSaves,
    twofloorsImportSaves: importSaves,
    twofloorsEnded: code => {
      state.exitCode = code;
      console.log(`twofloors: exit ${code}`);
      persist();
    },
  }).then(module => { game = module; });
  // Whatever the observer saw, both are fetched by the time the game is ready.
  ready.then(() => { for (const name of FIRST) fetchFirst(name); });

  // Full screen and landscape where the browser allows them; asked inside the first touch,
  // as browsers want, and given up quietly where they are refused (a desktop, an iPhone).
  function fillTheScreen() {
    const root = document.documentElement;
    const full = root.requestFullscreen ? root.requestFullscreen({ navigationUI: 'hide' }) : null;
    Promise.resolve(full)
      .then(() => screen.orientation && screen.orientation.lock ? screen.orientation.lock('landscape') : null)
      .catch(() => {});
  }

  // --- the phone's keyboard for the game's text field ---
  // The page's field stays empty but for a placeholder character (so that Backspace on it is
  // still an edit the browser reports); what is typed goes to the game as it comes.
  const field = $('type');
  const HOLD = ' ';
  let composing = false;
  const resetField = () => { field.value = HOLD; field.setSelectionRange(1, 1); };
  const handTo = (fn, arg) => { if (game) (typeof arg === 'string' ? game.ccall(fn, null, ['string'], [arg]) : game.ccall(fn, null, ['number'], [arg])); };
  field.addEventListener('beforeinput', e => {
    if (composing || e.isComposing) return;
    if (e.inputType === 'insertText' && e.data) { handTo('twofloors_type', e.data); e.preventDefault(); }
    else if (e.inputType === 'deleteContentBackward') { handTo('twofloors_press', 0); e.preventDefault(); }
    else if (e.inputType === 'insertLineBreak') { submit(); e.preventDefault(); }
  });
  field.addEventListener('compositionstart', () => { composing = true; });
  field.addEventListener('compositionupdate', e => handTo('twofloors_compose', e.data || ''));
  field.addEventListener('compositionend', e => {
    composing = false;
    handTo('twofloors_compose', '');
    if (e.data) handTo('twofloors_type', e.data);
    resetField();
  });
  // The keyboard's 完成 key ends the editing, as Return does on a desktop, and then confirms
  // the name, as the page's own 确定 would: on a phone the keyboard's key is where the thumb is.
  let submitting = false;
  const submit = () => { submitting = true; handTo('twofloors_press', 1); };
  field.addEventListener('keydown', e => {
    if (e.key === 'Enter' && !composing) { submit(); e.preventDefault(); }
  });
  field.addEventListener('input', () => { if (!composing) resetField(); });
  // Keys typed here are the field's alone: SDL, listening on the window, would type them twice.
  for (const type of ['keydown', 'keypress', 'keyup']) field.addEventListener(type, e => e.stopPropagation());
  /// The game edits a field at this rectangle of the canvas's pixels, or none.
  function showTextField(shown, x, y, w, h) {
    if (!shown) {
      field.blur();
      field.classList.add('hidden');
      canvas.focus();
      if (submitting) { submitting = false; handTo('twofloors_press', 1); }
      return;
    }
    const css = canvas.clientWidth / Math.max(1, canvas.width);
    Object.assign(field.style, { left: `${x * css}px`, top: `${y * css}px`, width: `${w * css}px`, height: `${h * css}px` });
    field.classList.remove('hidden');
    resetField();
    field.focus();
  }

  // --- the files that come after the menu ---
  // Each late package is a loader script (made by emscripten's file packager) and its data: the
  // loader writes the files into the game's folder and then drops its run dependency, which is
  // when the game is told. One at a time, in the order a run needs them.
  const LATE = ['music', 'floors', 'font'];
  // A run played by a route (--autoplay, --headless) counts frames, not seconds: it starts once
  // what a run needs is in, so that it plays as on the desktop however fast the network is.
  // Nothing is drawn headless, so the font may come later.
  const RUN_NEEDS = ['music', 'floors'];
  const scripted = headless || args.includes('--autoplay');
  function fetchLate(name) {
    return new Promise((resolve, reject) => {
      const data = `twofloors-${name}.data`;
      const remove = game.removeRunDependency;
      // The loader reports a failed download only by throwing from its request's handler.
      const failed = e => {
        if (!String(e.message).includes(data)) return;
        e.preventDefault();
        done();
        reject(new Error(`${data}: ${e.message}`));
      };
      const done = () => { game.removeRunDependency = remove; removeEventListener('error', failed); };
      addEventListener('error', failed);
      game.removeRunDependency = id => {
        remove(id);
        if (String(id).endsWith(data)) { done(); resolve(); }
      };
      window.twofloorsLate = game;
      const script = document.createElement('script');
      script.src = `twofloors-${name}.js`;
      script.onerror = () => { done(); reject(new Error(`${script.src} did not load`)); };
      document.body.appendChild(script);
    }).then(() => {
      game.ccall('twofloors_arrived', null, [], []);
      console.log(`twofloors: files in: ${name}`);
    });
  }
  function fetchInTurn(names) {
    return names.reduce((chain, name) => chain.then(() => fetchLate(name)), Promise.resolve());
  }
  // Without them a floor would wait for ever: the game is told, and then a file that is not
  // there is missing, as on the desktop (a clear error, not a black screen).
  function givenUp(err) {
    console.log(`twofloors: the rest of the game's files could not be fetched: ${err.message}`);
    game.ccall('twofloors_gave_up', null, [], []);
  }

  function start() {
    canvas.focus();
    if (scripted) {
      handFirstOver();
      Promise.all(FIRST.map(n => firstArrived[n])).then(() => fetchInTurn(RUN_NEEDS)).then(() => {
        $('loading').classList.add('hidden');
        game.callMain(args);
        return fetchInTurn(LATE.filter(n => !RUN_NEEDS.includes(n)));
      }).catch(givenUp).then(keepOffline);
      return;
    }
    // The game opens its window now, starts its world once the start's files are in, and
    // shows the menu once the menu's are.
    game.callMain(args);
    handFirstOver();
    // The world starts only once the menu's download is under way: its start keeps the page busy
    // for a while, and the menu's loader would not run before it was over.
    firstArrived.start.then(() => {
      fetchFirst('menu');
      return firstAsked.menu;
    }).then(() => {
      $('loading').classList.add('hidden');
      game.ccall('twofloors_arrived', null, [], []);
      return firstArrived.menu;
    }).then(() => {
      game.ccall('twofloors_arrived', null, [], []);
      return fetchInTurn(LATE);
    }).catch(err => {
      $('loading').classList.add('hidden');
      givenUp(err);
    }).then(keepOffline);
  }
  // One tab at a time plays: each keeps the saves in memory and writes its whole folder back,
  // so two would overwrite each other's progress. A second tab says so and waits; once the
  // first is closed it reads the saves again, as that one left them, and starts.
  function ownTheSaves() {
    if (!navigator.locks) return Promise.resolve();  // not a secure page: no locks to be had
    return new Promise(resolve => {
      navigator.locks.request('twofloors-saves', { ifAvailable: true }, lock => {
        if (lock) { resolve(false); return new Promise(() => {}); }  // held while the tab lives
        console.log('twofloors: the game is open in another tab; this one waits for it to close');
        $('loading').classList.add('hidden');
        $('elsewhere').classList.remove('hidden');
        navigator.locks.request('twofloors-saves', () => { resolve(true); return new Promise(() => {}); });
        return undefined;
      });
    }).then(waited => {
      if (!waited) return undefined;
      $('elsewhere').classList.add('hidden');
      return new Promise(done => game.FS.syncfs(true, done));
    });
  }

  ready.then(ownTheSaves).then(() => {
    if (!headless) {
      // The first touch anywhere asks for full screen and starts the sound, both of which a
      // browser allows only inside a gesture; the touch itself goes on to the game.
      const first = () => {
        removeEventListener('pointerup', first, true);
        fillTheScreen();
        game.ccall('twofloors_resume_sound', null, [], []);
      };
      addEventListener('pointerup', first, true);
    }
    start();
  });

  // After one visit the game opens and plays with no network (sw.js keeps the build's files).
  // Registered once the game's own files are in: its first download fetches every file of the
  // build, which must not share the network with what the menu waits for.
  function keepOffline() {
    if ('serviceWorker' in navigator && location.protocol !== 'file:')
      navigator.serviceWorker.register('sw.js').catch(err => console.log(`twofloors: no offline copy: ${err}`));
  }

  // No long-press menu, no gestures of the browser's own on the game.
  addEventListener('contextmenu', e => e.preventDefault());
  for (const type of ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick'])
    document.addEventListener(type, e => { if (e.cancelable) e.preventDefault(); }, { passive: false });
})();
