// Linked before the program (--pre-js): the writable folder is the browser's persistent
// storage (IDBFS), loaded before main runs, so the launch reads the saved values at once.
// A flushed file is also kept in local storage (engine/sdl/web/BrowserLoop.cpp), stored when
// its flush returns, while the folder's copy in IndexedDB follows in the background: the
// kept copy is the newer one, and goes back over the folder's.
Module.numbrookKeptPrefix = 'numbrook-file:';
Module.preRun = [].concat(Module.preRun || []);
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('numbrook-storage');
  FS.syncfs(true, function (err) {
    Module.numbrookStorageLoaded = !err;
    if (err) console.warn('numbrook: the saved folder could not be read: ' + err);
    try {
      for (let i = 0; i < localStorage.length; ++i) {
        const key = localStorage.key(i);
        if (!key.startsWith(Module.numbrookKeptPrefix)) continue;
        const name = key.slice(Module.numbrookKeptPrefix.length);
        if (!name.startsWith('/data/')) continue; // only the writable folder's files are kept
        const text = localStorage.getItem(key);
        const bytes = new Uint8Array(text.length);
        for (let j = 0; j < text.length; ++j) bytes[j] = text.charCodeAt(j);
        FS.writeFile(name, bytes);
      }
    } catch (e) {
      Module.numbrookStorageLoaded = false;
      console.warn('numbrook: the kept files could not be read: ' + e);
    }
    removeRunDependency('numbrook-storage');
  });
});
