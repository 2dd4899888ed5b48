// The page in headless Chromium at a phone's 390 x 700 viewport, with real touches: level 1 is
// won with a swipe paced by the game's time ("SCORE 5" read from the page's state; the screen
// saved as build/web/page-complete.png); the first launch's dialogs are answered with taps at
// their buttons, the promotion closed and Play tapped; a reload keeps the preferences (on
// IndexedDB); level 8's demo has its defenders close in on the kick spot as the native
// command's do, and the page's report of its frames adds up; the sound starts with the first
// tap and M mutes it; a reminder shows as a browser notification, and a click on it opens the
// game.
// FLICKGOAL_WEB_DIR names the built page, FLICKGOAL_NATIVE the native command (tools/web.sh
// test sets both).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { launchBrowser, openPage } from './cdp.mjs';
import { completedScore, find, level1Flick, load, playButton, serve, swipe, tap, until } from './page_driver.mjs';

const root = resolve(new URL('../..', import.meta.url).pathname);
const webDir = resolve(process.env.FLICKGOAL_WEB_DIR ?? join(root, 'build/web'));
const native = process.env.FLICKGOAL_NATIVE ?? join(root, 'build/debug/flickgoal');
const viewport = { width: 390, height: 700 };

// Runs `body` with a fresh browser's page and the server, closing both after.
async function withPage(body) {
  const server = await serve(webDir);
  const browser = await launchBrowser(viewport);
  try {
    await body(await openPage(browser, viewport), server);
  } finally {
    await browser.close();
    server.stop();
  }
}

test('level 1 is won with a swipe in the browser', async () => {
  const server = await serve(webDir);
  const browser = await launchBrowser(viewport);
  try {
    const page = await openPage(browser, viewport);
    const loadStart = Date.now();
    await page.send('Page.navigate', { url: `${server.url}?scene=1&fps=60` });
    const firstFrame = await until('first frame', 60, () => page.evaluate(
      'window.flickgoal && Module.calledRun && flickgoal.firstFrame() >= 0'));
    console.log(`first frame ${(Date.now() - loadStart) / 1000} s after the page's load began`);
    assert.ok(firstFrame);
    // Served as any static host serves it: the page needs no cross-origin isolation.
    assert.equal(await page.evaluate('crossOriginIsolated'), false);
    const report = () => page.evaluate('flickgoal.report()');
    await until('Play button', 30, async () => find(await report(), 'Play')?.active);

    await tap(page, playButton);
    await until('the menu gone', 10, async () => !find(await report(), 'Menu')?.active);
    await sleep(500);

    const moves = await swipe(page, ...level1Flick);
    console.log(`the flick in ${moves} moves`);

    const score = await completedScore(page, join(webDir, 'page-complete.png'));
    assert.equal(score, 'SCORE 5', page.console.join('\n'));
  } finally {
    await browser.close();
    server.stop();
  }
});

// The device id is drawn at random by a page that finds none, so a reload that lost the
// preferences shows another one.
test('a reload keeps the preferences', () => withPage(async (page, server) => {
  // The preferences once the device id is drawn and every write is on IndexedDB.
  const saved = async () => {
    const prefs = await until('device id', 20, async () => {
      const p = (await page.evaluate('flickgoal.report()')).prefs;
      return p.deviceUniqueIdentifier && p;
    });
    const sync = await until('preferences saved', 20, () => page.evaluate(
      'Module.prefsSync.due || Module.prefsSync.running ? null : Module.prefsSync'));
    assert.equal(sync.error, '');
    return { prefs, copies: sync.copies };
  };
  await load(page, server, '');
  const first = await saved();
  assert.match(first.prefs.deviceUniqueIdentifier, /^[0-9a-f]{32}$/);
  assert.ok(first.copies > 0);
  await load(page, server, '');
  assert.deepEqual((await saved()).prefs, first.prefs);
}));

// The native command's objects after `seconds` of level 8's demo.
function nativeDemo(seconds) {
  const report = join(mkdtempSync(join(tmpdir(), 'flickgoal-page-')), 'level08.json');
  execFileSync(native, ['sim', '--scene', '8', '--seconds', String(seconds), '--script',
                        join(root, 'scenes/demo/level08.txt'), '--report', report],
               { env: { ...process.env, FLICKGOAL_DATA_DIR: root, FLICKGOAL_NAV_CACHE: 'off' } });
  return JSON.parse(readFileSync(report, 'utf8')).objects;
}

test('level 8\'s defenders close in as natively', () =>
  withPage(async (page, server) => {
    await load(page, server, '?demo=8');
    const report = () => page.evaluate('flickgoal.report()');
    const defenders = r => r.objects.filter(o => /^Defender\d$/.test(o.name));
    const start = await report();
    assert.ok(start.time < 0.5, `the demo was at ${start.time} s when first read`);
    // Play is tapped at 1 s; the ball lands in the goal at about 3.2 s, which ends the level.
    const later = await until('2 s of the demo', 30, async () => {
      const r = await report();
      return r.time >= 2 && r;
    });
    assert.ok(later.time < 3.1, `the demo was at ${later.time} s`);
    const [sx, , sz] = find(start, 'Ball').position;
    const away = o => Math.hypot(o.position[0] - sx, o.position[2] - sz);
    const before = defenders(start), after = defenders(later);
    assert.equal(after.length, 5);
    after.forEach((d, i) => assert.ok(away(d) < away(before[i]) - 0.5,
      `${d.name}: ${away(before[i])} m from the kick spot at ${start.time} s, ${away(d)} m at ${later.time} s`));

    const nat = nativeDemo(later.time).filter(o => /^Defender\d$/.test(o.name));
    after.forEach((d, i) => d.position.forEach((v, k) => assert.ok(
      Math.abs(v - nat[i].position[k]) <= 0.001,
      `${d.name}.position[${k}] at ${later.time} s: ${v} in the page, ${nat[i].position[k]} native`)));
  }));

// Run in the page before its own scripts: records the tabs it opens and the notifications it
// shows (flickgoalShown: the browser's own), and moves its wall clock by flickgoalClockOffset ms.
const recorder = `
  window.flickgoalOpened = [];
  window.open = (...args) => { flickgoalOpened.push(args); return null; };
  window.flickgoalNotified = [];
  window.flickgoalShown = [];
  const BrowserNotification = window.Notification;
  window.Notification = class extends BrowserNotification {
    constructor(title, options) {
      super(title, options);
      flickgoalNotified.push([title, options.body]);
      flickgoalShown.push(this);
    }
  };
  window.flickgoalClockOffset = 0;
  const realNow = Date.now;
  Date.now = () => realNow() + flickgoalClockOffset;
`;

// An HTTPS server on 127.0.0.1 with a certificate of its own (tests/servers/https_stand_in.py),
// serving the files of `documents` (the shipped ones by default); `requests` fills with what it
// answered.
function httpsStandIn(documents = join(root, 'documents')) {
  const dir = mkdtempSync(join(tmpdir(), 'flickgoal-https-'));
  const cert = join(dir, 'cert.pem'), key = join(dir, 'key.pem');
  execFileSync('openssl', ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:P-256',
                           '-nodes', '-days', '1', '-subj', '/CN=127.0.0.1',
                           '-addext', 'subjectAltName=IP:127.0.0.1', '-keyout', key, '-out', cert],
               { stdio: 'ignore' });
  const server = spawn('python3', [join(root, 'tests/servers/https_stand_in.py'), '--cert', cert,
                                   '--key', key, '--root', documents],
                       { stdio: ['pipe', 'pipe', 'inherit'] });
  const requests = [];
  let buffer = '';
  return new Promise(resolveServer => server.stdout.on('data', d => {
    buffer += d;
    let end;
    while ((end = buffer.indexOf('\n')) >= 0) {
      const line = buffer.slice(0, end);
      buffer = buffer.slice(end + 1);
      if (line.startsWith('port '))
        resolveServer({ url: `https://127.0.0.1:${line.slice(5)}`, requests,
                        stop: () => server.stdin.end() });
      else
        requests.push(JSON.parse(line));
    }
  }));
}

// The page served with `settings` (a deployment's settings.json) beside it.
function serveWithSettings(settings) {
  const dir = mkdtempSync(join(tmpdir(), 'flickgoal-page-'));
  for (const name of readdirSync(webDir)) symlinkSync(join(webDir, name), join(dir, name));
  writeFileSync(join(dir, 'settings.json'), JSON.stringify(settings));
  return serve(dir);
}

// The page with the deployment's settings plus `extra(httpsUrl)`, in a browser that trusts the
// stand-in's certificate (serving `documents`) and lets the page notify;
// `body(page, server, standIn)`.
async function withNetworkPage(extra, body, documents) {
  const standIn = await httpsStandIn(documents);
  const shipped = JSON.parse(readFileSync(join(root, 'settings/default.json'), 'utf8'));
  const server = await serveWithSettings({ ...shipped, ...extra(standIn.url) });
  const browser = await launchBrowser(viewport, ['--ignore-certificate-errors']);
  try {
    await browser.send('Browser.grantPermissions',
                       { origin: server.url.replace(/\/$/, ''), permissions: ['notifications'] });
    const page = await openPage(browser, viewport);
    await page.send('Page.addScriptToEvaluateOnNewDocument', { source: recorder });
    await body(page, server, standIn);
  } finally {
    await browser.close();
    server.stop();
    standIn.stop();
  }
}

test('the page fetches the game data and posts to the cloud over https', () =>
  withNetworkPage(url => ({ gameDataUrl: `${url}/game.json`, playfab: { apiUrl: url } }),
    async (page, server, standIn) => {
      await load(page, server, '');
      await until('a GET and a POST at the server', 30, () =>
        standIn.requests.some(r => r.method === 'GET' && r.path === '/game.json') &&
        standIn.requests.some(r => r.method === 'POST'));
      await until('the game data applied', 10, () =>
        page.console.some(l => l.includes('Download Json success')));
      const post = standIn.requests.find(r => r.method === 'POST');
      assert.doesNotThrow(() => JSON.parse(post.body), post.body);
    }));

// Level 1 won from its start (a page loaded with ?fps=60, so that the flick is the same on any
// machine): Play tapped, level 1's flick swiped with real touches.
async function winLevel1(page) {
  const report = () => page.evaluate('flickgoal.report()');
  await until('level 1 with its Play button', 30, async () => {
    const r = await report();
    return r.scene.index === 1 && find(r, 'Play')?.active;
  });
  // The launch's gift dialog covers the menu until its No is tapped.
  await until('the menu gone', 10, async () => {
    await tap(page, [670, 754]);  // the dialog's No
    await sleep(300);
    await tap(page, playButton);
    await sleep(500);
    return !find(await report(), 'Menu')?.active;
  });
  // A fresh install's preferences say "not rated" only from 6 s of game time after the launch
  // on: a level won before then asks for no rate prompt.
  await until('the first run\'s preferences', 60, async () =>
    (await report()).log.some(l => l.text === 'Afterload'));
  await swipe(page, ...level1Flick);
  await until('level 1 won', 60, async () => find(await report(), 'LevelComplete')?.active);
  return { report, tap: at => tap(page, at) };
}

// The shipped game data with `rows` ({mkey: mvalues}) replaced, in a folder of its own.
function gameData(rows) {
  const dir = mkdtempSync(join(tmpdir(), 'flickgoal-documents-'));
  const shipped = JSON.parse(readFileSync(join(root, 'documents/game.json'), 'utf8'));
  shipped.data = shipped.data.map(r => r.mkey in rows ? { ...r, mvalues: rows[r.mkey] } : r);
  writeFileSync(join(dir, 'game.json'), JSON.stringify(shipped));
  return dir;
}

// The game data asks for the rate prompt 2 s after the first level won, and no menu ad; the
// prompt's second star and Close mail the rating.
test('a link opens in a new tab, and the rating is mailed through the relay', () =>
  withNetworkPage(url => ({ gameDataUrl: `${url}/game.json`,
                            mail: { mailbox: 'dev@example.com', relayUrl: `${url}/relay` } }),
    async (page, server, standIn) => {
      await load(page, server, '?fps=60');
      const { report, tap } = await winLevel1(page);
      await tap([540, 655]);  // MORE GAMES
      const opened = await until('a tab opened', 10, async () => {
        const o = await page.evaluate('flickgoalOpened');
        return o.length > 0 && o;
      });
      assert.equal(opened.length, 1);
      assert.match(opened[0][0], /^https:\/\/play\.google\.com\/store\/apps\/details\?id=/);
      assert.deepEqual(opened[0].slice(1), ['_blank', 'noopener']);

      await until('the rate prompt', 30, async () => find(await report(), 'RatePanel')?.active);
      await tap([370, 1025]);  // the second star
      await sleep(300);
      await tap([540, 665]);  // CLOSE
      const mail = await until('a mail at the relay', 20, () =>
        standIn.requests.find(r => r.method === 'POST' && r.path === '/relay'));
      const sent = JSON.parse(mail.body);
      assert.deepEqual(Object.keys(sent).sort(), ['body', 'from', 'subject', 'to']);
      assert.deepEqual(sent.to, ['dev@example.com']);
      await until('the send\'s success logged', 10, () =>
        page.console.some(l => / info success$/.test(l)));
    }, gameData({ needMenuAd: 'no', Ratenum: '1', AddDelay_lc: '2' })));

// Leaving the page within the second between a rating and its mail, or just after its post has
// started: the page's quit posts a waiting one at once, and the browser finishes the post after
// the page either way (fetched with keepalive). No interstitial is asked for: one shown over the
// rate prompt pauses the game, and the taps meant for the prompt reach the ad. (What the quit
// logs does not reach the test: the console of a page that is going is not seen here.)
// A todo while its way to the prompt is not: on a loaded machine the real-time kick misses or
// the prompt's 2 s of game time outlast the wait, before any mail is asked for.
test('a rating given just before the page goes still reaches the relay', {
  todo: 'the kick and the rate prompt run in real time: under load they miss before the mail',
}, async () => {
  for (const posted of [false, true]) {
    await withNetworkPage(url => ({ gameDataUrl: `${url}/game.json`,
                                    mail: { mailbox: 'dev@example.com', relayUrl: `${url}/relay` } }),
      async (page, server, standIn) => {
        await load(page, server, '?fps=60');
        const { report } = await winLevel1(page);
        // 2 s of game time, which a loaded machine's slow frames stretch.
        await until('the rate prompt', 30, async () => find(await report(), 'RatePanel')?.active);
        await tap(page, [370, 1025]);  // the second star
        await sleep(300);
        await tap(page, [540, 665]);  // CLOSE
        await until('the prompt closed', 10, async () => !find(await report(), 'RatePanel')?.active);
        // The mail waits its second in the game; or its post starts before the page goes.
        if (posted) await until('the mail posting', 10, async () =>
          (await report()).outputs.some(o => o.kind === 'request' && o.url.endsWith('/relay')));
        await page.send('Page.navigate', { url: 'about:blank' });
        const mail = await until('a mail at the relay', 20, () =>
          standIn.requests.find(r => r.method === 'POST' && r.path === '/relay'));
        assert.deepEqual(JSON.parse(mail.body).to, ['dev@example.com']);
      }, gameData({ needMenuAd: 'no', showads: 'no', Ratenum: '1', AddDelay_lc: '2' }));
  }
});

// The launch schedules the reminders, the first 2 h ahead; the page's clock then moves 3 h on.
// A click on it (the browser's click event on the notification itself) opens the game.
test('a reminder shows as a browser notification, and a click on it opens the game', () =>
  withNetworkPage(() => ({}), async (page, server) => {
    await load(page, server, '');
    await until('reminders scheduled', 20, async () =>
      (await page.evaluate('flickgoal.report()')).prefs.notificationDone);
    await page.evaluate('flickgoalClockOffset = 3 * 3600 * 1000');
    const shown = await until('a notification', 20, async () => {
      const n = await page.evaluate('flickgoalNotified');
      return n.length > 0 && n;
    });
    assert.ok(shown[0][0] && shown[0][1], JSON.stringify(shown));
    assert.ok(!page.console.some(l => l.includes('notifications to')), page.console.join('\n'));

    const opened = () => page.evaluate(
      'flickgoal.report().log.filter(l => l.text.startsWith("desktop notification opened")).length');
    assert.equal(await opened(), 0);
    await page.evaluate('flickgoalShown[0].dispatchEvent(new Event("click")), true');
    await until('the game told', 10, opened);
    await sleep(500);
    assert.equal(await opened(), 1, 'one click, one opening');
  }));

// The loudest sample the page's speaker gave WebAudio since the meter was last read, and how
// many buffers it filled: SDL2's script processor node, watched from the page.
const meterSound = `(() => {
  const node = Module.SDL2.audio.scriptProcessorNode, fill = node.onaudioprocess;
  const meter = window.soundMeter = { buffers: 0, peak: 0 };
  node.onaudioprocess = e => {
    fill(e);
    ++meter.buffers;
    for (const v of e.outputBuffer.getChannelData(0)) meter.peak = Math.max(meter.peak, Math.abs(v));
  };
  return true;
})()`;
const readMeter = `(() => { const m = { ...window.soundMeter }; soundMeter.buffers = 0;
  soundMeter.peak = 0; return m; })()`;

// Headless Chromium lets a page play at once; a phone's browser starts an AudioContext
// suspended until the player's first gesture. This makes the page's contexts start suspended,
// and with ?refuseSound never resume (a browser that will not let the page play).
const phoneAutoplay = `(() => {
  const Real = window.AudioContext, refuse = location.search.includes('refuseSound');
  window.AudioContext = class extends Real {
    constructor(options) {
      super(options);
      this.suspend();
      if (refuse) this.resume = () => new Promise(() => {});
    }
  };
})()`;

test('the sound starts with the first tap and M mutes it', () => withPage(async (page, server) => {
  await page.send('Page.addScriptToEvaluateOnNewDocument', { source: phoneAutoplay });
  const report = () => page.evaluate('flickgoal.report()');
  const logged = text => report().then(r => r.log.filter(l => l.text.includes(text)).length);
  const state = () => page.evaluate('Module.SDL2.audioContext.state');

  await load(page, server, '?scene=1&refuseSound');
  await tap(page, [540, 300]);
  await until('the warning', 10, () => logged('the sound is still suspended'));
  await sleep(1500);
  assert.equal(await logged('the sound is still suspended'), 1);
  assert.equal(await state(), 'suspended');

  await load(page, server, '?scene=1');
  await until('Play button', 30, async () => find(await report(), 'Play')?.active);
  await sleep(500);
  assert.equal(await state(), 'suspended');
  await page.evaluate(meterSound);
  await tap(page, playButton);  // the whistle, then the crowd's loop
  await until('the sound running', 10, async () => await state() === 'running');
  // Buffers filled from now on, after a few that may hold what SDL converted before.
  const buffers = async count => {
    await page.evaluate(readMeter);
    return until(`${count} buffers played`, 10, async () => {
      const m = await page.evaluate('({ ...soundMeter })');
      return m.buffers >= count && m;
    });
  };
  const played = async () => {
    await buffers(3);
    return buffers(2);
  };
  assert.ok((await played()).peak > 0.001, 'the crowd is heard');
  assert.equal(await logged('the browser plays the sound'), 1);

  const pressM = async () => {
    await page.send('Input.dispatchKeyEvent', { type: 'keyDown', key: 'm', code: 'KeyM', text: 'm',
                                                windowsVirtualKeyCode: 77 });
    await page.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'm', code: 'KeyM',
                                                windowsVirtualKeyCode: 77 });
  };
  await pressM();
  await until('muted', 10, () => logged('sound muted (M)'));
  assert.equal((await played()).peak, 0, 'silent when muted');
  await pressM();
  await until('unmuted', 10, () => logged('sound on (M)'));
  assert.ok((await played()).peak > 0.001, 'heard again after M');
}));

// A fresh profile is a first run: the install gift's invitation and the push permission prompt
// show over the loading scene, drawn as the device's dialogs, and are answered where their
// buttons are drawn. The screen with the first one is saved as build/web/page-dialog.png.
test('the first launch: its dialogs answered with taps, the promotion closed, Play tapped', () =>
  withPage(async (page, server) => {
    await load(page, server, '');
    const report = () => page.evaluate('flickgoal.report()');
    assert.equal((await report()).scene.name, 'loading');
    const press = async label => {
      const button = await until(`the dialog's "${label}"`, 20, async () =>
        (await page.evaluate('flickgoal.deviceButtons()')).find(b => b.text === label));
      const [x, y, w, h] = button.rect;
      await tap(page, [x + w / 2, y + h / 2]);
      await until(`"${label}" pressed`, 10, async () =>
        (await report()).outputs.some(o => o.kind === 'dialog' && o.pressed === label));
    };
    await until('a dialog', 20, async () => (await page.evaluate('flickgoal.deviceButtons()')).length);
    const shot = await page.send('Page.captureScreenshot', { format: 'png' });
    writeFileSync(join(webDir, 'page-dialog.png'), Buffer.from(shot.data, 'base64'));
    await press('No');  // no gift: its Yes opens the other game's store page
    await press('Allow');
    const answered = (await report()).outputs.filter(o => o.kind === 'dialog' && o.pressed);
    assert.deepEqual(answered.map(o => [o.title.match(/Gift|Notifications/)?.[0], o.pressed]),
                     [['Gift', 'No'], ['Notifications', 'Allow']]);
    assert.deepEqual(await page.evaluate('flickgoal.deviceButtons()'), []);

    await until('the promotion', 20, async () => find(await report(), 'PromotionPanel')?.active);
    await tap(page, [540, 265]);  // its CLOSE button
    await until('the menu', 20, async () => {
      const r = await report();
      return r.scene.index === 1 && find(r, 'Play')?.active;
    });
    await tap(page, playButton);
    await until('the menu gone', 10, async () => !find(await report(), 'Menu')?.active);
  }));

// The figures themselves are tools/web/frames.mjs's; this checks that they add up.
test('the page reports the frames of level 8\'s demo', () => withPage(async (page, server) => {
  const loadStart = Date.now();
  await load(page, server, '?demo=8');
  const end = await until('the demo\'s end', 60, async () => {
    const r = await page.evaluate('flickgoal.report()');
    return r.time >= 8 - 1e-9 && r;
  });
  const seconds = (Date.now() - loadStart) / 1000;
  const frames = await page.evaluate('flickgoal.frames()');
  console.log(`level 8 demo in the page: ${JSON.stringify(frames)}`);
  const shown = JSON.stringify(frames);
  // Every frame of the demo after the first one drawn, and none once it holds its last.
  const played = Math.round(end.time * 60);
  assert.ok(Math.abs(frames.frames - (played - 1)) <= 1, `${played} frames played: ${shown}`);
  await sleep(500);
  assert.equal((await page.evaluate('flickgoal.frames()')).frames, frames.frames);

  const meanMs = 1000 / frames.fps;
  assert.ok(frames.fps > 0, shown);
  assert.ok(frames.frames / frames.fps <= seconds, `longer than the ${seconds} s waited: ${shown}`);
  assert.ok(frames.medianMs > 0 && frames.medianMs <= frames.p99Ms, shown);
  assert.ok(frames.p99Ms <= frames.worstMs && meanMs <= frames.worstMs + 1e-3, shown);
  for (const cost of ['frameMs', 'drawMs', 'engineMs']) assert.ok(frames[cost] >= 0, shown);
  // A frame's cost lies within its interval (the last one's cost spread over all of them aside).
  assert.ok(frames.frameMs <= meanMs + 1, shown);
}));
