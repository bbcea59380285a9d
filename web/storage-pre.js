// Linked before the program (--pre-js): the writable folder is the browser's persistent
// storage (IDBFS), loaded before main runs, so the launch reads the saved values at once.
// A flushed file is also kept in local storage (engine/sdl/web/BrowserLoop.cpp calls
// Module.numbrookKeepFile), stored when its flush returns, while the folder's copy in
// IndexedDB follows in the background: the kept copy is the newer one, and goes back over
// the folder's.
//
// Without IndexedDB the folder lives in memory and the kept copies still hold the flushed
// files; with local storage refused as well nothing is kept, and the page says so once.
// A tab that let another play (web/page.js) keeps nothing more, so it cannot overwrite what
// the other stores; and storage cleared while the page is open is not written back: the
// page starts again on the empty storage instead.
Module.numbrookKeptPrefix = 'numbrook-file:';
const numbrookMarker = 'numbrook-storage';

function numbrookLocalStorage() {
  try {
    const s = window.localStorage;
    return s || null;
  } catch (e) {
    return null; // refused (blocked site data)
  }
}

function numbrookHasIndexedDB() {
  try {
    return typeof indexedDB !== 'undefined' && indexedDB !== null;
  } catch (e) {
    return false;
  }
}

// The folder's writes to IndexedDB in flight, so a tab that lets go waits for them.
let numbrookSyncs = Promise.resolve();
let numbrookUseFolder = false;

Module.numbrookStorageSettled = () => numbrookSyncs;

function numbrookNoStorage() {
  if (Module.onStorageUnavailable) Module.onStorageUnavailable();
}

// Stores the flushed file `name` (1) or says why not (0).
Module.numbrookKeepFile = function (name) {
  if (Module.numbrookStopped) return 0; // another tab plays now
  const local = numbrookLocalStorage();
  if (!local) {
    numbrookNoStorage();
    return 0;
  }
  try {
    if (local.getItem(numbrookMarker) === null) {
      // The site's storage was cleared while the page was open: what this page holds in
      // memory must not come back. The page starts again on the empty storage.
      Module.numbrookStopped = true;
      if (Module.onStorageCleared) Module.onStorageCleared();
      return 0;
    }
    const bytes = FS.readFile(name);
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    local.setItem(Module.numbrookKeptPrefix + name, text);
  } catch (e) {
    if (!Module.numbrookKeepFailed) console.warn('numbrook: ' + name + ' could not be stored: ' + e);
    Module.numbrookKeepFailed = true;
    return 0;
  }
  if (numbrookUseFolder) {
    numbrookSyncs = numbrookSyncs.then(() => new Promise((resolve) => {
      FS.syncfs(false, (err) => {
        if (err && !Module.numbrookSyncFailed) {
          Module.numbrookSyncFailed = true;
          console.warn('numbrook: the saved folder could not be written: ' + err);
        }
        resolve();
      });
    }));
  }
  return 1;
};

// Puts the kept copies back over the folder's files; false when local storage is refused.
function numbrookRestoreKept() {
  const local = numbrookLocalStorage();
  if (!local) return false;
  try {
    for (let i = 0; i < local.length; ++i) {
      const key = local.key(i);
      if (!key.startsWith(Module.numbrookKeptPrefix)) continue;
      const name = key.slice(Module.numbrookKeptPrefix.length);
      if (!name.startsWith('/data/')) continue; // only the writable folder's files are kept
      const text = local.getItem(key);
      const bytes = new Uint8Array(text.length);
      for (let j = 0; j < text.length; ++j) bytes[j] = text.charCodeAt(j);
      FS.writeFile(name, bytes);
    }
    local.setItem(numbrookMarker, '1');
    return true;
  } catch (e) {
    console.warn('numbrook: the kept files could not be read: ' + e);
    return false;
  }
}

Module.preRun = [].concat(Module.preRun || []);
Module.preRun.push(function () {
  FS.mkdir('/data');
  const finish = () => {
    const kept = numbrookRestoreKept();
    // The kept copies hold every flushed file: with them the saved values are all there.
    Module.numbrookStorageLoaded = kept;
    if (!kept) numbrookNoStorage();
    removeRunDependency('numbrook-storage');
  };
  addRunDependency('numbrook-storage');
  if (!numbrookHasIndexedDB()) {
    finish(); // the folder stays in memory
    return;
  }
  try {
    FS.mount(IDBFS, {}, '/data');
  } catch (e) {
    finish();
    return;
  }
  FS.syncfs(true, function (err) {
    numbrookUseFolder = !err;
    if (err) {
      // IndexedDB refused (a private window, blocked site data): the folder is memory only.
      try { FS.unmount('/data'); } catch (e) { /* mounted or not, /data exists */ }
    }
    finish();
  });
});
