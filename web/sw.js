// The offline copy: every file of the page goes into one cache at install, so
// the game starts without a network after the first visit. A new build has a
// new version (and file list): it fills its own cache, then drops the old.
"use strict";
var VERSION = "@VERSION@";
var FILES = @FILES@;
var CACHE = "plix-" + VERSION;

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // The browser's HTTP cache has what the page just loaded: the host answers
    // these with 304 (ETag), so the first visit does not transfer it twice.
    return cache.addAll(FILES.map(function (f) { return new Request(f, { cache: "no-cache" }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k.indexOf("plix-") === 0 && k !== CACHE; })
      .map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

// Cache first (the page's own options, ?lang=..., do not make another file),
// then the network for anything the cache does not have.
self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request, { ignoreSearch: true }).then(function (hit) {
      return hit || fetch(request);
    });
  }));
});
