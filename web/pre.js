// Runs inside the program before main(): the player's data folder /data is kept in the
// browser's IndexedDB, read back before the game starts and written after every save.
Module['arguments'] = [typeof location !== 'undefined' ? location.search : ''];
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('wh-data');
  FS.syncfs(true, function (err) {
    if (err) console.error('save: cannot read the browser storage: ' + err);
    removeRunDependency('wh-data');
  });
});

// One copy to IndexedDB at a time; a save during a copy queues one more, so the last save is
// always the one that ends up kept.
(function () {
  var running = false, again = false, waiters = [];
  function run() {
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) console.error('save: cannot write to the browser storage: ' + err);
      if (again) { again = false; run(); return; }
      var w = waiters; waiters = [];
      w.forEach(function (f) { f(); });
    });
  }
  Module['whPersist'] = function () {
    if (running) { again = true; return; }
    run();
  };
  // Resolves once every save so far is in IndexedDB.
  Module['whPersisted'] = function () {
    return new Promise(function (resolve) {
      if (!running) resolve(); else waiters.push(resolve);
    });
  };
})();

// The autoplay bot's result, for the page and the browser tests.
Module['whAutoplayFinished'] = function (reached, reason) {
  Module['whAutoplay'] = { done: true, reached: !!reached, reason: reason };
  if (Module['onAutoplayFinished']) Module['onAutoplayFinished'](Module['whAutoplay']);
};
