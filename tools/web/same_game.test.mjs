// The headless game built for node plays as the native one: for each level's demo script the
// same log on standard output, the same outcome, and in the report every object in the same
// state, positions and velocities within a millimetre (per second).
// node --test tools/web/same_game.test.mjs, with FLICKGOAL_NATIVE and FLICKGOAL_WEB_JS naming
// the two commands (tools/web.sh test sets them).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const root = resolve(new URL('../..', import.meta.url).pathname);
const native = process.env.FLICKGOAL_NATIVE ?? join(root, 'build/debug/flickgoal');
const webJs = process.env.FLICKGOAL_WEB_JS ?? join(root, 'build/web/flickgoal.js');
const env = { ...process.env, FLICKGOAL_DATA_DIR: root, FLICKGOAL_NAV_CACHE: 'off' };
const scratch = mkdtempSync(join(tmpdir(), 'flickgoal-web-'));
const tolerance = 0.001;

function run(command, args, report) {
  const all = [...args, '--report', report];
  const stdout = command === 'web'
    ? execFileSync(process.execPath, ['--no-experimental-fetch', webJs, ...all], { env })
    : execFileSync(native, all, { env });
  return { log: stdout.toString(), report: JSON.parse(readFileSync(report, 'utf8')) };
}

function assertNear(web, nat, where) {
  assert.equal(web.length, nat.length, where);
  web.forEach((v, i) => assert.ok(Math.abs(v - nat[i]) <= tolerance,
    `${where}[${i}]: ${v} in node, ${nat[i]} native`));
}

function assertSameObjects(web, nat) {
  assert.deepEqual(web.map(o => o.name), nat.map(o => o.name));
  web.forEach((o, i) => {
    const n = nat[i];
    const { position, velocity, ...rest } = o;
    const { position: np, velocity: nv, ...nrest } = n;
    assert.deepEqual(rest, nrest, o.name);
    assertNear(position, np, `${o.name}.position`);
    if (velocity || nv) assertNear(velocity, nv, `${o.name}.velocity`);
  });
}

function assertSameRun(name, args) {
  const nat = run('native', args, join(scratch, `${name}.native.json`));
  const web = run('web', args, join(scratch, `${name}.web.json`));
  assert.equal(web.log, nat.log);
  const { objects, ...report } = web.report;
  const { objects: natObjects, ...natReport } = nat.report;
  assert.deepEqual(report, natReport);
  assertSameObjects(objects, natObjects);
}

const levels = [1, 2, 3, 4, 5, 6, 7, 8];
for (const level of levels) {
  test(`level ${level}'s demo plays the same in node`, () => {
    const name = `level0${level}`;
    assertSameRun(name, ['sim', '--scene', String(level), '--seconds', '8', '--script',
                         join(root, 'scenes/demo', `${name}.txt`)]);
  });
}

// The SDK stand-ins' threads at work (the dialogs on Android's UI thread, the banner and the
// rewarded video on their networks' callback threads, the toasts), which the browser build runs
// in place; and the launch's random draws (the device's identifier among the preferences).
test('the launch, its dialogs, a banner and a rewarded video play the same in node', () => {
  const script = join(scratch, 'launch.txt');
  writeFileSync(script, '0.5 dialog no\n1 dialog yes\n1.5 click PromotionClose\n3 click Play\n' +
                        '3.5 swipe 540 300 1060 420 0.2\n7 click RewardVideo\n8 ads watch\n');
  assertSameRun('launch', ['sim', '--seconds', '12', '--script', script]);
});
