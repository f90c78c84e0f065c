# Shared by web.sh and test.sh: builds the libraries of the browser version from
# Debian's source packages with Debian's emscripten, into a cache outside the work
# tree ($HOMEGUARD_WEB_CACHE, default ~/.cache/homeguard-web). Each library is built
# once; a library whose recipe changes here is built again. Source it, then call
# `homeguard_web_env` and `homeguard_web_libs`.
HOMEGUARD_WEB_CACHE=${HOMEGUARD_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/homeguard-web}
HOMEGUARD_WEB_PREFIX=$HOMEGUARD_WEB_CACHE/prefix
HOMEGUARD_WEB_RECIPE=1

homeguard_web_env() {
  # Debian's emcc runs its JavaScript tools with node, which finds their modules only
  # in Debian's folder when node itself is not Debian's.
  export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
  export EM_CACHE=${EM_CACHE:-/usr/share/emscripten/cache}
}

# apt-get source needs a deb-src entry; adding one changes no installed package.
homeguard_web_deb_src() {
  if grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ || grep -qs '^deb-src' /etc/apt/sources.list; then
    return 0
  fi
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' |
    "${sudo[@]}" tee /etc/apt/sources.list.d/homeguard-src.sources >/dev/null
  "${sudo[@]}" apt-get update -qq
}

# Unpacks Debian source package $1 (with Debian's patches) and prints its folder.
homeguard_web_source() {
  local pkg=$1 dir=$HOMEGUARD_WEB_CACHE/src
  mkdir -p "$dir"
  local found
  found=$(find "$dir" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -n1)
  if [ -z "$found" ]; then
    homeguard_web_deb_src
    (cd "$dir" && apt-get source -qq "$pkg" >/dev/null 2>"$dir/$pkg.log") || {
      cat "$dir/$pkg.log" >&2
      return 1
    }
    found=$(find "$dir" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -n1)
  fi
  echo "$found"
}

homeguard_web_built() { [ "$(cat "$HOMEGUARD_WEB_CACHE/stamps/$1" 2>/dev/null)" = "$HOMEGUARD_WEB_RECIPE" ]; }
homeguard_web_mark() {
  mkdir -p "$HOMEGUARD_WEB_CACHE/stamps"
  echo "$HOMEGUARD_WEB_RECIPE" >"$HOMEGUARD_WEB_CACHE/stamps/$1"
}

# Configures, builds and installs the CMake project in $2 as library $1.
homeguard_web_cmake() {
  local name=$1 src=$2
  shift 2
  local build=$HOMEGUARD_WEB_CACHE/build/$name
  rm -rf "$build" && mkdir -p "$build"
  echo "web: building $name" >&2
  emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$HOMEGUARD_WEB_PREFIX" -DCMAKE_PREFIX_PATH="$HOMEGUARD_WEB_PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$HOMEGUARD_WEB_PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" >"$build.log" 2>&1 &&
    cmake --build "$build" -j"${HOMEGUARD_JOBS:-4}" >>"$build.log" 2>&1 &&
    cmake --install "$build" >>"$build.log" 2>&1 || {
    tail -n 40 "$build.log" >&2
    return 1
  }
  homeguard_web_mark "$name"
}

homeguard_web_sdl2() {
  homeguard_web_built sdl2 && return 0
  local src
  src=$(homeguard_web_source libsdl2) || return 1
  homeguard_web_cmake sdl2 "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
}

homeguard_web_freetype() {
  homeguard_web_built freetype && return 0
  local src
  src=$(homeguard_web_source freetype) || return 1
  homeguard_web_cmake freetype "$src" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

homeguard_web_sdl2_ttf() {
  homeguard_web_built sdl2_ttf && return 0
  local src
  src=$(homeguard_web_source libsdl2-ttf) || return 1
  homeguard_web_cmake sdl2_ttf "$src" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}

# The game synthesises its sounds: the mixer needs no decoder at all.
homeguard_web_sdl2_mixer() {
  homeguard_web_built sdl2_mixer && return 0
  local src
  src=$(homeguard_web_source libsdl2-mixer) || return 1
  homeguard_web_cmake sdl2_mixer "$src" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_GME=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=OFF -DSDL2MIXER_WAVPACK=OFF
}

homeguard_web_box2d() {
  homeguard_web_built box2d && return 0
  local src
  src=$(homeguard_web_source box2d) || return 1
  homeguard_web_cmake box2d "$src" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}

homeguard_web_json() {
  homeguard_web_built json && return 0
  local src
  src=$(homeguard_web_source nlohmann-json3) || return 1
  homeguard_web_cmake json "$src" -DJSON_BuildTests=OFF -DJSON_Install=ON
}

# Debian's SQLite source has no amalgamation: sqlite3.c is made natively (with tclsh),
# then compiled without threads, which the page does not have.
homeguard_web_sqlite() {
  homeguard_web_built sqlite && return 0
  local src build=$HOMEGUARD_WEB_CACHE/build/sqlite
  src=$(homeguard_web_source sqlite3) || return 1
  echo "web: building sqlite" >&2
  rm -rf "$build" && mkdir -p "$build" "$HOMEGUARD_WEB_PREFIX/include" "$HOMEGUARD_WEB_PREFIX/lib"
  (cd "$build" && "$src/configure" >configure.log 2>&1 && make -j"${HOMEGUARD_JOBS:-4}" sqlite3.c >make.log 2>&1 &&
    emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c sqlite3.c -o sqlite3.o &&
    emar rcs "$HOMEGUARD_WEB_PREFIX/lib/libsqlite3.a" sqlite3.o &&
    cp sqlite3.h sqlite3ext.h "$HOMEGUARD_WEB_PREFIX/include/") || {
    tail -n 40 "$build"/*.log >&2
    return 1
  }
  homeguard_web_mark sqlite
}

# SDL2's configure runs one compiler check after another for minutes: the libraries
# that do not need SDL2 build beside it.
homeguard_web_libs() {
  mkdir -p "$HOMEGUARD_WEB_PREFIX"
  homeguard_web_deb_src
  homeguard_web_sdl2 &
  local sdl=$!
  homeguard_web_freetype && homeguard_web_box2d && homeguard_web_json && homeguard_web_sqlite || {
    wait "$sdl" || true
    return 1
  }
  wait "$sdl" || return 1
  homeguard_web_sdl2_ttf || return 1
  homeguard_web_sdl2_mixer
}
