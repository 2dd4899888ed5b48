#!/usr/bin/env bash
# Peak resident memory of a launch whose promotion picture is a bomb: `flickgoal sim` of the
# loading scene against an HTTPS server on 127.0.0.1 (tests/servers/http_test_server.py) serving
# a per-game document that names the picture, for documents/promo.png and for each bomb of
# tools/picture_bombs.py (inflate_bomb.png: 255 kB inflating to 256 MiB; long_chunk.png: 108
# bytes stating a 1.17 GB chunk). Target: under 64 MiB for each bomb.
#
#   bench/picture_bomb_rss.sh [FLICKGOAL]    default build/release/flickgoal
#
# Peak memory comes from GNU time (`/usr/bin/time -v`); each line also gives the picture's
# warning, or the picture the launch showed.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
flickgoal="${1:-$here/build/release/flickgoal}"
[ -x "$flickgoal" ] || { echo "picture_bomb_rss: no executable $flickgoal" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "picture_bomb_rss: /usr/bin/time is not installed" >&2; exit 2; }

work="$(mktemp -d)"
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/certs" "$work/root"
python3 "$here/tests/servers/smtp_test_server.py" certs "$work/certs"
python3 "$here/tools/picture_bombs.py" "$work/root"
cp "$here/documents/promo.png" "$work/root/"
echo '{"data": []}' >"$work/root/common.json"

# The server serves until its standard input ends: a FIFO held open by this shell.
mkfifo "$work/stdin"
python3 "$here/tests/servers/http_test_server.py" --cert "$work/certs/trusted.crt" \
  --key "$work/certs/trusted.key" --root "$work/root" <"$work/stdin" >"$work/server.out" &
server_pid=$!
exec 3>"$work/stdin"
for _ in $(seq 100); do grep -q '^port ' "$work/server.out" 2>/dev/null && break; sleep 0.1; done
port=$(sed -n 's/^port //p' "$work/server.out")
[ -n "$port" ] || { echo "picture_bomb_rss: the server did not start" >&2; exit 1; }
url="https://127.0.0.1:$port/files"

for picture in promo.png inflate_bomb.png long_chunk.png; do
  printf '{"data": [{"mkey": "needMenuAd", "mvalues": "yes"}, %s, %s]}' \
    '{"mkey": "showexternalad", "mvalues": "com.studio.own"}' \
    "{\"mkey\": \"externalimage\", \"mvalues\": \"$url/$picture\"}" >"$work/root/game.json"
  python3 - "$here/settings/default.json" "$work/settings.json" "$url" "$work/certs/ca.crt" <<'PY'
import json, sys
settings = json.load(open(sys.argv[1]))
settings.update(gameDataUrl=sys.argv[3] + "/game.json", commonDataUrl=sys.argv[3] + "/common.json",
                http={"caBundle": sys.argv[4]})
json.dump(settings, open(sys.argv[2], "w"))
PY
  command=("$flickgoal" sim --seconds 4 --settings "$work/settings.json"
           --prefs "$work/prefs.sqlite" --report "$work/report.json")
  rss_kb=$(/usr/bin/time -v "${command[@]}" 2>&1 >/dev/null |
           sed -n 's/^\s*Maximum resident set size (kbytes): //p')
  shown=$(python3 -c 'import json, sys; r = json.load(open(sys.argv[1]))
w = [l["text"] for l in r["log"] if l["text"].startswith("LoadImageData: ")]
print(w[0] if w else r["config"]["MenuAd_Image"])' "$work/report.json")
  echo "$picture: peak RSS $((rss_kb / 1024)) MiB ($rss_kb kB); $shown"
done
