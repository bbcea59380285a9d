// The offline worker: keeps the page's files so that after one visit the game starts and
// plays without a network. web/make_site.py fills in the version and the lists.
// The page itself is asked of the network first (a new version is taken at the next
// visit) and comes from the cache offline; the other files carry their contents' hash in
// their names, so a kept copy is always right.
'use strict';
const VERSION = '@VERSION@';
const CACHE = 'numbrook-' + VERSION;
// Kept at once; the optional ones (the image classes, the demos' font) once a page asks.
const ALWAYS = ['@ALWAYS@'];
const OPTIONAL = ['@OPTIONAL@'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(ALWAYS)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('numbrook-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// {keep: [names]}: the optional files this page uses.
self.addEventListener('message', (event) => {
  const wanted = (event.data && event.data.keep) || [];
  const files = wanted.filter((name) => OPTIONAL.includes(name));
  event.waitUntil(caches.open(CACHE).then(async (cache) => {
    for (const name of files) if (!(await cache.match(name))) await cache.add(name);
  }).catch(() => {}));
});

function isPage(request) {
  return request.mode === 'navigate' ||
    new URL(request.url).pathname.replace(/\/index\.html$/, '/') === new URL(self.registration.scope).pathname;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (isPage(request)) {
    event.respondWith(fetch(request).then((response) => {
      if (response.ok) {
        const copy = response.clone();
        caches.open(CACHE).then((cache) => cache.put('./', copy));
      }
      return response;
    }).catch(() => caches.open(CACHE).then((cache) => cache.match('./')))
      .then((response) => response || Response.error()));
    return;
  }
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(request)));
});
