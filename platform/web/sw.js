// Keeps the game's files for play without the network. Each build names its own cache (the
// build script writes the version below from the files' hash), so a page is always served
// one build's files, never a mix; a new build's worker takes over once no page of the old one
// is open, and then deletes the old cache.
'use strict';

const CacheName = 'maze-@VERSION@';
// What the page loads; the page itself (the program's JavaScript inside it) is kept under
// both its names. The icons are the browser's, for installing, and stay out of the player's
// storage.
const Files = ['maze.wasm', 'tiles.bmp', 'manifest.webmanifest'];
const PageNames = ['./', 'index.html'];

// The page, as the browser holds it for the page that registered the worker (under the
// address it was opened at, query and all), asked again only if the server has a newer one
// (headers only, when not); else from the server.
async function fetchPage() {
  const scope = new URL('./', self.location);
  const names = PageNames.map((name) => new URL(name, scope).pathname);
  const pages = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
  for (const page of pages) {
    if (!names.includes(new URL(page.url).pathname)) continue;
    const response = await fetch(page.url, { cache: 'no-cache' });
    if (response.ok) return response;
  }
  return fetch('./');
}

// The page registers the worker once its game runs, so the files are in the browser's HTTP
// cache: taken from there (or revalidated, headers only), they are not sent a second time.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CacheName).then(async (cache) => {
    await cache.addAll(Files);
    const page = await fetchPage();
    if (!page.ok) throw new Error(`the page: ${page.status}`);
    await cache.put(PageNames[0], page.clone());
    await cache.put(PageNames[1], page);
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith('maze-') && name !== CacheName)
      .map((name) => caches.delete(name))))
    // The first visit is served too, so that it already works without the network.
    .then(() => self.clients.claim()));
});

// Any query (the level, the test mode's ticks and keys) is the same file.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CacheName)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((cached) => cached || fetch(event.request)));
});
