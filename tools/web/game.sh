# Sourced by tools/web.sh: the game built with emcc, its checks, and the page served.

build_game() {
  local start=$SECONDS
  cmake --preset web >/dev/null
  nice -n 19 cmake --build --preset web -j "$jobs"
  build_icons
  log "game built in $((SECONDS - start)) s: $root/build/web"
}

# The page's icons from the desktop entry's, when it is newer than them.
build_icons() {
  local svg=$root/share/icons/hicolor/scalable/apps/flickgoal.svg icon=$root/build/web/icon-512.png
  [ -f "$icon" ] && [ "$icon" -nt "$svg" ] && [ "$icon" -nt "$root/tools/web/icons.mjs" ] && return
  node "$root/tools/web/icons.mjs" "$root/build/web"
}

# The web preset's tests under node; the native command to compare with is FLICKGOAL_NATIVE, or
# the debug build's.
test_game() {
  local native=${FLICKGOAL_NATIVE:-$root/build/debug/flickgoal}
  [ -x "$native" ] || { log "no native command at $native: build the debug preset first"; exit 1; }
  cmake --preset web -DFG_WEB_NATIVE="$native" >/dev/null
  nice -n 19 cmake --build --preset web -j "$jobs" >/dev/null
  build_icons
  nice -n 19 ctest --preset web
}

# build/web/ on 127.0.0.1 (FLICKGOAL_WEB_PORT, default 8680) until interrupted.
serve_game() {
  log "open http://127.0.0.1:${FLICKGOAL_WEB_PORT:-8680}/ (?scene=N starts at a level)"
  python3 "$root/tests/servers/serve.py" "$root/build/web" "${FLICKGOAL_WEB_PORT:-8680}"
}
