// The page's frame rate and frame costs over a level's demo in headless Chromium (SwiftShader)
// at a phone's viewport (390 x 700, or --size=WxH), from inside the page (flickgoal.frames()),
// as one JSON line per run. node tools/web/frames.mjs [--unpaced] [--size=WxH] [--tier=NAME]
// [LEVEL [RUNS]] (default: level 8, 3 runs; --unpaced: the demo's frames as fast as the browser
// runs them, not one per animation frame; --tier: the drawing's quality tier, auto or pinned, the
// best by default);
// FLICKGOAL_WEB_DIR names the built page. The page is served with cross-origin isolation, under
// which the browser's timers keep their full resolution. Run it with `nice -n -10` so that other
// builds do not disturb it.
import { spawn } from 'node:child_process';
import { join, resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { launchBrowser, openPage } from './cdp.mjs';

const root = resolve(new URL('../..', import.meta.url).pathname);
const webDir = process.env.FLICKGOAL_WEB_DIR ?? join(root, 'build/web');
const options = process.argv.slice(2);
const args = options.filter(a => !a.startsWith('--'));
const unpaced = options.includes('--unpaced');
const tier = options.find(a => a.startsWith('--tier='))?.slice(7);
const level = Number(args[0] ?? 8), runs = Number(args[1] ?? 3);
const size = options.find(a => a.startsWith('--size='))?.slice(7).split('x').map(Number);
const viewport = { width: size?.[0] ?? 390, height: size?.[1] ?? 700 };

const server = spawn('python3', [join(root, 'tests/servers/serve.py'), webDir, '0', '--isolated'],
                     { stdio: ['ignore', 'pipe', 'inherit'] });
const url = await new Promise(r => server.stdout.once('data', d => r(d.toString().trim())));
const browser = await launchBrowser(viewport);
try {
  const page = await openPage(browser, viewport);
  for (let run = 0; run < runs; ++run) {
    await page.send('Page.navigate', { url: `${url}?demo=${level}${unpaced ? '&unpaced' : ''}${tier ? `&tier=${tier}` : ''}` });
    for (let waited = 0; ; waited += 100) {
      if (waited > 120000) throw new Error(`level ${level}'s demo did not end in 120 s`);
      await sleep(100);
      const done = await page.evaluate(
        'window.flickgoal && Module.calledRun && flickgoal.firstFrame() >= 0 && ' +
        'flickgoal.report().time >= 8 - 1e-9');
      if (done) break;
    }
    console.log(JSON.stringify({ level, unpaced, viewport, ...(await page.evaluate('flickgoal.frames()')) }));
  }
} finally {
  await browser.close();
  server.kill();
}
