// The page's side of the browser front-end (given to the linker as --pre-js): the options from the
// page's address, the page's settings (crossroads-config.json, fetched by index.html), the IndexedDB-backed
// data folder and its spaced writes, the sound output, the window's size, and the input, focus and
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
  // Output of C code that bypasses the engine's log (the log itself goes to the console by its levels).
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) { console.warn(text); };
  // The loader's own status texts are replaced by the page's progress bar; a failure to start stays.
  var failed = false;
  Module.setStatus = function () {};
  Module.crossroadsFail = function (text) {
    failed = true;
    if (status) status.textContent = text;
  };

  // The page's settings (crossroads-config.json beside the page, fetched by index.html) as deployment
  // settings: only the endpoints below are taken. Without the file nothing is sent.
  var kPageKeys = {
    tracker: ['base_url', 'app_id', 'timeout'],
    attribution: ['app_token', 'callback_host', 'callback_path_token'],
    ad_mediation: ['sdk_key', 'interstitial_unit', 'rewarded_unit']
  };
  function tomlString(value) {
    return '"' + String(value).replace(/[\\"]/g, '\\$&').replace(/[\u0000-\u001f]/g, ' ') + '"';
  }
  Module.crossroadsConfigText = function () {
    var found = Module.crossroadsPageConfig || { missing: true };
    var settings = {};
    if (found.missing) {
      console.warn('web: no crossroads-config.json beside the page: no tracker or attribution endpoint, ' +
                   'nothing is sent');
    } else if (found.error) {
      console.warn('web: crossroads-config.json could not be read (' + found.error + '); using the defaults');
    } else {
      try {
        settings = JSON.parse(found.text);
        if (!settings || typeof settings !== 'object' || Array.isArray(settings)) throw new Error('not an object');
      } catch (e) {
        console.warn('web: crossroads-config.json is not a JSON object (' + e.message + '); using the defaults');
        settings = {};
      }
    }
    var lines = ['[tracker]', 'base_url = ""'], ignored = [];
    Object.keys(settings).forEach(function (section) {
      var keys = kPageKeys[section], values = settings[section];
      if (!keys || !values || typeof values !== 'object') { ignored.push(section); return; }
      lines.push('[' + section + ']');
      Object.keys(values).forEach(function (key) {
        var v = values[key];
        if (keys.indexOf(key) < 0 || (typeof v !== 'string' && typeof v !== 'number')) {
          ignored.push(section + '.' + key);
          return;
        }
        lines.push(key + ' = ' + (typeof v === 'number' ? String(v) : tomlString(v)));
      });
    });
    if (ignored.length)
      console.warn('web: crossroads-config.json: ignored ' + ignored.join(', ') + ' (the page takes ' +
                   'tracker.base_url, app_id and timeout, attribution.app_token, callback_host and ' +
                   'callback_path_token, ad_mediation.sdk_key, interstitial_unit and rewarded_unit)');
    return lines.join('\n') + '\n';
  };

  // The persistent data folder is read from IndexedDB before the game starts.
  Module.preRun = [].concat(Module.preRun || []);  // the asset packages' loaders are in there already
  Module.preRun.push(function () {
    performance.mark('crossroads: runtime ready');
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('crossroads-data');
    FS.syncfs(true, function (err) {
      if (err) console.error('web: the stored data could not be read: ' + err);
      removeRunDependency('crossroads-data');
    });
  });

  // Writing the data folder back to IndexedDB: at most once every kSyncSpacingMs, at once when asked to
  // (the page is hidden, a purchase or a won level was committed). The settings' write-ahead log is
  // checkpointed first, so a write carries the database pages, not a log that only grows. A failed write
  // (a full quota) is said once and tried again later; the game goes on.
  var kSyncSpacingMs = 2000, kRetryMs = 5000;
  var syncing = false, again = false, againUrgent = false, timer = null, lastSync = -Infinity;
  var failing = false, timerUrgent = false;
  function runSync() {
    timer = null;
    syncing = true;
    if (Module._crossroads_checkpoint) Module._crossroads_checkpoint();
    lastSync = performance.now();
    Module.crossroads.syncTimes.push({ at: lastSync, urgent: timerUrgent });
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) {
        if (!failing)
          console.error('web: the data could not be stored (' + (err.message || err.name || err) +
                        '); the game goes on and tries again');
        failing = true;
        Module.crossroads.failedCount++;
        if (!timer) {
          timerUrgent = false;
          timer = setTimeout(runSync, kRetryMs);
        }
      } else {
        if (failing) console.info('web: the data is stored again');
        failing = false;
        Module.crossroads.storedCount++;
      }
      if (again) {
        again = false;
        var urgent = againUrgent;
        againUrgent = false;
        Module.crossroadsSyncStorage(urgent);
      } else if (!err && Module.crossroadsStored) {
        Module.crossroadsStored();
      }
    });
  }
  Module.crossroadsSyncStorage = function (urgent) {
    if (syncing) {
      again = true;
      againUrgent = againUrgent || !!urgent;
      return;
    }
    var wait = urgent ? 0 : Math.max(0, lastSync + kSyncSpacingMs - performance.now());
    if (timer) {
      if (!urgent || failing) return;  // already planned (a failing store keeps its retry delay)
      clearTimeout(timer);
    }
    timerUrgent = !!urgent;
    timer = setTimeout(runSync, wait);
  };

  // The canvas covers the window (CSS): a tall phone is filled, and a phone turned sideways shows the scene
  // widened around the upright play area (WebLayout.cpp). Its backing store has the device's own pixels (CSS
  // size x devicePixelRatio): that is the game's frame, so nothing is stretched. A page address with
  // size=WxH fixes the frame's size instead (the tests compare such frames with the native ones).
  var fixedSize = (function () {
    var m = /[?&]size=(\d+)x(\d+)/.exec(location.search);
    return m ? [Math.max(1, +m[1]), Math.max(1, +m[2])] : null;
  })();
  Module.crossroadsLayout = function () {
    var w = window.innerWidth, h = window.innerHeight;
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    var dpr = window.devicePixelRatio || 1;
    var bw = fixedSize ? fixedSize[0] : Math.max(1, Math.round(w * dpr));
    var bh = fixedSize ? fixedSize[1] : Math.max(1, Math.round(h * dpr));
    if (canvas.width !== bw || canvas.height !== bh) {
      canvas.width = bw;
      canvas.height = bh;
    }
  };
  window.addEventListener('resize', function () { Module.crossroadsLayout(); });
  window.addEventListener('orientationchange', function () { Module.crossroadsLayout(); });
  Module.crossroadsLayout();  // the frame's size is known before the game's first frame

  // The sound output: an AudioWorklet plays the samples the game mixes each frame (WebAudio.cpp asks how
  // many it misses and pushes them). Browsers start audio only on a user activation: the first tap, click
  // or key resumes it. A hidden page is silent (the context is suspended, the game's frames stop too).
  //
  // The samples reach the worklet one of two ways. A cross-origin isolated page (its server sends
  // Cross-Origin-Opener-Policy and Cross-Origin-Embedder-Policy, so SharedArrayBuffer exists) shares a ring
  // with it: the page copies the mix into the ring and moves the write counter, the worklet plays what lies
  // between the counters and moves the read counter (Atomics; no message either way, nothing allocated).
  // Any other page (a host without those headers, file://) posts each chunk to the worklet, which posts
  // back every few render quanta how much it played.
  var kWrite = 0, kRead = 1;  // the ring's counters: frames written and frames played (wrapping Int32)
  var kWorklet = [
    'class CrossroadsOutput extends AudioWorkletProcessor {',
    '  constructor(options) {',
    '    super();',
    '    const shared = options.processorOptions || {};',
    '    if (shared.samples) {',
    '      this.ring = new Float32Array(shared.samples); this.counters = new Int32Array(shared.counters);',
    '      this.mask = (this.ring.length >> 1) - 1;',
    '    } else {',
    '      this.queue = []; this.offset = 0; this.played = 0; this.blocks = 0;',
    '      this.port.onmessage = (e) => this.queue.push(e.data);',
    '    }',
    '  }',
    '  process(inputs, outputs) {',
    '    const out = outputs[0], left = out[0], right = out[1] || out[0];',
    '    if (this.ring) this.fromRing(left, right); else this.fromQueue(left, right);',
    '    return true;',
    '  }',
    // An empty ring leaves the quantum silent (outputs start zeroed); the page never writes past the read
    // counter, so what lies between the counters is whole.
    '  fromRing(left, right) {',
    '    const ring = this.ring, mask = this.mask, read = Atomics.load(this.counters, ' + kRead + ');',
    '    const n = Math.max(0, Math.min(left.length, (Atomics.load(this.counters, ' + kWrite + ') - read) | 0));',
    '    for (let i = 0; i < n; i++) {',
    '      const at = ((read + i) & mask) << 1;',
    '      left[i] = ring[at]; right[i] = ring[at + 1]; }',
    '    Atomics.store(this.counters, ' + kRead + ', (read + n) | 0);',
    '  }',
    '  fromQueue(left, right) {',
    '    let i = 0;',
    '    while (i < left.length && this.queue.length) {',
    '      const chunk = this.queue[0], frames = chunk.length >> 1;',
    '      for (; i < left.length && this.offset < frames; i++, this.offset++) {',
    '        left[i] = chunk[2 * this.offset]; right[i] = chunk[2 * this.offset + 1]; }',
    '      if (this.offset >= frames) { this.queue.shift(); this.offset = 0; }',
    '    }',
    '    this.played += i;',
    '    if (++this.blocks % 4 === 0) this.port.postMessage(this.played);',
    '  }',
    '}',
    "registerProcessor('crossroads-output', CrossroadsOutput);"
  ].join('\n');
  var kAheadSeconds = 0.1, kMostPerFrameSeconds = 0.25, kClockSlack = 1.05;
  // The ring holds at least this much (stereo frames, rounded up to a power of two so the counters may
  // wrap around 2^32): far above the lead, so a late worklet never sees its samples overwritten.
  var kRingSeconds = 0.5;
  var audio = { context: null, node: null, analyser: null, ring: null, path: 'none', sent: 0, played: 0,
                unlocked: false, clockStart: null };
  // Shared memory for the ring, or null where the page is not cross-origin isolated.
  function sharedRing(rate) {
    if (!window.crossOriginIsolated || typeof SharedArrayBuffer !== 'function' || typeof Atomics !== 'object')
      return null;
    var frames = 1;
    while (frames < kRingSeconds * rate) frames *= 2;
    try {
      return { samples: new Float32Array(new SharedArrayBuffer(frames * 2 * 4)),
               counters: new Int32Array(new SharedArrayBuffer(2 * 4)), frames: frames };
    } catch (e) {
      return null;
    }
  }
  function outputNode(ring) {
    var options = { numberOfInputs: 0, outputChannelCount: [2] };
    if (ring) options.processorOptions = { samples: ring.samples.buffer, counters: ring.counters.buffer };
    return new AudioWorkletNode(audio.context, 'crossroads-output', options);
  }
  function openAudio() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || !window.AudioWorkletNode) {
      console.warn('web: this browser has no AudioWorklet; the game runs silent');
      return;
    }
    audio.context = new Context({ latencyHint: 'interactive' });
    var url = URL.createObjectURL(new Blob([kWorklet], { type: 'text/javascript' }));
    audio.context.audioWorklet.addModule(url).then(function () {
      URL.revokeObjectURL(url);
      var ring = sharedRing(audio.context.sampleRate);
      try {
        audio.node = outputNode(ring);
      } catch (e) {
        // A browser that will not hand shared memory to the worklet: the messages work everywhere.
        console.warn('web: the sound output cannot share memory (' + e.message + '); samples go as messages');
        ring = null;
        audio.node = outputNode(null);
      }
      audio.ring = ring;
      audio.path = ring ? 'shared ring' : 'messages';
      if (!ring) audio.node.port.onmessage = function (e) { audio.played = e.data; };
      // The analyser lets the page (and the browser test) see what is playing.
      audio.analyser = audio.context.createAnalyser();
      audio.analyser.fftSize = 2048;
      audio.node.connect(audio.analyser);
      audio.analyser.connect(audio.context.destination);
    }).catch(function (e) {
      console.warn('web: the sound output could not start (' + e.message + '); the game runs silent');
    });
  }
  function unlockAudio() {
    if (!audio.context || document.hidden) return;
    audio.unlocked = true;
    if (audio.context.state !== 'running') audio.context.resume();
  }
  ['pointerdown', 'pointerup', 'touchend', 'keydown', 'click'].forEach(function (type) {
    window.addEventListener(type, unlockAudio, { capture: true, passive: true });
  });
  document.addEventListener('visibilitychange', function () {
    if (!audio.context) return;
    if (document.hidden) audio.context.suspend();
    else if (audio.unlocked) audio.context.resume();
  });
  // What the game calls after a frame when a chunk can be due (WebAudio.cpp): wanted() (0 while the output
  // cannot play), rate() once it plays (the context's rate never changes), push(pointer, frames) with
  // interleaved stereo floats on the wasm heap.
  Module.crossroadsAudio = {
    rate: function () { return audio.context ? audio.context.sampleRate : 0; },
    wanted: function () {
      if (!audio.node || audio.context.state !== 'running') return 0;
      var rate = audio.context.sampleRate;
      var queued = audio.ring ? ((audio.sent | 0) - Atomics.load(audio.ring.counters, kRead)) | 0
                              : audio.sent - audio.played;
      // Never much more than the page's clock has let play since the first samples, plus the lead: an output
      // without a device (a headless browser's) takes samples faster than they can play, and mixing for it
      // is wasted. The 5 % leaves room for a device whose clock runs fast.
      var now = performance.now();
      if (audio.clockStart === null) audio.clockStart = now;
      var byClock = Math.round(((now - audio.clockStart) / 1000 * kClockSlack + kAheadSeconds) * rate) - audio.sent;
      var room = audio.ring ? audio.ring.frames - queued : Infinity;
      return Math.max(0, Math.min(Math.round(kMostPerFrameSeconds * rate),
                                  Math.round(kAheadSeconds * rate) - queued, byClock, room));
    },
    push: function (pointer, frames) {
      var from = pointer >> 2, count = frames * 2;
      if (audio.ring) {
        var ring = audio.ring.samples, at = (audio.sent & (audio.ring.frames - 1)) * 2;
        var first = Math.min(count, ring.length - at);
        ring.set(HEAPF32.subarray(from, from + first), at);
        if (first < count) ring.set(HEAPF32.subarray(from + first, from + count), 0);
        audio.sent += frames;
        // After the samples: the worklet reads no further than this counter.
        Atomics.store(audio.ring.counters, kWrite, audio.sent | 0);
        return;
      }
      var copy = HEAPF32.slice(from, from + count);  // off the wasm memory, handed over to the worklet
      audio.node.port.postMessage(copy, [copy.buffer]);
      audio.sent += frames;
    }
  };
  openAudio();

  var live = false, quit = false, resolveReady;
  Module.crossroadsQuit = function () { quit = true; };
  var ready = new Promise(function (resolve) { resolveReady = resolve; });
  Module.crossroadsFirstFrame = function () {
    live = true;
    var ms = performance.now();
    var loading = document.getElementById('loading');
    if (loading) loading.style.display = 'none';
    // The service worker keeps this build for offline play; registered once the game runs, so it takes
    // the files from the HTTP cache instead of downloading them a second time.
    // Each visit also asks for the worker's script again (update): a new deployment is cached and takes over
    // on this visit rather than whenever the browser next looks by itself.
    if ('serviceWorker' in navigator && location.protocol !== 'file:')
      navigator.serviceWorker.register('sw.js').then(function (registration) {
        registration.update().catch(function () {});  // offline: nothing new to find, the cached build plays
      }, function (e) {
        console.warn('web: no offline play: the service worker was refused (' + e.message + ')');
      });
    Module.crossroads.firstFrameMs = ms;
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
    failedCount: 0,  // and how often that failed
    // Manual stepping (step=manual): run n frames of 1/60 s; resolves once they ran and were drawn.
    step: function (n) {
      var target = Module._crossroads_frames() + n;
      Module._crossroads_step(n);
      return new Promise(function (resolve) {
        (function wait() {
          if (Module._crossroads_frames() >= target || quit) requestAnimationFrame(function () { resolve(target); });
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
    syncTimes: [],  // when each write to IndexedDB started (performance.now())
    smallestButton: function () { return Module._crossroads_smallest_button(); },  // frame pixels
    adShowing: function () { return Module._crossroads_ad_showing() === 1; },
    audioState: function () { return audio.context ? audio.context.state : 'none'; },
    // How the samples reach the worklet: 'shared ring' (a cross-origin isolated page), 'messages' or 'none'.
    audioPath: function () { return audio.path; },
    isolated: function () { return !!window.crossOriginIsolated; },
    // Sample frames handed to the output so far, and its rate.
    audioSent: function () { return { frames: audio.sent, rate: audio.context ? audio.context.sampleRate : 0 }; },
    // The loudest sample of what the output plays right now (0: silence).
    audioPeak: function () {
      if (!audio.analyser) return 0;
      var data = new Float32Array(audio.analyser.fftSize);
      audio.analyser.getFloatTimeDomainData(data);
      var peak = 0;
      for (var i = 0; i < data.length; i++) peak = Math.max(peak, Math.abs(data[i]));
      return peak;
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
