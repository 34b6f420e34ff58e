// The page's side of the browser front-end (given to the linker as --pre-js): the options from the
// page's address, the IndexedDB-backed data folder, the canvas' size on screen, and the input, focus and
// visibility events that WebFrontend.cpp receives. Tests drive the page through `Module.crossroads`.
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  Module.canvas = canvas;

  // index.html?scene=scenes/Gallery&lang=fr becomes --scene scenes/Gallery --lang fr.
  var args = [];
  new URLSearchParams(location.search).forEach(function (value, key) {
    if (key === 'help') args.push('--help');
    else args.push('--' + key, value);
  });
  Module.arguments = args;

  var status = document.getElementById('status');
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) { console.warn(text); };
  // The loader reports its progress here; a failure to start stays on the page.
  var failed = false;
  Module.setStatus = function (text) { if (status && !failed) status.textContent = text || 'Loading\u2026'; };
  Module.crossroadsFail = function (text) {
    failed = true;
    if (status) status.textContent = text;
  };

  // The persistent data folder is read from IndexedDB before the game starts.
  Module.preRun = [].concat(Module.preRun || []);  // the asset package's loader is in there already
  Module.preRun.push(function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('crossroads-data');
    FS.syncfs(true, function (err) {
      if (err) console.warn('web: the stored data could not be read: ' + err);
      removeRunDependency('crossroads-data');
    });
  });

  var syncing = false, syncAgain = false;
  Module.crossroadsSyncStorage = function () {
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('web: the data could not be stored: ' + err);
      else Module.crossroads.storedCount++;
      if (syncAgain) { syncAgain = false; Module.crossroadsSyncStorage(); }
      else if (Module.crossroadsStored) Module.crossroadsStored();
    });
  };

  // The canvas fills the window of a phone held upright (however tall), or a 9:16 box with bars on the
  // sides of a wider window. Its backing store has the device's own pixels (CSS size x devicePixelRatio):
  // that is the game's frame, so nothing is stretched.
  Module.crossroadsLayout = function () {
    var w = window.innerWidth, h = window.innerHeight;
    if (w * 16 > h * 9) w = Math.floor(h * 9 / 16);
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    var dpr = window.devicePixelRatio || 1;
    var bw = Math.max(1, Math.round(w * dpr)), bh = Math.max(1, Math.round(h * dpr));
    if (canvas.width !== bw || canvas.height !== bh) {
      canvas.width = bw;
      canvas.height = bh;
    }
  };
  window.addEventListener('resize', Module.crossroadsLayout);
  window.addEventListener('orientationchange', Module.crossroadsLayout);
  Module.crossroadsLayout();

  var live = false, resolveReady;
  var ready = new Promise(function (resolve) { resolveReady = resolve; });
  Module.crossroadsFirstFrame = function () {
    live = true;
    var ms = performance.now();
    Module.crossroads.firstFrameMs = ms;
    if (status) status.style.display = 'none';
    console.log('web: first interactive frame after ' + Math.round(ms) + ' ms');
    resolveReady(ms);
  };

  function canvasPoint(e) {
    var r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * canvas.width / r.width, (e.clientY - r.top) * canvas.height / r.height];
  }
  function pointer(kind) {
    return function (e) {
      if (!live) return;
      if (kind === 0) canvas.setPointerCapture && canvas.setPointerCapture(e.pointerId);
      var p = canvasPoint(e);
      var button = e.button === 2 ? 1 : e.button === 1 ? 2 : 0;
      Module._crossroads_pointer(kind, e.pointerId, p[0], p[1], button, e.pointerType === 'touch' ? 1 : 0);
      e.preventDefault();
    };
  }
  canvas.addEventListener('pointerdown', pointer(0));
  canvas.addEventListener('pointermove', pointer(1));
  canvas.addEventListener('pointerup', pointer(2));
  canvas.addEventListener('pointercancel', pointer(3));
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  canvas.addEventListener('wheel', function (e) {
    if (!live) return;
    // Wheel up is a positive scroll for the game.
    Module._crossroads_wheel(Math.sign(e.deltaX), -Math.sign(e.deltaY));
    e.preventDefault();
  }, { passive: false });

  // KeyboardEvent.code to the engine's key names (engine/platform/KeyCode.h).
  var named = {
    Space: 'space', Enter: 'return', NumpadEnter: 'enter', Escape: 'escape', Backspace: 'backspace',
    Tab: 'tab', Delete: 'delete', Insert: 'insert', Home: 'home', End: 'end', PageUp: 'page up',
    PageDown: 'page down', ArrowUp: 'up', ArrowDown: 'down', ArrowLeft: 'left', ArrowRight: 'right',
    ShiftLeft: 'left shift', ShiftRight: 'right shift', ControlLeft: 'left ctrl',
    ControlRight: 'right ctrl', AltLeft: 'left alt', AltRight: 'right alt', Comma: ',', Period: '.',
    Minus: '-', Equal: '=', Slash: '/', Pause: 'pause'
  };
  function keyName(code) {
    var m;
    if ((m = /^Key([A-Z])$/.exec(code))) return m[1].toLowerCase();
    if ((m = /^Digit([0-9])$/.exec(code))) return m[1];
    if ((m = /^Numpad([0-9])$/.exec(code))) return '[' + m[1] + ']';
    if ((m = /^F([0-9]{1,2})$/.exec(code))) return 'f' + m[1];
    return named[code];
  }
  function key(down) {
    return function (e) {
      if (!live || e.repeat) return;
      var name = keyName(e.code);
      if (!name) return;
      Module.ccall('crossroads_key', null, ['string', 'number'], [name, down ? 1 : 0]);
      if (/^(space|up|down|left|right|tab|backspace)$/.test(name)) e.preventDefault();
    };
  }
  window.addEventListener('keydown', key(true));
  window.addEventListener('keyup', key(false));
  window.addEventListener('focus', function () { if (live) Module._crossroads_focus(1); });
  window.addEventListener('blur', function () { if (live) Module._crossroads_focus(0); });
  document.addEventListener('visibilitychange', function () {
    if (live) Module._crossroads_visible(document.hidden ? 0 : 1);
  });
  window.addEventListener('pagehide', function () { if (live) Module.crossroadsSyncStorage(); });

  Module.crossroads = {
    ready: ready,
    firstFrameMs: 0,
    storedCount: 0,  // how often the data folder was written back
    // Manual stepping (step=manual): run n frames of 1/60 s; resolves once they ran and were drawn.
    step: function (n) {
      var target = Module._crossroads_frames() + n;
      Module._crossroads_step(n);
      return new Promise(function (resolve) {
        (function wait() {
          if (Module._crossroads_frames() >= target) requestAnimationFrame(function () { resolve(target); });
          else requestAnimationFrame(wait);
        })();
      });
    },
    frames: function () { return Module._crossroads_frames(); },
    presented: function () { return Module._crossroads_presented(); },
    busyMsPerFrame: function () { return Module._crossroads_busy_ms_per_frame(); },
    // What draws the canvas: 'gpu' (WebGL 2) or 'software'.
    renderer: function () { return Module._crossroads_gpu() ? 'gpu' : 'software'; },
    // The frame the canvas shows: { width, height, data } (RGBA bytes, rows top-down).
    readFrame: function () {
      var ptr = Module._crossroads_read_frame();
      var w = Module._crossroads_read_width(), h = Module._crossroads_read_height();
      return { width: w, height: h, data: HEAPU8.slice(ptr, ptr + w * h * 4) };
    },
    // Resolves when the data folder has been written back to IndexedDB.
    store: function () {
      return new Promise(function (resolve) {
        Module.crossroadsStored = function () { Module.crossroadsStored = null; resolve(); };
        Module.crossroadsSyncStorage();
      });
    }
  };
})();
