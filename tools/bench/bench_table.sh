#!/usr/bin/env bash
# The README's benchmark figures: runs each benchmark command the README
# prints, one after the other, and writes the figures as markdown, each
# table under the command that gave it, with the window, the core and the
# load of every run beside its figures.
#
#   bash tools/bench/bench_table.sh [BUILD_DIR] [--readme] [--from DIR]
#
# BUILD_DIR holds the benchmarks (default build). The markdown goes to
# standard output; --readme also puts it into README.md in place of what
# stands between its "bench-table" marker lines. Runs from the top of the
# repository, as the printed commands read, and keeps each command's output
# in a folder it names at the end; --from DIR makes the tables from the
# outputs kept in DIR without running anything. Takes 15 to 30 minutes.
set -euo pipefail

cd "$(dirname "$0")/../.."
BUILD=build
README=0
FROM=
while [ $# -gt 0 ]; do
  case "$1" in
    --readme) README=1 ;;
    --from) FROM=$2; shift ;;
    *) BUILD=${1%/} ;;
  esac
  shift
done
if [ -n "$FROM" ]; then
  OUT=$FROM
else
  OUT=$(mktemp -d /tmp/bench_table.XXXXXX)
fi

# Runs a command as printed ("build/..."), keeping its output.
run() {
  local name=$1
  shift
  [ -n "$FROM" ] && return 0
  echo "running: $*" >&2
  "$@" >"$OUT/$name.out" 2>"$OUT/$name.err" || {
    echo "bench_table: '$*' failed:" >&2
    tail -n 5 "$OUT/$name.err" >&2
    exit 1
  }
}

# One phase of bench_enemies: its runs as rows.
phase_table() {
  local name=$1
  shift
  echo
  echo "\`$*\`"
  echo
  echo "| run | frames a second | frame median / p95 / p99 / worst, ms | over 16.7 ms | fill, screens a frame (most) | allocations a frame: game / driver | peak memory | window; core; load |"
  echo "|---|---|---|---|---|---|---|---|"
  awk '
    function after(s, key,   i) { i = index(s, key); return i ? substr(s, i + length(key)) : "" }
    function conditions(s,   c) { c = s; sub(/^.*MiB; /, "", c); return c }
    / frames measured, from game frame / { frames = $1 }
    /^  (no renderer|draw trace)/ {
      label = $0; sub(/^  /, "", label); sub(/: .*/, "", label)
      fps = $0; sub(/^[^:]*: +/, "", fps); sub(/ frames per second.*/, "", fps)
      alloc = after($0, "), "); sub(/ allocations.*/, "", alloc)
      peak = after($0, "peak memory "); sub(/ MiB.*/, "", peak)
      printf "| %s | %s | | | | %s / - | %s MiB | %s |\n", label, fps, alloc, peak, conditions($0)
    }
    /^  GL renderer/ {
      label = $0; sub(/^  /, "", label); sub(/: .*/, "", label)
      fps = $0; sub(/^[^:]*: +/, "", fps); sub(/ frames per second.*/, "", fps)
      dist = after($0, "frame median "); sub(/ ms, p95 /, " / ", dist); sub(/, p99 /, " / ", dist)
      sub(/, worst /, " / ", dist); sub(/;.*/, "", dist)
      over = after($0, "; "); over = after(over, "; "); sub(/ over.*/, "", over)
      gl = 1
      next
    }
    gl && /fill / {
      fill = after($0, "fill "); sub(/ screens a frame \(/, " (", fill); sub(/ at most\).*/, ")", fill)
      game = after($0, "the game'"'"'s "); sub(/,.*/, "", game)
      driver = after($0, "the driver'"'"'s "); sub(/\).*/, "", driver)
      peak = after($0, "peak memory "); sub(/ MiB.*/, "", peak)
      printf "| %s | %s | %s | %s | %s | %s / %s | %s MiB | %s |\n", label, fps, dist, over, fill, game, driver, peak, conditions($0)
      gl = 0
    }
    END { if (frames) printf "\n%d frames measured.\n", frames }
  ' "$OUT/$name.out"
  echo
  echo "Memory at the end of each GL run (one core, then default threads):"
  grep -F "at the end" "$OUT/$name.out" | sed 's/^ *at the end /- /'
}

draw_table() {
  echo
  echo "\`$*\`"
  echo
  echo "| cores | ours, frames a second | plain SDL2, frames a second | ours / plain, frames a second | the drawing thread's processor time a frame: ours, plain | plain / ours by processor time (round by round) | window; core; load |"
  echo "|---|---|---|---|---|---|---|"
  awk '
    /^(one core|default threads)/ { cores = $0; sub(/:$/, "", cores); cpu = "-"; ratio = "-" }
    /^  our library:  / { ours = $3 }
    /^  plain SDL2:   / { plain = $3 }
    /processor time of the drawing thread/ {
      o = $0; sub(/.*a frame: ours /, "", o); sub(/ ms.*/, "", o)
      p = $0; sub(/.* ms, plain /, "", p); sub(/ ms.*/, "", p)
      range = $0; sub(/.*plain \/ ours /, "", range); sub(/ round by round.*/, "", range)
      cpu = o " ms, " p " ms"
    }
    /^  ours \/ plain: / {
      r1 = $4
      if (cpu != "-") { ratio = $0; sub(/.* second, /, "", ratio); sub(/ by the.*/, "", ratio); ratio = ratio " (" range ")" }
      c = $0; sub(/.*MiB; /, "", c)
      printf "| %s | %s | %s | %s | %s | %s | %s |\n", cores, ours, plain, r1, cpu, ratio, c
    }
  ' "$OUT/draw.out"
}

startup_table() {
  local name=$1
  shift
  echo
  echo "\`$*\`"
  echo
  head -n 1 "$OUT/$name.out" | sed 's/^start/Start/; s/, medians:$/ (medians):/'
  echo
  echo "| cores | beyond the loading screen | plain SDL2's start | ours - plain, run by run: median (each run) | to the first loading frame (the library's start alone) | over the loading frames | over the closing pause | the title's first frame | core; load |"
  echo "|---|---|---|---|---|---|---|---|---|"
  awk '
    /^  (one core|default threads)/ { cores = $0; sub(/^  /, "", cores); sub(/:$/, "", cores) }
    /^    ours: / {
      s = $0
      beyond = s; sub(/ ms beyond them.*/, "", beyond); sub(/.*; /, "", beyond)
      first = s; sub(/.*beyond them: /, "", first); sub(/ to the first.*/, "", first)
      alone = s; sub(/.*start alone /, "", alone); sub(/\).*/, "", alone)
      over = s; sub(/.*alone [0-9]+\), /, "", over); sub(/ over the loading.*/, "", over)
      pause = s; sub(/.*1\/60 s, /, "", pause); sub(/ over the closing.*/, "", pause)
      title = s; sub(/.*closing pause, /, "", title); sub(/ for the title.*/, "", title)
    }
    /^    plain SDL2/ { plain = $0; sub(/.*: /, "", plain); sub(/ ms/, "", plain) }
    /^    ours beyond the loading screen - plain SDL2, run by run: median / {
      diff = $0; sub(/.*run by run: median /, "", diff); sub(/ ms \(runs: /, " (", diff); sub(/\);.*/, ")", diff)
      c = $0; sub(/.*\(runs: [^)]*\); /, "", c)
      printf "| %s | %s ms | %s ms | %s ms | %s (%s) ms | %s ms | %s ms | %s ms | %s |\n", cores, beyond, plain, diff, first, alone, over, pause, title, c
    }
  ' "$OUT/$name.out"
}

B="$BUILD"
run p44 "$B/bench_enemies" --phase 4:4 --player 1:0
run p44two "$B/bench_enemies" --phase 4:4 --player 1:0,2:6
run p54 "$B/bench_enemies" --phase 5:4 --player 1:0
run draw "$B/bench_draw"
run startup "$B/bench_startup"
run startupfull "$B/bench_startup" --full-screen

{
  echo "<!-- bench-table: made by tools/bench/bench_table.sh; every figure comes from the command above its table -->"
  echo
  echo "Area 4 phase 4 (the RUEN chain) on DEMONIC, one player:"
  phase_table p44 "$B/bench_enemies" --phase 4:4 --player 1:0
  echo
  echo "The same with two players:"
  phase_table p44two "$B/bench_enemies" --phase 4:4 --player 1:0,2:6
  echo
  echo "Area 5 phase 4 (the last boss) on DEMONIC, one player:"
  phase_table p54 "$B/bench_enemies" --phase 5:4 --player 1:0
  echo
  echo "Drawing: our library against a plain SDL2 program doing the same work:"
  draw_table "$B/bench_draw"
  echo
  echo "Start-up, in a window and full screen:"
  startup_table startup "$B/bench_startup"
  startup_table startupfull "$B/bench_startup" --full-screen
  echo
  echo "<!-- bench-table end -->"
} >"$OUT/table.md"

cat "$OUT/table.md"
echo "bench_table: the commands' outputs are in $OUT" >&2
if [ "$README" = 1 ]; then
  awk -v table="$OUT/table.md" '
    /^<!-- bench-table: / { while ((getline line < table) > 0) print line; skipping = 1; next }
    skipping && /^<!-- bench-table end -->/ { skipping = 0; next }
    !skipping { print }
  ' README.md >"$OUT/README.md"
  if ! grep -q '^<!-- bench-table: ' README.md; then
    echo "bench_table: README.md has no bench-table marker line to replace" >&2
    exit 1
  fi
  cp "$OUT/README.md" README.md
fi
