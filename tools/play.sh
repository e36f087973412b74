#!/usr/bin/env bash
# Installs what the game needs when it is missing, builds the game and the
# stand-in data generator, makes stand-ins for the data files that are
# missing (every file already there is kept as it is), and starts the game.
# With KV_NO_START=1 it stops before the start.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/setup.sh" play
# The game starts without what could not be made: it names what is missing.
if [ -x "$here/build/assetgen" ] && ! "$here/build/assetgen" "$here/build"; then
  echo "play.sh: assetgen could not make every missing file" >&2
fi
[ "${KV_NO_START:-0}" = 1 ] && exit 0
exec "$here/build/kestravan"
