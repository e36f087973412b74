// The machinery every enemy shares: spawning, the per-frame update
// (UpdateEnemy, battle/object_dispatch.h) with its death sequence, common
// motion, culling and time-over drift, the call into the enemy's program and
// the drawing frame with the hit flash. What a type adds (step, drawing,
// death effect) comes through battle/enemies/enemy_kinds.h.
//
// Engine counters: EnemyCount and AreaSpawns (battle/area/area_controller.h),
// ShootDowns (battle/game_state.h), ScreenShake (battle/area/background.h).
#pragma once

#include <cstdint>

// A new enemy at (x, y) (a child: at that offset from its parent; the caller
// sets ActorPool.parent). The slot, or -1 when the pool is full or the type
// has no program (nothing changes then).
int SpawnEnemy(int32_t type, int32_t x, int32_t y);
// An enemy launched at angle and speed (1/256 pixel per frame), moving in
// fixed point: the missile. Not counted in EnemyCount. The slot or -1.
int SpawnEnemyMoving(int32_t type, int32_t x, int32_t y, int32_t angle, int32_t speed);
// Gives the drones of a boss (its fields 16..19; A and B only when all is
// true) their places and aim angles, mirrored by the side of the target.
void PlaceBossDrones(int boss, bool all);
// Draws the enemy: the hit flash, then its type's drawing. Called by UpdateEnemy.
void DrawEnemy(int slot);

// Shared moves of the enemy types (each a scan of the ActorPool in slot order).
// Every enemy whose parent is slot gets hp 0: it dies in its own next update.
void KillChildrenOf(int slot);
// Every enemy of the type gets hp 0.
void KillEveryEnemyOfType(int32_t type);
// Every enemy of the type is freed at once, EnemyCount -1 each.
void RemoveEveryEnemyOfType(int32_t type);
// count harmless bullets (sprite 892) flung out from (x, y) at random: the
// speed is drawn before the angle.
void SpawnHarmlessBurst(int32_t x, int32_t y, int count);
// 16 sparks and 16 harmless bullets at (x, y): the burst of every death.
void SpawnDeathBurst(int32_t x, int32_t y);
