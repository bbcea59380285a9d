// The page around the game: fits the canvas to the window, shows loading progress until the
// first frame, lets one tab play at a time, and is the host the library asks for what a
// phone's managed side would answer (Module.numbrookHost; host/web/ZoOSInterfaceWeb.cpp
// calls it).
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const loadingText = document.getElementById('loading-text');
  const loadingBar = document.getElementById('loading-bar');
  const elsewhere = document.getElementById('elsewhere');
  const storageNote = document.getElementById('storage-note');
  const params = new URLSearchParams(location.search);

  // The published folder names its files by their contents (web/make_site.py writes this
  // table into the page); the build folder has the plain names.
  const files = window.numbrookFiles || {};
  const fileName = (name) => files[name] || name;

  // --- the canvas's size -------------------------------------------------------------------

  // The phone's aspect ratio (9:16), as large as the window allows, with bands in the
  // background colour beside or above and below it.
  const ratio = 9 / 16;
  // At most 960 device pixels wide, the top of screen adaptation's medium class
  // (ui/LuHelper.cpp): the page never asks for images-large, which it does not ship.
  const maxPixelWidth = 960;
  function layout() {
    const cssHeight = Math.max(16, Math.floor(Math.min(window.innerHeight, window.innerWidth / ratio)));
    const cssWidth = Math.max(9, Math.floor(cssHeight * ratio));
    const dpr = Math.min(window.devicePixelRatio || 1, maxPixelWidth / cssWidth);
    const pixelWidth = Math.round(cssWidth * dpr);
    return { cssWidth, cssHeight, dpr, pixelWidth, pixelHeight: Math.round(pixelWidth / ratio) };
  }
  const start = layout();
  // The image class is chosen once, at the start, by the canvas's width in pixels, as screen
  // adaptation chooses it: only that class's images are fetched.
  const imageClass = start.pixelWidth > 480 ? 'images-medium' : 'images-small';

  let size = start;
  function applyCanvasSize(next) {
    canvas.style.width = next.cssWidth + 'px';
    canvas.style.height = next.cssHeight + 'px';
  }
  applyCanvasSize(start);
  function onWindowResize() {
    const next = layout();
    if (next.cssWidth === size.cssWidth && next.cssHeight === size.cssHeight &&
        next.pixelWidth === size.pixelWidth) return;
    size = next;
    applyCanvasSize(next);
    // Before the program runs its window takes the starting size; afterwards it follows.
    if (Module.numbrookRunning) Module._nbPageResize(next.pixelWidth, next.pixelHeight);
  }
  window.addEventListener('resize', onWindowResize);
  if (screen.orientation) screen.orientation.addEventListener('change', onWindowResize);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', onWindowResize);

  // --- swipes that begin in a band ---------------------------------------------------------

  // A gesture that begins beside the canvas reaches it as if it had begun inside: once it has
  // moved (a tap in a band does nothing), it is replayed from a point inside the canvas,
  // displaced by the same amount all along, so its direction and length stay as they were.
  const bandMoveThreshold = 8;
  let bandGesture = null;
  function inBand(target) {
    return target === document.body || target === document.documentElement;
  }
  function startPointInside(x, y) {
    const r = canvas.getBoundingClientRect();
    // Along the axis the gesture began outside, the canvas's middle, so that a swipe away from
    // the canvas has room; along the other, the nearest point inside.
    const inside = (v, lo, hi) => Math.min(Math.max(v, lo + 1), hi - 1);
    const sx = x < r.left || x >= r.right ? (r.left + r.right) / 2 : inside(x, r.left, r.right);
    const sy = y < r.top || y >= r.bottom ? (r.top + r.bottom) / 2 : inside(y, r.top, r.bottom);
    return [sx - x, sy - y];
  }
  function replayMouse(type, e) {
    const [dx, dy] = bandGesture.offset;
    // The program takes a press where the pointer last moved: it moves there first.
    if (type === 'mousedown') replayMouse('mousemove', e);
    canvas.dispatchEvent(new MouseEvent(type, {
      bubbles: true, cancelable: true, view: window, button: 0, buttons: type === 'mouseup' ? 0 : 1,
      clientX: e.clientX + dx, clientY: e.clientY + dy, screenX: e.screenX + dx, screenY: e.screenY + dy,
    }));
  }
  function replayTouch(type, e) {
    const [dx, dy] = bandGesture.offset;
    const moved = (t) => new Touch({
      identifier: t.identifier, target: canvas, clientX: t.clientX + dx, clientY: t.clientY + dy,
      screenX: t.screenX + dx, screenY: t.screenY + dy, pageX: t.pageX + dx, pageY: t.pageY + dy,
    });
    const ours = (list) => Array.from(list).filter((t) => t.identifier === bandGesture.id).map(moved);
    canvas.dispatchEvent(new TouchEvent(type, {
      bubbles: true, cancelable: true, view: window, touches: ours(e.touches),
      targetTouches: ours(e.targetTouches), changedTouches: ours(e.changedTouches),
    }));
  }
  function bandStart(kind, id, x, y, e) {
    bandGesture = { kind, id, x, y, started: false, offset: startPointInside(x, y), first: e };
  }
  // Replays the gesture's first point once it has moved far enough to be a swipe.
  function bandMove(x, y, e, replay, moveType, downType) {
    if (!bandGesture.started) {
      if (Math.hypot(x - bandGesture.x, y - bandGesture.y) < bandMoveThreshold) return;
      bandGesture.started = true;
      replay(downType, bandGesture.first);
    }
    replay(moveType, e);
  }
  // The replayed events come back here as they bubble: only the user's own count.
  window.addEventListener('mousedown', (e) => {
    if (!e.isTrusted || e.button !== 0 || !inBand(e.target) || !Module.numbrookRunning) return;
    bandStart('mouse', 0, e.clientX, e.clientY, e);
  }, true);
  window.addEventListener('mousemove', (e) => {
    if (!e.isTrusted || !bandGesture || bandGesture.kind !== 'mouse') return;
    bandMove(e.clientX, e.clientY, e, replayMouse, 'mousemove', 'mousedown');
  }, true);
  window.addEventListener('mouseup', (e) => {
    if (!e.isTrusted || !bandGesture || bandGesture.kind !== 'mouse' || e.button !== 0) return;
    if (bandGesture.started) {
      e.stopPropagation(); // the replayed release, not this one, ends the swipe
      replayMouse('mouseup', e);
    }
    bandGesture = null;
  }, true);
  const findTouch = (list) => Array.from(list).find((t) => t.identifier === bandGesture.id);
  window.addEventListener('touchstart', (e) => {
    if (!e.isTrusted || bandGesture || !inBand(e.target) || !Module.numbrookRunning) return;
    const t = e.changedTouches[0];
    e.preventDefault(); // no scrolling, zooming or mouse events from it
    bandStart('touch', t.identifier, t.clientX, t.clientY, e);
  }, { capture: true, passive: false });
  window.addEventListener('touchmove', (e) => {
    if (!e.isTrusted || !bandGesture || bandGesture.kind !== 'touch') return;
    const t = findTouch(e.changedTouches);
    if (!t) return;
    e.preventDefault();
    bandMove(t.clientX, t.clientY, e, replayTouch, 'touchmove', 'touchstart');
  }, { capture: true, passive: false });
  const touchEnd = (e) => {
    if (!e.isTrusted || !bandGesture || bandGesture.kind !== 'touch' || !findTouch(e.changedTouches)) return;
    if (bandGesture.started) replayTouch(e.type, e);
    bandGesture = null;
  };
  window.addEventListener('touchend', touchEnd, true);
  window.addEventListener('touchcancel', touchEnd, true);

  // Tab moves the focus on, as everywhere else: the program's keyboard handler would keep it.
  canvas.addEventListener('keydown', (e) => { if (e.key === 'Tab') e.stopImmediatePropagation(); }, true);

  // --- the host ----------------------------------------------------------------------------

  const version = document.querySelector('meta[name="numbrook-version"]').content;
  const parseVersion = (text) => {
    const parts = String(text).split('.').slice(0, 3).map((p) => parseInt(p, 10) || 0);
    while (parts.length < 3) parts.push(0);
    return parts;
  };
  const browserVersion = (navigator.userAgent.match(/(?:Chrome|Firefox|Version)\/([\d.]+)/) || [])[1] || '0';

  const deviceId = (() => {
    try {
      let id = localStorage.getItem('numbrook-device-id');
      if (!id) {
        id = Array.from(crypto.getRandomValues(new Uint8Array(16)), (b) => b.toString(16).padStart(2, '0')).join('');
        localStorage.setItem('numbrook-device-id', id);
      }
      return id;
    } catch (e) {
      return null; // storage refused: the host has no id to give
    }
  })();

  const dialog = document.getElementById('message');
  const dialogQueue = [];
  function showNextMessage() {
    if (dialog.open || dialogQueue.length === 0) return;
    const { title, message, buttons, tag } = dialogQueue.shift();
    document.getElementById('message-title').textContent = title || '';
    document.getElementById('message-text').textContent = message || '';
    const menu = document.getElementById('message-buttons');
    menu.replaceChildren();
    buttons.forEach((label, index) => {
      if (label === null) return;
      const b = document.createElement('button');
      b.textContent = label;
      b.addEventListener('click', () => {
        dialog.close();
        Module._nbPageMessageBoxSelected(index, tag);
        canvas.focus();
        showNextMessage();
      });
      menu.appendChild(b);
    });
    dialog.showModal();
  }
  // A box must be answered with one of its buttons, as on the phone.
  dialog.addEventListener('cancel', (e) => e.preventDefault());

  function showLoading(text, withBar) {
    loading.hidden = false;
    loadingBar.hidden = !withBar;
    loadingText.textContent = text;
  }

  const host = {
    records: [],
    text(what) {
      switch (what) {
        case 'bundleId': return 'com.brellix.numbrook';
        case 'productName': return 'Numbrook';
        case 'deviceId': return deviceId;
        default: return null;
      }
    },
    number(what) {
      switch (what) {
        case 'portrait': return window.innerHeight >= window.innerWidth ? 1 : 0;
        case 'tablet': return Math.min(screen.width, screen.height) >= 600 ? 1 : 0;
        case 'storeType': return 0;
        default: return null;
      }
    },
    screenSize() { return [screen.width * start.dpr, screen.height * start.dpr]; },
    version(kind) { return parseVersion(kind === 'app' ? version : browserVersion); },
    showMessage(title, message, buttons, tag) {
      dialogQueue.push({ title, message, buttons, tag });
      showNextMessage();
    },
    indicator(show, text) {
      if (show) showLoading(text, true);
      else loading.hidden = true;
    },
    record(call, first, second, number) {
      host.records.push({ call, first, second, number });
    },
  };

  window.addEventListener('online', () => Module.numbrookRunning && Module._nbPageInternetStateChanged(1));
  window.addEventListener('offline', () => Module.numbrookRunning && Module._nbPageInternetStateChanged(0));

  // "?demo=engine" or "?demo=ui" runs a demo instead, as the launcher's --demo does;
  // "?log=debug" shows the engine's debug lines in the console.
  const demo = params.get('demo');
  window.Module = {
    canvas,
    numbrookHost: host,
    numbrookDebugLog: params.get('log') === 'debug',
    // The size in points is the canvas's CSS size; the pixels are the device's.
    arguments: ['--size', start.cssWidth + 'x' + start.cssHeight, '--pixels-per-point', String(start.dpr)]
      .concat(demo ? ['--demo', demo] : []),
    // The program decodes its own pictures and sounds (libpng, mpg123): the browser would
    // otherwise decode every one of them again, and hold the program back until it had.
    noImageDecoding: true,
    noAudioDecoding: true,
    // The music comes in a package of its own after the first frame (cmake/Web.cmake).
    numbrookLateMusic: ['bg_timeschange.mp3'],
    frames: 0,
    firstFrameMs: null,
    locateFile: (name) => fileName(name),
    // n frames drawn so far; stepMs the engine's time for this one.
    onFrame(n, stepMs) {
      Module.frames = n;
      Module.lastStepMs = stepMs;
      if (n === 1) {
        // Another tab took over while this one started.
        if (Module.numbrookStopped) {
          Module._nbPageStop();
          return;
        }
        Module.firstFrameMs = performance.now(); // since the navigation started
        Module.numbrookRunning = true;
        loading.hidden = true;
        // A window resized while the program started.
        if (size !== start) Module._nbPageResize(size.pixelWidth, size.pixelHeight);
        // The keys play at once; the focus ring waits for the keyboard's own navigation.
        canvas.focus({ focusVisible: false });
        // The offline copy once the music is in: the worker then finds every file in the
        // browser's cache rather than downloading one a second time.
        loadLateFiles().then(keepOffline);
      }
    },
    setStatus(text) {
      const m = text.match(/\((\d+(?:\.\d+)?)\/(\d+)\)/);
      if (m) {
        loadingBar.value = Number(m[1]);
        loadingBar.max = Number(m[2]);
      }
    },
    printErr(text) { console.warn(text); },
    print(text) { console.log(text); },
    // Once, when the browser keeps nothing: the game plays on without saves.
    onStorageUnavailable() {
      if (!storageNote.hidden || Module.numbrookStorageNoted) return;
      Module.numbrookStorageNoted = true;
      storageNote.textContent = 'This browser keeps no data for this page: Numbrook plays, but nothing is saved.';
      storageNote.hidden = false;
      console.info('numbrook: the browser keeps no data for this page; playing without saves');
      setTimeout(() => { storageNote.hidden = true; }, 8000);
    },
    // The site's storage was cleared while the page was open: start again on it. Called
    // inside a save, so the stop comes after it.
    onStorageCleared() {
      setTimeout(() => {
        if (Module.numbrookRunning) Module._nbPageStop();
        Module.numbrookRunning = false;
        location.reload();
      }, 0);
    },
    onQuit() {
      Module.numbrookRunning = false;
      showLoading('Numbrook has ended. Reload the page to play again.', false);
    },
    onAbort(what) {
      Module.numbrookRunning = false;
      loading.classList.add('failed');
      showLoading('Numbrook stopped: ' + what, false);
    },
  };

  // --- starting, and one tab at a time ----------------------------------------------------

  function loadScript(name) {
    const s = document.createElement('script');
    s.src = fileName(name);
    s.async = false; // in order: the resources' loaders before the program
    s.onerror = () => Module.onAbort(name + ' could not be loaded');
    document.body.appendChild(s);
  }

  // Asks for a file at once, before the script that reads it runs.
  function preload(name, as) {
    const l = document.createElement('link');
    l.rel = 'preload';
    l.href = fileName(name);
    l.as = as;
    if (as === 'fetch') l.crossOrigin = 'anonymous'; // as the program's own requests are made
    document.head.appendChild(l);
  }

  // Making the canvas's WebGL context and turning on its extensions takes a good part of the
  // start (a third of a second with software GL): done while the files download, the program
  // then finds it made. The attributes are the ones the program asks for (SDL's window with
  // the game's 8-bit colour and alpha, depth and stencil, no multisampling); like the
  // program, it turns on every extension but the debugging ones.
  function prepareWebGL() {
    try {
      // The drawing buffer at the size the program's window takes (its --size times the
      // pixels per point), so that it is made once rather than made and then resized.
      canvas.width = Math.round(start.cssWidth * start.dpr);
      canvas.height = Math.round(start.cssHeight * start.dpr);
      const gl = canvas.getContext('webgl', { alpha: true, depth: true, stencil: true, antialias: false,
                                             premultipliedAlpha: true, preserveDrawingBuffer: false });
      if (!gl) return;
      for (const ext of gl.getSupportedExtensions() || [])
        if (!ext.includes('lose_context') && !ext.includes('debug')) gl.getExtension(ext);
    } catch (e) { /* the program makes its own, or says why it cannot */ }
  }

  let started = false;
  function startGame() {
    if (started) return;
    started = true;
    elsewhere.hidden = true;
    showLoading('Loading…', true);
    // The resources in packages: the common ones, the images of this screen's class, and the
    // demos' font only for a demo. All of it is asked for at once; the loaders then run in
    // order before the program.
    const packages = ['assets-core', imageClass].concat(demo ? ['assets-demo'] : []);
    preload('numbrook.wasm', 'fetch');
    for (const p of packages) preload(p + '.data', 'fetch');
    for (const p of packages) loadScript(p + '.js');
    loadScript('numbrook.js');
    setTimeout(prepareWebGL, 0);
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  }

  // Another tab asks to play: this one saves, stops, and lets go once its saves are stored.
  function stopForOtherTab() {
    return new Promise((resolve) => {
      if (Module.numbrookRunning) {
        Module.numbrookRunning = false;
        Module._nbPageStop();
      }
      // From here on this tab stores nothing, also a program still starting.
      Module.numbrookStopped = true;
      showElsewhere();
      if (Module.numbrookStorageSettled) Module.numbrookStorageSettled().then(resolve);
      else resolve();
    });
  }

  function showElsewhere() {
    loading.hidden = true;
    elsewhere.hidden = false;
  }

  const lockName = 'numbrook-play';
  const channel = 'BroadcastChannel' in window ? new BroadcastChannel('numbrook') : null;
  let releaseLock = null;
  function holdLock() {
    return new Promise((resolve) => { releaseLock = resolve; });
  }
  if (channel) {
    channel.onmessage = (e) => {
      if (e.data !== 'take-over' || !releaseLock) return;
      const release = releaseLock;
      releaseLock = null;
      stopForOtherTab().then(release);
    };
  }

  // Waits for the other tab to let go, then plays here. A tab that has played and stopped
  // starts again from a fresh page, which reads what the other tab stored.
  function takeOver() {
    if (started) {
      try { sessionStorage.setItem('numbrook-take-over', '1'); } catch (e) { /* reload anyway */ }
      location.reload();
      return;
    }
    document.getElementById('take-over').disabled = true;
    navigator.locks.request(lockName, () => { startGame(); return holdLock(); });
    channel.postMessage('take-over');
  }
  document.getElementById('take-over').addEventListener('click', takeOver);

  let tookOver = false;
  try {
    tookOver = sessionStorage.getItem('numbrook-take-over') === '1';
    sessionStorage.removeItem('numbrook-take-over');
  } catch (e) { /* no session storage: nothing was asked */ }

  if (!navigator.locks || !channel) {
    startGame(); // no way to agree with other tabs
  } else if (tookOver) {
    takeOver();
  } else {
    navigator.locks.request(lockName, { ifAvailable: true }, (lock) => {
      if (!lock) {
        showElsewhere();
        return undefined;
      }
      startGame();
      return holdLock();
    });
  }

  // The package fetched after the start: its loader runs once the program does, and the run
  // dependencies it holds drop to none when its files are in place. The engine is told even
  // when the fetch failed, so that it says once what is missing.
  function loadLateFiles() {
    return new Promise((resolve) => {
      let done = false;
      const arrived = () => {
        if (done) return;
        done = true;
        Module.monitorRunDependencies = null;
        if (Module.numbrookRunning) Module._nbPageLateFilesArrived();
        resolve();
      };
      Module.monitorRunDependencies = (left) => { if (left === 0) arrived(); };
      // The loader throws from its request's handler when the data cannot be had.
      window.addEventListener('error', (e) => { if (String(e.message).includes('assets-music')) arrived(); });
      setTimeout(arrived, 30000);
      const s = document.createElement('script');
      s.src = fileName('assets-music.js');
      s.onerror = arrived;
      document.body.appendChild(s);
    });
  }

  // Offline after one visit, from the published folder only (the build folder has no
  // worker). Registered after the first frame, when every file it keeps has come and the
  // browser's cache hands them over without a second download.
  function keepOffline() {
    if (!('serviceWorker' in navigator) || !files['sw.js']) return;
    const used = [imageClass + '.js', imageClass + '.data'].concat(demo ? ['assets-demo.js', 'assets-demo.data'] : []);
    navigator.serviceWorker.register(files['sw.js']).then(() => navigator.serviceWorker.ready)
      .then((registration) => {
        if (registration.active) registration.active.postMessage({ keep: used.map(fileName) });
      })
      .catch((e) => console.info('numbrook: no offline copy (' + e + ')'));
  }
})();
