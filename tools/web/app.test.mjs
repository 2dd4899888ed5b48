// The page as an app on a phone's home screen, in headless Chromium at a 390 x 844 viewport:
// its manifest passes Chromium's own installability check; its service worker caches the build,
// so that with the server gone the page starts again and level 1 is played and won (the screen
// kept awake in play, a vibration on the kick, the wake lock let go on the result's panel); a
// new build deployed is taken at the page's next start, not before, and the old cache goes; the
// page going out of view pauses the game and stops its frames, and coming back resumes them; the
// world fills the tall screen without bars.
// Prints the first load's and the offline start's time to the first frame and bytes fetched; the
// offline level's last screen is saved as build/web/app-complete.png.
// FLICKGOAL_WEB_DIR names the built page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  mkdtempSync, readdirSync, readFileSync, symlinkSync, unlinkSync, writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { launchBrowser, openPage } from './cdp.mjs';
import { completedScore, find, level1Flick, playButton, serve, swipe, tap, until } from './page_driver.mjs';

const root = resolve(new URL('../..', import.meta.url).pathname);
const webDir = resolve(process.env.FLICKGOAL_WEB_DIR ?? join(root, 'build/web'));
const viewport = { width: 390, height: 844 };

// The built page in a folder of its own (links to the build's files), which a test may change
// as a deployment would.
function deployment() {
  const dir = mkdtempSync(join(tmpdir(), 'flickgoal-app-'));
  for (const name of readdirSync(webDir)) symlinkSync(join(webDir, name), join(dir, name));
  return dir;
}

// Runs `body(page, server, browser)` with the page of a fresh browser (notifications, wake lock
// allowed) and `dir` served, closing both after.
async function withApp(dir, body) {
  const server = await serve(dir);
  const browser = await launchBrowser(viewport);
  try {
    await browser.send('Browser.grantPermissions', { origin: server.url.replace(/\/$/, ''),
                                                     permissions: ['wakeLockScreen'] });
    const page = await openPage(browser, viewport);
    await page.send('Network.enable');
    // The phone's vibrations, counted: headless Chromium has no vibrator.
    await page.send('Page.addScriptToEvaluateOnNewDocument', { source: `
      window.flickgoalVibrations = 0;
      navigator.vibrate = () => { ++flickgoalVibrations; return true; };` });
    await body(page, server, browser);
  } finally {
    await browser.close();
    await server.stop();
  }
}

// Navigates to `query` and waits for the first frame: the seconds it took and the bytes the
// page fetched over the network (not those its service worker served).
async function start(page, server, query) {
  let bytes = 0;
  const count = m => {
    if (m.method === 'Network.loadingFinished') bytes += m.params.encodedDataLength;
  };
  page.listen(count);
  const began = Date.now();
  await page.send('Page.navigate', { url: `${server.url}${query}` });
  // The page may start again on its way (a new build taken): its context goes meanwhile.
  await until('first frame', 60, () => page.evaluate(
    'window.flickgoal && Module.calledRun && flickgoal.firstFrame() >= 0').catch(() => false));
  const seconds = (Date.now() - began) / 1000;
  await sleep(300);
  page.unlisten(count);
  return { seconds, bytes };
}

// The build's cache, once the worker controls the page and has cached it all.
const cached = page => until('the build cached', 60, () => page.evaluate(`(async () => {
  if (!navigator.serviceWorker.controller) return false;
  const names = (await caches.keys())
    .filter(n => n.startsWith('flickgoal-') && n !== 'flickgoal-deployment');
  if (names.length !== 1) return false;
  const kept = await (await caches.open(names[0])).keys();
  return kept.length >= 8 && names[0];
})()`));

const device = page => page.evaluate('Module.pageDevice');

async function winLevel1(page) {
  const report = () => page.evaluate('flickgoal.report()');
  await until('Play button', 30, async () => find(await report(), 'Play')?.active);
  await tap(page, playButton);
  await until('the menu gone', 10, async () => !find(await report(), 'Menu')?.active);
  assert.notEqual((await device(page)).fullScreen, 'none', 'full screen asked on the first tap');
  assert.equal((await until('the wake lock', 10, async () =>
    (await device(page)).wakeLock === 'held' && 'held')), 'held');
  await sleep(500);
  await swipe(page, ...level1Flick);
  const score = await completedScore(page, join(webDir, 'app-complete.png'));
  assert.equal(score, 'SCORE 5', page.console.join('\n'));
  const d = await device(page);
  assert.equal(d.wakeLock, 'released', 'let go on the panel');
  assert.ok(await page.evaluate('flickgoalVibrations') >= 1, 'a vibration on the kick');
}

test('the manifest passes Chromium\'s installability check', () =>
  withApp(webDir, async (page, server) => {
    await start(page, server, '');
    const manifest = await page.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, [], JSON.stringify(manifest.errors));
    const parsed = JSON.parse(manifest.data);
    assert.equal(parsed.display, 'fullscreen');
    assert.equal(parsed.orientation, 'portrait');
    const { installabilityErrors } = await page.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, [], JSON.stringify(installabilityErrors));
    // What iOS Safari reads from the head instead.
    const head = await page.evaluate(`[...document.querySelectorAll(
      'link[rel=apple-touch-icon], meta[name=apple-mobile-web-app-capable],' +
      'meta[name=apple-mobile-web-app-status-bar-style]')].length`);
    assert.equal(head, 3);
  }));

test('with the server gone the page starts from its cache and level 1 is won', async () => {
  const dir = deployment();
  await withApp(dir, async (page, server) => {
    const first = await start(page, server, '?scene=1&fps=60');
    await cached(page);
    await server.stop();
    const offline = await start(page, server, '?scene=1&fps=60');
    console.log(`first load: first frame after ${first.seconds} s, ${first.bytes} bytes fetched; ` +
                `offline start: ${offline.seconds} s, ${offline.bytes} bytes fetched`);
    assert.equal((await device(page)).worker, 'controlled');
    await winLevel1(page);
  });
});

test('a new build is taken at the next start, and the old cache goes', async () => {
  const dir = deployment();
  await withApp(dir, async (page, server) => {
    await start(page, server, '');
    const old = await cached(page);
    // The next build: another worker, and a page that says it is the new one.
    const worker = readFileSync(join(webDir, 'sw.js'), 'utf8');
    const build = worker.match(/const BUILD = '([^']+)'/)[1];
    for (const name of ['sw.js', 'index.html']) unlinkSync(join(dir, name));
    writeFileSync(join(dir, 'sw.js'), worker.replace(build, `${build}-next`));
    writeFileSync(join(dir, 'index.html'), readFileSync(join(webDir, 'index.html'), 'utf8')
      .replace('<title>', '<meta name="flickgoal-build" content="next"><title>'));
    const isNext = () => page.evaluate('!!document.querySelector("meta[name=flickgoal-build]")');

    // This start finds the new worker; it installs while the old build plays on.
    await start(page, server, '?scene=1');
    await until('the new build waiting', 60, () => page.evaluate(
      'navigator.serviceWorker.getRegistration().then(r => !!r.waiting)'));
    await sleep(1000);
    assert.equal(await isNext(), false, 'never replaced while the game runs');

    await start(page, server, '?scene=1');
    await until('the new build', 30, () => isNext().catch(() => false));
    const now = await cached(page);
    assert.equal(now, `flickgoal-${build}-next`);
    assert.notEqual(now, old);
  });
});

test('out of view the game pauses and stops its frames; back in view it resumes', () =>
  withApp(webDir, async (page, server) => {
    await start(page, server, '');  // the launch, whose ad managers hear the pause
    const view = hidden => page.evaluate(`(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => ${hidden} });
      const state = '${hidden ? 'hidden' : 'visible'}';
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => state });
      document.dispatchEvent(new Event('visibilitychange'));
      return true;
    })()`);
    const paused = text => page.evaluate(
      `flickgoal.report().log.filter(l => l.text.includes(${JSON.stringify(text)})).length`);
    const frames = () => page.evaluate('flickgoal.frames().frames');
    await until('frames', 10, async () => (await frames()) > 10);

    await view(true);
    assert.equal(await paused('OnApplicationPause isPaused=True'), 1, page.console.join('\n'));
    const stopped = await frames();
    await sleep(1000);
    assert.equal(await frames(), stopped, 'no frame while out of view');

    await view(false);
    await until('frames again', 10, async () => (await frames()) > stopped + 10);
    assert.equal(await paused('OnApplicationPause isPaused=False'), 1);
  }));

// The world fills a 9:19.5 phone from edge to edge: the screenshot's top and bottom rows are the
// sky and the pitch, not bars (nor anything else the renderer might draw there). The buttons
// keep their place (the level is played by the same taps in the test above).
test('a 390 x 844 phone shows the game from edge to edge', () =>
  withApp(webDir, async (page, server) => {
    await start(page, server, '?scene=1');
    await sleep(500);
    const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
    writeFileSync(join(webDir, 'app-phone.png'), Buffer.from(data, 'base64'));
    const rows = await page.evaluate(`(async () => {
      const png = await fetch('data:image/png;base64,${data}');
      const bitmap = await createImageBitmap(await png.blob());
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      // A row's mean colour: black for a bar.
      const colour = y => {
        const row = context.getImageData(0, y, bitmap.width, 1).data, sum = [0, 0, 0];
        for (let i = 0; i < row.length; i += 4) for (let c = 0; c < 3; ++c) sum[c] += row[i + c];
        return sum.map(v => v / bitmap.width);
      };
      return { size: [bitmap.width, bitmap.height], top: colour(0),
               bottom: colour(bitmap.height - 1) };
    })()`);
    assert.deepEqual(rows.size, [viewport.width, viewport.height]);
    const [skyR, skyG, skyB] = rows.top, [pitchR, pitchG, pitchB] = rows.bottom;
    assert.ok(skyB > 100 && skyB > skyR && skyB > skyG, `the top row is the sky: ${rows.top}`);
    assert.ok(pitchG > 60 && pitchG > pitchR && pitchG > pitchB,
              `the bottom row is the pitch: ${rows.bottom}`);
  }));
