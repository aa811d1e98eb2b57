// Linked into the program: what SDL's audio code calls from emscripten's own library.
mergeInto(LibraryManager.library, {
  wh_sdl_needs__deps: ['$autoResumeAudioContext', '$dynCall'],
  wh_sdl_needs: function () {},
});
