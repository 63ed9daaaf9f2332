#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev zlib1g-dev libpng-dev
  console-data console-setup-linux
)
if [ "${1:-}" = "--tests" ]; then
  # The window tests run the programs under Xvfb, some under the window
  # manager openbox (which frames, moves and minimises their windows), drive
  # them with xdotool and photograph them with ImageMagick; libx11-dev builds
  # their own small X clients (libxtst-dev the window benchmark's). llvm
  # brings llvm-symbolizer, without which a fuzz harness's crash report names
  # no functions.
  packages+=(
    libgtest-dev libbenchmark-dev libgif-dev
    clang libclang-rt-14-dev llvm
    xvfb openbox xdotool imagemagick x11-utils libx11-dev libxtst-dev
  )
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# Without DEBIAN_FRONTEND=noninteractive a package that asks stops the
# install at its question (keyboard-configuration, which console-setup-linux
# brings, asks for the keyboard layout). The setting goes on apt-get's own
# command line: sudo passes on little of our environment (env_reset), and the
# su command is typed in the user's terminal, where nothing sets it.
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    # A minimal Debian has no sudo: the packages must be installed as root.
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Install them as root, e.g.: su -c 'apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}'" >&2
    echo "then run this command again." >&2
    exit 1
  fi
  sudo="sudo"
fi
$sudo apt-get update
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
