// The static table of enemy kinds (types 512..631): hit points, hit radius,
// size class and score of each, the revenge bullets a kind fires when it dies
// at the top PhaseLevel, and the name drawn under a boss gauge.
#pragma once

#include <array>
#include <cstdint>

#include "battle/pools.h"

constexpr int ENEMY_TYPE_COUNT = OBJ_ENEMY_LAST - OBJ_ENEMY_FIRST + 1;  // 120
// Above this size class an enemy is big: boss gauge, more hit points with two
// players, PhaseLevel +1, shake, a life-up item and popups at its death.
constexpr int32_t BIG_SIZE_CLASS = 10;

struct EnemyTypeRecord {
  int32_t hp;         // hit points at spawn, before the two-player increase
  int32_t hitRadius;  // squared pixels; 0: player shots pass through. /9: contact radius
  int32_t sizeClass;  // gems dropped at death; above BIG_SIZE_CLASS the enemy is big
  int32_t scoreBase;  // kill score = scoreBase x PhaseLevel at the moment of death
};

// Indexed by type - OBJ_ENEMY_FIRST.
extern const std::array<EnemyTypeRecord, ENEMY_TYPE_COUNT> EnemyTypeTable;
// Revenge bullets fired at death while PhaseLevel is 21.
extern const std::array<int32_t, ENEMY_TYPE_COUNT> RevengeCountTable;
// Names under the boss gauges; "" for the kinds without one.
extern const std::array<const char*, ENEMY_TYPE_COUNT> BossNames;

inline bool IsEnemyTypeCode(int32_t type) { return type >= OBJ_ENEMY_FIRST && type <= OBJ_ENEMY_LAST; }
// The row of an enemy type (512..631).
inline const EnemyTypeRecord& EnemyTypeOf(int32_t type) { return EnemyTypeTable[type - OBJ_ENEMY_FIRST]; }
