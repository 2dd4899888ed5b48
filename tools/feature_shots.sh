#!/usr/bin/env bash
# The pictures of the footballers and the flick in docs/images/, made by the game itself under
# Xvfb at 540 x 960 from scripted input: the kick in three frames and the turf it throws up, a
# long press steering the ball, the net's bulge in three frames, a tackle, a dive and the
# collapse's inset.
#   tools/feature_shots.sh [FLICKGOAL-WINDOW [FOLDER]]
# defaults: build/release/flickgoal-window, docs/images. Two runs at a time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/release/flickgoal-window}
out=${2:-$root/docs/images}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

shot() {  # NAME SCENE FRAMES SCRIPT [SIZE [SCENES]]
  xvfb-run -a -s '-screen 0 1280x2048x24' "$bin" play --size "${5:-540x960}" --scene "$2" \
    --script "$4" --frames "$3" --screenshot "$out/$1.png" --scenes "${6:-$root/scenes}" \
    >/dev/null 2>&1 || { echo "feature_shots: $1 failed" >&2; return 1; }
}

# A straight flick up the screen, released at 1.75 s: the boot meets the ball at 1.83 s.
flick=$root/scenes/demo/level01.txt
# A long press: the finger rests, then drags to the right and up, one step a frame.
steer=$work/steer.txt
{
  echo "1.0 click Play"
  echo "1.5 press 540 400"
  awk 'BEGIN { for (i = 0; i <= 30; ++i) printf "%.4f move %d %d\n", 1.8 + i / 60, 540 + 6 * i, 400 + 3 * i }'
} >"$steer"
# A lofted flick into the net; the shipped scenes with the goal's trigger untagged (no panel
# hides the net) and level 1 seen from high behind the goal (the follow camera's rig kept, its
# camera moved to a still one).
lob=$work/lob.txt
printf '1.0 click Play\n1.5 swipe 540 300 540 680 0.15\n' >"$lob"
cp -r "$root/scenes" "$work/scenes"
python3 -c '
import json, sys
folder = sys.argv[1]
pitch = json.load(open(folder + "/prefabs/pitch.json"))
for child in pitch["children"]:
    if child.get("tag") == "Goal":
        child["tag"] = "Untagged"
json.dump(pitch, open(folder + "/prefabs/pitch.json", "w"))
level = json.load(open(folder + "/level01.json"))
for o in level["objects"]:
    if o.get("name") == "MainCamera":
        o["name"], o["tag"] = "FollowRig", "Untagged"
        o["components"] = [c for c in o["components"] if c["type"] != "Camera"]
level["objects"].append({"name": "NetCam", "tag": "MainCamera", "position": [4.5, 4.2, 27.5],
                         "rotation": [28, -142, 0], "components": [{"type": "Camera"}]})
json.dump(level, open(folder + "/level01.json", "w"))
' "$work/scenes"

shot kick1 1 85 "$flick" &
shot kick2 1 102 "$flick" &
wait
shot kick3 1 110 "$flick" &
shot turf_spray 1 "${TURF_FRAME:-111}" "$flick" &
wait
shot steer 1 126 "$steer" &
shot tackle 5 127 "$root/scenes/demo/level05.txt" &
wait
shot net1 1 163 "$lob" 540x960 "$work/scenes" &
shot net2 1 166 "$lob" 540x960 "$work/scenes" &
wait
shot net3 1 180 "$lob" 540x960 "$work/scenes" &
shot dive 3 "${DIVE_FRAME:-165}" "$root/scenes/demo/level03.txt" &
wait
shot collapse 8 240 "$root/scenes/demo/level08.txt" 1080x1920
echo "feature_shots: pictures in $out"
