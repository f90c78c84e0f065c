#!/usr/bin/env bash
# Builds the browser version: installs what is missing, builds the libraries from
# Debian's sources into a cache outside the work tree (once), then the game.
# Writes homeguard.html and its files to build-web/site/ (or $HOMEGUARD_WEB_OUT).
# HOMEGUARD_JOBS sets the build's parallel jobs (default 4); HOMEGUARD_WERROR=ON makes
# warnings errors, as test.sh does (a release build leaves them warnings). Not a CMake
# preset: emcmake supplies the toolchain, and the libraries' prefix is a cache outside
# the work tree that web_libs.sh finds at run time.
# Serve that folder to play: see the README.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
source scripts/web_libs.sh

homeguard_install_missing web
homeguard_web_env
homeguard_web_libs

build=${HOMEGUARD_WEB_BUILD:-$PWD/build-web}
out=${HOMEGUARD_WEB_OUT:-$build/site}
# The install prompt shows screenshots of the game: taken with the native build when
# there is one (test.sh builds it first), on a store of their own.
if [ -x build/homeguard ]; then
  mkdir -p "$out"
  shots=$(mktemp -d)
  SDL_VIDEODRIVER=offscreen build/homeguard --store "$shots/progress.db" --screenshot "$out/screenshot-title.png" --after 2 \
    >/dev/null 2>&1 || rm -f "$out/screenshot-title.png"
  rm -rf "$shots"
fi
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$HOMEGUARD_WEB_PREFIX" -DCMAKE_FIND_ROOT_PATH="$HOMEGUARD_WEB_PREFIX" \
  -DHOMEGUARD_WEB_OUT="$out" -DHOMEGUARD_WERROR="${HOMEGUARD_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j"${HOMEGUARD_JOBS:-4}"
echo "web build: $out/homeguard.html"
