#!/usr/bin/env bash
# The picture galleries of docs/images/, made by the game itself under Xvfb from the demo
# scripts, in a 270 x 480 window (a quarter of the default's pixels, to keep the tree small):
# every level before the kick (frame 90, the menu gone) and after its goal (frame 240), and the
# first launch's loading screen with its first dialog (frame 30), the rate prompt over a level,
# a banner under level 1 in play (the world ends above it), and a tall phone's window (9:19.5)
# filled without bars.
#   tools/screenshots.sh [FLICKGOAL-WINDOW [FOLDER]]
# defaults: build/release/flickgoal-window, docs/images/after. Two runs at a time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/release/flickgoal-window}
out=${2:-$root/docs/images/after}
mkdir -p "$out"

shot() {  # NAME SCENE FRAMES [SCRIPT [SIZE]]
  local script=()
  [ -n "${4:-}" ] && script=(--script "$4")
  xvfb-run -a -s '-screen 0 1280x1024x24' "$bin" play --size "${5:-270x480}" --scene "$2" \
    "${script[@]}" --frames "$3" --screenshot "$out/$1.png" >/dev/null 2>&1 ||
    { echo "screenshots: $1 failed" >&2; return 1; }
}

for level in 1 2 3 4 5 6 7 8; do
  demo=$root/scenes/demo/level0$level.txt
  shot "level0${level}" "$level" 90 "$demo" &
  shot "level0${level}-goal" "$level" 240 "$demo" &
  wait
done
shot launch 0 30
rate=$(mktemp)
banner=$(mktemp)
trap 'rm -f "$rate" "$banner"' EXIT
echo "0.5 call RateManager.OpenRate" >"$rate"
printf '%s\n' "0.5 dialog no" "1 dialog yes" "1.5 click PromotionClose" "3 click Play" \
  "3.5 call ZuData.AdsIntlize" "4 call ZuData.RequestBanner" >"$banner"
shot rate-prompt 1 60 "$rate" &
shot banner 0 330 "$banner" &
shot tall-window 2 90 "$root/scenes/demo/level02.txt" 270x585 &
wait
echo "screenshots: $(ls "$out"/*.png | wc -l) pictures in $out"
