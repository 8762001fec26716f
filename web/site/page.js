// The page around the game: it downloads the program and its data (saying on the page what went
// wrong, if anything), shows the start screen, collects the DOM's input events for the web host,
// shows the pictures the host hands over in the canvas, plays its sound through Web Audio,
// pauses the game while the page is hidden or has lost the focus, and starts the program (again,
// after it ended). `?test` leaves the start to a test runner (window.zephraxon);
// `?pause-when-inactive=no` keeps the game running in the background.
'use strict';

(function () {
  const EVENT = {
    key: 1, motion: 2, button: 3, view: 4, pointerLock: 5, focus: 6,
    padButton: 7, padAxis: 8, padGone: 9, pause: 10,
  };
  const SAMPLE_RATE = 48000;
  // Keys left to the browser even while playing: reload, its fullscreen, its developer tools.
  // The game sees them too (as it sees everything with Ctrl or Meta held).
  const BROWSER_KEYS = new Set(['F5', 'F11', 'F12']);
  // Keys that alone start nothing (at the start screen and the end).
  const MODIFIER_KEYS = new Set([
    'ShiftLeft', 'ShiftRight', 'ControlLeft', 'ControlRight', 'AltLeft', 'AltRight',
    'MetaLeft', 'MetaRight', 'CapsLock', 'NumLock', 'ScrollLock', 'ContextMenu',
  ]);
  // A download that receives nothing for this long has stalled.
  const STALL_MS = 8000;
  // A lost pointer lock and an Esc key press this close together are one Esc.
  const ESC_PAIR_MS = 1000;
  // How long the Esc of a lost pointer lock is held (a keyboard's press).
  const ESC_HOLD_MS = 100;
  // How often a wait of the program looks at the gamepads (with one connected, and without).
  const PAD_POLL_MS = 30;
  const NO_PAD_POLL_MS = 500;

  const params = new URLSearchParams(location.search);
  const testMode = params.has('test');
  const pauseAllowed = params.get('pause-when-inactive') !== 'no';
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const hint = document.getElementById('hint');
  const startScreen = document.getElementById('start');
  const startLine = document.getElementById('start-line');
  const progress = document.getElementById('progress');
  const notice = document.getElementById('notice');
  const noticeText = document.getElementById('notice-text');
  const retry = document.getElementById('retry');
  const fullscreenButton = document.getElementById('fullscreen');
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
  let ready = false;       // the program is loaded and its data in place
  let startWanted = false; // the player asked to start before it was
  let running = false;
  let ended = false;
  let failed = false;
  let paused = false;
  let escKeyAt = -Infinity;    // the last Esc key press given to the game while flying
  let escFromLockAt = -Infinity;  // the last Esc made of a lost pointer lock
  let waker = null;
  let repoll = null;  // a wait's look at the gamepads, at once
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

  // An event for the program; a program asleep in a wait is woken (after the handler).
  function push(kind, a, b, c) {
    queue.push(kind, a | 0, b | 0, c | 0);
    if (waker) queueMicrotask(waker);
  }

  let hintWords = '';  // the hint as the page says it to a mouse and keyboard
  function setHint(text) {
    hintWords = text || '';
    if (touch) text = touch.words(hintWords);
    hint.textContent = text || '';
    hint.hidden = !text;
  }

  // --- what went wrong, said on the page ---
  function fail(text, canRetry) {
    if (failed) return;
    failed = true;
    console.error(text);
    startScreen.hidden = true;
    setHint('');
    noticeText.textContent = text;
    retry.hidden = !canRetry;
    notice.hidden = false;
    if (canRetry) retry.focus();
  }
  retry.addEventListener('click', () => location.reload());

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
  function pageActive() { return !document.hidden && document.hasFocus(); }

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
    if (captureWanted && !locked() && running && !paused && !touchActive())
      setHint('Click the picture to fly');
    if (touchActive() && hint.textContent === 'Click the picture to fly') setHint('');
  }

  function setCapture(wanted) {
    captureWanted = wanted;
    if (touch) touch.flying(wanted);
    if (wanted && !locked() && !paused && !touchActive()) {
      requestLock();
    } else if (!wanted && locked()) {
      document.exitPointerLock();
    }
    if (!wanted && hint.textContent === 'Click the picture to fly') setHint('');
  }

  document.addEventListener('pointerlockchange', () => {
    if (locked() && !(running && captureWanted && !paused)) {
      // Granted after the program had let it go again: nobody wants it.
      document.exitPointerLock();
      return;
    }
    push(EVENT.pointerLock, locked() ? 1 : 0, 0, 0);
    if (locked()) {
      if (hint.textContent === 'Click the picture to fly') setHint('');
    } else {
      if (running && captureWanted && !paused) lockLost();
      showCaptureHint();
    }
  });
  document.addEventListener('pointerlockerror', () => showCaptureHint());

  // The pointer let go while flying, the page still in front and focused: that was the player's
  // Esc, which the browser kept for itself to end the lock. The game gets it once: an Esc key
  // press that does come through as well is not given again. Looked at a moment later, when a
  // focus change that took the lock has been told too.
  function lockLost() {
    const at = performance.now();
    if (at - escKeyAt < ESC_PAIR_MS) return;
    setTimeout(() => {
      if (!running || !captureWanted || paused || locked() || !pageActive()) return;
      if (performance.now() - escKeyAt < ESC_PAIR_MS) return;
      const index = keyIndex.get('Escape');
      if (index === undefined) return;
      escFromLockAt = performance.now();
      keysDown.add(index);
      push(EVENT.key, index, 1, 0);
      setTimeout(() => {
        if (keysDown.delete(index)) push(EVENT.key, index, 0, 0);
      }, ESC_HOLD_MS);
    }, 50);
  }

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
    if (audio.state !== 'running' && !paused) audio.resume();
  }

  function audioRunning() { return audio !== null && audio.state === 'running' && !paused; }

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

  // --- pause while the page is hidden or has lost the focus ---
  function pause() {
    if (!running || !pauseAllowed || paused) return;
    paused = true;
    releaseAll();
    push(EVENT.pause, 1, 0, 0);
    if (audio) audio.suspend();
    setHint('Paused: click to play on');
  }

  function playOn() {
    paused = false;
    push(EVENT.pause, 0, 0, 0);
    if (audio) audio.resume();
    setHint('');
    if (captureWanted && !locked()) requestLock();
    showCaptureHint();
  }

  document.addEventListener('visibilitychange', () => {
    if (document.hidden) pause();
  });

  // --- keys ---
  // A key that starts the game at the start screen and again at the end: one of the game's,
  // none of the browser's, not a modifier alone.
  function startsGame(e) {
    // Before the program first runs it has not told its keys yet: then any key but those.
    const known = keyIndex.size === 0 || keyIndex.has(e.code);
    return known && !BROWSER_KEYS.has(e.code) && !MODIFIER_KEYS.has(e.code) &&
        e.code !== 'Tab' && !(e.ctrlKey || e.metaKey || e.altKey);
  }

  function onKey(e, down) {
    if (touch && down) touch.deviceUsed();
    // Enter and Space on a focused button are the button's.
    if (e.target instanceof HTMLButtonElement &&
        (e.code === 'Enter' || e.code === 'NumpadEnter' || e.code === 'Space')) return;
    if (down && e.altKey && (e.code === 'Enter' || e.code === 'NumpadEnter')) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    // Tab moves the browser's focus; Alt and what is pressed with it are the browser's.
    if (e.code === 'Tab' || e.altKey || e.key === 'Alt') return;
    if (!running) {
      if (down && !e.repeat && startsGame(e) && (ended || (!testMode && !failed))) {
        e.preventDefault();
        begin();
      }
      return;
    }
    const index = keyIndex.get(e.code);
    if (index === undefined) return;
    const browserKey = e.ctrlKey || e.metaKey || BROWSER_KEYS.has(e.code);
    if (paused) {
      // Nothing reaches the game while paused; a key of the game's plays on (and is kept).
      if (!browserKey) e.preventDefault();
      if (down && startsGame(e) && pageActive()) {
        startAudio();
        playOn();
      }
      return;
    }
    // Browser shortcuts (with Ctrl or Meta, and its own keys) keep working; the game sees them.
    if (!browserKey) e.preventDefault();
    if (down) {
      if (e.code === 'Escape' && !e.repeat) {
        // The Esc of a lost pointer lock was given already.
        if (performance.now() - escFromLockAt < ESC_PAIR_MS) return;
        if (captureWanted) escKeyAt = performance.now();
      }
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
    pause();
  });
  window.addEventListener('focus', () => push(EVENT.focus, 1, 0, 0));

  // --- mouse ---
  stage.addEventListener('mousedown', (e) => {
    if (e.target instanceof HTMLButtonElement) return;
    e.preventDefault();  // no middle-button scrolling, no text selection
    canvas.focus();
    if (!running) {
      if (ended || (!testMode && !failed)) begin();
      return;
    }
    startAudio();
    if (paused) {
      // The click that plays on is not a press of the game's (it may capture the pointer).
      if (pageActive()) playOn();
      return;
    }
    // The game's buttons are pressed on the picture (or anywhere while the pointer is locked).
    if (e.target !== canvas && !locked()) return;
    if (captureWanted && !locked()) requestLock();
    push(EVENT.button, e.button, 1, 0);
  });
  window.addEventListener('mouseup', (e) => {
    if (running && !paused) push(EVENT.button, e.button, 0, 0);
  });
  stage.addEventListener('contextmenu', (e) => e.preventDefault());
  document.addEventListener('mousemove', (e) => {
    if (running && !paused && locked())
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
  fullscreenButton.hidden = false;
  fullscreenButton.addEventListener('click', () => {
    toggleFullscreen();
    canvas.focus();
  });
  // The rewind button: held, it is Backspace held.
  const rewindButton = document.getElementById('rewind');
  let rewindHeld = false;
  function holdRewind(e, down) {
    if (e) e.preventDefault();
    const index = keyIndex.get('Backspace');
    if (!running || index === undefined || down === rewindHeld) return;
    rewindHeld = down;
    push(EVENT.key, index, down ? 1 : 0, 0);
  }
  rewindButton.addEventListener('pointerdown', (e) => {
    rewindButton.setPointerCapture(e.pointerId);
    holdRewind(e, true);
  });
  for (const type of ['pointerup', 'pointercancel', 'lostpointercapture'])
    rewindButton.addEventListener(type, (e) => holdRewind(e, false));
  rewindButton.addEventListener('click', () => canvas.focus());
  new ResizeObserver(layout).observe(stage);
  if (touch) {
    touch.attach({
      push, stage, layout, setHint, showCaptureHint, startAudio,
      hintText: () => hintWords,
      running: () => running,
      ended: () => ended,
      // A tap where a click starts the game (the start screen, the end) or plays on (paused).
      begin: () => { if (ended || (!testMode && !failed)) begin(); },
      paused: () => paused,
      playOn: () => { if (pageActive()) playOn(); },
      shownWidth: () => shownWidth,
    });
  }

  // --- gamepads (standard mapping): changes become events at each pump ---
  function pollPads() {
    if (!navigator.getGamepads) return false;
    const list = navigator.getGamepads();
    let any = false;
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
      any = true;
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
      if (touch && used) touch.deviceUsed();
    }
    return any;
  }

  function takeEvents(heap, base, capacity) {
    pollPads();
    const count = Math.min(capacity, queue.length / 4);
    for (let n = 0; n < count * 4; ++n) heap[base + n] = queue[n];
    queue.splice(0, count * 4);
    return count;
  }

  // The program sleeps until an event arrives or `ms` have passed. The gamepads, which send no
  // events, are looked at now and then meanwhile (without waking the program).
  function waitForEvents(ms, wakeUp) {
    const until = performance.now() + ms;
    let timer = 0;
    const wake = () => {
      if (waker !== wake) return;
      waker = null;
      repoll = null;
      clearTimeout(timer);
      wakeUp();
    };
    const poll = () => {
      clearTimeout(timer);
      const padThere = pollPads();
      const left = until - performance.now();
      if (queue.length || left <= 0) {
        wake();
        return;
      }
      timer = setTimeout(poll, Math.min(left, padThere ? PAD_POLL_MS : NO_PAD_POLL_MS));
    };
    waker = wake;
    repoll = poll;
    poll();
  }
  // A gamepad just connected (or its first button pressed) is looked at without delay.
  window.addEventListener('gamepadconnected', () => { if (repoll) repoll(); });

  function setKeyCodes(codes) {
    keyIndex.clear();
    codes.split(',').forEach((code, n) => keyIndex.set(code, n));
  }

  // --- the program's start and end ---
  // The flight's progress under the picture, as the program words it ("" hides it).
  const flight = document.getElementById('flight');
  function showFlight(text) {
    flight.textContent = text;
    flight.hidden = text === '';
  }

  function programEnded(code) {
    running = false;
    paused = false;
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

  // The quick save (F2) is a file of the program's in-memory file system, where the window keeps
  // its file ($XDG_STATE_HOME/zephraxon/quick-save, from the page's HOME). The page keeps a copy
  // of it in the browser's storage, so that a later visit loads it (F4); the program checks it
  // on loading as it checks the window's file (a damaged copy is refused with one line).
  const SAVE_PATH = '/home/web_user/.local/state/zephraxon/quick-save';
  const SAVE_KEY = 'zephraxon.quick-save';
  let keptSaveStamp = '';
  function saveStamp() {
    try {
      const st = Module.FS.stat(SAVE_PATH);
      return st.ino + ':' + Number(st.mtime) + ':' + st.size;
    } catch (e) {
      return '';
    }
  }
  function restoreKeptSave() {
    if (saveStamp() !== '') return;  // this visit's own save, newer than the kept one
    let kept = null;
    try { kept = localStorage.getItem(SAVE_KEY); } catch (e) { return; }
    if (!kept) return;
    try {
      const text = atob(kept);
      const bytes = new Uint8Array(text.length);
      for (let n = 0; n < text.length; ++n) bytes[n] = text.charCodeAt(n);
      Module.FS.mkdirTree(SAVE_PATH.slice(0, SAVE_PATH.lastIndexOf('/')));
      Module.FS.writeFile(SAVE_PATH, bytes);
      keptSaveStamp = saveStamp();
    } catch (e) {
      console.warn('The kept quick save could not be restored: ' + e.message);
    }
  }
  function keepSave() {
    const stamp = saveStamp();
    if (stamp === '' || stamp === keptSaveStamp) return;
    try {
      const bytes = Module.FS.readFile(SAVE_PATH);
      let text = '';
      for (let n = 0; n < bytes.length; n += 0x8000)
        text += String.fromCharCode.apply(null, bytes.subarray(n, n + 0x8000));
      localStorage.setItem(SAVE_KEY, btoa(text));
      keptSaveStamp = stamp;
    } catch (e) {
      console.warn('The quick save could not be kept in the browser: ' + e.message);
    }
  }
  // The program writes the save in the frame after F2 went down: look when the key comes up,
  // and once more a moment later, and when the page is left.
  window.addEventListener('keyup', (e) => {
    if (e.code !== 'F2' || !running) return;
    setTimeout(keepSave, 250);
    setTimeout(keepSave, 1500);
  }, true);
  window.addEventListener('pagehide', () => { if (ready) keepSave(); });
  document.addEventListener('visibilitychange', () => { if (ready && document.hidden) keepSave(); });

  let lastArgs = [];
  let everStarted = false;
  function start(args) {
    lastArgs = args;
    queue.length = 0;
    running = true;
    ended = false;
    paused = false;
    everStarted = true;
    ++stats.runs;
    stats.waits = 0;
    startScreen.hidden = true;
    if (touch) touch.started();
    layout();
    if (!args.includes('--headless')) restoreKeptSave();
    Module.callMain(args);
  }

  // The player's first click or key (sound may start now), and again after the end.
  function begin() {
    startAudio();
    setHint('');
    if (ended) {
      start(lastArgs);
    } else if (ready) {
      start([]);
    } else {
      startWanted = true;
      startLine.textContent = 'Loading… the game starts when it is here';
    }
  }

  const page = {
    takeEvents, setKeyCodes, present, setCapture, audioRunning, playSamples, programEnded,
    showFlight,
    waitForEvents,
    inputWaitBegins: (clicks, textScreen) => {
      ++stats.waits;
      if (touch) touch.waitBegins(clicks, textScreen);
    },
  };

  // --- the downloads: the program and its data, with their progress and a time limit ---
  const loading = { received: 0, total: 0 };
  function showProgress() {
    if (loading.total <= 0) return;
    progress.hidden = false;
    progress.max = loading.total;
    progress.value = Math.min(loading.received, loading.total);
    if (!ready && !startWanted) {
      startLine.textContent = 'Loading… ' + Math.round(loading.received / 1024) + ' of ' +
          Math.round(loading.total / 1024) + ' kB';
    }
  }

  // The file's bytes; rejected with what went wrong (a stall: nothing arrived for STALL_MS).
  function download(name) {
    const controller = new AbortController();
    let timer = 0;
    let stalled = false;
    const watch = () => {
      clearTimeout(timer);
      timer = setTimeout(() => { stalled = true; controller.abort(); }, STALL_MS);
    };
    watch();
    return fetch(name, { signal: controller.signal }).then(async (response) => {
      if (!response.ok) throw new Error(name + ' is not on the server (HTTP ' + response.status + ')');
      const length = Number(response.headers.get('Content-Length')) || 0;
      loading.total += length;
      const reader = response.body.getReader();
      const chunks = [];
      let size = 0;
      for (;;) {
        const { done, value } = await reader.read();
        watch();
        if (done) break;
        chunks.push(value);
        size += value.length;
        loading.received += value.length;
        showProgress();
      }
      clearTimeout(timer);
      const bytes = new Uint8Array(size);
      let at = 0;
      for (const c of chunks) {
        bytes.set(c, at);
        at += c.length;
      }
      return bytes;
    }).catch((e) => {
      clearTimeout(timer);
      if (stalled) throw new Error('The download of ' + name + ' stalled: nothing arrived for ' +
                                   STALL_MS / 1000 + ' seconds');
      throw new Error(e.message.startsWith(name) ? e.message : name + ' could not be downloaded (' +
                      e.message + ')');
    });
  }

  // The data files: one gzip file, unpacked into /data before main. It is a plain binary file to
  // the server (no Content-Encoding); the browser's DecompressionStream unpacks it. The layout
  // (web/pack_data.py), little-endian:
  //   u32 count, then per file: u16 name length, name (ASCII), u32 size, the bytes.
  const DATA_DIR = '/data';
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

  function installDataFiles(dataFiles) {
    Module.addRunDependency('zx-data');
    dataFiles.then((files) => {
      Module.FS.mkdir(DATA_DIR);
      for (const file of files) Module.FS.writeFile(DATA_DIR + '/' + file.name, file.body);
      Module.removeRunDependency('zx-data');
    }).catch((e) => {
      // The program is not started without its data.
      fail('The game data could not be loaded: ' + e.message, true);
    });
  }

  function load() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      fail('This browser cannot run the game: it has no WebAssembly (or it is turned off).', false);
      return;
    }
    if (typeof DecompressionStream !== 'function') {
      fail('This browser cannot run the game: it cannot unpack the game data ' +
           '(no DecompressionStream).', false);
      return;
    }
    const program = download('zephraxon.wasm');
    const dataFiles = download('zephraxon-data.bin').then((bytes) => {
      const unpacked = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
      return new Response(unpacked).arrayBuffer();
    }).then(readDataFiles);
    dataFiles.catch(() => {});  // told once, in installDataFiles

    window.Module = {
      zxPage: page,
      print: (text) => output.push(text),
      printErr: (text) => console.warn(text),
      preRun: [() => installDataFiles(dataFiles)],
      instantiateWasm: (imports, receive) => {
        program.then((bytes) => WebAssembly.instantiate(bytes, imports))
            .then((r) => receive(r.instance, r.module))
            .catch((e) => fail('The game could not be loaded: ' + e.message, true));
        return {};
      },
      onAbort: (what) => fail('The game stopped: ' + what, true),
      onRuntimeInitialized: () => {
        if (failed) return;
        ready = true;
        progress.hidden = true;
        if (testMode) {
          setHint('');
          window.zephraxon.ready = true;
          return;
        }
        if (startWanted) {
          start([]);
        } else {
          startLine.textContent = touch ? touch.words('Click or press a key to start') :
              'Click or press a key to start';
        }
      },
    };
    const script = document.createElement('script');
    script.src = 'zephraxon.js';
    script.async = true;
    script.onerror = () => fail('The game could not be loaded: zephraxon.js is not on the server',
                                true);
    document.body.appendChild(script);
  }

  // --- installed as an app, played offline: the service worker keeps the site ---
  // A new version of the site takes over at once (its files all checked first): a page that has
  // not started the program yet loads again, so that it is all of one version; a game already
  // running keeps the files it has.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    const hadWorker = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (hadWorker && !everStarted) location.reload();
    });
    // At every visit the worker is looked at again for a new version (offline, that fails
    // quietly: the kept version plays).
    navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' })
        .then((registration) => { if (hadWorker) registration.update().catch(() => {}); })
        .catch((e) => console.warn('The site cannot be kept for offline play: ' + e.message));
  }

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
        start(['--headless', '--script', '/run/test.script'].concat(args || []));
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
    paused: () => paused,
    shownWidth: () => shownWidth,
  };

  if (testMode) {
    startScreen.hidden = true;
  } else {
    startScreen.hidden = false;
    startLine.textContent = 'Loading…';
  }
  load();
})();
