#!/usr/bin/env bash
# One short game of the playtest's skilled player (a practice of area 1 on
# NOVICE at 30 frames per second, settings other than the defaults), saved,
# then played back by the runner against its digests: the player, the
# playtest's report and its replays work together. What the player achieved
# is not judged here (the playtest reports, it never fails on what it sees).
#
#   tools/playtest/playtest_smoke.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)

game=$(mktemp -d /tmp/kv_playtest_XXXXXX)
trap 'rm -rf "$game"' EXIT
"$build/assetgen" "$game" > /dev/null
mkdir -p "$game/saved"

"$build/playtest" --data "$game" --practice 1 --difficulty 0 --fps 30 --player 1:0 --save "$game/saved" \
  > "$game/report.txt"
cat "$game/report.txt"
grep -q '^game practice NOVICE 30fps player 1:0: ' "$game/report.txt"
# Every boss line ends in one of the three words.
if grep -E '^[0-9]/[0-9] [0-9]+ .* frames ' "$game/report.txt" | grep -vqE '; (killed|timeout|left)$'; then
  echo "playtest_smoke: a boss line does not end in killed, timeout or left" >&2
  exit 1
fi

base="$game/saved/practice1-d0-30fps-1-0"
"$build/kvrun" --data "$game" --trace-only --play "$base.rpy" --expect "$base.txt"
