// Linked at the end of tinyfarm.js (--post-js): runs as soon as the script is read, while the wasm
// and the data package are still on their way. It mounts the save folder on the browser's
// IndexedDB (IDBFS) and starts loading it, so that the database is open and the saves are in
// memory by the time main() runs instead of being waited for then. main() asks for them with
// Module.tinyfarmSavesLoaded(callback), called once with the error (null when the saves loaded).
(function () {
  var kSaveDir = '/save';  // app/main.cpp's kWebSaveDir
  var loaded = false, error = null, waiting = [];
  function done(err) {
    if (typeof performance !== 'undefined' && performance.mark) performance.mark('tinyfarm:saves-loaded');
    loaded = true;
    error = err || null;
    var callbacks = waiting;
    waiting = [];
    callbacks.forEach(function (callback) { callback(error); });
  }
  try {
    FS.mkdirTree(kSaveDir);
    FS.mount(IDBFS, {}, kSaveDir);
    FS.syncfs(true, done);
  } catch (e) {
    done(e);
  }
  Module.tinyfarmSavesLoaded = function (callback) {
    if (loaded) callback(error);
    else waiting.push(callback);
  };
})();
