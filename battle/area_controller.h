// The area controller: starting an area and running its phases.
#pragma once

#include <cstdint>

#include "battle/pools.h"

extern int32_t AreaControllerSlot;
// The controller's clock as of its previous update (-300 from the area start
// until the controller's first frame).
extern int32_t AreaTimer;
extern int32_t EnemyCount;
extern int32_t TimeBonus;
extern int32_t AreaBonus;
extern bool AreaBonusValid;
extern int32_t PendingBonus[2];
extern int32_t TallyBasicBonus[2];
extern int32_t AreaSpawns;
extern int32_t AreaShootDowns;
extern int32_t AreaMaxCombo[2];

constexpr int32_t PHASE_TIME_LIMIT = 2400;
constexpr int32_t MISSION_TIME_LIMIT = 3000;
constexpr int32_t PHASE_INTRO_CLOCK = -200;

// Starts AreaNumber at AreaPhase: replay area header (and the random seed),
// the per-area resets, a new controller.
void StartArea();
int SpawnAreaController(int area);
void UpdateAreaController();
void StartAreaMusic(int area);

// The controller's time limit and clock as they stand now (its slot's fields;
// AreaTimer is the clock as of the controller's previous update).
inline int32_t AreaTimeLimit() {
  return AreaControllerSlot >= 0 && AreaControllerSlot < ACTOR_SLOTS ? ActorPool.field[CTRL_TIME_LIMIT][AreaControllerSlot] : 0;
}
inline int32_t AreaClockNow() {
  return AreaControllerSlot >= 0 && AreaControllerSlot < ACTOR_SLOTS ? ActorPool.field[CTRL_AREA_CLOCK][AreaControllerSlot] : 0;
}
