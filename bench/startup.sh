#!/bin/sh
# Start-up of `flickgoal sim --scene 8 --seconds 0.02` against the bare baseline (a program on
# Bullet and DetourCrowd alone that loads level 8's bodies, agents and pre-baked mesh and runs
# one step: bench/baseline/), in one interleaved run: each round runs the baseline, the game
# with a warm navigation mesh cache and the game with a cold one (its cache folder emptied
# first), and, with BEFORE=PATH, another flickgoal binary (today's, to compare with). Prints
# the median wall time of each over N rounds and the ratios to the baseline.
#
#   bench/startup.sh [N]          N rounds (default 30), release build in build/release
#   BEFORE=/path/to/flickgoal bench/startup.sh
set -eu
rounds=${1:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build/release}
game=$build/flickgoal
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --build "$build" --target flickgoal bake_level8 bare_level8 >/dev/null
"$build/bench/bake_level8" "$work/bodies.txt" "$work/level8.mesh"

now() { date +%s%N; }
# Appends the wall time of one run of the command, in microseconds, to the file $1.
timed() {
    out=$1
    shift
    start=$(now)
    "$@" >/dev/null
    echo $((($(now) - start) / 1000)) >>"$out"
}
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

sim="sim --scene 8 --seconds 0.02"
FLICKGOAL_NAV_CACHE=$work/warm "$game" $sim >/dev/null  # the warm cache filled once
for i in $(seq "$rounds"); do
    timed "$work/t.bare" "$build/bench/bare_level8" "$work/bodies.txt" "$work/level8.mesh"
    timed "$work/t.warm" env FLICKGOAL_NAV_CACHE="$work/warm" "$game" $sim
    rm -rf "$work/cold"
    timed "$work/t.cold" env FLICKGOAL_NAV_CACHE="$work/cold" "$game" $sim
    if [ -n "${BEFORE:-}" ]; then timed "$work/t.before" "$BEFORE" $sim; fi
done

bare=$(median "$work/t.bare")
report() {
    m=$(median "$work/t.$1")
    awk -v name="$1" -v m="$m" -v b="$bare" \
        'BEGIN { printf "%-8s median %8.1f ms  %5.2fx the baseline\n", name, m / 1000, m / b }'
}
echo "$rounds interleaved rounds, wall time of the whole process"
report bare
report warm
report cold
if [ -n "${BEFORE:-}" ]; then report before; fi
