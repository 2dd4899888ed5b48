#!/usr/bin/env bash
# The headless binary's footprint: the peak resident memory of a 60 s sim of level 8 (the
# hardest) with its demo script, and the start-up time of a sim that runs one frame of it.
#
#   bench/footprint.sh [FLICKGOAL [RUNS]]    default build/release/flickgoal, 21 start-up runs
#
# Prints each command as run. Start-up is the wall time of the whole process (load, read the
# scenes and settings, build level 8 and its navigation mesh, one frame, exit): the median and
# the fastest of RUNS runs. Peak memory comes from GNU time (`/usr/bin/time -v`).
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
flickgoal="${1:-$here/build/release/flickgoal}"
runs="${2:-21}"
script="$here/scenes/demo/level08.txt"
[ -x "$flickgoal" ] || { echo "footprint: no executable $flickgoal (build the release preset)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "footprint: /usr/bin/time is not installed (Debian package time)" >&2; exit 2; }

rss_command=("$flickgoal" sim --scene 8 --seconds 60 --script "$script")
echo "peak RSS: /usr/bin/time -v ${rss_command[*]} >/dev/null"
rss_kb=$(/usr/bin/time -v "${rss_command[@]}" 2>&1 >/dev/null |
         sed -n 's/^\s*Maximum resident set size (kbytes): //p')
echo "  peak RSS $((rss_kb / 1024)) MiB ($rss_kb kB)"

start_command=("$flickgoal" sim --scene 8 --seconds 0.02)
echo "start-up: ${start_command[*]} >/dev/null, $runs runs"
"${start_command[@]}" >/dev/null  # the page cache warmed
times=()
for _ in $(seq "$runs"); do
  t0=$EPOCHREALTIME
  "${start_command[@]}" >/dev/null
  t1=$EPOCHREALTIME
  times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { print (b - a) * 1000 }')")
done
sorted=$(printf '%s\n' "${times[@]}" | sort -g)
median=$(echo "$sorted" | sed -n "$(( (runs + 1) / 2 ))p")
fastest=$(echo "$sorted" | head -1)
printf '  start-up median %.1f ms, fastest %.1f ms\n' "$median" "$fastest"
