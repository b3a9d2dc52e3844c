// SPDX-License-Identifier: MIT
// Keeps the site in the browser, so that a second visit opens and runs with
// the network gone. The build writes the page's own file list in below; the
// scenes are kept as they are first opened, not fetched ahead. Every request
// goes to the network first (a rebuilt site is seen at once) and the answer
// is kept; without a network the kept answer is given.
const kCache = 'trickleworks-site';
const kSiteFiles = '@TRICKLEWORKS_SITE_FILES@'.split('\n');

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(kCache);
    // The page has just loaded these: asking the server whether they changed
    // lets the browser's own cache answer instead of sending them again.
    await cache.addAll(kSiteFiles.map((file) => new Request(file, { cache: 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

// The page's address carries its settings: every address of the page is
// kept as the one page, so the cache holds one copy, not one a link.
function keptAs(request) {
  if (request.mode !== 'navigate') return request;
  const url = new URL(request.url);
  return new Request(url.origin + url.pathname);
}

async function answer(request) {
  const cache = await caches.open(kCache);
  try {
    const response = await fetch(request);
    if (response.ok) await cache.put(keptAs(request), response.clone());
    return response;
  } catch (error) {
    const kept = await cache.match(keptAs(request));
    if (kept) return kept;
    throw error;
  }
}

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});
