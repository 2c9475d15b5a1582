# Shared by scripts/run and scripts/test: install what is missing, configure, build.
# shellcheck shell=bash

QUILLANE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Everything the program, its build and its tests need on Debian 12.
QUILLANE_BUILD_PACKAGES=(
  g++ cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-multimedia-dev qt6-l10n-tools qt6-tools-dev
  libgl-dev libx11-dev libxcb1-dev libxtst-dev libxcb-keysyms1-dev libxcb-shape0-dev libxcb-render0-dev
  libxcb-xfixes0-dev libxcb-xinput-dev libxcb-shm0-dev libxi-dev libglib2.0-dev
  libtesseract-dev libzxing-dev libcld2-dev libicu-dev qtkeychain-qt6-dev libsecret-1-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev libfftw3-dev
  libpulse-dev
  libgtest-dev libgmock-dev libbenchmark-dev libpoppler-qt6-dev
)
QUILLANE_RUN_PACKAGES=(
  xvfb openbox x11-utils x11-xserver-utils xdotool xclip trayer procps dbus gnome-keyring libsecret-1-0
  pulseaudio pulseaudio-utils python3-dbusmock tesseract-ocr-eng tesseract-ocr-chi-sim
  fonts-noto-cjk fonts-dejavu-core apertium apertium-eng-spa ffmpeg gnome-screenshot
  libglib2.0-bin qt6-image-formats-plugins qt6-translations-l10n xdg-utils xterm
  ibus ibus-libpinyin
)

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

# Configures (once) and builds into $QUILLANE_BUILD (default build/): the targets named, or
# everything.
quillane_build() {
  QUILLANE_BUILD="${QUILLANE_BUILD:-$QUILLANE_ROOT/build}"
  if [ ! -f "$QUILLANE_BUILD/build.ninja" ]; then
    cmake -S "$QUILLANE_ROOT" -B "$QUILLANE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  cmake --build "$QUILLANE_BUILD" -j "$(nproc)" ${1:+--target "$@"}
}
