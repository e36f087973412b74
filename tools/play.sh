#!/usr/bin/env bash
# Installs what is missing, builds, makes the stand-in data files when there
# are none, and starts the game.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/setup.sh"
if [ ! -f "$here/build/dat/kv01p.dat" ] && [ -x "$here/build/assetgen" ]; then
  "$here/build/assetgen" "$here/build"
fi
exec "$here/build/kestravan"
