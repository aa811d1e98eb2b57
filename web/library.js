// Linked into the program: what SDL's audio code calls from emscripten's own library.
mergeInto(LibraryManager.library, {
  wh_sdl_needs__deps: ['$autoResumeAudioContext', '$dynCall'],
  wh_sdl_needs: function () {},

  // Suspends the program until the browser's next frame (the bot's pause to let the page paint).
  wh_next_frame__deps: ['$Asyncify'],
  wh_next_frame: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      requestAnimationFrame(function () { wakeUp(); });
    });
  },
});
