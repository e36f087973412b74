// What each enemy type adds to the shared machinery of battle/enemies/enemy_engine.cpp:
// a per-type step, a drawing and a death effect, reached through one table
// by type. A type without an entry lives by its program alone and is
// invisible.
//
// Each family of types (battle/enemies/enemies_regular.cpp, battle/bosses/boss_<name>.cpp,
// ...) exports one EnemyFamily listing its kinds; InitEnemyKinds merges the
// families listed in battle/enemies/enemy_kinds.cpp into EnemyKindTable. Two families
// may name the same type as long as they fill different columns (the death
// cases of the engine live in a family of their own).
#pragma once

#include <cmath>
#include <cstdint>

#include "battle/angles.h"
#include "battle/enemies/enemy_types.h"

enum StepResult : int {
  STEP_CONTINUE,     // the common motion, the program and the drawing follow
  STEP_END_UPDATE,   // the step freed or hid its enemy: nothing more this update
};

// The working values of one update, loaded at its start. A step may change
// x, y, vx, vy (the common motion adds the velocity and writes all four back)
// and any field of any slot; the enemy's own posX, posY, velX, velY,
// scriptPc and scriptWait fields are overwritten after it.
struct EnemyWork {
  int32_t x, y;        // whole pixels; a child's is its parent's position plus its offset
  int32_t vx, vy;      // pixels per frame (the missile, 1/256 pixel)
  int32_t age0;        // ActorPool.age before this update's increment
  int32_t parent;      // as loaded: 0 none
  int32_t lastHitter;
  int32_t spawnLevel;
  int32_t serial;
};

// A per-type step: runs only while the world runs, between the position
// set-up and the common motion.
using EnemyStep = StepResult (*)(int slot, EnemyWork& work);
// A drawing at the drawing position (the stored position plus the hit-flash
// jitter); the blend state is (none, 255) on entry. Called on every drawn
// frame, frozen or not; it may read any field.
using EnemyDraw = void (*)(int slot, int32_t x, int32_t y);
// A death effect, run after the enemy's children were told to die and before
// it is counted out and freed. (x, y) is its stored position; score is the
// kill's score, which the effect may raise.
using EnemyDeath = void (*)(int slot, int32_t x, int32_t y, int32_t& score);

struct EnemyKind {
  int32_t type;
  EnemyStep step;     // nullptr: none
  EnemyDraw draw;     // nullptr: invisible
  EnemyDeath die;     // nullptr: none
};

struct EnemyFamily {
  const char* name;
  const EnemyKind* kinds;
  int count;
};

// By type - OBJ_ENEMY_FIRST; filled by InitEnemyKinds (tests may replace entries).
extern EnemyKind EnemyKindTable[ENEMY_TYPE_COUNT];
// Every family that InitEnemyKinds merges, and how many.
extern const EnemyFamily* const EnemyFamilies[];
extern const int EnemyFamilyCount;
// Types with no step, drawing or death effect of their own: they live by
// their program (and the types no enemy ever is, 512, 513 and 631).
extern const int32_t ProgramOnlyTypes[];
extern const int ProgramOnlyTypeCount;

void InitEnemyKinds();
inline const EnemyKind& EnemyKindOf(int32_t type) { return EnemyKindTable[type - OBJ_ENEMY_FIRST]; }

// --- The drawing kit the enemy types share ---------------------------------
// S(v, P) and C(v, P): sin and cos of 2 pi v / P with the game's pi.
inline double CycleSin(double v, double period) { return std::sin(2.0 * PI * v / period); }
inline double CycleCos(double v, double period) { return std::cos(2.0 * PI * v / period); }
// trunc(a x S(v, P)) and trunc(a x C(v, P)): the wobble added to a coordinate.
inline int32_t SinWobble(double a, double v, double period) { return static_cast<int32_t>(a * CycleSin(v, period)); }
inline int32_t CosWobble(double a, double v, double period) { return static_cast<int32_t>(a * CycleCos(v, period)); }
// A sprite centred at (x, y), scaled and turned by an angle in 1024ths of a
// turn, transparent.
void DrawEnemySprite(int32_t x, int32_t y, double scale, int32_t turn, int32_t id);
// A sprite with its top-left corner at (left, top), transparent.
void DrawEnemySpritePlaced(int32_t left, int32_t top, int32_t id);
// The same sprite as drawn facing left, or mirrored to face right: a body
// that turns to the player.
void DrawEnemySpriteFacing(int32_t left, int32_t top, bool facesLeft, int32_t id);
// A part coming into view fades in: while age < limit the blend is alpha
// 8 x age - k (clamped by SetBlend), and 8 frames before the limit one spawn
// flash at (x, y). Nothing from the limit on.
void FadeInPart(int32_t x, int32_t y, int32_t age, int32_t k, int32_t limit);

// The death effects of the engine (battle/enemies/enemy_deaths.cpp).
extern const EnemyFamily EnemyDeathCases;
