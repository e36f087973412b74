// What the boss directors of area 4's last phase (type 601) and of area 5
// (types 624 and 623) share: an invisible director sends boss forms one
// after the other and keeps the form it is running in two of its fields,
// the form's type (relX) and its slot (relY) (the area-5 directors also the
// count of forms sent after the first in their state). A form is alive
// while that slot still holds that type. A director whose form type is 0 has
// its first form still to send. And what the forms they send share: the
// heat they raise and the burst that opens a form or a phase.
#pragma once

#include <cstdint>

#include "battle/area/area_controller.h"
#include "battle/area/background.h"
#include "battle/contacts.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/game_state.h"
#include "battle/pools.h"
#include "battle/popups.h"

// The form the director runs, while its slot still holds the form's type.
inline bool BossFormAlive(int director) {
  const int32_t type = ActorPool.field[ACTOR_REL_X][director];
  const int32_t form = ActorPool.field[ACTOR_REL_Y][director];
  return type >= OBJ_ENEMY_FIRST && form > 0 && form < ACTOR_SLOTS && ActorPool.field[ACTOR_TYPE][form] == type;
}

// Sends a form of the type at (x, y), its offsets cleared, and records it.
// False when the pool is full: nothing is written, and the director sends the
// same form again on its next update.
inline bool SendBossForm(int director, int32_t type, int32_t x, int32_t y) {
  const int form = SpawnEnemy(type, x, y);
  if (form < 0) return false;
  auto& f = ActorPool.field;
  f[ACTOR_REL_X][form] = 0;
  f[ACTOR_REL_Y][form] = 0;
  f[ACTOR_REL_X][director] = type;
  f[ACTOR_REL_Y][director] = form;
  return true;
}

// Sends the form that follows the one the director ran (its type + 1) at
// (x, y) and counts it in the director's state. False when the pool is full:
// nothing changes.
inline bool SendNextBossForm(int director, int32_t x, int32_t y) {
  auto& f = ActorPool.field;
  if (!SendBossForm(director, f[ACTOR_REL_X][director] + 1, x, y)) return false;
  f[ACTOR_STATE][director] += 1;
  return true;
}

// Ten frames before time over a form that is still alive has to go.
inline bool BossFormOutOfTime() { return AreaClockNow() > AreaTimeLimit() - 10; }

// The director's form goes at once: freed without its death sequence (no
// score, no gems, its children stay), one counted enemy less.
inline void RemoveBossForm(int director) {
  if (!BossFormAlive(director)) return;
  FreeActor(ActorPool.field[ACTOR_REL_Y][director]);
  EnemyCount -= 1;
}

// The area clock of the controller, for the directors that restart or hold
// it; nullptr when AreaControllerSlot does not hold the controller.
inline int32_t* AreaClockField() {
  const int32_t slot = AreaControllerSlot;
  if (slot <= 0 || slot >= ACTOR_SLOTS || ActorPool.field[CTRL_TYPE][slot] != OBJ_AREA_CONTROLLER) return nullptr;
  return &ActorPool.field[CTRL_AREA_CLOCK][slot];
}

// --- What the forms share ------------------------------------------------------------

// The field heats up while the last forms fight: DestructionHeat +2 while below 60.
inline void HeatTheField() {
  if (DestructionHeat < 60) DestructionHeat += 2;
}

// The burst at (x, y) that opens a last-boss form or a phase: the field's
// bullets cancelled at once, two rings of 64 sparks (the slow and the fast
// spark of each angle together), the screen shaken.
inline void BossFormBurst(int32_t x, int32_t y) {
  SpawnBulletCancel(320, 240, WAVE_FULL_SCREEN, 0);
  for (int32_t i = 0; i < 64; ++i) {
    SpawnSpark(x, y, 16 * i + 8, 4000, 1046, 48);
    SpawnSpark(x, y, 16 * i + 8, 8000, 1046, 48);
  }
  ScreenShake = 8;
}
