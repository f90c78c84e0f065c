#!/usr/bin/env bash
# Makes the Debian package as a release would (cpack -G DEB), and checks it: lintian finds
# no error, it depends on the libraries the program links, and it holds the program, its
# data and the desktop files where the installed layout puts them.
# usage: debian_package.sh BUILD_DIR VERSION APP_ID
set -euo pipefail
build=$1 version=$2 app=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >cpack.txt) ||
  { cat "$work/cpack.txt" >&2; fail "cpack failed"; }
deb=$(ls "$work"/homeguard_"$version"_*.deb)
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package carries version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libbox2d2 libsqlite3-0 libstdc++6 libc6; do
  tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | grep -qxF "$lib" || fail "no dependency on $lib: $depends"
done
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/files.txt"
for f in ./usr/games/homeguard ./usr/share/games/homeguard/scenes/scene1.json ./usr/share/games/homeguard/assets/fonts/DejaVuSans-Bold.ttf \
         ./usr/share/applications/$app.desktop ./usr/share/metainfo/$app.metainfo.xml \
         ./usr/share/icons/hicolor/256x256/apps/$app.png ./usr/share/doc/homeguard/copyright; do
  grep -qxF "$f" "$work/files.txt" || fail "the package lacks $f"
done
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 ||
  { cat "$work/lintian.txt" >&2; fail "lintian reports errors"; }
cat "$work/lintian.txt"
echo "debian package: ok"
