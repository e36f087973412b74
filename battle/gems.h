// Gems and life-up items (ShotPool), and the area BREAK that the last gem of
// the area's quota sets off.
//
// A gem drifts left until a player comes near, then homes on that player;
// touching it gives mana (or area bonus in slow motion) and scores the gem
// value. Both players can collect one gem in the same frame. Gems and items
// move only while the world runs, and are drawn always.
#pragma once

#include <cstdint>

// Gem kinds (the sprite of the gem).
enum GemKind : int32_t {
  GEM_BREAK = 92,      // raises the gem value and counts toward the break quota
  GEM_LIFE_UP = 93,    // a life-up item (OBJ_LIFE_UP)
  GEM_PLAIN = 106,     // score only
  GEM_SMALL = 108,     // score only
  GEM_DOWN = 161,      // lowers the gem value
};

// Squared distances: a gem homes on a player within the magnet radius (160
// pixels for character 1, 120 for the others) and is collected within 64.
constexpr int32_t MAGNET_RADIUS_SQ_WIDE = 25600;
constexpr int32_t MAGNET_RADIUS_SQ = 14400;
constexpr int32_t PICK_UP_RADIUS_SQ = 4096;

// A gem of the kind at (x, y), flying at angle and speed (1/256 px per
// frame); kind GEM_LIFE_UP makes a life-up item. The slot, or -1 when the
// ShotPool is full.
int SpawnGem(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t kind);

// The player's squared magnet radius.
int32_t MagnetRadiusSquared(int32_t playerSlot);

// UpdateGem, UpdateLifeUpItem: battle/object_dispatch.h.
