#!/usr/bin/env bash
# The layer check: every folder of the game includes only from itself and the
# folders below it, bottom to top
#
#   platform  shell  battle  frontend  program  (main.cpp on top)
#
# and besides:
#   - only platform/ includes SDL, libpng, libvorbis/libogg or libjpeg;
#   - above platform/, the game includes platform/platform.h alone of it (the
#     headless controls and the library's insides stay with the tools, tests
#     and the library itself);
#   - the game never includes from tools/ or tests/, which may include anything.
# Inside battle/, the rooms:
#   battle/            pools, state, start, frame, dispatch, replay headers and
#                      registry, and what both sides share (angles, popups,
#                      gems, scoring, contacts.h)
#   battle/area/       the area controller, watchers, backgrounds, scenery, HUD, puzzle
#   battle/players/    the players, their shots, mana actions, familiars and bombs
#   battle/enemies/    the enemy engine, programs, bullets, lasers, types and kinds
#   battle/bosses/     one file per boss family
# and besides:
#   - the players and the enemies (with the bosses) meet only through the pools
#     and battle/contacts.h: neither includes the other's room;
#   - the enemy engine never includes a boss file: the bosses reach it only
#     through the kind table (battle/enemies/enemy_kinds.cpp lists the families).
# A folder of .cpp or .h files that is not in the list above fails the check
# until it is given its place.
#
#   tools/check_layers.sh [ROOT]    check the tree at ROOT (default: this repository)
#   tools/check_layers.sh --self-test
# Prints one line per offending include; exit 1 when there is any.
set -uo pipefail

LAYERS=(platform shell battle frontend program)
FREE=(tools tests)   # outside the layers: may include anything
BATTLE_ROOMS=(area players enemies bosses data)
KIND_TABLE=battle/enemies/enemy_kinds.cpp
LIBRARY_HEADER='^(SDL2?/|SDL[_.]|begin_code\.h|close_code\.h|png\.h|pngconf\.h|pnglibconf\.h|vorbis/|ogg/|jpeglib\.h|jerror\.h|jconfig\.h|jmorecfg\.h)'

INCLUDE_LINE='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]+)[>"]'

# RANK: the rank of a top folder ("." is main.cpp's), -1 for one outside the layers.
rank_of() {
  local i
  RANK=-1
  [ "$1" = . ] && { RANK=${#LAYERS[@]}; return; }
  for i in "${!LAYERS[@]}"; do [ "${LAYERS[$i]}" = "$1" ] && RANK=$i; done
}

is_free() {
  local f
  for f in "${FREE[@]}"; do [ "$f" = "$1" ] && return 0; done
  return 1
}

# TARGET: the include's path from the root. "a/b.h" names a top folder's
# file; "b.h" and "../a/b.h" are taken from the including file's folder.
resolve() {
  local dir=$1 path=$2 part
  local -a parts=() rest=()
  if [[ $path == */* && $path != ./* && $path != ../* ]]; then
    TARGET=$path
    return
  fi
  [ "$dir" != . ] && IFS=/ read -ra parts <<< "$dir"
  IFS=/ read -ra rest <<< "$path"
  for part in "${rest[@]}"; do
    case $part in
      . | "") ;;
      ..) [ ${#parts[@]} -gt 0 ] && unset 'parts[${#parts[@]}-1]' ;;
      *) parts+=("$part") ;;
    esac
  done
  TARGET=$(IFS=/; echo "${parts[*]}")
}

# ROOM: the room of a path inside battle/ ("" for battle/ itself, "?" for a
# folder that is not a room); "-" outside battle/.
room_of() {
  local rest r
  ROOM=-
  [[ $1 == battle/* ]] || return
  rest=${1#battle/}
  ROOM=""
  [[ $rest == */* ]] || return
  ROOM="?"
  for r in "${BATTLE_ROOMS[@]}"; do [ "${rest%%/*}" = "$r" ] && ROOM=$r; done
}

# The top folder of a path from the root ("." for a file at the root).
top_of() {
  TOP=${1%%/*}
  [ "$TOP" = "$1" ] && TOP=.
}

check_tree() {
  local root=$1 faults=0 file dir top rank text num path base quoted ttop
  cd "$root" || { echo "check_layers: no folder $root" >&2; return 2; }
  while IFS= read -r file; do
    file=${file#./}
    dir=.
    [[ $file == */* ]] && dir=${file%/*}
    top_of "$file"
    top=$TOP
    is_free "$top" && continue
    rank_of "$top"
    rank=$RANK
    if [ "$rank" -lt 0 ]; then
      echo "$file: the folder $top/ has no place in the layers (tools/check_layers.sh)"
      faults=$((faults + 1))
      continue
    fi
    room_of "$file"
    local room=$ROOM troom
    if [ "$room" = "?" ]; then
      echo "$file: the folder $dir/ is not a room of battle/ (tools/check_layers.sh)"
      faults=$((faults + 1))
      continue
    fi
    num=0
    while IFS= read -r text || [ -n "$text" ]; do
      num=$((num + 1))
      [[ $text =~ $INCLUDE_LINE ]] || continue
      quoted=${BASH_REMATCH[1]}
      path=${BASH_REMATCH[2]}
      base=${path##*/}
      if [[ $base =~ $LIBRARY_HEADER || $path =~ $LIBRARY_HEADER ]]; then
        if [ "$top" != platform ]; then
          echo "$file:$num: includes $path: only platform/ uses the SDL, image and sound libraries"
          faults=$((faults + 1))
        fi
        continue
      fi
      [ "$quoted" = '"' ] || continue   # a system header
      resolve "$dir" "$path"
      top_of "$TARGET"
      ttop=$TOP
      if is_free "$ttop"; then
        echo "$file:$num: includes $TARGET: the game never uses $ttop/"
        faults=$((faults + 1))
        continue
      fi
      room_of "$TARGET"
      troom=$ROOM
      if [ "$room" = players ] && { [ "$troom" = enemies ] || [ "$troom" = bosses ]; }; then
        echo "$file:$num: includes $TARGET: the players meet the enemies only through the pools and battle/contacts.h"
        faults=$((faults + 1))
        continue
      fi
      if { [ "$room" = enemies ] || [ "$room" = bosses ]; } && [ "$troom" = players ]; then
        echo "$file:$num: includes $TARGET: the enemies meet the players only through the pools and battle/contacts.h"
        faults=$((faults + 1))
        continue
      fi
      if [ "$room" = enemies ] && [ "$troom" = bosses ] && [ "$file" != "$KIND_TABLE" ]; then
        echo "$file:$num: includes $TARGET: the enemy engine reaches the bosses only through the kind table"
        faults=$((faults + 1))
        continue
      fi
      rank_of "$ttop"
      if [ "$RANK" -gt "$rank" ]; then
        echo "$file:$num: includes $TARGET: $ttop/ lies above ${top/#./main.cpp}"
        faults=$((faults + 1))
      elif [ "$ttop" = platform ] && [ "$top" != platform ] && [ "$TARGET" != platform/platform.h ]; then
        echo "$file:$num: includes $TARGET: above platform/ the game uses platform/platform.h alone"
        faults=$((faults + 1))
      fi
    done < "$file"
  done < <(find . -path ./build -prune -o -path './build-*' -prune -o -name '.*' ! -name . -prune \
             -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)
  [ "$faults" -eq 0 ] || return 1
}

# Each case: the expected result (pass or fail), a file and the line it holds.
SELF_TEST_CASES='
fail|platform/window.cpp|#include "shell/random.h"
fail|shell/loading_screen.cpp|#include "frontend/menu_texts.h"
fail|shell/replay.cpp|#include "battle/game_state.h"
fail|shell/startup.cpp|#include "battle/game_loop.h"
fail|shell/startup.cpp|#include "frontend/screens.h"
fail|battle/game_loop.cpp|#include "frontend/screens.h"
fail|battle/game_start.cpp|#include "frontend/screens.h"
fail|frontend/title_menu.cpp|#include "program/startup.h"
fail|battle/area/hud.h|  #  include "program/startup.h"
fail|battle/area/hud.cpp|#include "../../frontend/screens.h"
fail|shell/graphics.cpp|#include <SDL2/SDL.h>
fail|shell/graphics.cpp|#include "SDL.h"
fail|battle/area/hud.cpp|#include <png.h>
fail|shell/sound.cpp|#include <vorbis/vorbisfile.h>
fail|frontend/ending.cpp|#include <jpeglib.h>
fail|main.cpp|#include <SDL2/SDL.h>
fail|battle/game_loop.cpp|#include "platform/headless.h"
fail|main.cpp|#include "platform/headless.h"
fail|shell/sound.cpp|#include "platform/platform_internal.h"
fail|program/startup.cpp|#include "tools/kvrun/headless_session.h"
fail|frontend/screens.cpp|#include "tests/support/test_files.h"
fail|levels/area1.h|#include "shell/replay.h"
pass|platform/window.cpp|#include <SDL2/SDL.h>
pass|platform/images.cpp|#include <png.h>
pass|platform/audio.cpp|#include "platform/headless.h"
pass|platform/audio.cpp|#include "audio_decode.h"
pass|shell/replay.cpp|#include "platform/platform.h"
pass|shell/replay.cpp|#include "replay.h"
pass|battle/game_loop.cpp|#include "shell/replay.h"
pass|battle/area/hud.cpp|#include "../../shell/graphics.h"
pass|frontend/title_menu.cpp|#include "battle/pools.h"
pass|program/startup.cpp|#include "frontend/screens.h"
pass|main.cpp|#include "program/startup.h"
pass|battle/angles.cpp|#include <cmath>
fail|battle/players/player_shots.cpp|#include "battle/enemies/enemy_bullets.h"
fail|battle/players/bombs.cpp|#include "../bosses/boss_area1.h"
fail|battle/enemies/enemy_lasers.cpp|#include "battle/players/player.h"
fail|battle/bosses/boss_area1.cpp|#include "battle/players/familiars.h"
fail|battle/enemies/enemy_engine.cpp|#include "battle/bosses/boss_area1.h"
fail|battle/attic/old.cpp|#include "battle/pools.h"
pass|battle/enemies/enemy_kinds.cpp|#include "battle/bosses/boss_area1.h"
pass|battle/bosses/boss_area2.cpp|#include "battle/enemies/enemy_engine.h"
pass|battle/players/player.cpp|#include "battle/contacts.h"
pass|battle/area/area_controller.cpp|#include "battle/players/player.h"
pass|battle/area/area_controller.cpp|#include "battle/enemies/enemy_engine.h"
pass|battle/game_loop.cpp|#include "battle/bosses/boss_area1.h"
pass|tools/kvrun/kvrun.cpp|#include "platform/headless.h"
pass|tools/assetgen/assetgen_draw.h|#include <SDL.h>
pass|tests/test_replay.cpp|#include "program/startup.h"
pass|build/generated.cpp|#include "program/startup.h"
'

self_test() {
  local work failed=0 expect file line got
  work=$(mktemp -d) || return 2
  while IFS='|' read -r expect file line; do
    [ -n "$expect" ] || continue
    rm -rf "$work/tree" && mkdir -p "$work/tree/$(dirname "$file")"
    printf '%s\n' "$line" > "$work/tree/$file"
    if (check_tree "$work/tree" > /dev/null); then got=pass; else got=fail; fi
    if [ "$got" != "$expect" ]; then
      echo "self-test: $file with '$line' should $expect the check"
      failed=1
    fi
  done <<< "$SELF_TEST_CASES"
  rm -rf "$work"
  [ "$failed" -eq 0 ] && echo "self-test: every case as expected"
  return $failed
}

if [ "${1:-}" = --self-test ]; then
  self_test
else
  check_tree "${1:-$(cd "$(dirname "$0")/.." && pwd)}"
fi
