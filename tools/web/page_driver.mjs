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

// A finger's travel from `from` to `to` in `travel` seconds of the game's time, then held still
// there until `seconds` have passed since the press: right after each animation frame, one touch
// point where the finger is at that frame's game time. A press and a release are each taken at
// the frame after they arrive. Both what the kick does (its forward push is divided by the
// press's length in game time) and the ball's steering (the finger's travel in each frame, once
// a press has been held ten physics steps) follow the game's frames, not the wall clock: on a
// page whose frames have a fixed game time (?fps=60) a swipe paced by the game's time is the
// same swipe on any machine, and a finger held still steers nothing, however the frames fall.
export async function swipe(page, from, to, seconds, travel = seconds) {
  const frame = () => page.evaluate('new Promise(done => requestAnimationFrame(done))');
  const gameTime = () => page.evaluate('flickgoal.time()');
  const box = await screenOf(page);
  const at = t => [from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t];
  await page.touch('touchStart', ...toPage(box, from));
  const start = await gameTime();
  let moves = 0;
  for (let t = 0; t < 1; ++moves) {
    await frame();
    t = Math.min(1, (await gameTime() - start) / travel);
    await page.touch('touchMove', ...toPage(box, at(t)));
  }
  while (await gameTime() - start < seconds) await frame();
  await page.touch('touchEnd', ...toPage(box, to));
  return moves;
}

// Level 1's flick on a page with ?fps=60: up the screen, the finger there in 0.08 s and held
// still until the release at 0.22 s. At frames of 1/60 s level 1 is won by such presses from
// 0.15 s to 0.33 s, so the frames a press and a release wait to be taken still leave it scoring.
export const level1Flick = [[540, 300], [560, 700], 0.22, 0.08];

// Loads `query` and waits for the first frame drawn.
export async function load(page, server, query) {
  await page.send('Page.navigate', { url: `${server.url}${query}` });
  await until('first frame', 60, () => page.evaluate(
    'window.flickgoal && Module.calledRun && flickgoal.firstFrame() >= 0'));
}

// The score line of the level-complete panel once it shows; the screen is saved as the PNG file
// `shot` either way.
export function completedScore(page, shot) {
  return until('level-complete panel', 60, async () => {
    const r = await page.evaluate('flickgoal.report()');
    return find(r, 'LevelComplete')?.active && find(r, 'Score')?.text;
  }).finally(async () => {
    const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
    writeFileSync(shot, Buffer.from(data, 'base64'));
  });
}
