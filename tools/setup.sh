#!/usr/bin/env bash
# Installs the Debian packages the project builds with; `tools/setup.sh web` those of the browser
# build too (tools/web.sh). Idempotent: when every package is present it only asks dpkg and
# returns.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libbullet-dev librecast-dev libsqlite3-dev nlohmann-json3-dev libcli11-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev clang clang-format libclang-rt-14-dev
  libsdl2-dev libimgui-dev libgl-dev libgl1-mesa-dri fonts-dejavu-core xvfb xauth time
  libcurl4-openssl-dev python3-aiosmtpd openssl
  libsystemd-dev dbus-daemon python3-dbus
)
# The browser build: the compiler, node for its tools and the headless runs, `apt-get source`
# and tclsh for Debian's source packages, the headless browser for the page's tests.
web_packages=(emscripten nodejs dpkg-dev tcl chromium python3 openssl)
[ "${1:-}" = web ] && packages+=("${web_packages[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
