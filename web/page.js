// The page around the game: sizes the canvas, shows loading progress until the first frame,
// and is the host the library asks for what a phone's managed side would answer
// (Module.numbrookHost; host/web/ZoOSInterfaceWeb.cpp calls it).
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const loadingText = document.getElementById('loading-text');
  const loadingBar = document.getElementById('loading-bar');

  // The phone's aspect ratio (9:16), as large as the page allows, in device pixels.
  const ratio = 9 / 16;
  const cssHeight = Math.floor(Math.min(window.innerHeight, window.innerWidth / ratio));
  const cssWidth = Math.floor(cssHeight * ratio);
  // At most 960 device pixels wide, the top of screen adaptation's medium class
  // (ui/LuHelper.cpp): the page never asks for images-large, which it does not ship
  // (scripts/web). Only a hi-dpi screen with a window over 540 points high draws softer.
  const maxPixelWidth = 960;
  const dpr = Math.min(window.devicePixelRatio || 1, maxPixelWidth / cssWidth);
  canvas.style.width = cssWidth + 'px';
  canvas.style.height = cssHeight + 'px';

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

  const host = {
    records: [],
    text(what) {
      switch (what) {
        case 'bundleId': return 'com.brellix.numbrook';
        case 'productName': return document.title;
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
    screenSize() { return [screen.width * dpr, screen.height * dpr]; },
    version(kind) { return parseVersion(kind === 'app' ? version : browserVersion); },
    showMessage(title, message, buttons, tag) {
      dialogQueue.push({ title, message, buttons, tag });
      showNextMessage();
    },
    indicator(show, text) {
      loading.hidden = !show;
      loadingBar.hidden = !show;
      loadingText.textContent = text;
    },
    record(call, first, second, number) {
      host.records.push({ call, first, second, number });
    },
  };

  window.addEventListener('online', () => Module._nbPageInternetStateChanged(1));
  window.addEventListener('offline', () => Module._nbPageInternetStateChanged(0));

  // "?demo=engine" or "?demo=ui" runs a demo instead, as the launcher's --demo does.
  const demo = new URLSearchParams(location.search).get('demo');
  window.Module = {
    canvas,
    numbrookHost: host,
    // The size in points is the canvas's CSS size; the pixels are the device's.
    arguments: ['--size', cssWidth + 'x' + cssHeight, '--pixels-per-point', String(dpr)]
      .concat(demo ? ['--demo', demo] : []),
    frames: 0,
    firstFrameMs: null,
    // n frames drawn so far; stepMs the engine's time for this one.
    onFrame(n, stepMs) {
      Module.frames = n;
      Module.lastStepMs = stepMs;
      if (n === 1) {
        Module.firstFrameMs = performance.now(); // since the navigation started
        loading.hidden = true;
        canvas.focus();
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
    onQuit() {
      loading.hidden = false;
      loadingBar.hidden = true;
      loadingText.textContent = 'Numbrook has ended. Reload the page to play again.';
    },
    onAbort(what) {
      loading.hidden = false;
      loading.classList.add('failed');
      loadingText.textContent = 'Numbrook stopped: ' + what;
      loadingBar.hidden = true;
    },
  };
})();
