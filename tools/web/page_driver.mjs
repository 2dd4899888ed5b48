// What the page's tests do to the page: serve it, wait for it, tap and swipe the game's screen
// with real touches.
import { spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

const root = resolve(new URL('../..', import.meta.url).pathname);
// The page point of the game's screen point [x, y] (y upwards), where the page has the game's
// screen (flickgoal.screen(): the canvas fills the page).
const toPage = (box, [x, y]) => [box.x + x * box.scale, box.y + (box.height - y) * box.scale];
const screenOf = page => page.evaluate('flickgoal.screen()');

// `dir` on a free port of 127.0.0.1 (or `port`), as a static host serves it, until stop().
export function serve(dir, port = 0) {
  const server = spawn('python3', [join(root, 'tests/servers/serve.py'), dir, String(port)],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  const stopped = new Promise(done => server.once('exit', done));
  return new Promise(resolveUrl => server.stdout.once('data', d =>
    resolveUrl({ url: d.toString().trim(), stop: () => { server.kill(); return stopped; } })));
}

export async function until(what, seconds, check) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`no ${what} after ${seconds} s`);
    await sleep(50);
  }
}

export const find = (report, name) => report.objects.find(o => o.name === name);

// A finger's tap at the game's screen point `at`.
export async function tap(page, at) {
  const point = toPage(await screenOf(page), at);
  await page.touch('touchStart', ...point);
  await sleep(50);
  await page.touch('touchEnd', ...point);
}
export const playButton = [540, 1570];  // the level's menu, centre

// A finger's travel from `from` to `to` over `seconds`, paced by the page's own frames: right
// after each animation frame, one touch point where the finger is at that frame's time. So the
// game sees one move a frame and the flick last its time whatever the machine's load, where
// sleeps between moves may bunch them into one frame or stretch the flick.
export async function swipe(page, from, to, seconds) {
  const frame = () => page.evaluate('new Promise(done => requestAnimationFrame(done))');
  const box = await screenOf(page);
  const at = t => [from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t];
  // A touch reaches the page a frame or two after it is sent: the wait for the next frame
  // starts without waiting for it.
  const touches = [page.touch('touchStart', ...toPage(box, from))];
  const start = await frame();
  let moves = 0;
  for (let t = 0; t < 1; ++moves) {
    t = Math.min(1, (await frame() - start) / (seconds * 1000));
    touches.push(page.touch('touchMove', ...toPage(box, at(t))));
  }
  await Promise.all(touches);
  await page.touch('touchEnd', ...toPage(box, to));
  return moves;
}

// Loads `query` and waits for the first frame drawn.
export async function load(page, server, query) {
  await page.send('Page.navigate', { url: `${server.url}${query}` });
  await until('first frame', 60, () => page.evaluate(
    'window.flickgoal && Module.calledRun && flickgoal.firstFrame() >= 0'));
}

// The score line of the level-complete panel once it shows; the screen is saved as the PNG file
// `shot` either way.
export function completedScore(page, shot) {
  return until('level-complete panel', 20, async () => {
    const r = await page.evaluate('flickgoal.report()');
    return find(r, 'LevelComplete')?.active && find(r, 'Score')?.text;
  }).finally(async () => {
    const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
    writeFileSync(shot, Buffer.from(data, 'base64'));
  });
}
