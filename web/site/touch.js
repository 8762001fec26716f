// The page on a touch screen: the on-screen controls beside the picture, the two layouts
// (upright: the picture across the top, the controls below; sideways: the picture in the middle,
// the controls left and right), and the touches turned into the input layer's events. What a
// control does is the input layer's (src/host/input/touch_controls.h); this script only says
// which control a finger is on and how far a finger on the picture moved. page.js attaches it.
'use strict';

window.zephraxonTouch = (function () {
  // Numbered as the input layer numbers them.
  const CONTROL = {
    picture: 0, climb: 1, descend: 2, gun: 3, rockets: 4, bomb: 5, missile: 6, help: 7, menu: 8,
    sound: 9, playOn: 10, keys: 11, quit: 12,
  };
  // The page's event kinds for touches (src/host/web/page.h).
  const EVENT = { touch: 11, drag: 12, touchGone: 13 };
  // The controls in flight and at the menu, as [control, label, held], left pad then right pad.
  const FLIGHT = {
    left: [['menu', 'Menu'], ['help', 'Help'], ['climb', 'Climb', true], ['descend', 'Descend', true]],
    right: [['bomb', 'Bomb'], ['missile', 'Missile'], ['rockets', 'Rockets'], ['gun', 'Gun', true]],
  };
  const MENU = {
    left: [['sound', 'Sound'], ['playOn', 'Play on']],
    right: [['keys', 'Keys'], ['quit', 'Quit']],
  };
  // The page's words for a mouse, as a finger says them.
  const WORDS = new Map([
    ['Press a key or click to play again', 'Tap to play again'],
    ['Paused: click to play on', 'Paused: tap to play on'],
    ['Click or press a key to start', 'Tap to start'],
  ]);
  const TOUCH_HELP = [
    'Drag a finger on the picture to steer.',
    'Hold Climb, Descend or Gun; tap Rockets, Bomb, Missile.',
    'Menu and Help beside them; at a picture a tap goes on.',
  ];
  // A pad is at least this wide beside a sideways picture (CSS pixels).
  const SIDE_PAD = 132;
  // Below an upright picture the pads keep at least this much height.
  const UPRIGHT_PADS = 170;

  let api = null;
  let active = false;       // the touch controls are shown (a touch screen is in use)
  let state = 'idle';       // 'flight', 'menu', 'wait' (a tap is a click), 'idle', 'ended'
  let firstTap = true;
  let wakeLock = null;
  let wantWake = false;
  const fingers = new Map();  // touch identifier -> {control, x, y}
  let root = null;
  let pads = null;
  let note = null;
  let probe = null;

  function isCoarse() {
    return !!(window.matchMedia && window.matchMedia('(pointer: coarse)').matches);
  }

  // Every control is made once and only shown or hidden: a finger on a control that went away
  // would never tell its lift.
  function build() {
    root = document.body;
    pads = {};
    for (const side of ['left', 'right']) {
      const pad = document.createElement('div');
      pad.className = 'zx-pad zx-pad-' + side;
      pad.setAttribute('aria-hidden', 'true');
      for (const [set, controls] of [['flight', FLIGHT], ['menu', MENU]]) {
        const group = document.createElement('div');
        group.className = 'zx-group zx-' + set;
        for (const [name, label, held] of controls[side]) {
          const b = document.createElement('div');
          b.className = 'zx-control' + (held ? ' zx-held' : '');
          b.dataset.control = name;
          b.textContent = label;
          group.appendChild(b);
        }
        pad.appendChild(group);
      }
      document.body.appendChild(pad);
      pads[side] = pad;
    }
    note = document.createElement('div');
    note.className = 'zx-note';
    pads.left.appendChild(note);
    // The start screen tells a finger how to play.
    const start = document.getElementById('start');
    const mouseHelp = start && start.querySelector('ul');
    if (mouseHelp) {
      mouseHelp.classList.add('zx-mouse-help');
      const help = document.createElement('ul');
      help.className = 'zx-touch-help';
      for (const line of TOUCH_HELP) {
        const li = document.createElement('li');
        li.textContent = line;
        help.appendChild(li);
      }
      mouseHelp.after(help);
    }
    probe = document.createElement('div');
    probe.className = 'zx-safe-probe';
    document.body.appendChild(probe);
  }

  function show() {
    root.classList.toggle('zx-touch', active);
    root.dataset.zxState = state;
    note.textContent = state === 'wait' ? 'Tap to go on' : '';
    layout();
  }

  function setActive(on) {
    if (on === active) return;
    active = on;
    if (!on) releaseFingers();
    if (on && document.pointerLockElement) document.exitPointerLock();
    show();
    api.setHint(api.hintText());  // in the words of the device now in use
    api.layout();
    api.showCaptureHint();
  }

  // --- the layouts: the stage (the picture's box) and the pads, inside the safe areas ---
  function insets() {
    const s = getComputedStyle(probe);
    return {
      top: parseFloat(s.paddingTop) || 0, right: parseFloat(s.paddingRight) || 0,
      bottom: parseFloat(s.paddingBottom) || 0, left: parseFloat(s.paddingLeft) || 0,
    };
  }

  function box(el, x, y, w, h) {
    el.style.left = x + 'px';
    el.style.top = y + 'px';
    el.style.width = Math.max(0, w) + 'px';
    el.style.height = Math.max(0, h) + 'px';
  }

  function layout() {
    if (!active) {
      api.stage.style.cssText = '';
      return;
    }
    const vw = document.documentElement.clientWidth;
    const vh = document.documentElement.clientHeight;
    const i = insets();
    const x0 = i.left, y0 = i.top;
    const w = vw - i.left - i.right, h = vh - i.top - i.bottom;
    const upright = h >= w;
    root.classList.toggle('zx-upright', upright);
    root.classList.toggle('zx-sideways', !upright);
    if (upright) {
      let pw = w, ph = (w * 3) / 4;
      if (ph > h - UPRIGHT_PADS) {
        ph = Math.max(0, h - UPRIGHT_PADS);
        pw = (ph * 4) / 3;
      }
      box(api.stage, x0 + (w - pw) / 2, y0, pw, ph);
      box(pads.left, x0, y0 + ph, w / 2, h - ph);
      box(pads.right, x0 + w / 2, y0 + ph, w / 2, h - ph);
    } else {
      let ph = h, pw = (h * 4) / 3;
      if (pw > w - 2 * SIDE_PAD) {
        pw = Math.max(0, w - 2 * SIDE_PAD);
        ph = (pw * 3) / 4;
      }
      const side = (w - pw) / 2;
      box(api.stage, x0 + side, y0 + (h - ph) / 2, pw, ph);
      box(pads.left, x0, y0, side, h);
      box(pads.right, x0 + side + pw, y0, side, h);
    }
    // Two buttons across and two down in each pad, as large as a thumb wants where they fit.
    const padW = upright ? w / 2 : (w - (api.stage.offsetWidth || 0)) / 2;
    const padH = upright ? h - (api.stage.offsetHeight || 0) : h;
    const button = Math.max(44, Math.min(96, (padW - 32) / 2, (padH - 32) / 2.6));
    root.style.setProperty('--zx-button', Math.floor(button) + 'px');
  }

  // --- the touches ---
  function controlAt(target) {
    const el = target && target.closest ? target.closest('.zx-control') : null;
    return el ? CONTROL[el.dataset.control] : CONTROL.picture;
  }

  // Elements of the page's own (its buttons and links) keep their touches.
  function pagesOwn(target) {
    return !!(target && target.closest && target.closest('a, button, input, select, textarea'));
  }

  function releaseFingers() {
    if (fingers.size > 0 && api.running()) api.push(EVENT.touchGone, 0, 0, 0);
    fingers.clear();
    for (const el of document.querySelectorAll('.zx-control.zx-down'))
      el.classList.remove('zx-down');
  }

  function onStart(e) {
    if (pagesOwn(e.target)) return;
    // No stand-in mouse events, no scrolling, zooming or selection (a touch the browser already
    // scrolls with cannot be cancelled: touch-action keeps that from happening over the game).
    if (e.cancelable) e.preventDefault();
    setActive(true);
    for (const t of Array.from(e.changedTouches)) {
      const at = document.elementFromPoint(t.clientX, t.clientY) || e.target;
      const control = controlAt(at);
      const el = control === CONTROL.picture ? null : at.closest('.zx-control');
      // A touch at the start screen, the end or while paused is the tap that goes on: no control's.
      const live = api.running() && !api.paused();
      fingers.set(t.identifier, { control, el, live, x: t.clientX, y: t.clientY });
      if (!live) continue;
      api.push(EVENT.touch, control, 1, 0);
      if (el) el.classList.add('zx-down');
      if (state === 'menu' && control !== CONTROL.picture) {
        state = 'idle';  // every choice ends the menu
        show();
      }
    }
  }

  function onMove(e) {
    if (fingers.size === 0) return;
    if (e.cancelable) e.preventDefault();
    for (const t of Array.from(e.changedTouches)) {
      const f = fingers.get(t.identifier);
      if (!f) continue;
      // Each finger's motion from where it last was: a finger put down again starts afresh.
      const dx = t.clientX - f.x, dy = t.clientY - f.y;
      f.x = t.clientX;
      f.y = t.clientY;
      if (f.control === CONTROL.picture && f.live && api.running() && (dx || dy))
        api.push(EVENT.drag, Math.round(dx * 256), Math.round(dy * 256), 0);
    }
  }

  function onEnd(e) {
    if (pagesOwn(e.target) && fingers.size === 0) return;
    if (e.cancelable) e.preventDefault();
    // Only a tap that began while the program was not running (the start, the end, a pause)
    // starts it or plays on: the tap that ended the program (a key typed at a stop) does not
    // start it again as it is lifted.
    let goesOn = false;
    for (const t of Array.from(e.changedTouches)) {
      const f = fingers.get(t.identifier);
      if (!f) continue;
      fingers.delete(t.identifier);
      if (!f.live) goesOn = true;
      if (f.el && ![...fingers.values()].some((g) => g.el === f.el)) f.el.classList.remove('zx-down');
      if (f.live && api.running()) api.push(EVENT.touch, f.control, 0, 0);
    }
    // The browser lets a page start its sound and go fullscreen at the end of a tap.
    api.startAudio();
    if (firstTap) {
      firstTap = false;
      const d = document.documentElement;
      if (document.fullscreenEnabled && !document.fullscreenElement && d.requestFullscreen) {
        const p = d.requestFullscreen({ navigationUI: 'hide' });
        if (p && p.catch) p.catch(() => {});
      }
    }
    if (fingers.size === 0 && goesOn) {
      if (!api.running()) api.begin();
      else if (api.paused()) api.playOn();
    }
  }

  function onCancel(e) {
    if (e.cancelable) e.preventDefault();
    releaseFingers();
  }

  // --- the screen kept awake while flying ---
  function updateWakeLock() {
    const want = wantWake && document.visibilityState === 'visible';
    if (want && !wakeLock && navigator.wakeLock) {
      wakeLock = 'asking';
      navigator.wakeLock.request('screen').then((lock) => {
        wakeLock = lock;
        lock.addEventListener('release', () => {
          if (wakeLock === lock) wakeLock = null;
        });
        if (!wantWake) updateWakeLock();
      }).catch(() => { wakeLock = null; });
    } else if (!want && wakeLock && wakeLock !== 'asking') {
      const lock = wakeLock;
      wakeLock = null;
      lock.release().catch(() => {});
    }
  }

  // --- what page.js calls ---
  function attach(pageApi) {
    api = pageApi;
    build();
    const opts = { passive: false };
    document.addEventListener('touchstart', onStart, opts);
    document.addEventListener('touchmove', onMove, opts);
    document.addEventListener('touchend', onEnd, opts);
    document.addEventListener('touchcancel', onCancel, opts);
    // No long-press menu over the game.
    document.addEventListener('contextmenu', (e) => { if (!pagesOwn(e.target)) e.preventDefault(); });
    // A mouse used: the on-screen controls hide until the next touch.
    document.addEventListener('pointermove', (e) => { if (e.pointerType === 'mouse') deviceUsed(); });
    document.addEventListener('pointerdown', (e) => { if (e.pointerType === 'mouse') deviceUsed(); });
    document.addEventListener('visibilitychange', updateWakeLock);
    window.addEventListener('resize', layout);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', layout);
    active = isCoarse();
    show();
  }

  // A keyboard, a mouse or a gamepad was used.
  function deviceUsed() { setActive(false); }

  function flying(wanted) {
    wantWake = wanted;
    updateWakeLock();
    if (wanted) state = 'flight';
    else if (state === 'flight') state = 'idle';
    show();
  }

  // A wait begins: the menu's choices are a keys-only wait on the game's picture; at every other
  // wait (a picture taking a click, the text screen's end and stops) a tap goes on.
  function waitBegins(clicks, textScreen) {
    state = clicks || textScreen ? 'wait' : 'menu';
    show();
  }

  function ended() {
    releaseFingers();
    state = 'ended';
    show();
  }

  function started() {
    fingers.clear();
    state = 'idle';
    show();
  }

  return {
    attach, deviceUsed, flying, waitBegins, ended, started, layout,
    active: () => active,
    words: (text) => (active && WORDS.has(text) ? WORDS.get(text) : text),
    // For the tests: what is shown.
    state: () => state,
    controls: () => Array.from(document.querySelectorAll('.zx-control')).map((el) => {
      const r = el.getBoundingClientRect();
      return { name: el.dataset.control, x: r.x, y: r.y, w: r.width, h: r.height };
    }),
    wakeLocked: () => !!wakeLock && wakeLock !== 'asking',
  };
})();
