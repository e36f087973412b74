#!/usr/bin/env bash
# Plays NEW GAME from the title through every screen with scripted keys, on
# the headless runner, and takes a screenshot of each screen:
#
#   title -> entry screen (player 1 joins, STANDARD) -> matrix ring (one turn
#   to the right) -> the game (ended by the quit combination after 300
#   frames) -> game result (the replay saved) -> score records -> title ->
#   QUIT GAME
#
# then plays the saved replay back. Every run is on the virtual clock, so
# the same frames show on every run; one run per screenshot.
#
#   tools/playthrough_new_game.sh [BUILD_DIR] [OUT_DIR]
#     BUILD_DIR  where kvrun and assetgen are (default: build)
#     OUT_DIR    where the screenshots go (default: playthrough)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
out=${2:-playthrough}
mkdir -p "$out"
out=$(cd "$out" && pwd)

game=$(mktemp -d /tmp/kv_playthrough_XXXXXX)
trap 'rm -rf "$game"' EXIT
"$build/assetgen" "$game" > /dev/null

# Keyboard bits with the default keys.
DOWN=0x1 UP=0x8 RIGHT=0x4 SHOT=0x10 MANA=0x20 QUIT=0x1070

# Frame n of the whole run reads the keys set at message pump n - 1; each
# screen starts where the one before ended (see the screens for their exit
# fades of 30 frames).
T=40                 # title: SHOT on NEW GAME in frame T + 1
E=$((T + 30))        # entry screen: join in its frame 1, STANDARD confirmed in frame 61
R=$((E + 90))        # matrix ring: RIGHT in frame 1, SHOT in frame 21
G=$((R + 50))        # the game: the quit combination in its frame 300
S=$((G + 300))       # game result: UP (save) in frame 2, SHOT in frame 41
C=$((S + 70))        # score records: SHOT in frame 61
T2=$((C + 90))       # title: MANA ACTION then SHOT on QUIT GAME
END=$((T2 + 33))

keys=()
tap() { keys+=(--key "$(($1 - 1)):$2" --key "$1:0"); }
tap $((T + 1)) $SHOT
tap $((E + 1)) $SHOT
tap $((E + 61)) $SHOT
tap $((R + 1)) $RIGHT
tap $((R + 21)) $SHOT
# Moving about (the player's own update joins later), then SHOT held a frame
# before the whole quit combination.
keys+=(--key "$((G + 20)):$((RIGHT | UP))" --key "$((G + 60)):$DOWN" --key "$((G + 120)):0")
keys+=(--key "$((G + 298)):$SHOT" --key "$((G + 299)):$QUIT" --key "$((G + 300)):0")
tap $((S + 2)) $UP
tap $((S + 41)) $SHOT
tap $((C + 61)) $SHOT
tap $((T2 + 2)) $MANA
tap $((T2 + 4)) $SHOT

shots=(
  "$((T - 5)):01_title.png"
  "$((E + 50)):02_entry_screen.png"
  "$((R + 15)):03_matrix_ring.png"
  "$((G + 250)):04_game.png"
  "$((S + 30)):05_game_result.png"
  "$((S + 44)):06_replay_saved.png"
  "$((C + 50)):07_score_records.png"
  "$((T2 + 2)):08_title_again.png"
)
for shot in "${shots[@]}"; do
  frame=${shot%%:*}
  rm -rf "$game/replay"
  "$build/kvrun" --data "$game" "${keys[@]}" --frames "$((frame + 1))" --screenshot "$frame:$out/${shot#*:}" > /dev/null
  echo "frame $frame: $out/${shot#*:}"
done

# The whole way once more, to its end: the replay is saved and plays back.
rm -rf "$game/replay"
"$build/kvrun" --data "$game" "${keys[@]}" --frames $((END + 50)) > /dev/null
test -f "$game/replay/kvrpy001.rpy" || { echo "playthrough: no replay was saved" >&2; exit 1; }
"$build/kvrun" --data "$game" --play "$game/replay/kvrpy001.rpy" | tail -2
echo "playthrough: the replay saved on the result page plays back"
