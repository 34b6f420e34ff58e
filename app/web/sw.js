// The service worker of one build (app/web/site.py fills in the build and its files): it keeps the page and
// the build's content-hashed files in a cache of that build, so the game starts offline and a second visit
// downloads nothing but the page. A new deployment brings a new sw.js: it caches the new build, then drops
// the caches of older builds, so an old wasm is never served beside a new page.
'use strict';
const BUILD = '%BUILD_ID%';
const CACHE = 'crossroads-' + BUILD;
const FILES = %FILES%;
const PAGE = new URL('./', self.location).href;

self.addEventListener('install', (event) => {
  // The page comes from the network (no-cache), the hashed files mostly from the HTTP cache of the visit.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)
    // The page's settings too, when the deployment has them (offline, the last ones seen are used).
    .then(() => cache.add('crossroads-config.json').catch(() => {})))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) => Promise.all(
    keys.filter((key) => key.startsWith('crossroads-') && key !== CACHE).map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

function isPage(request, url) {
  return request.mode === 'navigate' || url.href === PAGE || url.pathname.endsWith('/index.html');
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  if (isPage(request, url)) {
    // The network first, so a deployment shows at once; offline the cached page of this build.
    event.respondWith(fetch(request).then((response) => {
      if (response.ok) {
        const copy = response.clone();
        caches.open(CACHE).then((cache) => cache.put(PAGE, copy));
      }
      return response;
    }).catch(() => caches.open(CACHE).then((cache) => cache.match(PAGE))
      .then((cached) => cached || Response.error())));
    return;
  }
  if (url.pathname.endsWith('/crossroads-config.json')) {
    // The page's settings: the network's when there is one, else the last ones seen (offline play).
    event.respondWith(fetch(request).then((response) => {
      if (response.ok) {
        const copy = response.clone();
        caches.open(CACHE).then((cache) => cache.put(request, copy));
      }
      return response;
    }).catch(() => caches.open(CACHE).then((cache) => cache.match(request)).then((cached) => cached || Response.error())));
    return;
  }
  // Hashed files never change: from this build's cache, else the network.
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request, { ignoreSearch: true })
    .then((cached) => cached || fetch(request))));
});
