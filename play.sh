#!/usr/bin/env bash
# Starts the game: installs missing Debian packages, builds, opens the window.
# Flags go through to the game (./play.sh --help lists them).
set -euo pipefail
cd "$(dirname "$0")"
# Help at once: from the game when it is built, else from the README, never after a build.
if [[ " $* " == *" --help "* ]]; then
  if [ -x build/homeguard ]; then exec ./build/homeguard --help; fi
  sed -n '/^## Playing/,/^## Headless/{/^## Headless/d;/^```/d;p}' README.md
  exit 0
fi
if [[ " $* " != *" --screenshot "* ]] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "homeguard: no display to open a window on (set DISPLAY, or run under xvfb-run)" >&2
  exit 1
fi
source scripts/setup.sh
homeguard_setup homeguard >&2  # the game's own output stays on stdout
exec ./build/homeguard "$@"
