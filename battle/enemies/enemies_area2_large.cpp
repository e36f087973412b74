#include "battle/enemies/enemies_area2_large.h"

#include <algorithm>
#include <iterator>

#include "battle/angles.h"
#include "battle/enemies/enemies_area1_large.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "shell/frame_pacing.h"
#include "shell/random.h"
#include "shell/sound.h"

namespace {

auto& A = ActorPool.field;

constexpr int32_t TWINS_CORE = 546;
constexpr int32_t TWIN_HP = 200;           // a twin's own hit points, held there
constexpr int32_t DODGE_TOP = 120;
constexpr int32_t DODGE_BOTTOM = 360;
constexpr int32_t LASER_GUNNER = 549;
constexpr int32_t TRAIN_CAR = 558;
constexpr int SOUND_MOVE = 12;

int32_t Age(int slot) { return A[ACTOR_AGE][slot]; }
int32_t VelX(int slot) { return A[ACTOR_VEL_X][slot]; }
int32_t Bob(int slot, int32_t y) { return y + SinWobble(16, Age(slot), 128); }

// A child spawned by a step: linked only when it got a slot.
void SpawnChildOf(int parent, int32_t type, int32_t dx, int32_t dy) {
  const int s = SpawnEnemy(type, dx, dy);
  if (s >= 0) A[ACTOR_PARENT][s] = parent;
}

// --- the carrier and its orbiting emitters --------------------------------------------

void DrawPamelah(int slot, int32_t x, int32_t y) {
  const int32_t age = Age(slot);
  const int32_t bodyY = Bob(slot, y);
  const int32_t q = 384 + SinWobble(32, age, 192);
  DrawEnemySprite(x + CosWobble(44, q, 1024), bodyY + SinWobble(44, q, 1024) + 24, 1.0, q, 2136);
  DrawEnemySprite(x, bodyY, 1.0, 8 * (VelX(slot) + A[ACTOR_VEL_Y][slot]), 2160 + GetPingPongFrame(age, 8));
}

// The four spread out to radius 112 and circle their carrier once per 256
// frames (the offset takes effect from the next frame), trailing sparks.
StepResult StepFoxblaze(int slot, EnemyWork& w) {
  const int32_t t = w.age0;
  const int32_t a = 256 * (w.serial % 4) + 4 * t;
  const int32_t r = std::min(t, 112);
  A[ACTOR_REL_X][slot] = CosWobble(r, a, 1024);
  A[ACTOR_REL_Y][slot] = SinWobble(r, a, 1024);
  const int32_t speed = 768 + GetRandomInt(768);
  SpawnSpark(w.x, w.y, 768, speed, 1046, 24);
  return STEP_CONTINUE;
}

// --- the twins and their core --------------------------------------------------------

// Unseen but for a ring of sparks that closes in while the twins are made.
void DrawLEtoirs(int slot, int32_t x, int32_t y) {
  const int32_t age = Age(slot);
  if (age >= 80) return;
  for (int32_t i = 0; i < 8; ++i) {
    const int32_t b = 13 * age + 128 * i;
    const int32_t r = 320 - 11 * age;
    const int32_t speed = 768 + GetRandomInt(768);
    SpawnSpark(x + CosWobble(r, b, 1024), y + SinWobble(r, b, 1024), 768, speed, 1080, 32);
  }
}

// A twin passes every hit on to its core and keeps its own 200 hit points
// (a single hit of 200 or more still destroys it). From spawn level 16 it
// also dodges: one twin toward the target's height, the other away.
StepResult StepTwin(int slot, EnemyWork& w, bool toward) {
  int32_t& hp = A[ACTOR_HP][slot];
  if (hp < TWIN_HP) {
    const int32_t core = A[ACTOR_PARENT][slot];
    if (core > 0 && core < ACTOR_SLOTS && A[ACTOR_TYPE][core] == TWINS_CORE) A[ACTOR_HP][core] -= TWIN_HP - hp;
    hp = TWIN_HP;
  }
  if (w.spawnLevel <= 15) return STEP_CONTINUE;
  const int32_t p = w.age0 % 256;
  if (p < 128) {
    if (w.vy > 0) w.vy -= 1;
    if (w.vy < 0) w.vy += 1;
  } else if (p == 128) {
    const int32_t a = AimAtTargetPlayer(w.x, w.y) % 1024;
    const bool up = toward ? a > 512 : a < 512;
    const bool down = toward ? a < 512 : a > 512;
    if (up && w.y >= DODGE_TOP) w.vy = -4;
    if (down && w.y < DODGE_BOTTOM) w.vy = 4;
    PlaySoundEffect(SOUND_MOVE);
  }
  if (w.y < DODGE_TOP) {
    w.y = DODGE_TOP;
    w.vy = 4;
  }
  if (w.y > DODGE_BOTTOM) {
    w.y = DODGE_BOTTOM;
    w.vy = -4;
  }
  return STEP_CONTINUE;
}
StepResult StepSharleyTwin(int slot, EnemyWork& w) { return StepTwin(slot, w, true); }
StepResult StepMariel(int slot, EnemyWork& w) { return StepTwin(slot, w, false); }

void DrawSharleyTwin(int slot, int32_t x, int32_t y) {
  DrawGunshipSatellites(slot, x, y, 2108);
  DrawEnemySprite(x, Bob(slot, y), 1.0, 8 * VelX(slot), 2105 + GetPingPongFrame(Age(slot), 8));
}

void DrawMariel(int slot, int32_t x, int32_t y) {
  DrawGunshipSatellites(slot, x, y, 2136);
  DrawEnemySprite(x, Bob(slot, y), 1.0, 8 * VelX(slot), 2163);
}

// --- the gunship that calls in laser gunners ------------------------------------------

// Every 120 frames a laser gunner comes in from the right, the rows in the
// order 64, 352, 144, 432, 272.
StepResult StepMaricanoso(int, EnemyWork& w) {
  const int32_t t = w.age0;
  if (t % 120 != 60) return STEP_CONTINUE;
  const int32_t k = 3 * (t / 120) % 5;
  int32_t row = 80 * k + 64;
  if (row > 220) row += 48;
  SpawnEnemy(LASER_GUNNER, 704, row);
  return STEP_CONTINUE;
}

void DrawMaricanoso(int slot, int32_t x, int32_t y) {
  DrawGunshipSatellites(slot, x, y, 2136);
  DrawEnemySprite(x + 28, Bob(slot, y) + 44, 1.0, 8 * VelX(slot), 2177);
}

// --- the carrier of stream emitters ------------------------------------------------------

void DrawBalmya(int slot, int32_t x, int32_t y) {
  DrawEnemySprite(x, Bob(slot, y), 1.0, 8 * VelX(slot), 2178 + Age(slot) / 8 % 4);
}

void DrawScarabeEmitter(int slot, int32_t x, int32_t y) { DrawEnemySprite(x, y, 1.0, 8 * Age(slot), 2182); }

// --- the engine and its train ---------------------------------------------------------------

// Smoke puffs from the stack, twice as thick while it pulls in.
StepResult StepGabriel(int, EnemyWork& w) {
  const int32_t t = w.age0;
  if (t % 6 == 0) SpawnDriftSign(w.x + 80, w.y - 8, 0);
  if (t < 60 && t % 6 == 3) SpawnDriftSign(w.x + 48, w.y - 10, 0);
  return STEP_CONTINUE;
}

void DrawGabriel(int, int32_t x, int32_t y) { DrawEnemySpritePlaced(x - 48, y - 48, 2176); }

// A car adds the next behind itself until one stands at the left edge.
StepResult StepTrainz(int slot, EnemyWork& w) {
  if (w.age0 == 24 && w.x > 0) SpawnChildOf(slot, TRAIN_CAR, -128, 0);
  return STEP_CONTINUE;
}

void DrawTrainz(int, int32_t x, int32_t y) { DrawEnemySpritePlaced(x - 64, y - 64, 2183); }

// --- the giant pumpkin and its cannons --------------------------------------------------

// For two seconds pumpkins fly in from all round and puff where they land.
StepResult StepCucurbita(int, EnemyWork& w) {
  const int32_t t = w.age0;
  if (t >= 120) return STEP_CONTINUE;
  const int32_t a = GetRandomInt(1024);
  if (t % 8 == 0) {
    const int32_t ry = GetRandomInt(64);
    const int32_t rx = GetRandomInt(64);
    SpawnSpinSprite(w.x - 32 + rx, w.y - 32 + ry, a, 0, 2055, 100, 10, 13);
  }
  const int32_t kind = GetRandomInt(7);
  SpawnSpinSprite(w.x + CosWobble(320, a, 1024), w.y + SinWobble(320, a, 1024), a + 512, 3000, 2096 + kind, 300, -10,
                  13);
  if (t % 16 == 3) PlaySoundEffect(SOUND_MOVE);
  return STEP_CONTINUE;
}

void DrawCucurbita(int slot, int32_t x, int32_t y) {
  const int32_t age = Age(slot);
  if (age < 120) return;
  const double scale = std::min(8 * age - 960, 100) / 100.0;
  DrawEnemySprite(x, Bob(slot, y), scale, CosWobble(24, 5 * age, 1024) + 8 * VelX(slot), 2184);
}

// The two cannons circle the pumpkin at radius 64, half a turn apart.
StepResult StepRCannon(int, EnemyWork& w) {
  const int32_t b = 64 * (w.serial % 2) - w.age0;
  w.x += CosWobble(64, b, 128);
  w.y += SinWobble(64, b, 128);
  return STEP_CONTINUE;
}

constexpr EnemyKind KINDS[] = {
    {543, nullptr, DrawPamelah, nullptr},
    {544, StepFoxblaze, nullptr, nullptr},
    {546, nullptr, DrawLEtoirs, nullptr},
    {547, StepSharleyTwin, DrawSharleyTwin, nullptr},
    {548, StepMariel, DrawMariel, nullptr},
    {552, StepMaricanoso, DrawMaricanoso, nullptr},
    {553, nullptr, DrawBalmya, nullptr},
    {554, nullptr, DrawScarabeEmitter, nullptr},
    {557, StepGabriel, DrawGabriel, nullptr},
    {558, StepTrainz, DrawTrainz, nullptr},
    {561, StepCucurbita, DrawCucurbita, nullptr},
    {562, StepRCannon, nullptr, nullptr},
};

}  // namespace

const EnemyFamily Area2LargeEnemies{"large enemies of area 2", KINDS, static_cast<int>(std::size(KINDS))};
