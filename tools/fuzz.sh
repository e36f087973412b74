#!/usr/bin/env bash
# The fuzz harnesses of tests/fuzz: every reader of a file the game reads,
# under libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer,
# built apart from the game with clang.
#
#   tools/fuzz.sh build                      build the harnesses into build/fuzz and make their seeds
#   tools/fuzz.sh smoke READER [SECONDS]     a short run of one harness from its seeds (default 10 s)
#   tools/fuzz.sh run [READER...] [-t SECONDS] [-j JOBS]
#                                            long runs (default: every reader, 1200 s each, one at a
#                                            time); the corpus grows in build/fuzz/corpus/READER and
#                                            findings land in build/fuzz/findings/READER
#   tools/fuzz.sh repro READER FILE          runs one input through a harness (a finding, to debug it)
#
# Readers: settings records replay images sound. KV_FUZZ_DIR names another
# build folder. Exits 77 (a skip for ctest) when clang++ or libFuzzer is
# missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${KV_FUZZ_DIR:-$root/build/fuzz}
readers=(settings records replay images sound)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/fuzz/lsan.supp:print_suppressions=0}

die() { echo "fuzz: $*" >&2; exit 1; }

have_libfuzzer() {
  command -v clang++ >/dev/null 2>&1 || return 1
  local probe
  probe=$(mktemp -d)
  printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' > "$probe/p.cpp"
  clang++ -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" >/dev/null 2>&1
  local ok=$?
  rm -rf "$probe"
  return $ok
}

need_libfuzzer() {
  if ! have_libfuzzer; then
    echo "fuzz: skipped: clang++ with libFuzzer and the sanitizers is not installed (tools/setup.sh installs clang and libclang-rt-14-dev)"
    exit 77
  fi
}

is_reader() {
  local r
  for r in "${readers[@]}"; do [ "$r" = "$1" ] && return 0; done
  return 1
}

# The seeds: the stand-in set's smallest image and sounds, and what a
# headless run of the game writes: its settings, its records and a recorded
# game (one player, ended by the quit combination) and a two-player one
# that ends by the frame limit. The replay reader also starts from long
# games, which reach what short ones never do (the later phases, the
# bosses, area changes, missions, two players): the stand-in set's six
# demonstrations and the skilled player's practice of areas 3 and 5, all
# recorded here by this build (6 to 56 KiB each).
make_seeds() {
  local set=$dir/seed-set seeds=$dir/seeds
  rm -rf "$set" "$seeds"
  mkdir -p "$set/practice" "$seeds"/{settings,records,replay,images,sound}
  "$dir/assetgen" "$set" >/dev/null
  "$dir/kvrun" --data "$set" --trace-only --new-game 1:0 --quit-at 240 --frames 400 --save "$set/one.rpy" >/dev/null
  "$dir/kvrun" --data "$set" --trace-only --new-game 3:8,2:6 --frames 200 --save "$set/two.rpy" >/dev/null
  local area
  for area in 3 5; do
    "$dir/playtest" --data "$set" --practice "$area" --save "$set/practice" >/dev/null
  done
  cp "$set/kvconfig.cfg" "$seeds/settings/"
  cp "$set/kvhiscore.dat" "$seeds/records/"
  cp "$set/one.rpy" "$set/two.rpy" "$set"/dat/kvdemo0?.rpy "$set"/practice/*.rpy "$seeds/replay/"
  cp "$set/dat/kv12p.dat" "$seeds/images/"
  cp "$set/se/se2.wav" "$set/se/se33.ogg" "$seeds/sound/"
}

build() {
  need_libfuzzer
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DKV_FUZZ=ON >/dev/null
  local targets=(assetgen kvrun playtest)
  local r
  for r in "${readers[@]}"; do targets+=("fuzz_$r"); done
  cmake --build "$dir" -j "${KV_FUZZ_JOBS:-$(nproc)}" --target "${targets[@]}"
  make_seeds
}

# Runs one harness: $1 reader, $2 seconds, $3 corpus folder; the rest are
# passed to libFuzzer.
run_harness() {
  local reader=$1 seconds=$2 corpus=$3
  shift 3
  [ -x "$dir/fuzz_$reader" ] || die "no harness $dir/fuzz_$reader: run 'tools/fuzz.sh build' first"
  local findings=$dir/findings/$reader
  mkdir -p "$corpus" "$findings"
  # The leak suppressed in libvorbisfile is told by a frame of the library
  # itself, which only a full unwind at every allocation sees.
  local asan=$ASAN_OPTIONS
  [ "$reader" = sound ] && asan=$asan:fast_unwind_on_malloc=0
  # Inputs may grow past the largest seed (libFuzzer's bound otherwise):
  # replays to 256 KiB, some 18 minutes of play, a few seconds a run here.
  local bound=()
  [ "$reader" = replay ] && bound=(-max_len=262144)
  ASAN_OPTIONS=$asan "$dir/fuzz_$reader" -max_total_time="$seconds" -rss_limit_mb=4096 -timeout=30 -error_exitcode=1 \
    -timeout_exitcode=1 -print_final_stats=1 "${bound[@]}" \
    -artifact_prefix="$findings/" "$@" "$corpus" "$dir/seeds/$reader"
}

case ${1:-} in
  build)
    build
    ;;
  smoke)
    need_libfuzzer
    reader=${2:-}
    is_reader "$reader" || die "unknown reader '$reader' (one of: ${readers[*]})"
    corpus=$(mktemp -d)
    log=$(mktemp)
    trap 'rm -rf "$corpus" "$log"' EXIT
    status=0
    run_harness "$reader" "${3:-10}" "$corpus" > "$log" 2>&1 || status=$?
    cat "$log"
    [ "$status" -eq 0 ] || exit "$status"
    if [ "$reader" = replay ]; then
      # Short replays reach about half of what long ones do: the replay
      # reader starts from long games and grows its inputs past them.
      longest=$(sed -n 's/^INFO: seed corpus: files: [0-9]* min: [0-9]*b max: \([0-9]*\)b.*/\1/p' "$log")
      [ "${longest:-0}" -ge 16384 ] || die "the replay seeds hold no long game (the longest: ${longest:-no} bytes)"
      if grep -q -- '-max_len is not provided' "$log"; then die "the replay inputs are held to the seeds' length"; fi
    fi
    ;;
  run)
    need_libfuzzer
    shift
    chosen=()
    seconds=1200
    jobs=1
    while [ $# -gt 0 ]; do
      case $1 in
        -t) seconds=$2; shift 2 ;;
        -j) jobs=$2; shift 2 ;;
        *) is_reader "$1" || die "unknown reader '$1'"; chosen+=("$1"); shift ;;
      esac
    done
    [ ${#chosen[@]} -gt 0 ] || chosen=("${readers[@]}")
    mkdir -p "$dir/logs"
    running=0
    for reader in "${chosen[@]}"; do
      echo "fuzz: $reader for $seconds s (log $dir/logs/$reader.log)"
      run_harness "$reader" "$seconds" "$dir/corpus/$reader" > "$dir/logs/$reader.log" 2>&1 &
      running=$((running + 1))
      if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
      fi
    done
    wait || true
    for reader in "${chosen[@]}"; do
      echo "== $reader"
      grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec)|^==[0-9]+==ERROR|property does not hold|runtime error' \
        "$dir/logs/$reader.log" || true
    done
    ;;
  repro)
    reader=${2:-}
    is_reader "$reader" || die "unknown reader '$reader'"
    [ -n "${3:-}" ] || die "repro takes READER FILE"
    "$dir/fuzz_$reader" "$(realpath "$3")"
    ;;
  *)
    sed -n '2,17p' "$0" >&2
    exit 2
    ;;
esac
