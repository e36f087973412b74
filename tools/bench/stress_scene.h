// The enemy stress scene: eight turrets (enemy types 629 and 630, which the
// game itself never spawns) firing aimed fans, sprays, curling rings and
// sweeping lasers at one invulnerable player, with a gravity well drifting
// through, until the bullet pool holds 700 and more. Each frame runs the
// pools in the game frame's order (actors, shots, popups, bullets and their
// drawing). Shared by the runner (kvrun --stress-scene) and
// tools/bench/bench_enemies.cpp; the library must be started and the update table
// filled.
#pragma once

#include <cstdint>

#include "battle/area/area_controller.h"
#include "battle/enemies/enemy_bullets.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/enemies/enemy_lasers.h"
#include "battle/game_state.h"
#include "battle/object_dispatch.h"
#include "battle/players/player.h"
#include "battle/pools.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/random.h"

namespace stress_scene {

constexpr int32_t FAN_TURRET = 629;
constexpr int32_t LASER_TURRET = 630;
constexpr int32_t FAN_TURRETS[][2] = {{520, 60}, {600, 130}, {540, 200}, {600, 280}, {520, 350}, {600, 420}};
constexpr int32_t LASER_TURRETS[][2] = {{460, 120}, {460, 360}};
constexpr int32_t NEVER = 1 << 30;

struct Counts {
  int bullets = 0;
  int lasers = 0;
  int wells = 0;
  int enemies = 0;
};

inline Counts Count() {
  Counts c;
  for (int s = 0; s < BULLET_SLOTS; ++s) c.bullets += BulletPool.field[BULLET_TYPE][s] == OBJ_ENEMY_BULLET;
  for (int s = 0; s < SHOT_SLOTS; ++s) c.lasers += ShotPool.field[SHOT_TYPE][s] == OBJ_ENEMY_LASER;
  for (int s = 0; s < POPUP_SLOTS; ++s) c.wells += PopupPool.field[POPUP_TYPE][s] == OBJ_GRAVITY_WELL;
  for (int s = 0; s < ACTOR_SLOTS; ++s) c.enemies += IsEnemyType(ActorPool.field[ACTOR_TYPE][s]);
  return c;
}

inline int WellSlot = -1;
inline int32_t WellSerial = 0;

// A well drifting slowly down and to the left through the bullets.
inline void SpawnWell() {
  WellSlot = SpawnGravityWell(360, 240, 300, 96);
  WellSerial = WellSlot >= 0 ? PopupPool.field[POPUP_SERIAL][WellSlot] : 0;
}

// A fresh field: the pools cleared, a controller whose time never runs out,
// the player, the turrets and a well. PhaseLevel 21.
inline void Start(uint32_t seed) {
  ResetActors();
  ResetEnemyBullets();
  ResetObjectPools();
  SeedRandom(seed);
  SerialCounter = SERIAL_AREA_START;
  TimeStop = SlowMotion = 0;
  WorldRunning = true;
  PhaseLevel = 21;
  Difficulty = 2;
  EnemyCount = 0;
  AreaControllerSlot = AllocActor();
  auto& A = ActorPool.field;
  A[CTRL_TYPE][AreaControllerSlot] = OBJ_AREA_CONTROLLER;
  A[CTRL_TIME_LIMIT][AreaControllerSlot] = NEVER;
  A[CTRL_AREA_CLOCK][AreaControllerSlot] = 100;
  A[CTRL_SERIAL][AreaControllerSlot] = TakeSerial();
  AreaTimer = 99;
  const int player = AllocActor();
  A[PLAYER_TYPE][player] = OBJ_PLAYER;
  A[PLAYER_POS_X][player] = 120;
  A[PLAYER_POS_Y][player] = 240;
  A[PLAYER_LIFE][player] = A[PLAYER_MAX_LIFE][player] = 3;
  A[PLAYER_INVULNERABLE][player] = NEVER;   // grazed all the time, never hit
  A[PLAYER_CHARACTER][player] = 1;
  A[PLAYER_SERIAL][player] = PLAYER_SERIAL_BASE + player;
  PlayerSlots[0] = player;
  PlayerSlots[1] = 0;
  for (const auto& at : FAN_TURRETS) SpawnEnemy(FAN_TURRET, at[0], at[1]);
  for (const auto& at : LASER_TURRETS) SpawnEnemy(LASER_TURRET, at[0], at[1]);
  SpawnWell();
}

template <int N>
void RunPool(ObjectPool<N>& pool) {
  for (int slot = 0; slot < N; ++slot) {
    const int32_t type = pool.field[0][slot];
    if (type == 0) continue;
    if (UpdateOperation update = UpdateFor(type)) update(slot);
  }
}

// One frame of the scene.
inline void Frame() {
  AdvanceFrameCounter();
  if (!IsPopupAlive(WellSlot, WellSerial) || PopupPool.field[POPUP_TYPE][WellSlot] != OBJ_GRAVITY_WELL) SpawnWell();
  SetBlend(BLEND_NONE, 255);
  DrawRectangle(0, 0, 640, 480, GetColorValue(8, 8, 24), 1);   // in place of a background
  SetDrawFilterMode(1);
  for (int slot = 0; slot < ACTOR_SLOTS; ++slot)
    if (IsEnemyType(ActorPool.field[ACTOR_TYPE][slot])) UpdateEnemyOperation(slot);
  RunPool(ShotPool);
  RunPool(PopupPool);
  SetBlend(BLEND_NONE, 255);
  RunPool(BulletPool);
  DrawEnemyBullets();
  SetDrawFilterMode(0);
  SetBlend(BLEND_NONE, 255);
}

}  // namespace stress_scene
