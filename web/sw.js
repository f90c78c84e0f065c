// Makes the game open at once and play offline. Each build of the site has its own
// cache, named by a digest of its files (written in by the build): a worker installs by
// keeping every file of its build, and answers from them at once, never waiting on the
// network (weak signal or a captive portal can hold a request for minutes). A new build
// is found by the browser's own check of this file, installs beside the running one and
// takes over only when no page of the old build is open, so a page's code, its wasm and
// its data always come from one build.
const VERSION = '@HOMEGUARD_WEB_VERSION@';
const CACHE = `homeguard-${VERSION}`;
const FILES = @HOMEGUARD_WEB_FILES@;
// A file outside the build's list (none is asked for today) is fetched, with a limit.
const PATIENCE_MS = 4000;

self.addEventListener('install', (event) => {
  // Fetched past the browser's HTTP cache, which could hold files of an older build.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((n) => n.startsWith('homeguard') && n !== CACHE).map((n) => caches.delete(n)))));
});

function network(request) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('the network did not answer')), PATIENCE_MS);
    fetch(request).then((r) => {
      clearTimeout(timer);
      resolve(r);
    }, (e) => {
      clearTimeout(timer);
      reject(e);
    });
  });
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((kept) => kept || network(event.request))
    .catch(() => Response.error()));
});
