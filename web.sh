#!/usr/bin/env bash
# Builds the browser version: installs what is missing, builds the libraries from
# Debian's sources into a cache outside the work tree (once), then the game.
# Writes homeguard.html and its files to build-web/site/ (or $HOMEGUARD_WEB_OUT).
# Serve that folder to play: see the README.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
source scripts/web_libs.sh

homeguard_install_missing web
homeguard_web_env
homeguard_web_libs

out=${HOMEGUARD_WEB_OUT:-$PWD/build-web/site}
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$HOMEGUARD_WEB_PREFIX" -DCMAKE_FIND_ROOT_PATH="$HOMEGUARD_WEB_PREFIX" \
  -DHOMEGUARD_WEB_OUT="$out" >/dev/null
cmake --build build-web -j"${HOMEGUARD_JOBS:-4}"
echo "web build: $out/homeguard.html"
