// The service worker: keeps every file of the page for offline play. tools/web/assemble-site fills
// in the version (a hash of all the files) and the list; a new version is fetched whole, then takes
// over once no page of the old one is open (so a running game never mixes two versions).
'use strict';

const kVersion = '__TINYFARM_VERSION__';
const kFiles = __TINYFARM_FILES__;
const kCache = 'tinyfarm-' + kVersion;

self.addEventListener('install', (event) => {
  // cache: 'reload' skips the browser's HTTP cache, so the copy is the server's current one.
  event.waitUntil(caches.open(kCache).then((cache) =>
    cache.addAll(kFiles.map((file) => new Request(file, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith('tinyfarm-') && name !== kCache).map((name) => caches.delete(name)))));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    // The page itself is the same whatever its query (e.g. a home-screen start URL).
    const kept = await cache.match(request, { ignoreSearch: request.mode === 'navigate' }) ||
                 (request.mode === 'navigate' ? await cache.match('./') : undefined);
    return kept || fetch(request);
  })());
});
