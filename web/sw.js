// The service worker: every file of the game is kept in a cache as it is fetched, so a second
// start works without a network. A start serves the cached copy at once and refreshes it in the
// background, so a new version arrives with the start after it.
'use strict';
var CACHE = 'whiskerhouse-v1';
var CORE = ['./', 'index.html', 'page.css', 'app.js', 'manifest.webmanifest', 'icon.svg',
            'loading/background.svg', 'loading/title.svg', 'loading/cat.svg', 'loading/plate.svg',
            'loading/bar_track.svg', 'loading/bar_frame.svg', 'loading/yarn.svg',
            'icon-192.png', 'icon-512.png', 'whiskerhouse-data.js', 'whiskerhouse.js',
            'whiskerhouse.wasm', 'whiskerhouse.data'];

// The page registers this once the game runs, so the files are in the browser's HTTP cache by
// then: taking them from there keeps a first start from downloading everything twice.
self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return Promise.all(CORE.map(function (url) {
      return fetch(new Request(url, { cache: 'force-cache' })).then(function (response) {
        if (!response.ok) throw new Error(url + ': ' + response.status);
        return cache.put(url === './' ? new URL('./', self.location).href : url, response);
      });
    }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k !== CACHE; })
      .map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    // The page's address may carry a query (?autoplay=...): the page itself is one file.
    var key = request.mode === 'navigate' ? new Request(new URL('./', self.location).href) : request;
    return cache.match(key).then(function (cached) {
      var fresh = fetch(request).then(function (response) {
        if (response.ok && response.type === 'basic') cache.put(key, response.clone());
        return response;
      });
      if (cached) {
        event.waitUntil(fresh.catch(function () {}));
        return cached;
      }
      return fresh;
    });
  }));
});
