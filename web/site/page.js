// The page around the game: it collects the DOM's input events for the web host, shows the
// pictures the host hands over in the canvas, plays its sound through Web Audio, and starts the
// program (again, after it ended). `?test` leaves the start to a test runner (window.zephraxon).
'use strict';

(function () {
  const EVENT = {
    key: 1, motion: 2, button: 3, view: 4, pointerLock: 5, focus: 6,
    padButton: 7, padAxis: 8, padGone: 9,
  };
  const SAMPLE_RATE = 48000;
  // Keys left to the browser even while playing: reload, its fullscreen, its developer tools.
  const BROWSER_KEYS = new Set(['F5', 'F11', 'F12']);

  const params = new URLSearchParams(location.search);
  const testMode = params.has('test');
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const hint = document.getElementById('hint');
  const context = canvas.getContext('2d', { alpha: false });
  // The touch screen's controls and layouts (touch.js), when the page has them.
  const touch = window.zephraxonTouch || null;
  const touchActive = () => !!touch && touch.active();

  const queue = [];
  const keyIndex = new Map();
  const keysDown = new Set();
  let images = new Map();  // w x h -> ImageData
  let shownWidth = 0;
  let captureWanted = false;
  let audio = null;
  let audioNext = 0;
  let running = false;
  let ended = false;
  let resolveRun = null;
  const pads = [];

  const stats = {
    started: performance.now(),
    firstPicture: null,   // the first picture of the graphics screen
    firstLight: null,     // the first one that is not all black: the intro fading in
    presents: 0,
    samplesPlayed: 0,
    loudSamples: 0,
    exitCode: null,
    runs: 0,
    waits: 0,         // waits for typed input begun in this run
  };
  const output = [];

  function push(kind, a, b, c) { queue.push(kind, a | 0, b | 0, c | 0); }

  let hintWords = '';  // the hint as the page says it to a mouse and keyboard
  function setHint(text) {
    hintWords = text || '';
    if (touch) text = touch.words(hintWords);
    hint.textContent = text || '';
    hint.hidden = !text;
  }

  // --- the picture: 4:3, nearest neighbour, whole multiples where the page allows ---
  function place(srcW, srcH, winW, winH) {
    if (winW <= 0 || winH <= 0) return { w: 0, h: 0 };
    // On a touch screen the picture fills its box (touch.js made the box 4:3), nearest neighbour.
    if (touchActive()) {
      const w = Math.floor(Math.min(winW, (winH * 4) / 3));
      return { w, h: Math.floor((w * 3) / 4) };
    }
    // Always 4:3; the width a whole multiple of the screen's where it fits (each column of the
    // screen then as wide as the next), else as large as fits.
    for (let k = Math.floor(winW / srcW); k >= 1; --k) {
      const w = k * srcW;
      const h = Math.round((w * 3) / 4);
      if (h <= winH) return { w, h };
    }
    const w = Math.min(winW, (winH * 4) / 3);
    return { w, h: (w * 3) / 4 };
  }

  function layout() {
    const dpr = window.devicePixelRatio || 1;
    const availW = Math.floor(stage.clientWidth * dpr);
    const availH = Math.floor(stage.clientHeight * dpr);
    const r = place(canvas.width, canvas.height, availW, availH);
    canvas.style.width = r.w / dpr + 'px';
    canvas.style.height = r.h / dpr + 'px';
    // Pointer motion is scaled by the size of the graphics screen on the page.
    const g = place(320, 200, availW, availH);
    push(EVENT.view, Math.round((g.w / dpr) * 256), Math.round((g.h / dpr) * 256), 0);
  }

  function present(rgba, w, h) {
    let image = images.get(w * 65536 + h);
    if (!image) {
      image = new ImageData(w, h);
      images.set(w * 65536 + h, image);
    }
    image.data.set(rgba);
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      layout();
    }
    context.putImageData(image, 0, 0);
    ++stats.presents;
    if (w === 320 && stats.firstPicture === null) stats.firstPicture = performance.now();
    if (w === 320 && stats.firstLight === null) {
      for (let n = 0; n < rgba.length; n += 4) {
        if (rgba[n] | rgba[n + 1] | rgba[n + 2]) {
          stats.firstLight = performance.now();
          break;
        }
      }
    }
    shownWidth = w;
  }

  // --- pointer lock while flying ---
  function locked() { return document.pointerLockElement === canvas; }

  function requestLock() {
    try {
      const p = canvas.requestPointerLock();
      if (p && p.catch) p.catch(() => showCaptureHint());
    } catch (e) {
      showCaptureHint();
    }
  }

  function showCaptureHint() {
    // A finger steers without the lock.
    if (captureWanted && !locked() && running && !touchActive()) setHint('Click the picture to fly');
    if (touchActive() && hint.textContent === 'Click the picture to fly') setHint('');
  }

  function setCapture(wanted) {
    captureWanted = wanted;
    if (touch) touch.flying(wanted);
    if (wanted && !locked() && !touchActive()) {
      requestLock();
    } else if (!wanted && locked()) {
      document.exitPointerLock();
    }
    if (!wanted && hint.textContent === 'Click the picture to fly') setHint('');
  }

  document.addEventListener('pointerlockchange', () => {
    push(EVENT.pointerLock, locked() ? 1 : 0, 0, 0);
    if (locked()) {
      if (hint.textContent === 'Click the picture to fly') setHint('');
    } else {
      showCaptureHint();
    }
  });
  document.addEventListener('pointerlockerror', () => showCaptureHint());

  // --- sound: started by the first click or key, as browsers require ---
  function startAudio() {
    if (!audio) {
      try {
        audio = new AudioContext({ sampleRate: SAMPLE_RATE, latencyHint: 'interactive' });
      } catch (e) {
        audio = null;
        return;
      }
    }
    if (audio.state !== 'running') audio.resume();
    if (hintWords === 'Click to start') setHint('');
  }

  function audioRunning() { return audio !== null && audio.state === 'running'; }

  function playSamples(samples) {
    const count = samples.length;
    const now = audio.currentTime;
    // Behind (the first sound, or the page was held up): start afresh just ahead of now.
    if (audioNext < now) audioNext = now + 0.005;
    // Far ahead (the audio clock runs slow against the page's): let this piece go.
    if (audioNext > now + 0.3) return;
    const buffer = audio.createBuffer(1, count, SAMPLE_RATE);
    const data = buffer.getChannelData(0);
    for (let n = 0; n < count; ++n) {
      data[n] = samples[n] / 32768;
      if (samples[n] > 512 || samples[n] < -512) ++stats.loudSamples;
    }
    const source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.destination);
    source.start(audioNext);
    audioNext += count / SAMPLE_RATE;
    stats.samplesPlayed += count;
  }

  // --- keys ---
  function onKey(e, down) {
    if (touch && down) touch.deviceUsed();
    if (!running) {
      if (down && ended) restart(e);
      return;
    }
    if (down && e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter')) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    const index = keyIndex.get(e.code);
    if (index === undefined) return;
    // Browser shortcuts (with Ctrl or Meta, and its own keys) keep working; the game sees them.
    if (!(e.ctrlKey || e.metaKey || BROWSER_KEYS.has(e.code))) e.preventDefault();
    if (down) {
      startAudio();
      keysDown.add(index);
    } else {
      if (!keysDown.has(index)) return;
      keysDown.delete(index);
    }
    push(EVENT.key, index, down ? 1 : 0, e.repeat ? 1 : 0);
  }
  window.addEventListener('keydown', (e) => onKey(e, true));
  window.addEventListener('keyup', (e) => onKey(e, false));

  // Keys held while the page loses the focus are let go: their releases never arrive.
  function releaseAll() {
    for (const index of keysDown) push(EVENT.key, index, 0, 0);
    keysDown.clear();
  }
  window.addEventListener('blur', () => {
    releaseAll();
    push(EVENT.focus, 0, 0, 0);
  });
  window.addEventListener('focus', () => push(EVENT.focus, 1, 0, 0));

  // --- mouse ---
  canvas.addEventListener('mousedown', (e) => {
    e.preventDefault();  // no middle-button scrolling, no text selection
    canvas.focus();
    if (!running) {
      if (ended) restart(e);
      return;
    }
    startAudio();
    if (captureWanted && !locked()) requestLock();
    push(EVENT.button, e.button, 1, 0);
  });
  window.addEventListener('mouseup', (e) => {
    if (running) push(EVENT.button, e.button, 0, 0);
  });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  document.addEventListener('mousemove', (e) => {
    if (running && locked())
      push(EVENT.motion, Math.round(e.movementX * 256), Math.round(e.movementY * 256), 0);
  });
  document.addEventListener('pointerdown', () => { if (running) startAudio(); });

  // --- fullscreen on Alt+Enter and the button ---
  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
      return;
    }
    const p = document.documentElement.requestFullscreen();
    if (p && p.then) {
      p.then(() => {
        // In fullscreen Esc reaches the game (held, it leaves fullscreen).
        if (navigator.keyboard && navigator.keyboard.lock)
          navigator.keyboard.lock(['Escape']).catch(() => {});
      }).catch(() => {});
    }
  }
  document.getElementById('fullscreen').addEventListener('click', (e) => {
    e.currentTarget.blur();
    toggleFullscreen();
    canvas.focus();
  });
  new ResizeObserver(layout).observe(stage);
  if (touch) {
    touch.attach({
      push, stage, layout, setHint, showCaptureHint, startAudio,
      hintText: () => hintWords,
      running: () => running,
      ended: () => ended,
      restart: () => restart(null),
      shownWidth: () => shownWidth,
    });
  }

  // --- gamepads (standard mapping): changes become events at each pump ---
  function pollPads() {
    if (!navigator.getGamepads) return;
    const list = navigator.getGamepads();
    for (let slot = 0; slot < 4; ++slot) {
      const pad = list[slot];
      const last = pads[slot];
      if (!pad || !pad.connected || pad.mapping !== 'standard') {
        if (last) {
          push(EVENT.padGone, slot, 0, 0);
          pads[slot] = null;
        }
        continue;
      }
      const state = last || { buttons: [], axes: [] };
      // Used: a button pressed or a stick pushed well over (a resting stick's noise is not use).
      let used = false;
      pad.buttons.forEach((b, n) => {
        if (n === 6 || n === 7) {
          const v = Math.round(b.value * 32767);
          if (state.axes[n - 2] !== v) push(EVENT.padAxis, slot, n - 2, v);
          state.axes[n - 2] = v;
        } else if (!!state.buttons[n] !== b.pressed) {
          push(EVENT.padButton, slot, n, b.pressed ? 1 : 0);
          used = used || b.pressed;
          state.buttons[n] = b.pressed;
        }
      });
      for (let n = 0; n < 4 && n < pad.axes.length; ++n) {
        const v = Math.max(-32768, Math.min(32767, Math.round(pad.axes[n] * 32767)));
        if (state.axes[n] !== v) push(EVENT.padAxis, slot, n, v);
        used = used || (state.axes[n] !== v && Math.abs(v) > 16384);
        state.axes[n] = v;
      }
      pads[slot] = state;
      // A gamepad used: the on-screen controls hide until the next touch.
      if (touch && last && used) touch.deviceUsed();
    }
  }

  function takeEvents(heap, base, capacity) {
    pollPads();
    const count = Math.min(capacity, queue.length / 4);
    for (let n = 0; n < count * 4; ++n) heap[base + n] = queue[n];
    queue.splice(0, count * 4);
    return count;
  }

  function setKeyCodes(codes) {
    keyIndex.clear();
    codes.split(',').forEach((code, n) => keyIndex.set(code, n));
  }

  // --- the program's start and end ---
  function programEnded(code) {
    running = false;
    if (touch) touch.ended();
    stats.exitCode = code;
    setCapture(false);
    releaseAll();
    if (resolveRun) {
      const r = resolveRun;
      resolveRun = null;
      r(code);
    }
    ended = true;
    setHint('Press a key or click to play again');
  }

  let lastArgs = [];
  function start(args) {
    lastArgs = args;
    queue.length = 0;
    running = true;
    ended = false;
    ++stats.runs;
    stats.waits = 0;
    if (touch) touch.started();
    layout();
    Module.callMain(args);
  }

  function restart(e) {
    if (e) e.preventDefault();
    setHint('');
    start(lastArgs);
  }

  const page = {
    takeEvents, setKeyCodes, present, setCapture, audioRunning, playSamples, programEnded,
    inputWaitBegins: (clicks) => {
      ++stats.waits;
      if (touch) touch.waitBegins(clicks);
    },
  };

  // --- the data files: one gzip file, fetched at once and unpacked into /data before main ---
  // It is a plain binary file to the server (no Content-Encoding); the browser's
  // DecompressionStream unpacks it. The layout (web/pack_data.py), little-endian:
  //   u32 count, then per file: u16 name length, name (ASCII), u32 size, the bytes.
  const DATA_DIR = '/data';
  const dataFiles = fetch('zephraxon-data.bin').then((response) => {
    if (!response.ok) throw new Error('zephraxon-data.bin: HTTP ' + response.status);
    const unpacked = response.body.pipeThrough(new DecompressionStream('gzip'));
    return new Response(unpacked).arrayBuffer();
  }).then(readDataFiles);
  // Its failure is told once, when the program asks for the files (installDataFiles).
  dataFiles.catch(() => {});

  function readDataFiles(buffer) {
    const view = new DataView(buffer);
    const bytes = new Uint8Array(buffer);
    const files = [];
    let at = 0;
    const need = (n) => {
      if (at + n > bytes.length) throw new Error('zephraxon-data.bin: cut short');
    };
    need(4);
    const count = view.getUint32(at, true);
    at += 4;
    for (let n = 0; n < count; ++n) {
      need(2);
      const nameLength = view.getUint16(at, true);
      at += 2;
      need(nameLength + 4);
      const name = String.fromCharCode.apply(null, bytes.subarray(at, at + nameLength));
      at += nameLength;
      const size = view.getUint32(at, true);
      at += 4;
      need(size);
      if (!/^[^/]+$/.test(name) || name === '.' || name === '..')
        throw new Error('zephraxon-data.bin: a bad file name');
      files.push({ name, body: bytes.subarray(at, at + size) });
      at += size;
    }
    if (at !== bytes.length) throw new Error('zephraxon-data.bin: bytes after the last file');
    return files;
  }

  function installDataFiles() {
    Module.addRunDependency('zx-data');
    dataFiles.then((files) => {
      Module.FS.mkdir(DATA_DIR);
      for (const file of files) Module.FS.writeFile(DATA_DIR + '/' + file.name, file.body);
      Module.removeRunDependency('zx-data');
    }).catch((e) => {
      // The program is not started without its data.
      console.error('The game data could not be loaded: ' + e.message);
      setHint('The game data could not be loaded');
    });
  }

  window.Module = {
    zxPage: page,
    print: (text) => output.push(text),
    printErr: (text) => console.warn(text),
    preRun: [installDataFiles],
    onRuntimeInitialized: () => {
      if (testMode) {
        setHint('');
        window.zephraxon.ready = true;
        return;
      }
      setHint('Click to start');
      start([]);
    },
  };

  function makeFolders() {
    for (const dir of ['/run', '/out']) {
      try { Module.FS.mkdir(dir); } catch (e) { /* already there */ }
    }
  }

  // For the tests: a scripted run on the virtual clock, its output files read back.
  window.zephraxon = {
    ready: false,
    stats,
    output,
    runScript(script, args) {
      const FS = Module.FS;
      makeFolders();
      for (const name of FS.readdir('/out')) if (name !== '.' && name !== '..') FS.unlink('/out/' + name);
      FS.writeFile('/run/test.script', script);
      output.length = 0;
      return new Promise((resolve) => {
        resolveRun = resolve;
        start(['--script', '/run/test.script'].concat(args || []));
      });
    },
    // The interactive game, started by the test runner.
    play(args) {
      makeFolders();
      start(args || []);
    },
    waiting: () => stats.waits,
    readFile(path) {
      const bytes = Module.FS.readFile(path);
      let s = '';
      for (let n = 0; n < bytes.length; n += 0x8000)
        s += String.fromCharCode.apply(null, bytes.subarray(n, n + 0x8000));
      return btoa(s);
    },
    running: () => running,
    captureWanted: () => captureWanted,
    locked,
    shownWidth: () => shownWidth,
  };
})();
