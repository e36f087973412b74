/*
 * Runs the three RUEN forms, types 602 murakumo, 603 masakado and 604 ikaruga, which all share one
 * drawing. Each form has two blades: the middle angle is kept in ACTOR_SHOT_MAX_LEVEL, the
 * half-spread in ACTOR_SHOT_MIN_LEVEL and the distance from the centre in ACTOR_ANIM. Each step
 * function opens the spread, turns or holds the middle angle, and fires from the blade tips or the
 * centre. Masakado and ikaruga also wind the area clock back while young. DrawRuen reads the same
 * fields, so the blades are drawn where the bullets come from.
 */
#include "battle/bosses/boss_ruen.h"

#include <cmath>
#include <iterator>

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/bosses/boss_forms.h"
#include "battle/bosses/rival_figure.h"
#include "battle/enemies/enemy_bullets.h"
#include "battle/enemies/enemy_lasers.h"
#include "battle/pools.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/sound.h"

namespace {

auto& A = ActorPool.field;

constexpr int32_t MURAKUMO = 602;
constexpr int32_t SPREAD_MAX = 256;          // the blades' half-spread opens to this
constexpr int32_t TIME_GIFT_UNTIL = 100;     // ages that wind the clock back
constexpr int32_t TIME_GIFT_STEP = 4;        // with the controller's own +1: 3 a frame
constexpr int32_t GLOW_MAX = 100;
constexpr int32_t SPRITE_GLOW = 4080;
constexpr int32_t BLADE_SPRITE_FROM_TYPE = 437;   // types 602..604: sprites 165..167
constexpr int32_t SPRITE_LASER = 1046;
constexpr int32_t SWEEP_SPEED = 2000;
constexpr int32_t MIDDLE_Y = 240;

constexpr int SOUND_MOVE = 12;
constexpr int SOUND_BLADES = 13;
constexpr int SOUND_SWEEP_WARNING = 11;
constexpr int SOUND_FANS = 20;
constexpr int SOUND_SWEEP = 30;

bool Hittable(int slot) { return A[ACTOR_HIT_RADIUS][slot] > 0; }
// Wraps any angle, negatives included, into 0..ANGLE_UNITS-1. C++ % keeps the dividend's sign, so
// ANGLE_UNITS is added before a second %. For example, -10 becomes ANGLE_UNITS - 10.
int32_t Reduced(int32_t a) { return ((a % ANGLE_UNITS) + ANGLE_UNITS) % ANGLE_UNITS; }

// Blade j (0, 1) stands at the middle angle minus (0) or plus (1) the half-spread.
int32_t BladeAngle(int slot, int32_t j) {
  // Blade fields are reused actor fields: the half-spread lives in SHOT_MIN_LEVEL and the middle
  // angle in SHOT_MAX_LEVEL.
  const int32_t spread = A[ACTOR_SHOT_MIN_LEVEL][slot];
  return A[ACTOR_SHOT_MAX_LEVEL][slot] + (j == 0 ? -spread : spread);
}
int32_t BladeX(int slot, int32_t j, int32_t x) { return x + CosLength(BladeAngle(slot, j), A[ACTOR_ANIM][slot]); }
int32_t BladeY(int slot, int32_t j, int32_t y) { return y + SinLength(BladeAngle(slot, j), A[ACTOR_ANIM][slot]); }

// Widens the half-spread by up to 8 per call and stops at SPREAD_MAX, so a spread starting at 0 is
// fully open after 32 calls.
void OpenBlades(int slot) {
  for (int i = 0; i < 8; ++i)
    if (A[ACTOR_SHOT_MIN_LEVEL][slot] < SPREAD_MAX) A[ACTOR_SHOT_MIN_LEVEL][slot] += 1;
}

// The time gift: early in the form's life the phase clock runs back.
void WindClockBack(int32_t age) {
  // Acts only before age 100 and while time is not over; a null clock is skipped. It subtracts
  // only when the clock is above the step, so a positive clock stays positive: 5 becomes 1, and 4
  // stays 4.
  if (age >= TIME_GIFT_UNTIL || !BeforeTimeOver()) return;
  int32_t* clock = AreaClockField();
  if (clock && *clock > TIME_GIFT_STEP) *clock -= TIME_GIFT_STEP;
}

StepResult StepMurakumo(int slot, EnemyWork& w) {
  const int32_t age = w.age0;
  const int32_t lvl = w.spawnLevel;
  // The blades move out 2 a frame for 32 frames (distance 64), even before the form can be hit.
  if (age < 32) A[ACTOR_ANIM][slot] += 2;
  if (!Hittable(slot)) return STEP_CONTINUE;

  OpenBlades(slot);
  // The middle angle turns 1 + lvl/2 a frame; at level 6 that is 4.
  A[ACTOR_SHOT_MAX_LEVEL][slot] += 1 + lvl / 2;
  // Every 16 frames the blades fire in turn (k alternates). Each fires (lvl/7)*2 + 6 fans, each 32
  // faster than the last; level 7 gives 8 fans.
  if (age % 16 == 0) {
    const int32_t k = (age / 16) % 2;
    const int32_t px = BladeX(slot, k, w.x);
    const int32_t py = BladeY(slot, k, w.y);
    for (int32_t j = 0; j <= (lvl / 7) * 2 + 5; ++j)
      FireBulletFan(px, py, 512, 640 + 32 * lvl + 32 * j, 768 + 8 * k, 6 + k, 8, 128, slot);
    PlaySoundEffect(SOUND_BLADES);
  }
  if (!BeforeTimeOver()) return STEP_CONTINUE;
  // The horizontal dash exists only above level 10. It fires once per 256 frames and heads toward
  // the centre x of 320.
  if (age % 256 == 224 && lvl > 10) {
    w.vx = w.x > 320 ? -3 : 3;
    PlaySoundEffect(SOUND_MOVE);
  }
  // While not dashing, vertical speed changes by 1 every 4 frames toward the target, capped at ±4
  // and only inside y 120..319.
  if (w.vx == 0) {
    if (age % 4 == 0) {
      const int32_t a = AimAtTargetPlayer(w.x, w.y);
      if (a > 527 && a < 1008 && w.y > 119 && w.vy > -4) w.vy -= 1;
      if (a > 15 && a < 496 && w.y < 320 && w.vy < 4) w.vy += 1;
    }
  } else {
    // Brakes the dash near the far edge. Once vx is back to 0, vertical tracking resumes.
    if (w.x < 120 && w.vx < 0) w.vx += 1;
    if (w.x > 479 && w.vx > 0) w.vx -= 1;
  }
  if (w.y < 120 && w.vy < 0) w.vy += 1;
  if (w.y > 319 && w.vy > 0) w.vy -= 1;
  return STEP_CONTINUE;
}

// One 48-frame window of masakado's first half ends in a sweep: 16 lasers,
// two a frame, each turned d further and slower than the last.
void SweepLasers(int slot, const EnemyWork& w, int32_t d, int32_t side) {
  const int32_t lvl = w.spawnLevel;
  // The sweep angle (STATE) and laser speed (HEADING) persist between frames, so the window's 8
  // frames give one continuous 16-laser sweep.
  int32_t a = A[ACTOR_STATE][slot];
  int32_t s = A[ACTOR_HEADING][slot];
  for (int i = 0; i < 2; ++i) {
    a += side == 0 ? d : -d;
    RecoilRivalArm(slot, side == 0 ? 1 : 0);   // the rear arm sweeps one way, the front arm the other
    SpawnEnemyLaser(w.x, w.y, a, s, SPRITE_LASER, 2, 800, slot);
    // Each laser is 25 - lvl slower than the last. At level 5 the speeds run from 2000 down to
    // 1700.
    s -= 25 - lvl;
  }
  A[ACTOR_STATE][slot] = a;
  A[ACTOR_HEADING][slot] = s;
  PlaySoundEffect(SOUND_SWEEP);
}

StepResult StepMasakado(int slot, EnemyWork& w) {
  const int32_t age = w.age0;
  const int32_t lvl = w.spawnLevel;
  WindClockBack(age);
  if (!Hittable(slot)) {
    // Its age stays 0 until it can be shot: the time gift lasts through the entry.
    A[ACTOR_SHOT_MIN_LEVEL][slot] = SPREAD_MAX;
    A[ACTOR_SHOT_MAX_LEVEL][slot] = 0;
    A[ACTOR_ANIM][slot] = 0;
    A[ACTOR_AGE][slot] = 0;
    return STEP_CONTINUE;
  }
  // u is the position inside a 256-frame block; phase flips every block between sweeps (0) and
  // blade lasers (1).
  const int32_t u = age % 256;
  const int32_t phase = (age % 512) / 256;
  // Blades step out 3 a frame and stop at exactly 96.
  if (A[ACTOR_ANIM][slot] < 96) A[ACTOR_ANIM][slot] += 3;
  const int32_t x = w.x, y = w.y;
  if (phase == 0) {
    OpenBlades(slot);
    A[ACTOR_SHOT_MAX_LEVEL][slot] += lvl;
    const int32_t win = u % 48;
    // Worked example: at level 8, d = 5. Side 0 starts 50 before the aim and ends 30 past it after
    // 16 steps of 5.
    const int32_t d = lvl / 4 + 3;
    const int32_t side = (u / 48) % 2;
    if (win == 8) PlaySoundEffect(SOUND_SWEEP_WARNING);
    if (win == 32) {
      const int32_t aim = AimAtTargetPlayer(x, y);
      A[ACTOR_STATE][slot] = Reduced(side == 0 ? aim - 10 * d : aim + 10 * d);
      A[ACTOR_HEADING][slot] = SWEEP_SPEED;
    }
    // Windows start at u = 32, 80, 128 and 176; u < 224 keeps the 224 window from sweeping, which
    // gives four sweeps per block.
    if (u < 224 && win >= 32 && win < 40) SweepLasers(slot, w, d, side);
    if (u > 48 && u < 192) {
      if (u % 32 == 2) {
        FireBulletFan(x, y, 39 * u, 512 + 32 * lvl, 836, 0, 8, 128, slot);
        PlaySoundEffect(SOUND_FANS);
      }
      if (lvl > 5 && u % 16 == 8) {
        FireBulletFan(x, y, 13 * u, 768 + 32 * lvl, 836, 0, 16, 64, slot);
        PlaySoundEffect(SOUND_FANS);
      }
      if (lvl > 10 && u % 16 == 4) {
        FireBulletFan(x, y, -3 * u, 768 + 32 * lvl, 836, 0, 16, 64, slot);
        PlaySoundEffect(SOUND_FANS);
      }
    }
  } else {
    OpenBlades(slot);
    // In phase 1 the middle angle turns back at twice phase 0's rate.
    A[ACTOR_SHOT_MAX_LEVEL][slot] -= 2 * lvl;
    if (u > 48 && u < 160) {
      // Every 7 frames in u 49..159, one laser fires along each blade's angle.
      if (u % 7 == 0) {
        for (int32_t j = 0; j < 2; ++j) {
          SpawnEnemyLaser(x, y, BladeAngle(slot, j), 2400, SPRITE_LASER, 2, 512, slot);
          A[ACTOR_REL_X][slot] = 4;
          PlaySoundEffect(SOUND_BLADES);
        }
      }
      if (u % 32 == 2) {
        FireBulletFan(x, y, -29 * u, 512 + 32 * lvl, 836, 0, 8, 128, slot);
        PlaySoundEffect(SOUND_FANS);
      }
      if (lvl > 5 && u % 4 == 2) {
        FireBulletFan(x, y, -3 * u, 768 + 32 * lvl, 836, 0, 4, 256, slot);
        PlaySoundEffect(SOUND_FANS);
      }
      if (lvl > 10 && u % 16 == 4) {
        FireBulletFan(x, y, 17 * u, 768 + 32 * lvl, 836, 0, 16, 64, slot);
        PlaySoundEffect(SOUND_FANS);
      }
    }
  }
  if (!BeforeTimeOver()) return STEP_CONTINUE;
  // After age 60, vertical speed steps toward zero every 4 frames, so the dash at u 224 fades out.
  if (age > 60 && age % 4 == 0) w.vy = TowardZero(w.vy);
  if (u == 224) {
    const int32_t a = AimAtTargetPlayer(x, y);
    if (a > 0 && a < 512 && y < 320) w.vy = 6;
    if (a > 512 && a < 1024 && y > 120) w.vy = -6;
    // Even 256-blocks send it left if it is right of centre; odd blocks send it right if it is
    // left of centre.
    if ((age / 256) % 2 == 0) {
      if (x > 320 && w.vx >= 0) w.vx = -8;
    } else if (x < 320 && w.vx <= 0) {
      w.vx = 8;
    }
    PlaySoundEffect(SOUND_MOVE);
  }
  if (x > 480 && w.vx > 0) w.vx -= 1;
  if (x < 160 && w.vx < 0) w.vx += 1;
  return STEP_CONTINUE;
}

StepResult StepIkaruga(int slot, EnemyWork& w) {
  const int32_t age = w.age0;
  const int32_t lvl = w.spawnLevel;
  if (age < 32) A[ACTOR_ANIM][slot] += 3;
  // The glow counter climbs 1 a frame to GLOW_MAX; DrawRuen uses it for both size and alpha.
  if (A[ACTOR_SHOT_SPEED_PER_LEVEL][slot] < GLOW_MAX) A[ACTOR_SHOT_SPEED_PER_LEVEL][slot] += 1;
  // Pushes it away from x 320: from 121..320 it drifts to 120, and from 321..479 it drifts to 480.
  if (w.x <= 320 && w.x > 120) w.x -= 1;
  else if (w.x > 320 && w.x < 480) w.x += 1;
  OpenBlades(slot);
  WindClockBack(age);
  if (!Hittable(slot)) return STEP_CONTINUE;

  const int32_t u = age % 256;
  if (age > 30) {
    // Blades swing out for 64 frames and in for 64, so there is no net change per 128 frames.
    A[ACTOR_ANIM][slot] += u % 128 < 64 ? 3 : -3;
    // Turned toward 512 from 0, exactly opposite, the middle stays where it is.
    for (int i = 0; i < 16; ++i) A[ACTOR_SHOT_MAX_LEVEL][slot] = TurnToward(A[ACTOR_SHOT_MAX_LEVEL][slot], 512);
    // Fires only once y is exactly 240, on even frames among the first 20 of each 32: 10 volleys.
    if (w.y == MIDDLE_Y && u % 2 == 0 && u % 32 < 20) {
      for (int32_t j = 0; j < 2; ++j) {
        FireBulletFan(BladeX(slot, j, w.x), BladeY(slot, j, w.y), 512, 800 + 32 * lvl, 768 + 4 * j, 2 + j, 8, 128,
                      slot);
        PlaySoundEffect(SOUND_FANS);
      }
    }
    if (lvl > 5 && u % 32 == 24) {
      const int32_t a = AimAtTargetPlayer(w.x, w.y);
      FireBulletFan(w.x, w.y, a, 768 + 32 * lvl, 800, 0, 25, 41, slot);
      if (lvl > 10) FireBulletFan(w.x, w.y, a, 512 + 32 * lvl, 816, 0, 16, 64, slot);
      PlaySoundEffect(SOUND_FANS);
    }
  }
  // Moves 4 a frame toward y 240 and stops on it exactly, which satisfies the check that gates the
  // blade fans.
  for (int i = 0; i < 4; ++i) w.y = OneToward(w.y, MIDDLE_Y);
  return STEP_CONTINUE;
}

// The glow (ikaruga's), the two blades, then the figure.
void DrawRuen(int slot, int32_t x, int32_t y) {
  const int32_t type = A[ACTOR_TYPE][slot];
  const int32_t age = A[ACTOR_AGE][slot];
  const int32_t f = RivalFacing(x, y);
  int32_t g = A[ACTOR_SHOT_SPEED_PER_LEVEL][slot];
  // Clamped to 100, the glow is drawn at up to full scale and alpha 200.
  if (g > 0) {
    if (g > GLOW_MAX) g = GLOW_MAX;
    SetBlend(BLEND_ADD, 2 * g);
    DrawRotaGraph(x, y, g * 0.01, -age * PI / 256, SpriteHandle(SPRITE_GLOW), 1);
    SetBlend(BLEND_NONE, 255);
  }
  for (int32_t j = 0; j < 2; ++j) {
    // Only murakumo's blades turn with their angle (plus 768); the other forms draw them
    // unrotated.
    const int32_t b = type == MURAKUMO ? BladeAngle(slot, j) + 768 : 0;
    DrawRotaGraph(BladeX(slot, j, x), BladeY(slot, j, y), 1.0, b * PI / 512, SpriteHandle(type - BLADE_SPRITE_FROM_TYPE),
                  1);
  }
  // The figure is drawn last, over the glow and the blades.
  DrawRivalFigure(slot, x, y, f, RIVAL_LOOK_RUEN);
}

constexpr EnemyKind KINDS[] = {
    {602, StepMurakumo, DrawRuen, nullptr},
    {603, StepMasakado, DrawRuen, nullptr},
    {604, StepIkaruga, DrawRuen, nullptr},
};

}  // namespace

const EnemyFamily RuenForms{"RUEN forms", KINDS, static_cast<int>(std::size(KINDS))};
