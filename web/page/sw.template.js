// The service worker: keeps every file of one build, so that the game opens and plays with no
// network after one visit. A new build has a new version: its files are fetched whole into a
// cache of their own, and only then do they replace the old build's, never a mix of the two.
'use strict';
const VERSION = '@VERSION@';
const FILES = '@FILES@';
const CACHE = `twofloors-${VERSION}`;

self.addEventListener('install', event => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(FILES.map(f => new Request(f, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', event => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('twofloors-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The build's files from its cache (the page's address may carry ?args=...); anything else
// from the network.
self.addEventListener('fetch', event => {
  if (event.request.method !== 'GET') return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(event.request, { ignoreSearch: true });
    return hit || fetch(event.request);
  })());
});
