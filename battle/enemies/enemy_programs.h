// The enemy programs: where each type's program starts in EnemyScriptTable
// (battle/script_ops.h) and the interpreter that runs one enemy's program
// for one update.
#pragma once

#include <cstdint>

#include "battle/script_ops.h"

// The position (4 per record) just after the n-th EOP_END record, 0 for
// n = 0; -1 when no program starts there (fewer than n of them, or the n-th
// ends the table).
int32_t FindEnemyScriptStart(int32_t n);

// One update's run of a program. The interpreter works on these copies and
// the caller stores wait and pc back into the enemy's fields.
struct ProgramRun {
  int32_t x, y;            // working position; fire instructions with a muzzle offset move it
  int32_t age0;            // the age before this update's increment
  int32_t spawnLevel;
  int32_t contactRadius;   // ActorPool.hitRadius / 9 (squared pixels); below 1: 4000
  int32_t wait, pc;        // ActorPool.scriptWait, ActorPool.scriptPc
};

// Runs instructions from run.pc until one ends the run. False when
// EOP_VANISH removed the enemy (its slot is free; nothing more this update).
bool RunEnemyProgram(int slot, ProgramRun& run);
// The same over another table of records (tests run small programs).
bool RunEnemyProgramIn(const ScriptInstruction* table, int32_t records, int slot, ProgramRun& run);
