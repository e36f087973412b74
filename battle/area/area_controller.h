// The area controller: starting an area and running its phases.
#pragma once

#include <cstdint>

#include "battle/script_ops.h"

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
// A new controller for the area at AreaPhase (its script section, break
// quota and time limit); the slot.
int SpawnAreaController(int area);
// One frame of the controller (after the background): the phase clock, the
// mission boss or the eternal-babel puzzle, the area script, the time over,
// the bonuses and the next phase, and the area title during an intro.
void UpdateAreaController();
// The area's music: also the stage select's preview.
void StartAreaMusic(int area);
// The script position just after the n-th section marker (0 for n = 0), or
// -1 when the table holds fewer markers; a negative position runs no script.
int32_t FindStageScriptSection(int32_t n);
// Runs the area script of the controller in slot from position pc in a
// table of records (the game's is StageScriptTable) until an instruction
// ends the frame's run; pc and wait are the controller's working copies.
// True when the script left for another area (the controller is gone).
bool RunStageScript(const ScriptInstruction* table, int32_t records, int slot, int32_t& pc, int32_t& wait);
// Kind-92 gems to collect for a break at a quota index (0..21; 0 outside).
int32_t BreakQuotaOf(int32_t index);
// The hit points a DEMONIC CHALLENGE mission gives its boss (0 outside 0..47).
int32_t MissionBossHpOf(int32_t mission);

// The controller's time limit and clock as they stand now (its slot's fields;
// AreaTimer is the clock as of the controller's previous update).
inline int32_t AreaTimeLimit() {
  return AreaControllerSlot >= 0 && AreaControllerSlot < ACTOR_SLOTS ? ActorPool.field[CTRL_TIME_LIMIT][AreaControllerSlot] : 0;
}
inline int32_t AreaClockNow() {
  return AreaControllerSlot >= 0 && AreaControllerSlot < ACTOR_SLOTS ? ActorPool.field[CTRL_AREA_CLOCK][AreaControllerSlot] : 0;
}
// Not yet time over: the clock is still below the limit (the enemies' test;
// the common motion's drift uses AreaTimer instead).
inline bool BeforeTimeOver() { return AreaClockNow() < AreaTimeLimit(); }
