// The site's service worker (served over http(s) only): keeps every file of
// the site on the first visit and answers from there, so the page works with
// the network gone. site-files.js (written at build time) lists the files and
// names their version; a new version replaces the old copy.
'use strict';
importScripts('site-files.js');
const CACHE = 'fa3-' + self.FA3_SITE_VERSION;

self.addEventListener('install', (ev) => {
  ev.waitUntil(caches.open(CACHE).then((c) => c.addAll(self.FA3_SITE_FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (ev) => {
  ev.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('fa3-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (ev) => {
  if (ev.request.method !== 'GET') return;
  ev.respondWith(caches.open(CACHE)
    .then((c) => c.match(ev.request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(ev.request)));
});
