#!/usr/bin/env bash
# Installs what the game needs on Debian 12 (only what is missing) and builds it.
# clang and its runtime build the fuzz harnesses (tools/fuzz.sh).
# Idempotent; uses sudo when not run as root.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

packages=(libsdl2-dev libsdl2-ttf-dev libpng-dev libjpeg62-turbo-dev libvorbis-dev libogg-dev
  fonts-vlgothic libegl1 libegl-mesa0 libgl1-mesa-dri xvfb xauth cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev clang libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build"
