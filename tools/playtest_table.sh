#!/usr/bin/env bash
# The playtest's figures: games of the skilled player in every difficulty,
# at both frame rates, with each character (weapons 0, 6 and 7), each one
# saved and played back against its digests by the runner; then one table
# row per game (markdown) on standard output.
#
#   bash tools/playtest_table.sh [BUILD_DIR] [OUT_DIR] [practice|new-game|all]
#
# BUILD_DIR holds playtest, kvrun and the data files (default build); OUT_DIR
# keeps each game's replay, digests, playtest report and playback check
# (default: a new temporary folder). JOBS games run at once (default 4).
set -euo pipefail

BUILD=$(cd "${1:-build}" && pwd)
OUT=${2:-$(mktemp -d /tmp/playtest_table.XXXXXX)}
WHICH=${3:-all}
JOBS=${JOBS:-4}
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)

PLAYERS="1:0 2:6 3:7"
games=()
for d in 0 1 2 3; do
  for fps in 60 30; do
    for p in $PLAYERS; do
      if [ "$WHICH" != new-game ]; then
        for a in 1 2 3; do games+=("practice $a $d $fps $p"); done
      fi
      if [ "$WHICH" != practice ]; then games+=("new-game 1 $d $fps $p"); fi
    done
  done
done

# One game: played and saved, then played back and checked.
play_one() {
  read -r mode area d fps p <<<"$1"
  local c=${p%:*} w=${p#*:} name args
  if [ "$mode" = practice ]; then
    name="practice$area-d$d-${fps}fps-$c-$w"
    args=(--practice "$area")
  else
    name="new-game-d$d-${fps}fps-$c-$w"
    args=()
  fi
  "$BUILD/playtest" --data "$BUILD" "${args[@]}" --difficulty "$d" --fps "$fps" --player "$p" --save "$OUT" \
    >"$OUT/$name.out" 2>&1 || true
  if "$BUILD/kvrun" --data "$BUILD" --trace-only --play "$OUT/$name.rpy" --expect "$OUT/$name.txt" \
    >"$OUT/$name.check" 2>&1; then
    echo ok >>"$OUT/$name.check"
  else
    echo differs >>"$OUT/$name.check"
  fi
}
export -f play_one
export BUILD OUT
printf '%s\n' "${games[@]}" | xargs -P "$JOBS" -I{} bash -c 'play_one "$@"' _ {}

NAMES=(NOVICE STANDARD ADVANCED DEMONIC)
echo "| game | difficulty | fps | player | phases | bosses killed (frames each took from its first hittable frame) | lives lost | bombs | puzzle blocks | replay |"
echo "|---|---|---|---|---|---|---|---|---|---|"
for g in "${games[@]}"; do
  read -r mode area d fps p <<<"$g"
  c=${p%:*}
  w=${p#*:}
  if [ "$mode" = practice ]; then
    name="practice$area-d$d-${fps}fps-$c-$w"
    label="practice area $area"
  else
    name="new-game-d$d-${fps}fps-$c-$w"
    label="new game"
  fi
  report="$OUT/$name.out"
  check=$(tail -n 1 "$OUT/$name.check" 2>/dev/null || echo missing)
  awk -v label="$label" -v diff="${NAMES[$d]}" -v fps="$fps" -v player="$p" -v check="$check" '
    /^game / {
      match($0, /phases [0-9]+/); phases = substr($0, RSTART + 7, RLENGTH - 7)
      match($0, /bosses killed [0-9]+\/[0-9]+/); killed = substr($0, RSTART + 14, RLENGTH - 14)
      match($0, /lives lost [0-9]+/); lives = substr($0, RSTART + 11, RLENGTH - 11)
      match($0, /bombs [0-9]+/); bombs = substr($0, RSTART + 6, RLENGTH - 6)
      match($0, /puzzle blocks [^,]+/); blocks = substr($0, RSTART + 14, RLENGTH - 14)
    }
    /^[0-9]\/[0-9] [0-9]+ / && / frames / {
      name = substr($0, 9, 20); sub(/ +$/, "", name)
      if (name == "(puzzle host)") name = "puzzle"
      match($0, /hittable for +[0-9]+/); took = substr($0, RSTART, RLENGTH); sub(/hittable for +/, "", took)
      end = $NF
      bosses = bosses (bosses == "" ? "" : ", ") name " " (end == "killed" ? (name == "puzzle" ? "done" : took) : end)
    }
    END {
      if (phases == "") { phases = "-"; killed = "-"; lives = "-"; bombs = "-"; blocks = "-" }
      printf "| %s | %s | %d | %s | %s | %s: %s | %s | %s | %s | %s |\n", label, diff, fps, player, phases, killed,
             bosses, lives, bombs, blocks, check
    }' "$report"
done
echo
echo "(games, replays and reports in $OUT)" >&2
