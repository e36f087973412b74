// Bombs (OBJ_BOMB): the bomb object of bomb kind 0..6 that a player launches.
//
// The kind is the owner's weapon: character 1's six matrix orders (kinds
// 0..5) and character 2's weapon 6. A bomb plays its effect over a few
// seconds and fades; its update (UpdateBombObject, battle/object_dispatch.h)
// runs in the actor pass, so a bomb launched in the player pass first acts on
// the next frame. The gauge is paid afterwards: by the bomb wave's drain
// (battle/players/bomb_effects.h) or, for kind 2, by the bomb itself.
#pragma once

#include <cstdint>

#include "battle/pools.h"

enum BombKind : int32_t {
  BOMB_FORWARD_CANNON = 0,
  BOMB_HOMING_STRIKES = 1,
  BOMB_TIME_STOP = 2,
  BOMB_STAR_FOUNTAIN = 3,
  BOMB_BEAM_RUSH = 4,
  BOMB_SATELLITES = 5,   // a counter bomb slashes instead
  BOMB_SWEEP = 6,        // character 2
  BOMB_KINDS = 7,
};

// Fields of OBJ_BOMB beyond battle/pools.h (ACTOR_OWNER, ACTOR_BOMB_KIND).
enum BombField : int {
  ACTOR_BOMB_DURATION = 10,   // frames at full strength before it fades
  ACTOR_STRIKE_CURSOR = 13,   // kind 1: where the next target search starts
  ACTOR_COUNTER_BOMB = 14,    // 1 for a counter bomb
  ACTOR_BOMB_FACING = 19,     // 0 launched facing right, 1 facing left
};

// A bomb of the owner's weapon at (x, y); counter != 0 for a counter bomb.
// The slot, or -1.
int SpawnBombObject(int32_t x, int32_t y, int32_t facing, int32_t owner, int32_t counter);
