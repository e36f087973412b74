/*
 * Runs and draws the eclipse boss. StepEclipse folds the age into a 960-frame cycle and picks a
 * pattern by the cycle position over 256. It hands each pattern u, the frame within that pattern,
 * so the fourth pattern only ever sees u from 0 to 191. The patterns fire through FireBulletFan,
 * play sounds, and two of them lower ScreenFlash. DrawEclipse depends only on the age: a spinning
 * flash first, then the rocking body.
 */
#include "battle/bosses/boss_eclipse.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "battle/angles.h"
#include "battle/enemies/enemy_bullets.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/game_state.h"
#include "battle/pools.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/sound.h"

namespace {

auto& A = ActorPool.field;

constexpr int32_t DANCING_EDGE = 563;
// Worked: age 1000 gives c 40, which is pattern 0 at u 40; age 900 gives c 900, which is pattern 3
// at u 132.
constexpr int32_t CYCLE = 960;   // patterns 0..2 of 256 frames, pattern 3 of 192

constexpr int SOUND_FANS = 13;
constexpr int SOUND_SHOT = 20;
constexpr int SOUND_DASH = 34;

// Spirals, then rings of 24 in the two turning motion patterns.
void PatternSpiralsAndRings(int slot, const EnemyWork& w, int32_t age, int32_t u) {
  const int32_t lvl = w.spawnLevel;
  // The spiral waits until age 128, then fires every fourth frame of the pattern's first half,
  // turning 13 units a shot.
  if (age > 127 && u < 128 && age % 4 == 0) {
    FireBulletFan(w.x, w.y, 13 * age, 768 + 32 * lvl, 820, 20, 16, 64, slot);
    PlaySoundEffect(SOUND_SHOT);
  }
  // Only on the single frame u 128: three pairs of 24-bullet rings, 40 apart in speed, the second
  // ring of each pair turned by 16; above level 15 two rings of 32 are added.
  if (u == 128) {
    for (int32_t i = 0; i < 3; ++i) {
      const int32_t speed = 640 + 32 * lvl + 40 * i;
      FireBulletFan(w.x, w.y, 0, speed, 824, 6, 24, 43, slot);
      FireBulletFan(w.x, w.y, 16, speed, 824, 7, 24, 43, slot);
    }
    if (lvl > 15) {
      FireBulletFan(w.x, w.y, 16, 512 + 32 * lvl, 824, 6, 32, 32, slot);
      FireBulletFan(w.x, w.y, 24, 512 + 32 * lvl, 824, 7, 32, 32, slot);
    }
    PlaySoundEffect(SOUND_FANS);
  }
}

// A four-way cross turning backward and DANCING EDGEs called in on a circle
// of 120 round the screen centre, while the screen darkens and lightens.
void PatternDarkness(int slot, const EnemyWork& w, int32_t age, int32_t u) {
  const int32_t lvl = w.spawnLevel;
  if (age % 2 == 0) {
    // At level 4 this fires on the even frames among the first 10 of every 32.
    if (u % 32 < lvl / 2 + 8) {
      FireBulletFan(w.x, w.y, -4 * age, 512 + 16 * lvl, 792, 0, 4, 256, slot);
      PlaySoundEffect(SOUND_SHOT);
    }
    // One DANCING EDGE every 16 frames, placed on the circle: u 64 puts it at angle 256.
    if (age % 16 == 0) SpawnEnemy(DANCING_EDGE, 320 + CosLength(4 * u, 120), 240 + SinLength(4 * u, 120));
  }
  // ScreenFlash drops by 6 a frame in the first 32 of every 64 frames and by 2 in the rest.
  ScreenFlash -= u % 64 < 32 ? 6 : 2;
}

void PatternSweepingFans(int slot, const EnemyWork& w, int32_t age, int32_t u) {
  if (u > 63 && u < 192 && age % 2 == 0) {
    FireBulletFan(w.x, w.y, 8 * u + 512, 768 + 40 * w.spawnLevel, 776, 4, 12, 64, slot);
    PlaySoundEffect(SOUND_SHOT);
  }
}

void PatternSpiralsInTheDark(int slot, const EnemyWork& w, int32_t age, int32_t u) {
  const int32_t lvl = w.spawnLevel;
  // Every ninth frame in the first half; above level 5 a second fan of 8 joins, whose speed grows
  // by 24 per level.
  if (u < 128 && age % 9 == 0) {
    FireBulletFan(w.x, w.y, 39 * age, 512 + 32 * lvl, 800, 0, 4, 256, slot);
    if (lvl > 5) FireBulletFan(w.x, w.y, 17 * age, 512 + 24 * lvl, 816, 0, 8, 128, slot);
    PlaySoundEffect(SOUND_SHOT);
  }
  if (u == 64) PlaySoundEffect(SOUND_DASH);
  if (u > 63 && u < 192) ScreenFlash -= 7;
}

StepResult StepEclipse(int slot, EnemyWork& w) {
  const int32_t age = w.age0;
  const int32_t c = age % CYCLE;
  const int32_t u = c % 256;
  switch (c / 256) {
    case 0: PatternSpiralsAndRings(slot, w, age, u); break;
    case 1: PatternDarkness(slot, w, age, u); break;
    case 2: PatternSweepingFans(slot, w, age, u); break;
    default: PatternSpiralsInTheDark(slot, w, age, u); break;
  }
  return STEP_CONTINUE;
}

// A flash that fades in, darkens and fades out over the first 170 frames,
// then the body fading in from age 91 on, rocking.
void DrawEclipse(int slot, int32_t x, int32_t y) {
  const int32_t age = A[ACTOR_AGE][slot];
  y += SinWobble(16, age, 128);
  int32_t f = 12 * age;
  // The flash is drawn while f stays positive: 511 - 3*age falls to 1 at age 170 and is negative
  // after that.
  if (f > 255) f = 511 - 3 * age;
  if (f > 0) {
    SetBlend(BLEND_ALPHA, f);
    if (age > 22) {
      const int32_t b = std::max(0, 255 - 16 * (age - 22));
      SetDrawBrightness(b, b, b);
    }
    DrawRotaGraph(x, y, 0.8, age * PI / 128, SpriteHandle(3074), 1);
  }
  // The reset keeps the darkening given to the flash off the body.
  SetDrawBrightness(255, 255, 255);
  // g is positive from age 91 on: age 100 gives alpha 80.
  const int32_t g = 8 * age - 720;
  if (g > 0) {
    SetBlend(BLEND_ALPHA, g);
    DrawRotaGraph(x, y, 1.0, std::sin(age * PI / 128) * 64 * PI / 512, SpriteHandle(2251), 1);
  }
}

constexpr EnemyKind KINDS[] = {
    {596, StepEclipse, DrawEclipse, nullptr},   // its death effect is the engine's
};

}  // namespace

const EnemyFamily BossEclipse{"eclipse", KINDS, static_cast<int>(std::size(KINDS))};
