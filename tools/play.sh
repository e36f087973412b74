#!/usr/bin/env bash
# Installs what the game needs when it is missing, builds the game and the
# stand-in data generator, makes the stand-in data files when there are
# none, and starts the game. With KV_NO_START=1 it stops before the start.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/setup.sh" play
if [ ! -f "$here/build/dat/kv01p.dat" ] && [ -x "$here/build/assetgen" ]; then
  "$here/build/assetgen" "$here/build"
fi
[ "${KV_NO_START:-0}" = 1 ] && exit 0
exec "$here/build/kestravan"
