# Shared by play.sh and test.sh: installs the Debian packages the build needs
# (only those missing), then configures and builds. Source it, then call
# `homeguard_setup TARGET...`.
HOMEGUARD_PACKAGES=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev libsqlite3-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # the icons drawn from web/icon.svg; the install and package tests' checkers; the
  # Debian package's dependencies read from the program (dpkg-shlibdeps, file)
  librsvg2-bin desktop-file-utils appstream lintian dpkg-dev file
)
# The browser build and its test: the compiler, the tools that unpack and build
# Debian's library sources, node for the site's own steps, the font subsetter that cuts
# the page's font (its icons are drawn by librsvg2-bin above), and the browser that drives the page.
HOMEGUARD_WEB_PACKAGES=(
  emscripten ninja-build dpkg-dev xz-utils tcl nodejs fonttools chromium
)

# `homeguard_install_missing web` adds the browser build's packages.
homeguard_install_missing() {
  local wanted=("${HOMEGUARD_PACKAGES[@]}")
  [ "${1:-}" = web ] && wanted+=("${HOMEGUARD_WEB_PACKAGES[@]}")
  local missing=()
  local p
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-upgrade --no-install-recommends "${missing[@]}"
}

# Configures and builds the `dev` preset (build/, optimised with debug info,
# warnings are errors): the build every script and the tests use.
homeguard_setup() {
  homeguard_install_missing
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  cmake --preset dev >/dev/null
  cmake --build --preset dev -j"$jobs" --target "$@"
}
