#!/usr/bin/env bash
# Installs the game into a temporary prefix, moves the prefix elsewhere (as a packager or
# a player unpacking it somewhere would), and starts the moved program headless: it must
# find its own scenes, sounds and font there, not the source tree's, print its version,
# and carry a launcher entry and metainfo that validate.
# usage: installed_game.sh BUILD_DIR VERSION APP_ID
set -euo pipefail
build=$1 version=$2 app=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/first" >/dev/null
mv "$work/first" "$work/moved"
prefix=$work/moved
bin=$prefix/games/homeguard
share=$prefix/share
for f in "$bin" "$share/games/homeguard/scenes/scene0.json" "$share/games/homeguard/scenes/scene1.json" \
         "$share/games/homeguard/assets/sounds.json" "$share/games/homeguard/assets/fonts/DejaVuSans-Bold.ttf" \
         "$share/applications/$app.desktop" "$share/metainfo/$app.metainfo.xml" \
         "$share/icons/hicolor/scalable/apps/$app.svg" "$share/man/man6/homeguard.6.gz"; do
  [ -f "$f" ] || fail "not installed: ${f#"$prefix"/}"
done
for size in 16 24 32 48 64 128 256 512; do
  png=$share/icons/hicolor/${size}x${size}/apps/$app.png
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  [ "$(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n')" = "$(printf '%08x%08x' "$size" "$size")" ] ||
    fail "the ${size}x${size} icon has another size"
done

[ "$("$bin" --version)" = "homeguard $version" ] || fail "--version printed \"$("$bin" --version)\""
desktop-file-validate "$share/applications/$app.desktop" || fail "the desktop entry does not validate"
# --no-net: the check of the screenshot's and home page's addresses needs the network.
appstreamcli validate --no-net --pedantic "$share/metainfo/$app.metainfo.xml" >"$work/appstream.txt" ||
  { cat "$work/appstream.txt" >&2; fail "the metainfo does not validate"; }

# Headless, with nothing pointing at the source tree: the window on SDL's offscreen driver.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
unset HOMEGUARD_ASSETS
"$bin" --store "$work/progress.db" --screenshot "$work/shot.png" --after 1 2>"$work/err.txt" ||
  { cat "$work/err.txt" >&2; fail "the installed game did not run"; }
[ -s "$work/shot.png" ] || fail "no screenshot written"
[ ! -s "$work/err.txt" ] || { cat "$work/err.txt" >&2; fail "the installed game told the player something"; }
printf 'load 1\npress ButtonStartGame\nrun 1\ntime\n' | "$bin" sim >"$work/sim.txt" 2>&1 ||
  { cat "$work/sim.txt" >&2; fail "sim did not run on the installed scenes"; }

# The files it read are the moved prefix's own: spoilt there, they are what it names.
printf 'not a font' >"$share/games/homeguard/assets/fonts/DejaVuSans-Bold.ttf"
"$bin" --store "$work/progress.db" --screenshot "$work/shot.png" --after 0 2>"$work/err.txt" || true
grep -qF "$share/games/homeguard/assets/fonts/DejaVuSans-Bold.ttf" "$work/err.txt" ||
  { cat "$work/err.txt" >&2; fail "the game did not read the moved prefix's font"; }
rm "$share/games/homeguard/scenes/scene1.json"
if printf 'load 1\n' | "$bin" sim >"$work/sim.txt" 2>&1; then fail "sim loaded a scene the moved prefix lacks"; fi
grep -qF "$share/games/homeguard/scenes/scene1.json" "$work/sim.txt" ||
  { cat "$work/sim.txt" >&2; fail "sim did not look for the moved prefix's scene"; }
echo "installed game: ok"
