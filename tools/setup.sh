#!/usr/bin/env bash
# Installs every Debian package qel needs to build, run and test. Safe to run again.
set -euo pipefail
# xfonts-base: the X11 message boxes draw their text with core X fonts.
# xvfb to imagemagick: the desktop suite (tests/desktop) runs the program on
# virtual displays under a window manager and drives it (x11-utils: xwininfo,
# xprop, xmessage); imagemagick's import takes screenshots by hand;
# x11-xserver-utils' xmodmap binds keys for the typing check (tests/sdl/typing).
packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libvorbis-dev libogg-dev libsoxr-dev libfreetype-dev libfontconfig-dev
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev
  zlib1g-dev libpng-dev fonts-ipafont-gothic xfonts-base sox vorbis-tools
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb openbox xdotool x11-utils wmctrl libx11-dev imagemagick x11-xserver-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "missing packages: ${missing[*]}; run as root: su -c 'bash tools/setup.sh'" >&2
      exit 1
    fi
    sudo="sudo"
  fi
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
