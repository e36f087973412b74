/*
 * Enemy bullets live in BulletPool slots that keep a fixed-point position in 256ths of a pixel
 * beside a pixel copy. SpawnEnemyBullet fills a slot through AllocBulletAt and records the aim
 * angle, start speed and owner data that the motion patterns later read, and the fan, line and
 * spray volleys just call it repeatedly. Each update, UpdateEnemyBullet ages and moves a bullet
 * unless time is stopped, frees it once its age passes its life, and runs the motion pattern held
 * in the low byte of its flags. It then tests the shield familiar for a reflection and the players
 * for a graze or a hit. DrawEnemyBullets draws every bullet twice, splitting the alpha between the
 * plain sprite and the glow as slow motion and time stop deepen.
 */
#include "battle/enemies/enemy_bullets.h"

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/contacts.h"
#include "battle/game_state.h"
#include "battle/object_dispatch.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/random.h"
#include "shell/sound.h"

namespace {

auto& B = BulletPool.field;

// A field of the ActorPool slot, 0 for a number outside the pool.
int32_t ActorFieldOf(int32_t slot, int field) {
  return slot >= 0 && slot < ACTOR_SLOTS ? ActorPool.field[field][slot] : 0;
}

// Returns -1 when the pool is full. Otherwise it sets the type, both positions (x 320 gives a
// fixed 81920), the velocity, angle, speed and graphic, and leaves flags, life and owner to its
// callers.
int AllocBulletAt(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t graphic) {
  const int slot = AllocEnemyBullet();
  if (slot < 0) return -1;
  B[BULLET_TYPE][slot] = OBJ_ENEMY_BULLET;
  B[BULLET_POS_X][slot] = x;
  B[BULLET_POS_Y][slot] = y;
  VelocityFromAngle(angle, speed, &B[BULLET_VEL_X][slot], &B[BULLET_VEL_Y][slot]);
  B[BULLET_FIX_X][slot] = x * 256;
  B[BULLET_FIX_Y][slot] = y * 256;
  B[BULLET_ANGLE][slot] = angle;
  B[BULLET_SPEED][slot] = speed;
  B[BULLET_GRAPHIC][slot] = graphic;
  return slot;
}

// Integer division, so a fixed 81919 gives pixel 319.
void StorePixelPosition(int slot) {
  B[BULLET_POS_X][slot] = B[BULLET_FIX_X][slot] / 256;
  B[BULLET_POS_Y][slot] = B[BULLET_FIX_Y][slot] / 256;
}

// What a motion pattern did this update.
struct PatternResult {
  bool freed = false;        // the bullet split or burst and is gone
  int32_t reflectAngle;      // the angle a shield familiar reflects from
  int32_t reflectSpeed;      // its sign decides the half turn
};

// The motion pattern p of a bullet at (x, y) after this update's move. The
// working angle and speed are written back with the velocity when the
// pattern changed them ("changed": SetBulletVelocity, patternStep + 1).
PatternResult RunMotionPattern(int slot, int32_t p, int32_t age0, int32_t x, int32_t y) {
  // The owner's spawn level, which scales many turn and speed rates below. It is 0 when the owner
  // was outside the pool.
  const int32_t L = B[BULLET_OWNER_LEVEL][slot];
  const int32_t startSpeed = B[BULLET_START_SPEED][slot];
  int32_t angle = B[BULLET_ANGLE][slot];
  int32_t speed = B[BULLET_SPEED][slot];
  PatternResult result;
  // By default a reflection uses the angle and speed from before the pattern runs.
  result.reflectAngle = angle;
  result.reflectSpeed = speed;
  bool changed = false;

  switch (p) {
    case 1:
      // Halves three times: 800 becomes 400 at age 16, 200 at 32 and 100 at 48.
      if (age0 == 16 || age0 == 32 || age0 == 48) {
        speed = speed / 2;
        changed = true;
      }
      break;
    case 2:
    case 3:
      // Only inside this region. Over a 160-frame cycle it turns one way for ages r 11..49 and
      // back for r 61..99, 39 frames each, so the turns cancel. The step counter still advances on
      // frames without a turn.
      if (x > 16 && y > 32 && y < 448) {
        const int32_t turn = p == 2 ? 2 * L : -2 * L;
        const int32_t r = age0 % 160;
        if (r > 10 && r < 50) angle += turn;
        if (r > 60 && r < 100) angle -= turn;
        changed = true;
      }
      break;
    case 4: {
      // A wiggle over 40 frames: -L for 10 frames, +L for 20, -L for 10, which nets zero.
      const int32_t r = age0 % 40;
      if (r < 10) angle -= L;
      else if (r < 30) angle += L;
      else angle -= L;
      changed = true;
      break;
    }
    case 5:
      // Ages 17..79 take 32 a frame, 2016 in all, and nothing stops the speed at zero.
      if (age0 > 16 && age0 < 80) {
        speed -= 32;
        changed = true;
      }
      break;
    case 6:
    case 7: {
      const int32_t sign = p == 6 ? 1 : -1;
      // Turns by L a frame for ages 31..59 and by a single unit on every other frame, in the
      // direction the pattern gives.
      angle += (age0 > 30 && age0 < 60) ? sign * L : sign;
      changed = true;
      break;
    }
    case 8:
    case 10: {
      // Edits the velocity itself; angle and speed stay as they were.
      const int32_t vy0 = B[BULLET_VEL_Y][slot];
      // vx drifts by 4 each frame and vy keeps 19/20 every fourth frame (1000 becomes 950). Since
      // changed stays false, the pattern step does not advance.
      B[BULLET_VEL_X][slot] += p == 8 ? 4 : -4;
      if (age0 % 4 == 0) B[BULLET_VEL_Y][slot] = vy0 * 19 / 20;
      break;
    }
    case 9:
      // Because changed advances the step, this turns a bullet back only once, the first time it
      // is beyond an edge. When it is past two edges at once, the y checks come last and win.
      if (B[BULLET_PATTERN_STEP][slot] < 1) {
        if (x < 0) { angle = 0; changed = true; }
        if (x > 640) { angle = 512; changed = true; }
        if (y < 0) { angle = 256; changed = true; }
        if (y > 480) { angle = 768; changed = true; }
      }
      break;
    case 11:
    case 12:
      if (age0 > 30) {
        angle += p == 11 ? 1 : -1;
        changed = true;
      }
      break;
    case 13:
      if (age0 > 60) {
        const int32_t r = (age0 - 60) % 120;
        // From age 61, in a 120-frame cycle: for r 10..19 the speed falls from 9/16 of the start
        // speed to 0, then for r t+1..t+10 it climbs back to 10/16. With L 5, t is 40, so it
        // climbs over r 41..50.
        const int32_t t = 2 * L + 30;
        if (r > 9 && r < 20) {
          speed = startSpeed * (19 - r) / 16;
          changed = true;
        }
        if (r > t && r < t + 11) {
          speed = startSpeed * (r - t) / 16;
          changed = true;
        }
      }
      break;
    case 14:
    case 15:
    case 16:
      if (age0 == 40) {
        // At age 40 the bullet splits into two, one to each side at right angles, and is freed.
        // Children take the next pattern, so 14 gives 15 and 16 gives 17, which flies straight; 15
        // gives 17 when L is under 10. The graphic moves on 4, or 16 from 16.
        const int32_t q = (p == 15 && L < 10) ? 17 : p + 1;
        const int32_t g = B[BULLET_GRAPHIC][slot] + (p == 16 ? 16 : 4);
        const int32_t owner = B[BULLET_OWNER_SLOT][slot];
        SpawnEnemyBullet(x, y, angle + 256, speed, g, q, owner);
        SpawnEnemyBullet(x, y, angle + 768, speed, g, q, owner);
        SpawnSpark(x, y, 0, 0, 1046, 48);
        FreeEnemyBullet(slot);
        result.freed = true;
        return result;
      }
      break;
    case 18:
    case 19: {
      // PhaseLevel 21 gives a turn of 9. The velocity is written back here because the pattern
      // returns early after nudging the fixed position along the aim angle recorded at spawn: 800
      // + 8L, 880 at L 10, about 3.4 pixels.
      const int32_t turn = 12 - PhaseLevel / 7;
      angle += p == 18 ? turn : -turn;
      B[BULLET_ANGLE][slot] = angle;
      B[BULLET_SPEED][slot] = speed;
      SetBulletVelocity(slot);
      B[BULLET_PATTERN_STEP][slot] += 1;
      // Pushed toward the angle it was aimed at when fired.
      const int32_t aim = B[BULLET_AIM_ANGLE][slot];
      const int32_t push = 800 + 8 * L;
      B[BULLET_FIX_X][slot] += CosLength(aim, push);
      B[BULLET_FIX_Y][slot] += SinLength(aim, push);
      StorePixelPosition(slot);
      result.reflectSpeed = 1;   // always reflected by a half turn
      return result;
    }
    case 20:
      // Slows by L a frame while the speed is positive, aims at the target player at age 60 and
      // then speeds up by L a frame. reflectSpeed follows the slowed speed, so a bullet stopped at
      // 0 is reflected without the half turn.
      if (age0 < 60) {
        if (speed > 0) speed -= L;
        changed = true;
        result.reflectSpeed = speed;
      }
      if (age0 == 60) angle = AimAtTargetPlayer(x, y);
      if (age0 >= 60) {
        speed += L;
        changed = true;
      }
      break;
    case 21:
    case 22:
      if (age0 > 16) {
        // Ages 17..31 curl by PhaseLevel/3 + 3 a frame. Ages 32..47 take q + 1 steps toward the
        // target player, add 8 to the speed and reflect toward that target.
        const int32_t q = PhaseLevel / 3;
        if (age0 < 32) angle += p == 21 ? q + 3 : -(q + 3);
        if (age0 > 31 && age0 < 48) {
          const int32_t target = AimAtTargetPlayer(x, y);
          for (int32_t i = 0; i < q + 1; ++i) angle = TurnToward(angle, target);
          speed += 8;
          result.reflectAngle = target;
        }
        changed = true;
      }
      break;
    case 23:
      if (age0 < 90) {
        // Still until age 59, then ramps up: age 60 gives 1/30 of the start speed and age 89 gives
        // all of it.
        speed = age0 < 60 ? 0 : (age0 - 59) * startSpeed / 30;
        changed = true;
      }
      break;
    case 24:
      if (age0 == 20) {
        angle = x > 320 ? 0 : 512;
        changed = true;
      }
      break;
    case 25:
      if (age0 > 14) {
        // Halts after 14 frames. The step still advances every frame after that.
        speed = 0;
        changed = true;
      }
      break;
    case 26:
    case 27:
      if (age0 > 15) {
        if (age0 < 32) {
          angle += p == 26 ? 10 : -10;
          // Ages 16..31 spin by 10 a frame while the speed falls from 6/10 of the start speed at
          // 16 to 0 from 22. Ages 32..39 then add a sixteenth each frame, half the start speed in
          // all.
          const int32_t left = 22 - age0 > 0 ? 22 - age0 : 0;
          speed = startSpeed * left / 10;
        } else if (age0 < 40) {
          speed += startSpeed / 16;
        }
        changed = true;
      }
      break;
    case 28:
      // Each window lasts 12 frames at a sixth of the start speed. A start speed of 600 goes to
      // -600 and back to 600.
      if (age0 > 89 && age0 < 102) speed -= startSpeed / 6;
      if (age0 > 155 && age0 < 168) speed += startSpeed / 6;
      changed = true;
      break;
    case 29:
      if (age0 > 15) {
        if (age0 < 32) {
          const int32_t left = 22 - age0 > 0 ? 22 - age0 : 0;
          speed = startSpeed * left / 10;
          changed = true;
        }
        // At age 40 it is freed into two lines of six bullets fired sideways at 768 + 32L.
        if (age0 == 40) {
          const int32_t graphic = B[BULLET_GRAPHIC][slot];
          const int32_t owner = B[BULLET_OWNER_SLOT][slot];
          FireBulletLine(x, y, angle + 256, 768 + 32 * L, graphic, 0, 6, owner);
          FireBulletLine(x, y, angle + 768, 768 + 32 * L, graphic, 0, 6, owner);
          SpawnSpark(x, y, 0, 0, 1046, 48);
          FreeEnemyBullet(slot);
          result.freed = true;
          return result;
        }
      }
      break;
    default:
      break;  // 0, 17 and 30..255 fly straight
  }

  // Angle and speed are stored together so that SetBulletVelocity rebuilds the velocity from both;
  // the step counts the frames on which the pattern acted.
  if (changed) {
    B[BULLET_ANGLE][slot] = angle;
    B[BULLET_SPEED][slot] = speed;
    SetBulletVelocity(slot);
    B[BULLET_PATTERN_STEP][slot] += 1;
  }
  return result;
}

// Eight sparks scattered -16..+17 pixels around (mx, my).
void GrazeSparks(int32_t mx, int32_t my) {
  for (int i = 0; i < 8; ++i) {
    const int32_t dx = GetRandomInt(33);
    const int32_t dy = GetRandomInt(33);
    const int32_t angle = GetRandomInt(1024);
    SpawnSpark(mx + dx - 16, my + dy - 16, angle, 1024, 1080, 8);
  }
}

// The animation cycles through four sprites, one every four updates from age 1. Graphics whose low
// 7 bits are 32 or more are drawn unrotated, 812 spins by 3 a frame, and ids outside the sprite
// table are skipped.
void DrawBulletPass(int32_t spriteOffset) {
  for (int slot = 0; slot < BULLET_SLOTS; ++slot) {
    if (B[BULLET_TYPE][slot] != OBJ_ENEMY_BULLET) continue;
    const int32_t graphic = B[BULLET_GRAPHIC][slot];
    const int32_t t = B[BULLET_AGE][slot] - 1;
    const int32_t id = graphic + ((t / 4) & 3) + spriteOffset;
    int32_t rotation = (graphic & 0x7f) < 32 ? B[BULLET_ANGLE][slot] : 0;
    if (graphic == 812) rotation = t * 3;
    if (id < 0 || id >= SPRITE_IDS) continue;
    DrawRotaGraph(B[BULLET_POS_X][slot], B[BULLET_POS_Y][slot], 1.0, AngleToRadians(rotation), GraphHandles[id], 1);
  }
}

// h is at least 1. a is the start of the spread window, wrapped into 0..1023, and each bullet
// draws its speed bonus, then its angle, independently of the others.
void FireSpray(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t graphic, int32_t flags, int32_t n,
               int32_t spread, int32_t owner, bool variants) {
  int32_t h = speed / 2;
  if (h == 0) h = 1;
  const int32_t a = (angle - spread / 2 + 1024) % 1024;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t variant = variants ? GetRandomInt(1) : 0;
    const int32_t s = speed + GetRandomInt(h);
    const int32_t theta = a + GetRandomInt(spread);
    SpawnEnemyBullet(x, y, theta, s, graphic + 16 * variant, flags, owner);
  }
}

}  // namespace

// Refuses once the area clock reaches its limit. The owner's level and serial go through
// ActorFieldOf, so an owner outside the pool records 0 for both.
int SpawnEnemyBullet(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t graphic, int32_t flags,
                     int32_t owner) {
  if (AreaClockNow() >= AreaTimeLimit()) return -1;
  const int slot = AllocBulletAt(x, y, angle, speed, graphic);
  if (slot < 0) return -1;
  B[BULLET_AIM_ANGLE][slot] = AimAtTargetPlayer(x, y);
  B[BULLET_START_SPEED][slot] = speed;
  B[BULLET_FLAGS][slot] = flags;
  B[BULLET_HIT_RADIUS][slot] = FIRED_BULLET_HIT_RADIUS;
  B[BULLET_LIFE][slot] = FIRED_BULLET_LIFE;
  B[BULLET_OWNER_SLOT][slot] = owner;
  // The cooldown counts down once per update, so such a bullet cannot be grazed for about 1000
  // updates.
  if (flags & BULLET_NO_GRAZE) B[BULLET_GRAZE_COOLDOWN][slot] = 1000;
  B[BULLET_OWNER_LEVEL][slot] = ActorFieldOf(owner, ACTOR_SPAWN_LEVEL);
  B[BULLET_OWNER_SERIAL][slot] = ActorFieldOf(owner, ACTOR_SERIAL);
  B[BULLET_SERIAL][slot] = TakeSerial();
  return slot;
}

// Lives 15 updates and records no flags, owner or aim angle.
int SpawnHarmlessBullet(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t graphic) {
  const int slot = AllocBulletAt(x, y, angle, speed, graphic);
  if (slot < 0) return -1;
  B[BULLET_LIFE][slot] = HARMLESS_BULLET_LIFE;
  B[BULLET_SERIAL][slot] = TakeSerial();
  return slot;
}

void SetBulletVelocity(int slot) {
  VelocityFromAngle(B[BULLET_ANGLE][slot], B[BULLET_SPEED][slot], &B[BULLET_VEL_X][slot], &B[BULLET_VEL_Y][slot]);
}

void FireBulletFan(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t graphic, int32_t flags, int32_t n,
                   int32_t spacing, int32_t owner) {
  // The first angle is set so the fan is centred. With n 5, spacing 32 and angle 0 the bullets get
  // 960, 992, 1024, 1056 and 1088, since a is not wrapped again inside the loop.
  int32_t a = (angle - ((n - 1) * spacing) / 2 + 1024) % 1024;
  for (int32_t i = 0; i < n; ++i) {
    SpawnEnemyBullet(x, y, a, speed, graphic, flags, owner);
    a += spacing;
  }
}

void FireBulletLine(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t graphic, int32_t flags, int32_t n,
                    int32_t owner) {
  for (int32_t i = 0; i < n; ++i) {
    SpawnEnemyBullet(x, y, angle, speed, graphic, flags, owner);
    // Multiplied in 64 bits so that speed × 21 cannot overflow. 1000 gives 1050, then 1102.
    speed = static_cast<int32_t>(static_cast<int64_t>(speed) * 21 / 20);
  }
}

void FireBulletSpray(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t graphic, int32_t flags, int32_t n,
                     int32_t spread, int32_t owner) {
  FireSpray(x, y, angle, speed, graphic, flags, n, spread, owner, true);
}

void FireBulletSprayPlain(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t graphic, int32_t flags,
                          int32_t n, int32_t spread, int32_t owner) {
  FireSpray(x, y, angle, speed, graphic, flags, n, spread, owner, false);
}

// In slow motion a graze adds 1 to the area bonus; otherwise it adds PhaseLevel.
void CountGraze(int32_t player) {
  TotalFrict += 1;
  ActorPool.field[PLAYER_FRICT][player] += 1;
  AreaBonus += SlowMotion > 0 ? 1 : PhaseLevel;
}

bool IsHittablePlayer(int32_t slot) {
  return HoldsPlayer(slot) && ActorPool.field[PLAYER_HIT_COUNTDOWN][slot] < 1 && ActorPool.field[PLAYER_LIFE][slot] > 0;
}

// Lowers the phase level and knocks the player 8 pixels a frame to one side by its facing, with
// 120 frames of invulnerability and a 32-frame hit countdown.
void HitPlayer(int32_t player) {
  if (player < 0 || player >= ACTOR_SLOTS) return;
  auto& A = ActorPool.field;
  AddPhaseLevel(-1);
  A[PLAYER_VEL_X][player] = A[PLAYER_FACING][player] < 1 ? -8 : 8;
  A[PLAYER_INVULNERABLE][player] = 120;
  A[PLAYER_HIT_COUNTDOWN][player] = 32;
  PlaySoundEffect(9);
}

void UpdateEnemyBullet(int slot) {
  const int32_t age0 = B[BULLET_AGE][slot];
  const int32_t cooldown0 = B[BULLET_GRAZE_COOLDOWN][slot];
  PatternResult pattern;
  pattern.reflectAngle = B[BULLET_ANGLE][slot];
  pattern.reflectSpeed = B[BULLET_SPEED][slot];

  // While frozen, age, life and patterns stand still, but contact below is still tested.
  if (TimeStop >= 1 || !WorldRunning) {
    // Frozen: it stays, and still grazes and hits.
    StorePixelPosition(slot);
  } else {
    B[BULLET_AGE][slot] = age0 + 1;
    B[BULLET_FIX_X][slot] += B[BULLET_VEL_X][slot];
    B[BULLET_FIX_Y][slot] += B[BULLET_VEL_Y][slot];
    StorePixelPosition(slot);
    // At life 3000, a bullet of age 100 is freed after six updates off screen (life 0, then age
    // 100 > 0).
    if (IsOffScreen(B[BULLET_POS_X][slot], B[BULLET_POS_Y][slot])) B[BULLET_LIFE][slot] -= 500;
    if (age0 > B[BULLET_LIFE][slot]) {
      FreeEnemyBullet(slot);
      return;
    }
    const int32_t p = B[BULLET_FLAGS][slot] & BULLET_PATTERN_MASK;
    // Only patterns 1..29 act. The others keep the defaults set above for any reflection.
    if (p >= 1 && p <= 29) {
      pattern = RunMotionPattern(slot, p, age0, B[BULLET_POS_X][slot], B[BULLET_POS_Y][slot]);
      if (pattern.freed) return;
    }
  }

  // Graze and hit.
  if (cooldown0 > 0) B[BULLET_GRAZE_COOLDOWN][slot] -= 1;
  // A radius of 0 or less takes no part in graze or hit.
  if (B[BULLET_HIT_RADIUS][slot] <= 0) return;
  const int32_t x = B[BULLET_POS_X][slot];
  const int32_t y = B[BULLET_POS_Y][slot];
  auto& A = ActorPool.field;
  const int32_t targets[3] = {PlayerSlots[0], PlayerSlots[1], ShieldFamiliarSlot};
  for (int32_t target : targets) {
    // Slot 0 means none here, so it is skipped along with out-of-range slots.
    if (target <= 0 || target >= ACTOR_SLOTS) continue;
    const int32_t kind = A[ACTOR_TYPE][target];
    if (kind == OBJ_FAMILIAR) {
      const int32_t spin = A[ACTOR_SPIN][target];
      // A spinning familiar catches the bullet within a squared distance of spin² + 2400 and turns
      // it into a player shot, at the reflect angle or half a turn from it. Each catch uses up one
      // point of spin.
      if (spin > 0 && GetDistanceSquared(x, y, A[ACTOR_POS_X][target], A[ACTOR_POS_Y][target]) < spin * spin + 2400) {
        const int32_t d = pattern.reflectAngle + (pattern.reflectSpeed > 0 ? 512 : 0);
        SpawnPlayerShot(x, y, d, 3000, 1054, 2, A[ACTOR_OWNER][target]);
        SpawnSpark(x, y, d, 512, 1080, 32);
        A[ACTOR_SPIN][target] -= 1;
        PlaySoundEffect(7);
        FreeEnemyBullet(slot);
        return;
      }
    } else if (IsHittablePlayer(target)) {
      const int32_t px = A[PLAYER_POS_X][target];
      const int32_t py = A[PLAYER_POS_Y][target];
      const int32_t d2 = GetDistanceSquared(x, y, px, py);
      // The cooldown from the start of the update is tested, and a graze then blocks further
      // grazes by this bullet for 240 updates. Mana stops at 99.
      if (cooldown0 < 1 && d2 < BULLET_GRAZE_RADIUS) {
        CountGraze(target);
        GrazeSparks((x + px) / 2, (y + py) / 2);
        B[BULLET_GRAZE_COOLDOWN][slot] = 240;
        if (A[PLAYER_MANA][target] < 99) A[PLAYER_MANA][target] += 1;
        PlaySoundEffect(3);
      }
      // Invulnerability protects from hits but not from grazes. The hit radius of 40 lies well
      // inside the graze radius of 4000, so one update can graze and then hit.
      if (A[PLAYER_INVULNERABLE][target] < 1 && d2 < B[BULLET_HIT_RADIUS][slot]) {
        HitPlayer(target);
        FreeEnemyBullet(slot);
        return;
      }
    }
  }
}

void DrawEnemyBullets() {
  if (IsSkippedDrawFrame()) return;
  // SlowMotion 5 with no time stop gives a glow alpha of 120 and a plain alpha of 135. At 255 or
  // more the plain pass is skipped.
  const int32_t d = SlowMotion * 24 + TimeStop * 4;
  const int32_t a = 255 - d > 0 ? 255 - d : 0;
  SetBlend(BLEND_ALPHA, a);
  if (a > 0) DrawBulletPass(0);
  if (d >= 1) {
    SetBlend(BLEND_ALPHA, d);
    DrawBulletPass(BULLET_GLOW_OFFSET);
  }
}
