// The site's service worker: it keeps every file of the site, so that the page plays offline
// and installs as an app. One version of the site at a time, named by its files' contents
// (web/site_worker.py writes VERSION and FILES in at build time): a new version is taken only
// when every one of its files has arrived with the contents it was built with, and then
// replaces the old one whole.
'use strict';

const VERSION = '@VERSION@';
const FILES = @FILES@;  // name -> SHA-256 of its contents
const CACHE = 'zephraxon-' + VERSION;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

async function fetchChecked(cache, name) {
  const url = new URL(name, self.registration.scope);
  // Past the browser's HTTP cache, which may still hold a file of the old version.
  const response = await fetch(url, { cache: 'no-store' });
  if (!response.ok) throw new Error(name + ': HTTP ' + response.status);
  const bytes = await response.arrayBuffer();
  if (hex(await crypto.subtle.digest('SHA-256', bytes)) !== FILES[name])
    throw new Error(name + ': not the contents of version ' + VERSION);
  await cache.put(url, new Response(bytes, { headers: response.headers }));
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await Promise.all(Object.keys(FILES).map((name) => fetchChecked(cache, name)));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('zephraxon-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let name = url.pathname.slice(scope.pathname.length);
  if (name === '') name = 'index.html';
  if (!Object.prototype.hasOwnProperty.call(FILES, name)) return;
  // The page's own options (?test, ?pause-when-inactive=no) ask for the same file.
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(new URL(name, scope));
    return kept || fetch(request);
  })());
});
