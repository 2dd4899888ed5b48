// The page's service worker. The page, its script, its wasm, its packed data (the shipped
// documents and picture among them), the manifest and the icons are cached whole when the
// worker installs, in one cache per build ("flickgoal-" and a digest of the build's files), and
// served from it: the page starts without the network. A deployment of a new build is a new
// worker: it caches its build while the old one goes on serving, then waits; the page hands over
// to it only as it starts, before the game runs (page_device.js), never during a level, and the
// new worker then deletes the old caches.
// settings.json (a deployment's own settings) is fetched live and its last copy served when the
// network is gone; every other request, the game's remote documents on their hosts among them,
// goes to the network as without a worker, so offline they fail and the launch takes its
// offline path.
const BUILD = '@FLICKGOAL_BUILD@';
const CACHE = 'flickgoal-' + BUILD;
const SETTINGS_CACHE = 'flickgoal-deployment';  // kept across builds
const SHELL = ['./', 'index.html', 'flickgoal-page.js', 'flickgoal-page.wasm',
               'flickgoal-page.data', 'manifest.webmanifest', 'icon-180.png', 'icon-192.png',
               'icon-512.png'];
const SETTINGS = new URL('settings.json', self.registration.scope).href;

// A POST goes straight to the network, never through this worker's fetch event: one that the
// page starts as it goes (the feedback mail at pagehide, fetched with keepalive) is otherwise
// lost when the page goes before the worker has passed it on. Where the browser has no routes
// (or not this condition), the fetch event lets it pass, and the worker still installs.
const ROUTES = [{ condition: { requestMethod: 'POST' }, source: 'network' }];
const routed = event => event.addRoutes ? event.addRoutes(ROUTES).catch(() => {}) : null;

self.addEventListener('install', event => {
  // From the server itself, never from the browser's HTTP cache: the files of one build.
  const cached = caches.open(CACHE).then(cache =>
    cache.addAll(SHELL.map(path => new Request(path, { cache: 'reload' }))));
  event.waitUntil(Promise.all([cached, routed(event)]));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys().then(names => Promise.all(names
    .filter(name => name.startsWith('flickgoal-') && name !== CACHE && name !== SETTINGS_CACHE)
    .map(name => caches.delete(name)))).then(() => self.clients.claim()));
});

// The page, as it starts, when this worker waits for the old one's pages to go.
self.addEventListener('message', event => {
  if (event.data === 'start-new-build') self.skipWaiting();
});

// The live copy when there is one (a missing one forgets the last), else the last one kept.
async function deploymentSettings(request) {
  const cache = await caches.open(SETTINGS_CACHE);
  try {
    const reply = await fetch(request);
    if (reply.ok) await cache.put(SETTINGS, reply.clone());
    else if (reply.status === 404) await cache.delete(SETTINGS);
    return reply;
  } catch (error) {
    return (await cache.match(SETTINGS)) ?? Response.error();
  }
}

async function fromBuild(request) {
  const cache = await caches.open(CACHE);
  // A page address with a query (?scene=N) is the page.
  const kept = await cache.match(request, { ignoreSearch: request.mode === 'navigate' });
  return kept ?? fetch(request);
}

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const url = request.url.split('?')[0];
  if (url === SETTINGS) event.respondWith(deploymentSettings(request));
  else event.respondWith(fromBuild(request));
});
