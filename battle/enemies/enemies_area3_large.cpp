/*
 * Steps and draws the large enemies of area 3, each tied to its type number in KINDS. A step reads
 * and moves its EnemyWork (position, velocity, age0, spawnLevel, serial) and fires through the
 * bullet and laser helpers, mostly on age cycles; several stop after time over. Some share actor
 * fields with their drawing or their kin: the ring keeps its angle in relX and its radius in relY,
 * cubes heal the carrier in their parent field, and the four Uriel forms steer the wreck held in
 * the SceneryPool. The core spawns its emitters, runners and rammers at fixed ages.
 */
#include "battle/enemies/enemies_area3_large.h"

#include <algorithm>
#include <iterator>

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/area/scenery.h"
#include "battle/enemies/enemies_regular.h"
#include "battle/enemies/enemy_bullets.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/enemies/enemy_lasers.h"
#include "battle/game_state.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/random.h"
#include "shell/sound.h"

namespace {

auto& A = ActorPool.field;

constexpr int32_t CENTRE_X = 320;
constexpr int32_t CENTRE_Y = 240;
constexpr int32_t CUBES = 4;
constexpr int32_t CUBE_TYPE = 585;
constexpr int32_t LASER_EMITTER = 577;
constexpr int32_t FLAME_RUNNER = 578;
constexpr int32_t RAMMER = 520;

constexpr int SOUND_CHARGE = 11;
constexpr int SOUND_SHOT = 13;
constexpr int SOUND_RING = 20;
constexpr int SOUND_WARP = 22;

int32_t Age(int slot) { return A[ACTOR_AGE][slot]; }
int32_t VelX(int slot) { return A[ACTOR_VEL_X][slot]; }
int32_t Bob(int slot, int32_t y) { return y + SinWobble(16, Age(slot), 128); }
// The muzzle spark of the fire instructions, at (x, y).
void MuzzleSpark(int32_t x, int32_t y) {
  const int32_t angle = GetRandomInt(1024);
  SpawnSpark(x, y, angle, 1024, 1046, 48);
}

// --- the serpent ----------------------------------------------------------------------

// Hurt below 80 hit points (from PhaseLevel 6) it answers with aimed lines.
StepResult StepNoelBlanc(int slot, EnemyWork& w) {
  // It stays quiet until PhaseLevel reaches 6 and its hp falls below 80. Then a 64-frame cycle
  // plays the charge sound at 15 and fires 30 frames later.
  if (PhaseLevel < 6 || A[ACTOR_HP][slot] >= 80) return STEP_CONTINUE;
  const int32_t p = w.age0 % 64;
  if (p == 15) PlaySoundEffect(SOUND_CHARGE);
  if (p == 45) {
    // A line of 16 bullets aimed at the target, with a muzzle spark at a random angle.
    FireBulletLine(w.x, w.y, AimAtTargetPlayer(w.x, w.y), 2000, 800, 0, 16, slot);
    const int32_t angle = GetRandomInt(1024);
    SpawnSpark(w.x, w.y, angle, 1024, 1046, 48);
    PlaySoundEffect(SOUND_SHOT);
  }
  return STEP_CONTINUE;
}

// A ring of sixteen orbs widening in, then the body facing its target with
// its chained tail behind.
void DrawNoelBlanc(int slot, int32_t x, int32_t y) {
  const int32_t age = Age(slot);
  // w reaches its cap of 255 at age 64. It sets both the additive blend strength and the scale of
  // the orbs' offsets, so the ring brightens as it widens.
  const int32_t w = std::min(4 * age, 255);
  SetBlend(BLEND_ADD, w);
  for (int32_t i = 0; i < 16; ++i) {
    // The orbs are 16 apart in a 256 cycle, so the sixteen spread evenly.
    const int32_t b = -((16 * i + age) % 1024);
    DrawEnemySprite(x + static_cast<int32_t>(CycleCos(b, 256) * w / 4),
                    y + static_cast<int32_t>(CycleSin(b, 256) * w / 4), 1.0, 4 * b, 2208);
  }
  // The blend goes back to none before the body, so the body is drawn opaque.
  SetBlend(BLEND_NONE, 255);
  // A quarter turn is added before the split: aims 0 to 255 and 768 to 1023 give the right-facing
  // cells.
  const int32_t a = (AimAtTargetPlayer(x, y) + 256) % 1024;
  const bool right = a < 512;
  const int32_t frame = GetPingPongFrame(age, 8);
  const int32_t anchorX = right ? x - 24 : x + 24;
  const int32_t dy = right ? 3 : -3;
  const int32_t vx = VelX(slot);
  const int32_t bodyY = y + SinWobble(16, age, 128);
  // The chain hangs from 24 pixels behind the side faced, tilted by that side and the x velocity.
  DrawChain(anchorX, bodyY - 32, 3 * (dy + vx), 2210, 16, 0, 6);
  DrawEnemySprite(x, bodyY, 1.0, 8 * (vx + A[ACTOR_VEL_Y][slot]), (right ? 2205 : 2202) + frame);
}

// --- the ring round the screen centre -----------------------------------------------

int32_t RingX(int32_t radius, int32_t angle) { return CENTRE_X + CosWobble(radius, angle, 1024); }
int32_t RingY(int32_t radius, int32_t angle) { return CENTRE_Y + SinWobble(radius, angle, 1024); }

StepResult StepCamelClutch(int slot, EnemyWork& w) {
  // After time over this step no longer turns the ring, moves the body or fires.
  if (!BeforeTimeOver()) return STEP_CONTINUE;
  const int32_t t = w.age0;
  const int32_t level = w.spawnLevel;
  int32_t& ringAngle = A[ACTOR_REL_X][slot];
  // The ring angle in relX turns level / 4 + 1 per frame and reverses every 256 frames; level 8
  // turns 3.
  ringAngle += t % 512 < 256 ? level / 4 + 1 : -(level / 4 + 1);
  if (t > 60) {
    int32_t u = t - 60;
    // After 60 frames the body circles the centre at radius 160, one lap per 256. Past three laps
    // (u 768) it goes three times as fast.
    if (u > 768) u = 3 * (u - 768);
    w.x = CENTRE_X + CosWobble(160, u, 256);
    w.y = CENTRE_Y + SinWobble(160, u, 256);
  }
  // The emitting points sit 32 beyond the drawn radius in relY, placed a quarter turn past each
  // bullet's angle.
  const int32_t radius = A[ACTOR_REL_Y][slot] + 32;
  for (int32_t i = 0; i < 16; ++i) {
    const int32_t b = 64 * i + ringAngle;
    const int32_t ex = RingX(radius, b + 256);
    const int32_t ey = RingY(radius, b + 256);
    if (t > 60 && t % 4 == 0) {
      SpawnEnemyBullet(ex, ey, b, 2000, 800, 0, slot);
      const int32_t sparkAngle = GetRandomInt(1024);
      SpawnSpark(ex, ey, sparkAngle, 1024, 1046, 32);   // smaller than a muzzle spark
      // From level 6, points 2 and 10 add shots at t = 0, 4, 8 and 12 of each 64: one bullet below
      // level 10, a fan of 3 from level 10. The speed is 360 + 8 * level, so 424 at level 8.
      if (level > 5 && i % 8 == 2 && t % 64 < 16) {
        const int32_t speed = 360 + 8 * level;
        if (level < 10) SpawnEnemyBullet(ex, ey, b + 768, speed, 804, 0, slot);
        else FireBulletFan(ex, ey, b + 768, speed, 804, 0, 3, 128, slot);
        PlaySoundEffect(SOUND_RING);
      }
    }
    // Only at level 21 after frame 1400: every 32 frames each point fires a fan of 4. Its spread
    // narrows 1 per 16 frames from 224 to 128, which it reaches at frame 2936.
    if (t > 1400 && level == 21 && t % 32 == 0) {
      FireBulletFan(ex, ey, b + 768, 512, 796, 0, 4, std::max(224 - (t - 1400) / 16, 128), slot);
      PlaySoundEffect(SOUND_RING);
    }
  }
  return STEP_CONTINUE;
}

void DrawCamelClutch(int slot, int32_t x, int32_t y) {
  const int32_t age = Age(slot);
  // Fades in over 32 frames.
  SetBlend(BLEND_ALPHA, std::min(8 * age, 255));
  const int32_t radius = A[ACTOR_REL_Y][slot];
  for (int32_t i = 0; i < 16; ++i) {
    const int32_t angle = A[ACTOR_REL_X][slot] + 512 + 64 * (i + 1);
    const int32_t px = RingX(radius, angle);
    const int32_t py = RingY(radius, angle);
    // Points more than 64 pixels off screen are skipped.
    if (px < -64 || px > 704 || py < -64 || py > 544) continue;
    DrawEnemySprite(px, py, 1.0, angle, 2213);
  }
  DrawEnemySprite(x, y, 1.0, -8 * age, 2138);
}

// --- the gunship with two streams ------------------------------------------------------

// Two streams of bullet pairs from points above and below it, swinging.
StepResult StepEscada(int slot, EnemyWork& w) {
  if (!BeforeTimeOver()) return STEP_CONTINUE;
  const int32_t t = w.age0;
  // Fires only on odd frames.
  if (t % 2 == 0) return STEP_CONTINUE;
  // The two points start 256 from the body and close in to 128 by age 128.
  const int32_t k = std::max(256 - t, 128);
  // b swings 80 either way over 384 frames; the second stream sits half a turn from the first.
  int32_t b = SinWobble(80, t, 384);
  for (int j = 0; j < 2; ++j) {
    FireBulletFan(w.x + SinWobble(k, b, 1024), w.y + CosWobble(k, b, 1024), b + 256, 2000, 864, 0, 2, 512, slot);
    b += 512;
  }
  return STEP_CONTINUE;
}

void DrawEscada(int slot, int32_t x, int32_t y) {
  const int32_t age = Age(slot);
  const int32_t bodyY = Bob(slot, y);
  const int32_t a = AimAtTargetPlayer(x, bodyY);
  // The frame steps through four cells, one per 8 frames, plus 4 when the aim is below 256 or
  // above 768.
  const int32_t sprite = 2214 + age / 8 % 4 + (a < 256 || a > 768 ? 4 : 0);
  // A half-size translucent glow spins under the body.
  SetBlend(BLEND_ALPHA, 95);
  DrawEnemySprite(x, bodyY, 0.5, 8 * age, 3077);
  SetBlend(BLEND_NONE, 255);
  DrawEnemySprite(x, bodyY, 1.0, 0, sprite);
}

// --- the core with jaws and its runners -------------------------------------------------

StepResult StepMandraCore(int slot, EnemyWork& w) {
  const int32_t t = w.age0;
  if (t == 0) {
    // On its first step it spawns the two laser emitters, on the rows 16 and 464.
    SpawnEnemy(LASER_EMITTER, 0, 16);
    SpawnEnemy(LASER_EMITTER, 0, 464);
  }
  // At age 40 it spawns the two flame runners, 32 above and 32 below the core.
  if (t == 40) {
    SpawnEnemy(FLAME_RUNNER, w.x, w.y - 32);
    SpawnEnemy(FLAME_RUNNER, w.x, w.y + 32);
  }
  // Every 80 frames rammers come from x 672 in pairs at 32, 48 and 64 above and below the core:
  // six per cycle.
  const int32_t p = t % 80;
  if (p == 32 || p == 48 || p == 64) {
    SpawnEnemy(RAMMER, 672, w.y + p);
    SpawnEnemy(RAMMER, 672, w.y - p);
  }
  // At level 21 only: every third frame it fires a 4-bullet fan turning 13 per shot. Below 200 hp
  // a slower fan follows, turning 11 per shot the other way.
  if (w.spawnLevel == 21 && t % 3 == 0) {
    FireBulletFan(w.x, w.y, 13 * t, 1600, 792, 0, 4, 256, slot);
    PlaySoundEffect(SOUND_RING);
    if (A[ACTOR_HP][slot] < 200) FireBulletFan(w.x, w.y, -11 * t, 1200, 792, 0, 4, 256, slot);
  }
  return STEP_CONTINUE;
}

void DrawMandraCore(int slot, int32_t x, int32_t y) {
  const int32_t age = Age(slot);
  const int32_t bodyY = Bob(slot, y);
  // q opens from 0 to 256 by age 86 and sways by up to 32. The jaws turn opposite ways by it and
  // part by q / 8.
  const int32_t q = std::min(3 * age, 256) + SinWobble(32, age, 128);
  DrawEnemySprite(x + 64, bodyY - 64 - q / 8, 1.0, q, 2225);
  DrawEnemySprite(x + 64, bodyY + q / 8 + 64, 1.0, 1024 - q, 2224);
  // The body turns 7 per frame, up to 512.
  DrawEnemySprite(x, bodyY, 1.0, std::min(7 * age, 512), 2222);
}

// Runs along the top or the bottom edge by the half it is in, turning back at
// the sides, with lasers across; a flame spark every frame.
StepResult StepFlameBeat(int slot, EnemyWork& w) {
  const int32_t t = w.age0;
  const int32_t level = w.spawnLevel;
  if (BeforeTimeOver()) {
    // Upper half: it climbs 2 per frame to y 24, then runs right at 2 if it is not already
    // running. Its lasers, at angle 256, come only from level 6.
    if (w.y < CENTRE_Y) {
      w.vy = w.y > 24 ? -2 : 0;
      if (w.vy == 0 && w.vx == 0) w.vx = 2;
      if (level > 5 && t % 96 == 16) {
        SpawnEnemyLaser(w.x, w.y, 256, 2400, 1046, level + 12, 512, slot);
        PlaySoundEffect(SOUND_SHOT);
      }
    } else if (w.y > CENTRE_Y) {
      w.vy = w.y < 456 ? 2 : 0;
      if (w.vy == 0 && w.vx == 0) w.vx = -3;
      if (t % 72 == 48) {
        SpawnEnemyLaser(w.x, w.y, 768, 2400, 1046, level + 12, 512, slot);
        PlaySoundEffect(SOUND_SHOT);
      }
    }
    // It turns back only while still heading out, so a runner past an edge is not flipped again
    // each frame.
    if ((w.x < 0 && w.vx < 0) || (w.x > 640 && w.vx > 0)) w.vx = -w.vx;
  }
  // The flame spark comes every frame, after time over too.
  const int32_t speed = 384 + GetRandomInt(384);
  const int32_t ry = GetRandomInt(32);
  const int32_t rx = GetRandomInt(32);
  SpawnSpark(w.x - 16 + rx, w.y - 16 + ry, w.y <= CENTRE_Y ? 256 : 768, speed, 1046, 48);
  return STEP_CONTINUE;
}

// --- the wreck forms ----------------------------------------------------------------------

// The form holds the wreck where its frame puts it, tinted as the form is hit.
void SteerWreck(int slot, int32_t x, int32_t y, int32_t vx, int32_t vy, int32_t state, bool setState) {
  const int32_t wreck = HeldWreckSlot();
  // A slot of 0 or less means no wreck is held, so nothing is moved.
  if (wreck <= 0) return;
  auto& W = SceneryPool.field;
  W[SCENERY_POS_X][wreck] = x;
  W[SCENERY_POS_Y][wreck] = y;
  W[SCENERY_VEL_X][wreck] = vx;
  W[SCENERY_VEL_Y][wreck] = vy;
  if (setState) W[SCENERY_STATE][wreck] = state;
  // The form's hit flash is copied so the wreck shows the hits.
  W[SCENERY_HIT_FLASH][wreck] = A[ACTOR_HIT_FLASH][slot];
}

StepResult StepUrielAssiah(int slot, EnemyWork& w) {
  const int32_t t = w.age0;
  // d grows 4 per frame and holds at 160 from frame 40: the wreck slides 160 left while held 256
  // above the form.
  const int32_t d = std::min(4 * t, 160);
  SteerWreck(slot, w.x - d, w.y + SinWobble(16, t, 128) - 256, 8, -2, 0, false);
  return STEP_CONTINUE;
}

StepResult StepUrielYetzirah(int slot, EnemyWork& w) {
  const int32_t t = w.age0;
  const int32_t d = std::min(12 * t, 480);
  // This form ignores its own y: the wreck bobs 256 above the top of the screen and slides 480
  // left within 40 frames.
  SteerWreck(slot, w.x - d, SinWobble(16, t, 128) - 256, -16, 1, 1, true);
  return STEP_CONTINUE;
}

StepResult StepUrielBriah(int slot, EnemyWork& w) {
  const int32_t t = w.age0;
  const int32_t d = std::min(4 * t, 160);
  // The wreck starts 1024 left of the form and closes by 160 over 40 frames.
  SteerWreck(slot, w.x + d - 1024, w.y + SinWobble(16, t, 128) - 256, 8, 8, 2, true);
  return STEP_CONTINUE;
}

// The last form lifts the wreck and fires rings of 32 from a point turning round it.
StepResult StepUrielAtziluth(int slot, EnemyWork& w) {
  const int32_t t = w.age0;
  // The wreck stays 432 left and rises 128 over 32 frames.
  const int32_t d = std::min(4 * t, 128);
  SteerWreck(slot, w.x - 432, w.y - d + SinWobble(16, t, 128), -2, 2, 3, true);
  // Every 12 frames it fires a ring of 32 at 640 + 40 * level, from a point at radius 40 that
  // turns 108 between rings.
  if (t % 12 == 0) {
    const int32_t a = 9 * t;
    FireBulletFan(w.x + CosWobble(40, a, 1024), w.y + SinWobble(40, a, 1024), 995 * t % 1024,
                  640 + 40 * w.spawnLevel, 102, 0, 32, 32, slot);
    PlaySoundEffect(SOUND_RING);
  }
  return STEP_CONTINUE;
}

// A form shows only a glow of its own: the wreck is its body.
void DrawUrielGlow(int slot, int32_t x, int32_t y, double per) {
  const int32_t age = Age(slot);
  // Strength and scale grow with age and hold at 200. Full scale is 0.4 for the first three forms
  // (200 / 500) and 0.8 for the last.
  const int32_t w = std::min(age, 200);
  SetBlend(BLEND_ADD, w);
  DrawEnemySprite(x, y, w / per, 8 * age, 3077);
}
void DrawUrielForm(int slot, int32_t x, int32_t y) { DrawUrielGlow(slot, x, y, 500.0); }
void DrawUrielAtziluth(int slot, int32_t x, int32_t y) { DrawUrielGlow(slot, x, y, 250.0); }

// --- the carrier of healing cubes --------------------------------------------------------

StepResult StepAyesha(int slot, EnemyWork& w) {
  // Only at age 56 it makes four cubes linked to the carrier; a cube that gets no slot is skipped.
  if (w.age0 != 56) return STEP_CONTINUE;
  for (int32_t i = 0; i < CUBES; ++i) {
    const int s = SpawnEnemy(CUBE_TYPE, 0, 0);
    if (s >= 0) A[ACTOR_PARENT][s] = slot;
  }
  PlaySoundEffect(SOUND_WARP);
  return STEP_CONTINUE;
}

void DrawAyesha(int slot, int32_t x, int32_t y) {
  const int32_t age = Age(slot);
  const int32_t bodyY = Bob(slot, y);
  DrawChain(x, bodyY, -144, 2231, 8, 0, 20);
  DrawEnemySprite(x - 32, bodyY + SinWobble(4, age, 128), 1.0, 0, 2230);
  DrawEnemySprite(x - 16, bodyY + SinWobble(2, age, 128) - 24, 1.0, 0, 2229);
  DrawEnemySprite(x, bodyY, 1.0, 0, 2226 + GetPingPongFrame(age, 8));
  DrawEnemySprite(x + 12, bodyY + CosWobble(2, age, 128) - 24, 1.0, 0, 2229);
  DrawEnemySprite(x + 16, bodyY + CosWobble(4, age, 128) - 12, 1.0, 0, 2230);
}

// A cube circles its carrier, heals it while being hit, and fires turning
// pairs for half of every 512 frames, aimed volleys for the other half.
StepResult StepCubelay(int slot, EnemyWork& w) {
  const int32_t t = w.age0;
  const int32_t level = w.spawnLevel;
  const int32_t m = level / 2 + 1;
  // 256 * serial puts consecutive cubes a quarter turn apart, and the circle turns level / 2 + 1
  // per frame.
  const int32_t a = (256 * (w.serial % 8) + m * t) % 1024;
  const int32_t v = 640 + 16 * level;
  w.x += CosWobble(160, a, 1024);
  w.y += SinWobble(160, a, 1024);
  const int32_t parent = A[ACTOR_PARENT][slot];
  // While the cube's own hit flash is above 18, a carrier with a slot in range gains 1 hp per
  // step, never past its max.
  if (A[ACTOR_HIT_FLASH][slot] > 18 && parent > 0 && parent < ACTOR_SLOTS &&
      A[ACTOR_HP][parent] < A[ACTOR_MAX_HP][parent])
    A[ACTOR_HP][parent] += 1;
  const int32_t p = t % 512;
  // First half (p 0 to 256): every 16 frames two pair fans go along a; from level 11 two more
  // bullets go back at a + 512.
  if (p <= 256) {
    if (t % 16 != 0) return STEP_CONTINUE;
    FireBulletFan(w.x, w.y, a, v, 860, 11, 2, 64, slot);
    FireBulletFan(w.x, w.y, a, v, 820, 12, 2, 64, slot);
    if (level >= 11) {
      SpawnEnemyBullet(w.x, w.y, a + 512, v, 860, 12, slot);
      SpawnEnemyBullet(w.x, w.y, a + 512, v, 820, 11, slot);
    }
    MuzzleSpark(w.x, w.y);
    PlaySoundEffect(SOUND_RING);
    return STEP_CONTINUE;
  }
  // Second half: aimed volleys at p 336, 384, 432 and 480, each of level / 4 + 4 fans with (p -
  // 256) / 48 bullets, so 4 bullets at p 480. The speed rises 8 * level per fan.
  if (p == 288) PlaySoundEffect(SOUND_CHARGE);
  if (p % 48 == 0) {
    const int32_t e = AimAtTargetPlayer(w.x, w.y);
    int32_t speed = 1000 + 4 * level;
    for (int32_t i = 0; i < level / 4 + 4; ++i) {
      FireBulletFan(w.x, w.y, e, speed, 788, 0, (p - 256) / 48, 64, slot);
      speed += 8 * level;
    }
    MuzzleSpark(w.x, w.y);
    PlaySoundEffect(SOUND_SHOT);
  }
  return STEP_CONTINUE;
}

void DrawCubelay(int slot, int32_t x, int32_t y) {
  const int32_t age = Age(slot);
  const int32_t s = std::min(4 * age, 100);
  // The warp-in flash shows for ages 1 to 24, and the blend is reset after it.
  if (4 * age > 0 && 4 * age < 100) {
    DrawWarpInFlash(x, y, age);
    SetBlend(BLEND_NONE, 255);
  }
  // Age 0 draws at full size; from age 1 the scale grows 0.04 per frame to 1 at age 25.
  DrawEnemySprite(x, y, (age == 0 ? 100 : s) / 100.0, 0, 2234);
}

// Each entry ties a type number to its step and draw functions, either of which may be null.
constexpr EnemyKind KINDS[] = {
    {571, StepNoelBlanc, DrawNoelBlanc, nullptr},
    {574, StepCamelClutch, DrawCamelClutch, nullptr},
    {575, StepEscada, DrawEscada, nullptr},
    {576, StepMandraCore, DrawMandraCore, nullptr},   // its death effect is the engine's
    {578, StepFlameBeat, nullptr, nullptr},
    {579, StepUrielAssiah, DrawUrielForm, nullptr},
    {581, StepUrielYetzirah, DrawUrielForm, nullptr},
    {582, StepUrielBriah, DrawUrielForm, nullptr},
    {583, StepUrielAtziluth, DrawUrielAtziluth, nullptr},
    {584, StepAyesha, DrawAyesha, nullptr},
    {585, StepCubelay, DrawCubelay, nullptr},
};

}  // namespace

const EnemyFamily Area3LargeEnemies{"large enemies of area 3", KINDS, static_cast<int>(std::size(KINDS))};
