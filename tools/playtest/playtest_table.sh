#!/usr/bin/env bash
# The playtest's figures: games of the skilled player in every difficulty,
# at both frame rates, with each character (weapons 0, 6 and 7), each one
# saved and played back against its digests by the runner; then a markdown
# table on standard output, one row per game, difficulty and player, every
# cell as "at 60 frames per second / at 30".
#
#   bash tools/playtest/playtest_table.sh [BUILD_DIR] [OUT_DIR] [practice|new-game|all|whole-game]
#
# whole-game: new games through area 5 to their end at NOVICE and STANDARD,
# 60 frames per second, with weapons 0, 6, 7 and 8 (the three rivals of
# area 4's last phase), each saved and played back; the table has a row
# per area (cleared or not, its frames, lives lost, bombs and bosses) and
# one for the whole game.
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

# A game's playback against its digests: "ok" or "differs".
check_one() {
  if "$BUILD/kvrun" --data "$BUILD" --trace-only --play "$OUT/$1.rpy" --expect "$OUT/$1.txt" >"$OUT/$1.check" 2>&1; then
    echo ok >>"$OUT/$1.check"
  else
    echo differs >>"$OUT/$1.check"
  fi
}
export -f check_one
export BUILD OUT

if [ "$WHICH" = whole-game ]; then
  WHOLE_PLAYERS="1:0 2:6 3:7 3:8"
  games=()
  for d in 0 1; do
    for p in $WHOLE_PLAYERS; do games+=("$d $p"); done
  done
  play_whole() {
    read -r d p <<<"$1"
    local name="new-game-d$d-60fps-${p%:*}-${p#*:}"
    "$BUILD/playtest" --data "$BUILD" --last-area 5 --difficulty "$d" --player "$p" --save "$OUT" \
      >"$OUT/$name.out" 2>&1 || true
    check_one "$name"
  }
  export -f play_whole
  printf '%s\n' "${games[@]}" | xargs -P "$JOBS" -I{} bash -c 'play_whole "$@"' _ {}

  NAMES=(NOVICE STANDARD)
  echo "| difficulty | player | area | cleared | frames | lives lost | bombs | bosses: the frames from the first hittable frame to the kill (the puzzle: from its start), or how the fight ended |"
  echo "|---|---|---|---|---|---|---|---|"
  for g in "${games[@]}"; do
    read -r d p <<<"$g"
    name="new-game-d$d-60fps-${p%:*}-${p#*:}"
    awk -v diff="${NAMES[$d]}" -v player="$p" -v check="$(tail -n 1 "$OUT/$name.check" 2>/dev/null || echo missing)" '
      /^[0-9]\/[0-9] / && NF == 14 {   # a phase: hits, lives, bombs, level, frames last
        split($1, ap, "/"); a = ap[1]
        seen[a] = 1; frames[a] += $14; lives[a] += $11; bombs[a] += $12
      }
      /^[0-9]\/[0-9] [0-9]+ / && / frames / {   # a boss
        if ($2 == 579 || $2 == 581 || $2 == 582 || $2 == 583) next   # the wreck forms: not bosses
        split($1, ap, "/"); a = ap[1]
        name = substr($0, length($1) + length($2) + 3); sub(/ +at clock .*$/, "", name)
        if ($2 == 586) name = "puzzle"
        match($0, /frames +[0-9]+/); lived = substr($0, RSTART, RLENGTH); sub(/frames +/, "", lived)
        match($0, /hittable for +[0-9]+/); took = substr($0, RSTART, RLENGTH); sub(/hittable for +/, "", took)
        fight = ($NF == "killed") ? (name == "puzzle" ? lived : took) : $NF
        bosses[a] = bosses[a] (bosses[a] == "" ? "" : ", ") name " " fight
      }
      /^game / {
        end = $NF
        match($0, /lives lost [0-9]+/); total_lives = substr($0, RSTART + 11, RLENGTH - 11)
        match($0, /bombs [0-9]+/); total_bombs = substr($0, RSTART + 6, RLENGTH - 6)
        match($0, /frames [0-9]+/); total_frames = substr($0, RSTART + 7, RLENGTH - 7)
      }
      END {
        for (a = 1; a <= 5; a++) {
          if (!seen[a]) { printf "| %s | %s | %d | - | - | - | - | - |\n", diff, player, a; continue }
          cleared = (a < 5 ? seen[a + 1] : end == "cleared") ? "yes" : "no"
          printf "| %s | %s | %d | %s | %d | %d | %d | %s |\n", diff, player, a, cleared, frames[a], lives[a], bombs[a], bosses[a]
        }
        printf "| %s | %s | game | %s | %s | %s | %s | replay %s |\n", diff, player,
               end == "cleared" ? "the ending" : "game over", total_frames, total_lives, total_bombs, check
      }' "$OUT/$name.out"
  done
  echo
  echo "(games, replays and reports in $OUT)" >&2
  exit 0
fi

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
  check_one "$name"
}
export -f play_one
printf '%s\n' "${games[@]}" | xargs -P "$JOBS" -I{} bash -c 'play_one "$@"' _ {}

# One row per game, difficulty and player; each cell gives the game at 60
# frames per second, then at 30.
NAMES=(NOVICE STANDARD ADVANCED DEMONIC)
echo "| game | difficulty | player | phases | bosses killed, the frames each took from its first hittable frame (the puzzle: from its start) | lives lost | bombs | puzzle blocks (in lines) | replay |"
echo "|---|---|---|---|---|---|---|---|---|"
summary() {   # the fields of one report, tab-separated
  awk -v check="$2" '
    /^game / {
      match($0, /phases [0-9]+/); phases = substr($0, RSTART + 7, RLENGTH - 7)
      match($0, /bosses killed [0-9]+\/[0-9]+/); killed = substr($0, RSTART + 14, RLENGTH - 14)
      match($0, /lives lost [0-9]+/); lives = substr($0, RSTART + 11, RLENGTH - 11)
      match($0, /bombs [0-9]+/); bombs = substr($0, RSTART + 6, RLENGTH - 6)
      match($0, /puzzle blocks [^,]+/); blocks = substr($0, RSTART + 14, RLENGTH - 14)
    }
    /^[0-9]\/[0-9] [0-9]+ / && / frames / {
      if ($2 == 579 || $2 == 581 || $2 == 582 || $2 == 583) next   # the wreck forms: not bosses
      name = substr($0, length($1) + length($2) + 3); sub(/ +at clock .*$/, "", name)
      if ($2 == 586) name = "puzzle"   # the host, which falls as the blocks do
      match($0, /frames +[0-9]+/); lived = substr($0, RSTART, RLENGTH); sub(/frames +/, "", lived)
      match($0, /hittable for +[0-9]+/); took = substr($0, RSTART, RLENGTH); sub(/hittable for +/, "", took)
      names[++n] = name
      took_[n] = ($NF == "killed") ? (name == "puzzle" ? lived : took) : $NF
    }
    END {
      if (phases == "") { phases = "-"; killed = "-"; lives = "-"; bombs = "-"; blocks = "-" }
      list = ""
      for (i = 1; i <= n; i++) list = list (i > 1 ? "," : "") names[i] "=" took_[i]
      printf "%s\t%s\t%s\t%s\t%s\t%s\t%s\n", phases, killed, lives, bombs, blocks, check, list
    }' "$1"
}
for g in "${games[@]}"; do
  read -r mode area d fps p <<<"$g"
  [ "$fps" = 60 ] || continue
  c=${p%:*}
  w=${p#*:}
  if [ "$mode" = practice ]; then
    stem="practice$area-d$d"
    label="practice area $area"
  else
    stem="new-game-d$d"
    label="new game"
  fi
  a=$(summary "$OUT/$stem-60fps-$c-$w.out" "$(tail -n 1 "$OUT/$stem-60fps-$c-$w.check" 2>/dev/null || echo missing)")
  b=$(summary "$OUT/$stem-30fps-$c-$w.out" "$(tail -n 1 "$OUT/$stem-30fps-$c-$w.check" 2>/dev/null || echo missing)")
  awk -F '\t' -v label="$label" -v diff="${NAMES[$d]}" -v player="$p" -v a="$a" -v b="$b" 'BEGIN {
    na = split(a, x, "\t"); split(b, y, "\t")
    nx = split(x[7], bx, ","); ny = split(y[7], by, ",")
    bosses = ""
    for (i = 1; i <= (nx > ny ? nx : ny); i++) {
      name = ""; p = "-"; q = "-"
      if (i <= nx) { split(bx[i], u, "="); name = u[1]; p = u[2] }
      if (i <= ny) { split(by[i], v, "="); if (name == "") name = v[1]; q = v[2] }
      bosses = bosses (i > 1 ? ", " : "") name " " p " / " q
    }
    printf "| %s | %s | %s | %s / %s | %s / %s: %s | %s / %s | %s / %s | %s / %s | %s / %s |\n", label, diff, player,
           x[1], y[1], x[2], y[2], bosses, x[3], y[3], x[4], y[4], x[5], y[5], x[6], y[6]
  }'
done
echo
echo "(games, replays and reports in $OUT)" >&2
