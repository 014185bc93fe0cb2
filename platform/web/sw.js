// Keeps the game's files for play without the network. Each build names its own cache (the
// build script writes the version below from the files' hash), so a page is always served
// one build's files, never a mix; a new build's worker takes over once no page of the old one
// is open, and then deletes the old cache.
'use strict';

const CacheName = 'maze-@VERSION@';
// The page itself under both its names (the program's JavaScript inside it), and what it
// loads. The icons are the browser's, for installing, and stay out of the player's storage.
const Files = ['./', 'index.html', 'maze.wasm', 'tiles.bmp', 'manifest.webmanifest'];

// The page registers the worker once its game runs, so the files are in the browser's HTTP
// cache: taken from there (or revalidated, headers only), they are not sent a second time.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CacheName).then((cache) => cache.addAll(Files)));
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
