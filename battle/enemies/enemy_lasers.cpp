/*
 * Runs three enemy hazards kept outside the bullet pool: lasers in the shot pool, gravity wells
 * and rolling bombs in the popup pool. A laser is a ray of points stepped out from its origin by
 * its velocity. Its age says how many points exist and its tail index how many at the back are
 * dead, so it grows from the origin and, once its time runs out or its owner is gone, shrinks from
 * the back until no point is live. Wells pull enemy bullets and hurt players within a growing
 * radius. Bombs wait, roll sideways, hop over certain bullets and burst near the far edge.
 */
#include "battle/enemies/enemy_lasers.h"

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/contacts.h"
#include "battle/enemies/enemy_bullets.h"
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

auto& S = ShotPool.field;
auto& P = PopupPool.field;

// The exact negation of the running test in UpdateEnemy, so lasers and wells freeze along with
// enemies.
bool WorldFrozen() { return TimeStop >= 1 || !WorldRunning; }

// Gives 0 for an out-of-range slot, which ends owner-following.
int32_t ActorSerialOf(int32_t slot) {
  return slot >= 0 && slot < ACTOR_SLOTS ? ActorPool.field[ACTOR_SERIAL][slot] : 0;
}

// Walks the points of a laser ray: from the origin (in 1/256 pixel) one step
// per point, stopping at the first point off the field.
struct RayWalk {
  int32_t fx, fy;   // 1/256 px
  int32_t vx, vy;
  int32_t px = 0, py = 0;
  // It steps before testing, so the first point lies one step from the origin and the origin
  // itself is never a point.
  bool Next() {
    fx += vx;
    fy += vy;
    px = fx / 256;
    py = fy / 256;
    return !IsOffScreen(px, py);
  }
};

void GrazeLaser(int slot, int32_t player, int32_t px, int32_t py) {
  auto& A = ActorPool.field;
  CountGraze(player);
  // The sparks appear at the midpoint between the laser point and the player, jittered on each
  // axis.
  const int32_t dx = GetRandomInt(33);
  const int32_t mx = (px + A[PLAYER_POS_X][player]) / 2 + dx - 16;
  const int32_t dy = GetRandomInt(33);
  const int32_t my = (py + A[PLAYER_POS_Y][player]) / 2 + dy - 16;
  for (int i = 0; i < 2; ++i) {
    const int32_t angle = GetRandomInt(1024);
    SpawnSpark(mx, my, angle, 1024, 1080, 8);
  }
  // The cooldown belongs to the laser, so one graze blocks further grazes of it by every player
  // until the pause runs out.
  S[SHOT_GRAZE_COOLDOWN][slot] = LASER_GRAZE_PAUSE;
  if (A[PLAYER_MANA][player] < 99) A[PLAYER_MANA][player] += 1;
  PlaySoundEffect(3);
}

bool AnyShieldShotListed() {
  for (int32_t s : ShieldShots)
    if (s != 0) return true;
  return false;
}

// The first listed shield shot still flying within reach of the point, or 0.
int32_t BlockingShieldShot(int32_t px, int32_t py) {
  for (int32_t s : ShieldShots) {
    if (s <= 0 || s >= SHOT_SLOTS) continue;
    if (S[SHOT_FADE][s] >= 1) continue;
    // As in the laser's own player test, the radius field is compared directly with a squared
    // distance; the factor 4 widens the reach.
    const int64_t reach = 4 * static_cast<int64_t>(S[SHOT_HIT_RADIUS][s]);
    if (GetDistanceSquared(px, py, S[SHOT_POS_X][s], S[SHOT_POS_Y][s]) < reach) return s;
  }
  return 0;
}

void DrawLaser(int slot, int32_t ox, int32_t oy, int32_t n0, int32_t t) {
  SetBlend(BLEND_ADD, 255);
  // This uses the same walk as UpdateEnemyLaser, so drawn points coincide with the points that
  // hit.
  RayWalk walk{ox * 256, oy * 256, S[SHOT_VEL_X][slot], S[SHOT_VEL_Y][slot]};
  for (int32_t i = 0; i < n0; ++i) {
    if (!walk.Next()) break;
    if (i == t && t > 0) SpawnSpark(walk.px + walk.vx / 128, walk.py + walk.vy / 128, 0, 0, 1046, 30);
    // Only points past the tail are drawn, every second one. The parity follows n0, so the drawn
    // set alternates as the laser grows.
    if (i > t && i % 2 == n0 % 2) {
      const int32_t rotation = GetRandomInt(1024);   // taken as radians
      DrawRotaGraph(walk.px, walk.py, 4.0, static_cast<double>(rotation), GraphHandles[1046 + i % 4], 1);
    }
  }
}

// Used by both wells and bombs: both keep fixed-point positions in POPUP_FIX and need the pixel
// position stored.
void StoreWellPixels(int slot) {
  P[POPUP_POS_X][slot] = P[POPUP_FIX_X][slot] / 256;
  P[POPUP_POS_Y][slot] = P[POPUP_FIX_Y][slot] / 256;
}

// Turns every live enemy bullet three units toward the well, speeds it up
// and swallows those that came close.
void PullBullets(int32_t wx, int32_t wy) {
  auto& B = BulletPool.field;
  for (int b = 0; b < BULLET_SLOTS; ++b) {
    if (B[BULLET_TYPE][b] != OBJ_ENEMY_BULLET) continue;
    const int32_t bx = B[BULLET_POS_X][b];
    const int32_t by = B[BULLET_POS_Y][b];
    const int32_t a = GetAngleTo(bx, by, wx, wy);
    // Three turning steps per frame toward the well's current pixel position. The bullet's speed
    // grows by 2 every frame it lives.
    for (int k = 0; k < 3; ++k) B[BULLET_ANGLE][b] = TurnToward(B[BULLET_ANGLE][b], a);
    B[BULLET_SPEED][b] += 2;
    // The velocity is recomputed from the new angle and speed.
    SetBulletVelocity(b);
    // The test uses the position read before this frame's change. A squared distance of 4000 is
    // roughly 63 pixels.
    if (GetDistanceSquared(bx, by, wx, wy) < 4000) FreeEnemyBullet(b);
  }
}

// The bullet a resting-then-rolling bomb hops over: the first live bullet of
// sprite 824 1..7 pixels to its left and less than 32 above or below. -1 none.
int FindHopBullet(int32_t x, int32_t y) {
  auto& B = BulletPool.field;
  for (int b = 0; b < BULLET_SLOTS; ++b) {
    if (B[BULLET_TYPE][b] != OBJ_ENEMY_BULLET || B[BULLET_GRAPHIC][b] != 824) continue;
    const int32_t dx = x - B[BULLET_POS_X][b];
    const int32_t dy = B[BULLET_POS_Y][b] - y;
    // Example: a bomb at (200, 100) picks a bullet at (195, 120), since dx = 5 and dy = 20.
    if (dx >= 1 && dx <= 7 && dy > -32 && dy < 32) return b;
  }
  return -1;
}

}  // namespace

int SpawnEnemyLaser(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t graphic, int32_t time,
                    int32_t hitRadius, int32_t owner) {
  const int slot = AllocShotObject();
  if (slot < 0) return -1;
  S[SHOT_TYPE][slot] = OBJ_ENEMY_LASER;
  S[SHOT_POS_X][slot] = x;
  S[SHOT_POS_Y][slot] = y;
  VelocityFromAngle(angle, speed, &S[SHOT_VEL_X][slot], &S[SHOT_VEL_Y][slot]);
  S[SHOT_ANGLE][slot] = angle;
  S[SHOT_SPEED][slot] = speed;
  S[SHOT_GRAPHIC][slot] = graphic;
  S[SHOT_LASER_TIME][slot] = time;
  S[SHOT_HIT_RADIUS][slot] = hitRadius;
  S[SHOT_OWNER_SLOT][slot] = owner;
  // Storing the owner's serial lets UpdateEnemyLaser notice when the owner dies or its slot is
  // reused.
  if (owner > 0) S[SHOT_OWNER_SERIAL][slot] = ActorSerialOf(owner);
  S[SHOT_SERIAL][slot] = TakeSerial();
  return slot;
}

void UpdateEnemyLaser(int slot) {
  int32_t t = S[SHOT_TAIL_INDEX][slot];
  const int32_t cooldown0 = S[SHOT_GRAZE_COOLDOWN][slot];
  // Age, tail and cooldown are read before any change: this update's hits and drawing use the old
  // age, and the increments show from the next update on.
  const int32_t n0 = S[SHOT_AGE][slot];

  if (cooldown0 > 0) S[SHOT_GRAZE_COOLDOWN][slot] -= 1;
  const int32_t time0 = S[SHOT_LASER_TIME][slot];
  S[SHOT_LASER_TIME][slot] -= 1;

  // The origin follows the owner while it lives.
  const int32_t owner = S[SHOT_OWNER_SLOT][slot];
  // The origin follows the owner only while the owner's serial still matches.
  if (owner > 0 && ActorSerialOf(owner) == S[SHOT_OWNER_SERIAL][slot]) {
    S[SHOT_POS_X][slot] = ActorPool.field[ACTOR_POS_X][owner];
    S[SHOT_POS_Y][slot] = ActorPool.field[ACTOR_POS_Y][owner];
  } else if (owner > 0 && t < 1) {
    // When the owner is lost, the tail starts moving if it has not already.
    t += 1;
  }
  if (time0 < 1) {
    t += 1;
    // Setting the serial to -1 ends owner-following for good, so the laser stays where it is while
    // it shrinks.
    S[SHOT_OWNER_SERIAL][slot] = -1;   // lets go from the next update on
  }
  if (!WorldFrozen()) {
    S[SHOT_AGE][slot] += 1;
    // The stored tail moves by 1 per update whatever the local t, as the age does. While the laser
    // shrinks, the count of live points therefore stays the same until the walk reaches the screen
    // edge.
    if (t > 0) S[SHOT_TAIL_INDEX][slot] += 1;
  }

  const int32_t ox = S[SHOT_POS_X][slot];
  const int32_t oy = S[SHOT_POS_Y][slot];
  auto& A = ActorPool.field;
  const bool shields = AnyShieldShotListed();   // none listed: no point can be blocked
  int32_t livePoints = 0;
  RayWalk walk{ox * 256, oy * 256, S[SHOT_VEL_X][slot], S[SHOT_VEL_Y][slot]};
  for (int32_t i = 0; i < n0; ++i) {
    if (!walk.Next()) break;
    // Points behind the tail neither hit, graze nor meet shields.
    if (i < t) continue;
    livePoints += 1;
    const int32_t px = walk.px, py = walk.py;
    for (int32_t player : PlayerSlots) {
      if (!IsHittablePlayer(player)) continue;
      const int32_t d2 = GetDistanceSquared(px, py, A[PLAYER_POS_X][player], A[PLAYER_POS_Y][player]);
      // A player inside both radii can be grazed and hit by the same point in one update.
      if (cooldown0 < 1 && d2 < LASER_GRAZE_RADIUS) GrazeLaser(slot, player, px, py);
      if (A[PLAYER_INVULNERABLE][player] < 1 && d2 < S[SHOT_HIT_RADIUS][slot]) HitPlayer(player);
    }
    const int32_t s = shields ? BlockingShieldShot(px, py) : 0;
    if (s == 0) continue;
    // Only the tip, point n0 - 1, wears the shield shot down by one pierce per touch.
    if (i == n0 - 1) {
      // The tip runs into the shot: both wear down.
      S[SHOT_STOP_COUNT][s] += 1;
      S[SHOT_PIERCE][s] -= 1;
      if (S[SHOT_PIERCE][s] < 1) {
        RemoveShieldShot(s);
        S[SHOT_FADE][s] += 1;
      }
      for (int32_t k = 0; k < 8; ++k) SpawnSpark(px, py, k * 128 + FrameCounter * 13, 1024, 1046, 40);
      // The tip pulls back two points against the one added each unfrozen update, so a blocked
      // laser shrinks.
      S[SHOT_AGE][slot] -= 2;
      // If the tip is also the first live point, nothing of the laser remains and it is freed at
      // once.
      if (i == t) {
        FreeShotObject(slot);
        return;
      }
    } else {
      // Cut further back: the shot is used up at once.
      S[SHOT_AGE][slot] -= 2 * S[SHOT_PIERCE][s];
      RemoveShieldShot(s);
      S[SHOT_FADE][s] += 1;
    }
  }
  // A laser that has begun to shrink is freed once no point in front of the tail is on screen.
  if (t > 0 && livePoints == 0) {
    FreeShotObject(slot);
    return;
  }
  if (!IsSkippedDrawFrame()) DrawLaser(slot, ox, oy, n0, t);
}

int SpawnGravityWell(int32_t x, int32_t y, int32_t angle, int32_t speed) {
  const int slot = AllocPopupObject();
  if (slot < 0) return -1;
  P[POPUP_TYPE][slot] = OBJ_GRAVITY_WELL;
  P[POPUP_POS_X][slot] = x;
  P[POPUP_POS_Y][slot] = y;
  VelocityFromAngle(angle, speed, &P[POPUP_VEL_X][slot], &P[POPUP_VEL_Y][slot]);
  P[POPUP_FIX_X][slot] = x * 256;
  P[POPUP_FIX_Y][slot] = y * 256;
  P[POPUP_SERIAL][slot] = TakeSerial();
  return slot;
}

void UpdateGravityWell(int slot) {
  const int32_t a0 = P[POPUP_AGE][slot];
  const int32_t offScreen0 = P[POPUP_OFF_SCREEN_TIME][slot];
  // The strength grows 3 per update up to 200. The well starts moving only once it passes 100,
  // from age 34, since 3 x 34 = 102.
  const int32_t g = 3 * a0 < 200 ? 3 * a0 : 200;
  if (!WorldFrozen()) {
    P[POPUP_AGE][slot] = a0 + 1;
    if (g > 100) {
      P[POPUP_FIX_X][slot] += P[POPUP_VEL_X][slot];
      P[POPUP_FIX_Y][slot] += P[POPUP_VEL_Y][slot];
    }
    StoreWellPixels(slot);
    // Off-screen time counts frozen updates too? No: it counts only updates while the world runs.
    if (IsOffScreen(P[POPUP_POS_X][slot], P[POPUP_POS_Y][slot])) P[POPUP_OFF_SCREEN_TIME][slot] += 1;
    PullBullets(P[POPUP_POS_X][slot], P[POPUP_POS_Y][slot]);
  } else {
    StoreWellPixels(slot);
  }
  // The test uses the value read before this update's increment, so the well is freed one update
  // after the count passes 32.
  if (offScreen0 > 32) {
    FreePopupObject(slot);
    return;
  }
  const int32_t x = P[POPUP_POS_X][slot];
  const int32_t y = P[POPUP_POS_Y][slot];
  // The hurt radius grows 2 per update up to 80 at age 40. A player is hit when the squared
  // distance is below r squared.
  const int32_t r = 2 * a0 < 80 ? 2 * a0 : 80;
  auto& A = ActorPool.field;
  for (int32_t player : PlayerSlots) {
    if (!HoldsPlayer(player)) continue;
    // Players already being hit or invulnerable are skipped.
    if (A[PLAYER_HIT_COUNTDOWN][player] >= 1 || A[PLAYER_INVULNERABLE][player] >= 1) continue;
    if (GetDistanceSquared(x, y, A[PLAYER_POS_X][player], A[PLAYER_POS_Y][player]) < r * r) HitPlayer(player);
  }
  if (IsSkippedDrawFrame()) return;
  // The drawing fades with off-screen time. Example: g 200 with 10 off-screen updates gives 120,
  // so the sprite is drawn at scale 4.8.
  const int32_t s = g - 8 * offScreen0;
  if (s < 0) return;
  const double turn = a0 * PI / 32;
  SetBlend(BLEND_SUB, s);
  DrawRotaGraph(x, y, s * 0.04, turn, GraphHandles[104], 1);
  // A spawn flash is drawn for ages below 25, its alpha 200 - 8a and its scale 1 - 0.04a.
  if (4 * a0 < 100) {
    SetBlend(BLEND_ADD, 200 - 8 * a0);
    DrawRotaGraph(x, y, (100 - 4 * a0) * 0.01, turn, GraphHandles[3077], 1);
  }
}

int SpawnRollingBomb(int32_t x, int32_t y, int32_t speed, int32_t owner) {
  const int slot = AllocPopupObject();
  if (slot < 0) return -1;
  // Bombs right of x 320 get direction 512 and burst when they pass below x 120; the others get
  // direction 0 and burst above x 520.
  const int32_t direction = x > 320 ? 512 : 0;
  P[POPUP_TYPE][slot] = OBJ_ROLLING_BOMB;
  P[POPUP_POS_X][slot] = x;
  P[POPUP_POS_Y][slot] = y;
  VelocityFromAngle(direction, speed, &P[POPUP_VEL_X][slot], &P[POPUP_VEL_Y][slot]);
  P[POPUP_FIX_X][slot] = x * 256;
  P[POPUP_FIX_Y][slot] = y * 256;
  P[POPUP_DIRECTION][slot] = direction;
  P[POPUP_SPEED][slot] = speed;
  P[POPUP_OWNER_SERIAL][slot] = ActorSerialOf(owner);
  P[POPUP_OWNER_SLOT][slot] = owner;
  P[POPUP_SERIAL][slot] = TakeSerial();
  return slot;
}

void UpdateRollingBomb(int slot) {
  const int32_t a0 = P[POPUP_AGE][slot];
  // Age rises even while the world is frozen, so the fade-in continues.
  P[POPUP_AGE][slot] = a0 + 1;
  const int32_t owner = P[POPUP_OWNER_SLOT][slot];
  // Past the area time limit, or once the owner's serial no longer matches, the bomb vanishes with
  // no burst.
  if (AreaClockNow() > AreaTimeLimit() || ActorSerialOf(owner) != P[POPUP_OWNER_SERIAL][slot]) {
    FreePopupObject(slot);
    return;
  }
  // A bomb moves only while its touch count is above 0.
  if (TimeStop < 1 && P[POPUP_TOUCHES][slot] > 0 && WorldRunning) {
    const int32_t rolled = P[POPUP_ROLL_TIME][slot];
    P[POPUP_ROLL_TIME][slot] = rolled + 1;
    // Movement starts once the roll counter, read before its increment, exceeds 30.
    if (rolled > 30) {
      const bool hopping = P[POPUP_HOP_TIME][slot] >= 1;
      // A hopping bomb moves only vertically; otherwise it moves only horizontally.
      if (!hopping) P[POPUP_FIX_X][slot] += P[POPUP_VEL_X][slot];
      else P[POPUP_FIX_Y][slot] += P[POPUP_VEL_Y][slot];
      StoreWellPixels(slot);
      const int32_t x = P[POPUP_POS_X][slot];
      const int32_t y = P[POPUP_POS_Y][slot];
      const int32_t direction = P[POPUP_DIRECTION][slot];
      if ((direction > 256 && x < 120) || (direction < 256 && x > 520)) {
        FireBulletSpray(x, y, direction, 512, 800, 24, 32, 1024, owner);
        PlaySoundEffect(13);
        FreePopupObject(slot);
        return;
      }
      if (!hopping) {
        const int32_t hopX = P[POPUP_HOP_X][slot];
        // A new hop is looked for only after the bomb has moved more than 7 pixels from its last
        // hop point, so one hop is not retriggered at once.
        if (x - hopX > 7 || hopX - x > 7) {
          const int b = FindHopBullet(x, y);
          if (b >= 0) {
            // The hop moves 1536 / 256 = 6 pixels per update toward the bullet's side, for 13
            // updates: 78 pixels.
            P[POPUP_VEL_Y][slot] = BulletPool.field[BULLET_POS_Y][b] > y ? 1536 : -1536;
            P[POPUP_HOP_X][slot] = x;
            P[POPUP_HOP_TIME][slot] = 13;
          }
        }
      } else {
        // Horizontal rolling resumes once the hop count reaches 0.
        P[POPUP_HOP_TIME][slot] -= 1;
      }
    }
  }
  if (IsSkippedDrawFrame()) return;
  // Size and brightness grow 8 per update and reach 100 at age 13, where 104 is capped. That is
  // scale 1.0 at full strength.
  const int32_t s = 8 * a0 < 100 ? 8 * a0 : 100;
  SetBlend(BLEND_ADD, 3 * s);
  DrawRotaGraph(P[POPUP_POS_X][slot], P[POPUP_POS_Y][slot], s * 0.01, 0.0, GraphHandles[230], 1);
}
