// The page's service worker (scripts/web fills in the build's version and files): keeps every
// file of the build in a cache of its own, so that after one visit the game starts with the
// network off. A new build's worker fetches its files beside the old cache and waits; the page
// says a new version is ready and, on the player's word, the new worker takes over, drops the
// old cache and the page reloads. Progress is in the page's storage, which no cache touches.
"use strict";

const VERSION = "@VERSION@";
const CACHE = "stackrun-" + VERSION;
const FILES = [@FILES@];

self.addEventListener("install", (event) => {
  // A hashed name always holds the same bytes, so the HTTP cache's copy (the page just loaded
  // it) will do; the others are fetched anew so that the cache holds this build's.
  const request = (f) => new Request(f, { cache: /\.[0-9a-f]{16}\.[a-z]+$/.test(f) ? "default" : "reload" });
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map(request))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith("stackrun-") && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener("message", (event) => {
  if (event.data === "activate") self.skipWaiting();
  if (event.data === "version" && event.source) event.source.postMessage({ version: VERSION });
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // The page whatever its query ("?autoplay"), every other file by its own name.
  const key = request.mode === "navigate" ? "./" : request;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(key, { ignoreSearch: request.mode === "navigate" }).then((hit) => hit || fetch(request)),
    ),
  );
});
