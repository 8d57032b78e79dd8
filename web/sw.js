// The service worker: keeps every file of the page for offline play. tools/web/assemble-site fills
// in the version (a hash of all the files) and the list, each file with its SHA-256; a new version
// is fetched whole, then takes over once no page of the old one is open (so a running game never
// mixes two versions).
'use strict';

const kVersion = '__TINYFARM_VERSION__';
const kFiles = __TINYFARM_FILES__;  // path -> SHA-256 in hex
const kCache = 'tinyfarm-' + kVersion;

async function sha256(body) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', body));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// This version's copy of one file: its body and how it was served. On a first visit the page has
// just loaded most files, so the browser's own cache has them: that copy is taken when its contents
// are the ones listed (an older file kept there by the browser is not), else the server is asked
// again past the browser's cache.
async function fetchListed(file, sum) {
  for (const mode of ['force-cache', 'reload']) {
    let response;
    try {
      response = await fetch(file, { cache: mode });
    } catch (e) {
      if (mode === 'reload') throw e;
      continue;
    }
    if (!response.ok) {
      if (mode === 'reload') throw new Error(`${file}: ${response.status}`);
      continue;
    }
    const body = await response.arrayBuffer();
    if (await sha256(body) === sum) {
      return { body, init: { status: response.status, statusText: response.statusText, headers: response.headers } };
    }
  }
  throw new Error(`${file}: the server's copy is not this version's`);
}

self.addEventListener('install', (event) => {
  // Every file or none: a failed install leaves the old version in charge. Files with the same
  // contents ('./' and index.html) are fetched once.
  event.waitUntil((async () => {
    const bySum = new Map();
    const kept = await Promise.all(Object.entries(kFiles).map(async ([file, sum]) => {
      if (!bySum.has(sum)) bySum.set(sum, fetchListed(file, sum));
      return [file, await bySum.get(sum)];
    }));
    const cache = await caches.open(kCache);
    await Promise.all(kept.map(([file, { body, init }]) => cache.put(file, new Response(body, init))));
  })());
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
