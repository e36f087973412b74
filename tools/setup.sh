#!/usr/bin/env bash
# Installs what is missing on Debian 12 and builds, for one of two uses:
#   setup.sh play   what the game needs to build and run; builds the game
#                   and the stand-in data generator only
#   setup.sh test   everything: also the test libraries, a virtual display,
#                   clang with its runtime for the fuzz harnesses
#                   (tools/fuzz.sh), and python3 for the script that takes
#                   the pictures of docs/ (tools/make_docs_pictures.sh);
#                   builds every target
# Idempotent; uses sudo when not run as root.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
use=${1:-test}

play_packages=(cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-ttf-dev libpng-dev libjpeg62-turbo-dev
  libvorbis-dev libogg-dev fonts-vlgothic libgl1-mesa-dri libegl1 libegl-mesa0)
test_packages=(xvfb xauth libgtest-dev libgmock-dev clang libclang-rt-14-dev python3)

case "$use" in
  play) packages=("${play_packages[@]}") ;;
  test) packages=("${play_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: setup.sh play|test" >&2; exit 2 ;;
esac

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

if [ "$use" = play ]; then
  # The tests stay as they were configured (none without GoogleTest).
  cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$here/build" --target kestravan assetgen
else
  cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_TESTS=ON >/dev/null
  cmake --build "$here/build"
fi
