#!/usr/bin/env bash
# The window's drawing at play: level 8's demo (the heaviest picture: walls, a keeper, four
# defenders) under Xvfb on 2 cores at the default window size.
#   fps  with the frame cap off, from `--stats` (target: at least 60)
#   CPU  of the window process (every thread, user and system) with --fps-cap 60, as a share of
#        one core, over a span of the demo after it settled
#
#   bench/window_fps.sh [FLICKGOAL [RUNS [PLAY OPTIONS...]]]   default build/release/flickgoal, 3
#   bench/window_fps.sh build/release/flickgoal 3 --tier low   a pinned tier
#
# Needs xvfb-run (Debian package xvfb) and taskset (util-linux). Prints the commands, each run's
# figures and the tier lines of --stats, then the medians. The machine's load is printed too:
# software GL shares the cores with whatever else runs.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
flickgoal="${1:-$here/build/release/flickgoal}"
runs="${2:-3}"
shift $(( $# < 2 ? $# : 2 ))
cores=0,1
settle=2   # s: the window opened, the scene loaded, the first frames drawn
seconds=5  # s of the demo's 8 at 60 frames a second
[ -x "$flickgoal" ] || { echo "window_fps: no executable $flickgoal (build the release preset)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "window_fps: xvfb-run is not installed (Debian package xvfb)" >&2; exit 2; }
cd "$here"
demo=(play --scene 8 --script scenes/demo/level08.txt --frames 480 --stats "$@")

# One run with the cap off: prints --stats' fps, then its tier lines on stderr.
fps_run() {
    local out
    out=$(taskset -c "$cores" xvfb-run -a "$flickgoal" "${demo[@]}" --fps-cap 0 2>&1)
    grep -i "tier" <<<"$out" | sed 's/^/    /' >&2 || true
    sed -n 's/^stats: [0-9]* frames, \([0-9.]*\) fps.*/\1/p' <<<"$out"
}

# One run capped at 60: prints the window process's CPU share of one core, in percent.
cpu_run() {
    taskset -c "$cores" xvfb-run -a bash -c '
        ticks() { sed "s/.*) //" "/proc/$1/stat" | awk "{ print \$12 + \$13 }"; }
        flickgoal=$1 settle=$2 seconds=$3; shift 3
        "$flickgoal" "$@" --fps-cap 60 >/dev/null 2>&1 &
        pid=$!
        sleep "$settle"
        kill -0 "$pid" 2>/dev/null || { echo "window_fps: the window exited before it settled" >&2; exit 1; }
        a=$(ticks "$pid"); t0=$EPOCHREALTIME
        sleep "$seconds"
        b=$(ticks "$pid"); t1=$EPOCHREALTIME
        wait "$pid" 2>/dev/null || true
        awk -v a="$a" -v b="$b" -v t0="$t0" -v t1="$t1" -v hz="$(getconf CLK_TCK)" \
            "BEGIN { printf \"%.1f\n\", 100 * (b - a) / hz / (t1 - t0) }"
    ' cpu "$flickgoal" "$settle" "$seconds" "${demo[@]}"
}

median() { sort -g | sed -n "$(( (runs + 1) / 2 ))p"; }  # the lower middle of an even count

echo "load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
# $runs runs of `$1` (a run function), each printed with the unit `$2`, then their median.
runs_of() {
    local figures=() f
    for _ in $(seq "$runs"); do
        f=$("$1")
        echo "  $f $2"
        figures+=("$f")
    done
    echo "  median $(printf '%s\n' "${figures[@]}" | median) $2"
}

echo "taskset -c $cores xvfb-run -a $flickgoal ${demo[*]} --fps-cap 0, $runs runs"
runs_of fps_run fps
echo "the same with --fps-cap 60: CPU over $seconds s after $settle s, $runs runs"
runs_of cpu_run "% of one core"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
