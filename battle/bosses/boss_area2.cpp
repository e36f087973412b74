#include "battle/bosses/boss_area2.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "battle/area/area_controller.h"
#include "battle/bosses/boss_area1.h"
#include "battle/enemies/enemy_bullets.h"
#include "battle/game_state.h"
#include "battle/pools.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"

namespace {

auto& A = ActorPool.field;

constexpr int32_t TRAIN_SHELTERED_HP = 400;   // until its program opens it to shots
constexpr int32_t CAR_SPACING = 120;
constexpr int32_t ELYSIUM_LEAVES_AT_X = 520;

int32_t Age(int slot) { return A[ACTOR_AGE][slot]; }

// Walls of bullets sweep in from the right edge in four lanes; one volley in
// four can be grazed.
StepResult StepHighway(int slot, EnemyWork& w) {
  const int32_t t = w.age0;
  if (t % 4 != 0 || t % 64 >= 2 * PhaseLevel + 11) return STEP_CONTINUE;
  const int32_t flags = t % 16 == 0 ? 0 : BULLET_NO_GRAZE;
  const int32_t graphic = 848 + 4 * (t / 64 % 3);
  for (int32_t lane : {32, 176, 320, 464})
    SpawnEnemyBullet(656, lane, 512, 1024 + 32 * w.spawnLevel, graphic, flags, slot);
  return STEP_CONTINUE;
}

// Sheltered (healed to 400) until its program gives it a hit radius; from
// PhaseLevel 6, while it stands, every car fires pairs of bullets.
StepResult StepElDorada(int slot, EnemyWork& w) {
  const int32_t t = w.age0;
  if (A[ACTOR_HIT_RADIUS][slot] < 1) A[ACTOR_HP][slot] = TRAIN_SHELTERED_HP;
  if (PhaseLevel >= 6 && w.vx == 0 && t % 4 == 0 && t % 96 < 64) {
    for (int32_t px = w.x - CAR_SPACING; px > -64; px -= 2 * CAR_SPACING)
      FireBulletFan(px, w.y + 16, 2 * t, 384, 820, 0, 2, 512, slot);
  }
  return STEP_CONTINUE;
}

// Its cars trail back to the left edge, a wheel under every second one.
void DrawElDorada(int slot, int32_t x, int32_t y) {
  const int32_t age = Age(slot);
  SetBlend(BLEND_ALPHA, std::min(x, 255));
  for (int32_t i = 0;; ++i) {
    const int32_t xx = x - CAR_SPACING * i;
    if (xx <= -64) break;
    DrawEnemySpritePlaced(xx - 64, y + (age / 10 + xx / CAR_SPACING) % 3 - 48, 2193);
    if (i % 2 == 1) DrawEnemySprite(xx, y + 16, 2.0, 8 * age, 162);
  }
}

void DrawMadmax(int slot, int32_t x, int32_t y) {
  const int32_t s = std::max(std::abs(A[ACTOR_VEL_X][slot]) - 2, 0);
  DrawEnemySprite(x, y + 2 * s, 1.0, 8 * s, 2189 + Age(slot) / 8 % 4);
}

// While it stands it sweeps an ellipse about its place on the train.
StepResult StepScarabeOrbiter(int, EnemyWork& w) {
  if (w.vx != 0) return STEP_CONTINUE;
  const int32_t t = w.age0;
  const int32_t s = std::min(3 * t, 200);
  w.x += static_cast<int32_t>(s * CycleCos(t, 96) / 2);
  w.y += SinWobble(s, t, 96);
  return STEP_CONTINUE;
}

void DrawScarabeOrbiter(int, int32_t x, int32_t y) { DrawEnemySprite(x, y, 1.0, AimAtTargetPlayer(x, y), 2182); }

// Past x 520 it lets go of the train: it stays and does not die with it.
StepResult StepElysium(int slot, EnemyWork& w) {
  if (w.x > ELYSIUM_LEAVES_AT_X) A[ACTOR_PARENT][slot] = 0;
  return STEP_CONTINUE;
}

void DrawElysium(int slot, int32_t x, int32_t y) {
  const int32_t age = Age(slot);
  if (EnemyCount < 3 && A[ACTOR_PARENT][slot] == 0) DrawDuelGlow(x, y, age);
  SetBlend(BLEND_ALPHA, std::min(x, 255));
  const int32_t hullY = y + SinWobble(8, age, 128) - 16;
  DrawEnemySpritePlaced(x - 64, hullY - 16, 2194);
  DrawEnemySpritePlaced(x - 32, hullY - 8, 2195);
  DrawEnemySpritePlaced(x, hullY - 40, 2196 + age / 8 % 4);
  DrawEnemySpritePlaced(x + 15, hullY - 8 - 2 * GetPingPongFrame(age, 8), 2200);
}

constexpr EnemyKind KINDS[] = {
    {564, StepHighway, nullptr, nullptr},
    {565, StepElDorada, DrawElDorada, nullptr},
    {566, nullptr, DrawMadmax, nullptr},
    {567, StepScarabeOrbiter, DrawScarabeOrbiter, nullptr},
    {568, StepElysium, DrawElysium, nullptr},
};

}  // namespace

const EnemyFamily Area2Boss{"area-2 boss", KINDS, static_cast<int>(std::size(KINDS))};
