#!/usr/bin/env bash
# The engine's cost per frame in the browser page against the native window, on level 8's demo:
# the same 480 frames of 1/60 s of game time, each frame's work less its drawing, measured inside
# each program. Target: the page within 2x of native.
#
# Two regimes, each program in both, since a frame's cost depends on how often frames come (a
# CPU that idles between frames runs the next one colder):
#   paced    one frame per 60 Hz display frame, as on a phone: the page on the browser's
#            animation frames, the window with --fps-cap 60;
#   unpaced  as fast as each goes: the page with ?unpaced, the window without a cap.
# Rounds interleave the four. The page runs twice per browser (tools/web/frames.mjs 8 2): its
# first run includes V8's baseline code, before the optimised code takes over.
#
#   nice -n -10 bench/web_engine.sh [ROUNDS]   default 5 rounds
#
# Needs build/release (the window) and build/web (tools/web.sh build), xvfb-run and chromium.
# Prints each run's figure, then per regime the medians and the page's ratio to native.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
rounds="${1:-5}"
flickgoal="$here/build/release/flickgoal"
[ -x "$flickgoal" ] || { echo "web_engine: no $flickgoal (build the release preset)" >&2; exit 2; }
[ -f "$here/build/web/flickgoal-page.wasm" ] || { echo "web_engine: no page (tools/web.sh build)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "web_engine: xvfb-run is not installed (Debian package xvfb)" >&2; exit 2; }
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# native REGIME [OPTIONS...]: one window run, its engine ms appended to $work/native-REGIME.
native() {
    local regime=$1
    shift
    xvfb-run -a -s "-screen 0 1024x768x24" "$flickgoal" play --size 390x700 --scene 8 \
        --script "$here/scenes/demo/level08.txt" --frames 480 --stats --prefs :memory: "$@" 2>&1 |
        sed -n 's/.*and the engine \([0-9.]*\) ms.*/\1/p' | tee -a "$work/native-$regime"
}

# page REGIME [--unpaced]: one browser, two runs, their engine ms appended to $work/page-REGIME.
page() {
    local regime=$1
    shift
    node "$here/tools/web/frames.mjs" "$@" 8 2 | sed -n 's/.*"engineMs":\([0-9.]*\).*/\1/p' |
        tee -a "$work/page-$regime"
}

for round in $(seq "$rounds"); do
    echo "round $round: native paced, native unpaced, page paced (2 runs), page unpaced (2 runs)"
    native paced --fps-cap 60
    native unpaced
    page paced
    page unpaced --unpaced
done

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
range() { sort -n "$1" | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%s to %s", lo, hi }'; }
for regime in paced unpaced; do
    n=$(median "$work/native-$regime")
    p=$(median "$work/page-$regime")
    echo "$regime: native $n ms ($(range "$work/native-$regime")), page $p ms" \
        "($(range "$work/page-$regime")): the page at $(awk -v p="$p" -v n="$n" 'BEGIN { printf "%.2f", p / n }')x native"
done
