// The page around the game: fits a portrait frame into the screen's safe area, shows the
// loading scene's bar while the program and its data download, unlocks sound on the first
// touch, asks for the full screen on a phone, and registers the service worker that lets a
// second start work offline.
'use strict';

var frame = document.getElementById('frame');
var loading = document.getElementById('loading');
var barFill = document.getElementById('bar-fill');
var barYarn = document.getElementById('bar-yarn');
var problem = document.getElementById('problem');

// Portrait, between 3:4 and 9:21 (the shapes the game lays out for), as large as the safe
// area allows, centred in it.
function layout() {
  var safe = getComputedStyle(document.getElementById('safe'));
  var top = parseFloat(safe.paddingTop) || 0, right = parseFloat(safe.paddingRight) || 0;
  var bottom = parseFloat(safe.paddingBottom) || 0, left = parseFloat(safe.paddingLeft) || 0;
  var w = Math.max(1, window.innerWidth - left - right);
  var h = Math.max(1, window.innerHeight - top - bottom);
  if (h / w > 21 / 9) h = Math.floor(w * 21 / 9);
  else if (h / w < 4 / 3) w = Math.floor(h * 3 / 4);
  w = Math.floor(w); h = Math.floor(h);
  frame.style.width = w + 'px';
  frame.style.height = h + 'px';
  frame.style.left = Math.floor(left + (window.innerWidth - left - right - w) / 2) + 'px';
  frame.style.top = Math.floor(top + (window.innerHeight - top - bottom - h) / 2) + 'px';
  Module.whCanvasSize = { w: w, h: h };
}

function showProgress(fraction) {
  var pct = Math.max(0, Math.min(1, fraction)) * 100;
  barFill.style.width = (pct * 0.97) + '%';
  barYarn.style.left = (1.5 + pct * 0.97) + '%';
  loading.setAttribute('aria-valuenow', String(Math.round(pct)));
}

function showProblem(text) {
  problem.textContent = text;
  problem.hidden = false;
}

var Module = {
  canvas: document.getElementById('canvas'),
  whCanvasSize: { w: 360, h: 640 },
  // The data package reports "Downloading data... (loaded/total)".
  setStatus: function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (m && +m[2] > 0) showProgress(0.05 + 0.9 * (+m[1] / +m[2]));
  },
  monitorRunDependencies: function (left) { if (left === 0) showProgress(1); },
  onGameStarted: function () {
    performance.mark('wh-game-started');
    // Leave the loading picture up until the game has drawn its first frame over it.
    requestAnimationFrame(function () {
      requestAnimationFrame(function () {
        performance.mark('wh-first-frame');
        loading.hidden = true;
        // Only now, so that its copy of the files neither competes with the first download
        // nor fetches them a second time.
        registerServiceWorker();
      });
    });
  },
  onGameFailed: showProblem,
  print: function (text) { console.log(text); },
  printErr: function (text) { console.warn(text); },
  onAbort: function () { showProblem('The game stopped. Reload the page to start it again.'); },
};

layout();
window.addEventListener('resize', layout);
window.addEventListener('orientationchange', layout);

// Browsers keep sound off until the player touches the page.
function unlock() {
  var sdl = Module.SDL2;
  if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  var phone = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  var standalone = window.matchMedia && window.matchMedia('(display-mode: fullscreen)').matches;
  if (phone && !standalone && !document.fullscreenElement && document.documentElement.requestFullscreen) {
    document.documentElement.requestFullscreen({ navigationUI: 'hide' }).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('portrait');
    }).catch(function () {});
  }
}
['touchend', 'pointerup', 'keydown'].forEach(function (type) {
  document.addEventListener(type, unlock, { passive: true });
});

// Saves are copied to IndexedDB as they happen; one more copy when the page goes away.
function persistNow() { if (Module.whPersist) Module.whPersist(); }
document.addEventListener('visibilitychange', function () { if (document.hidden) persistNow(); });
window.addEventListener('pagehide', persistNow);

function registerServiceWorker() {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  navigator.serviceWorker.register('sw.js').catch(function (e) {
    console.warn('offline start unavailable: ' + e);
  });
}

window.addEventListener('error', function () {
  if (!loading.hidden) showProblem('The game could not start in this browser.');
});

showProgress(0.02);
['whiskerhouse-data.js', 'whiskerhouse.js'].forEach(function (src) {
  var s = document.createElement('script');
  s.src = src;
  s.async = false;  // the data package first, then the program
  s.onerror = function () { showProblem('The game could not be downloaded. Check the connection and reload.'); };
  document.body.appendChild(s);
});
