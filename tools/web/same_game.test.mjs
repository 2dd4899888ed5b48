// The headless game built for node plays as the native one: for each level's demo script the
// same log on standard output, the same outcome, and in the report every object in the same
// state, positions and velocities within a millimetre (per second).
// node --test tools/web/same_game.test.mjs, with FLICKGOAL_NATIVE and FLICKGOAL_WEB_JS naming
// the two commands (tools/web.sh test sets them).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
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

const levels = [1, 2, 3, 4, 5, 6, 7, 8];
for (const level of levels) {
  test(`level ${level}'s demo plays the same in node`, () => {
    const name = `level0${level}`;
    const args = ['sim', '--scene', String(level), '--seconds', '8', '--script',
                  join(root, 'scenes/demo', `${name}.txt`)];
    const nat = run('native', args, join(scratch, `${name}.native.json`));
    const web = run('web', args, join(scratch, `${name}.web.json`));
    assert.equal(web.log, nat.log);
    const { objects, ...report } = web.report;
    const { objects: natObjects, ...natReport } = nat.report;
    assert.deepEqual(report, natReport);
    assertSameObjects(objects, natObjects);
  });
}
