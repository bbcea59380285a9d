// Linked before the program (--pre-js): the writable folder is the browser's persistent
// storage (IDBFS), loaded before main runs, so the launch reads the saved values at once.
Module.preRun = [].concat(Module.preRun || []);
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('numbrook-storage');
  FS.syncfs(true, function (err) {
    Module.numbrookStorageLoaded = !err;
    if (err) console.warn('numbrook: the saved folder could not be read: ' + err);
    removeRunDependency('numbrook-storage');
  });
});
