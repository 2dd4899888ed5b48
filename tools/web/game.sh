# Sourced by tools/web.sh: the game built with emcc, and its checks.

build_game() {
  local start=$SECONDS
  cmake --preset web -DFETCHCONTENT_SOURCE_DIR_RECASTNAVIGATION="$(recast_dir)" >/dev/null
  nice -n 19 cmake --build --preset web -j "$jobs"
  log "game built in $((SECONDS - start)) s: $root/build/web"
}

# The native command to compare with: FLICKGOAL_NATIVE, or the debug build's.
test_game() {
  local native=${FLICKGOAL_NATIVE:-$root/build/debug/flickgoal}
  [ -x "$native" ] || { log "no native command at $native: build the debug preset first"; exit 1; }
  FLICKGOAL_NATIVE=$native FLICKGOAL_WEB_JS=$root/build/web/flickgoal.js \
    node --test "$root/tools/web/same_game.test.mjs"
}
