# Shared by scripts/run and scripts/test: install what is missing, configure, build.
# shellcheck shell=bash

QUILLANE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# What building the program needs on Debian 12.
QUILLANE_BUILD_PACKAGES=(
  g++ cmake ninja-build pkg-config ccache mold
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-multimedia-dev qt6-l10n-tools qt6-tools-dev
  libgl-dev libx11-dev libxcb1-dev libxtst-dev libxcb-keysyms1-dev libxcb-shape0-dev libxcb-render0-dev
  libxcb-xfixes0-dev libxcb-xinput-dev libxcb-shm0-dev libxi-dev libglib2.0-dev
  libtesseract-dev libzxing-dev libcld2-dev libicu-dev qtkeychain-qt6-dev libsecret-1-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev libfftw3-dev
  libpulse-dev libpoppler-qt6-dev
)
# What the running program finds at run time rather than links: its reading models, translation,
# fonts, Qt's picture formats and Chinese texts, the desktop's opener.
QUILLANE_RUN_PACKAGES=(
  tesseract-ocr-eng tesseract-ocr-chi-sim apertium apertium-eng-spa fonts-noto-cjk
  fonts-dejavu-core qt6-image-formats-plugins qt6-translations-l10n xdg-utils
)
# What the tests and benchmarks add: their libraries, and the headless desktop session they run
# in (X server, window manager, D-Bus, keyring, sound server, input method) with the tools they
# drive it with, and the fonts small text is drawn in to be read.
QUILLANE_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb openbox x11-utils x11-xserver-utils xdotool xclip trayer procps dbus gnome-keyring
  libsecret-1-0 pulseaudio pulseaudio-utils python3-dbusmock ffmpeg gnome-screenshot
  libglib2.0-bin xterm ibus ibus-libpinyin
  fonts-liberation2 fonts-noto-core fonts-noto-mono xfonts-base
)
# What making the Debian package adds (dpkg-shlibdeps; CPack asks file which files are programs).
QUILLANE_PACKAGE_PACKAGES=(dpkg-dev file)

quillane_install_missing() {
  local missing=()
  local package
  # One question to dpkg for all of them: asked one by one they take seconds.
  local -A installed=()
  while read -r package; do installed["$package"]=1; done < <(
    dpkg-query -W -f='${Package} ${Status}\n' "$@" 2>/dev/null | awk '/ install ok installed$/ { print $1 }')
  for package in "$@"; do
    [ -n "${installed[$package]:-}" ] || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures (once, and again when the tests are wanted and were left out) and builds into
# $QUILLANE_BUILD (default build/). QUILLANE_WITH_TESTS=0 configures a new build without the
# tests and benchmarks. The arguments are the targets to build; none builds everything.
quillane_build() {
  QUILLANE_BUILD="${QUILLANE_BUILD:-$QUILLANE_ROOT/build}"
  local with_tests="${QUILLANE_WITH_TESTS:-1}"
  if [ ! -f "$QUILLANE_BUILD/build.ninja" ]; then
    local switch=ON
    [ "$with_tests" = 1 ] || switch=OFF
    cmake -S "$QUILLANE_ROOT" -B "$QUILLANE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DQUILLANE_TESTS="$switch" -DQUILLANE_BENCH="$switch"
  elif [ "$with_tests" = 1 ] && grep -q '^QUILLANE_TESTS:BOOL=OFF' "$QUILLANE_BUILD/CMakeCache.txt"; then
    cmake "$QUILLANE_BUILD" -DQUILLANE_TESTS=ON -DQUILLANE_BENCH=ON
  fi
  cmake --build "$QUILLANE_BUILD" -j "$(nproc)" ${1:+--target "$@"}
}
