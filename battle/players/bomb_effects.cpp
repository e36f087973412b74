/*
 * Runs the objects that bombs set loose. Homing strikes live in PopupPool, bomb beams in ShotPool,
 * and satellites and bullet-cancel waves in ActorPool. Each has a spawn function that fills a free
 * slot and an update the frame calls once per frame. That update reads the age before incrementing
 * it, acts at fixed ages, draws unless the draw frame is skipped, and frees its own slot. Blows on
 * enemies go through BombStrikeEnemy. Caught enemy bullets and lasers become gems and sparks, and
 * a gem may be pointed at a player through SHOT_TARGET_PLAYER.
 */
#include "battle/players/bomb_effects.h"

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/area/background.h"
#include "battle/contacts.h"
#include "battle/game_state.h"
#include "battle/gems.h"
#include "battle/object_dispatch.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "battle/scoring.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/random.h"
#include "shell/sound.h"

namespace {

// Short names for the four pools' field arrays, indexed [field][slot].
auto& A = ActorPool.field;
auto& S = ShotPool.field;
auto& P = PopupPool.field;
auto& B = BulletPool.field;

constexpr int32_t HIT_FLASH_FRAMES = 20;
constexpr int32_t HIT_COMBO_FRAMES = 2;
constexpr int32_t SPRITE_SPARK = 1080;
constexpr int32_t SPRITE_GLINT = 1046;
constexpr int32_t SPRITE_BLAST = 2052;
constexpr int32_t SPRITE_STRIKE_MARK = 2076;
constexpr int32_t SPRITE_STRIKE_RAY = 2077;
constexpr int32_t SPRITE_SATELLITE = 2083;
constexpr int32_t SPRITE_SATELLITE_BURST = 2082;
constexpr int32_t SPRITE_BEAM = 4084;
constexpr int32_t SPRITE_WAVE = 3080;
constexpr int32_t STRIKE_END_AGE = 64;
constexpr int32_t STRIKE_RAY_STEP = 32;
constexpr int32_t BEAM_SPEED = 24;
constexpr int32_t BEAM_END_AGE = 33;
constexpr int32_t BEAM_ARMOURED_HP = 100000;   // bosses' directors and the like
constexpr int32_t SATELLITE_REACH = 96;
constexpr int32_t SATELLITE_SHAKE = 20;
constexpr int32_t WAVE_END_AGE = 72;
constexpr int32_t SHORT_WAVE_END_AGE = 10;
constexpr int32_t WAVE_FULL_SIZE = 50;
constexpr int32_t WAVE_FADE_AGE = 60;
constexpr int32_t WAVE_STRENGTH = 128;

// Each of these returns 0 for any slot outside ActorPool rather than indexing past it;
// UpdateHomingStrike relies on the 0 serial and (0, 0) position this gives.
int32_t ActorSerial(int32_t slot) { return slot >= 0 && slot < ACTOR_SLOTS ? A[ACTOR_SERIAL][slot] : 0; }
int32_t ActorX(int32_t slot) { return slot >= 0 && slot < ACTOR_SLOTS ? A[ACTOR_POS_X][slot] : 0; }
int32_t ActorY(int32_t slot) { return slot >= 0 && slot < ACTOR_SLOTS ? A[ACTOR_POS_Y][slot] : 0; }

// One gem and one spark where an enemy bullet was, and the bullet gone. A
// gem sent home gets the target (whatever the target slot holds).
void BulletToGem(int b, int32_t kind, bool sendHome, int32_t target) {
  const int32_t bx = B[BULLET_POS_X][b];
  const int32_t by = B[BULLET_POS_Y][b];
  const int32_t angle = GetRandomInt(1023);
  // Angles run 0..1023 for a full turn, so this is a random direction at speed 1024.
  const int gem = SpawnGem(bx, by, angle, 1024, kind);
  if (gem >= 0 && sendHome) S[SHOT_TARGET_PLAYER][gem] = target;
  SpawnSpark(bx, by, 0, 0, SPRITE_GLINT, 32);
  // The bullet is freed even when SpawnGem returned -1 because ShotPool was full.
  FreeEnemyBullet(b);
}

// Every enemy laser becomes a trail of gems: from its origin, one step for
// each of its points from the tail up to its length, as far as the field.
// The gems drift like dropped gems and are not sent to the wave's owner
// (only the bullets' gems of the modes that say so are).
void LasersToGems() {
  for (int s = 0; s < SHOT_SLOTS; ++s) {
    if (S[SHOT_TYPE][s] != OBJ_ENEMY_LASER) continue;
    // The walk keeps the position in 1/256 pixels, the unit of the laser's velocity, so steps
    // smaller than a pixel still add up.
    int32_t fx = S[SHOT_POS_X][s] * 256;
    int32_t fy = S[SHOT_POS_Y][s] * 256;
    const int32_t vx = S[SHOT_VEL_X][s];
    const int32_t vy = S[SHOT_VEL_Y][s];
    // One step per point from the tail index up to the age. For example, tail 3 and age 10 give
    // seven steps and at most seven gems.
    for (int32_t i = S[SHOT_TAIL_INDEX][s]; i < S[SHOT_AGE][s]; ++i) {
      fx += vx;
      fy += vy;
      const int32_t px = fx / 256;
      const int32_t py = fy / 256;
      // The first step off the screen ends this laser's trail, and the later points give nothing.
      if (IsOffScreen(px, py)) break;
      SpawnSpark(px, py, 0, 0, SPRITE_GLINT, 30);
      const int32_t angle = GetRandomInt(1023);
      SpawnGem(px, py, angle, 1024, GEM_SMALL);
    }
    // The laser is freed whether or not any gem was spawned.
    FreeShotObject(s);
  }
}

// The homing strike's ray from (ox, oy) along d, in steps of 32 pixels to
// the edge: every enemy within its hit radius of a step takes a blow there,
// marked by four sparks and a gem (an enemy across several steps takes one
// at each).
void FireStrikeRay(int32_t ox, int32_t oy, int32_t d, int32_t owner) {
  const int32_t stepX = CosLength(d, STRIKE_RAY_STEP);
  const int32_t stepY = SinLength(d, STRIKE_RAY_STEP);
  int32_t px = ox;
  int32_t py = oy;
  // Only positions strictly inside 0..640 by 0..480 are walked, so an origin on or past an edge
  // fires no blows at all.
  while (px > 0 && px < 640 && py > 0 && py < 480) {
    for (int e = 0; e < ACTOR_SLOTS; ++e) {
      if (!IsEnemyType(A[ACTOR_TYPE][e])) continue;
      // The hit radius is compared with the squared distance as it stands. An enemy whose radius
      // is 0 is never struck, since a squared distance is never below 0.
      if (GetDistanceSquared(px, py, A[ACTOR_POS_X][e], A[ACTOR_POS_Y][e]) >= A[ACTOR_HIT_RADIUS][e]) continue;
      BombStrikeEnemy(e, owner, 1);
      AddScore(owner, 1);
      AddHitCombo(owner, HIT_COMBO_FRAMES);
      for (int k = 0; k < 4; ++k) {
        const int32_t angle = GetRandomInt(1023);
        SpawnSpark(px, py, angle, 1024, SPRITE_SPARK, 32);
      }
      const int32_t angle = GetRandomInt(1023);
      SpawnGem(px, py, angle, 1024, GEM_SMALL);
    }
    px += stepX;
    py += stepY;
  }
}

// The beam's blow: every enemy on the screen in the half the beam faces,
// unless it is one of the nearly indestructible kinds.
void StrikeHalfScreen(int32_t beamAngle, int32_t owner, int32_t damage) {
  for (int e = 0; e < ACTOR_SLOTS; ++e) {
    if (!IsEnemyType(A[ACTOR_TYPE][e])) continue;
    const int32_t ex = A[ACTOR_POS_X][e];
    // Enemies outside 0 < x < 640 are skipped, and so are those whose max hp is at least 100000.
    if (ex <= 0 || ex >= 640 || A[ACTOR_MAX_HP][e] >= BEAM_ARMOURED_HP) continue;
    // An angle above 256 (512) strikes x < 360, and an angle below 256 (0) strikes x > 280. The
    // halves overlap between 280 and 360, and an angle of exactly 256 strikes nothing.
    if (!((ex < 360 && beamAngle > 256) || (ex > 280 && beamAngle < 256))) continue;
    BombStrikeEnemy(e, owner, damage);
    AddScore(owner, 1);
    AddHitCombo(owner, HIT_COMBO_FRAMES);
  }
}

}  // namespace

void BombStrikeEnemy(int enemy, int32_t owner, int32_t damage) {
  // The flash and the last hitter are set even on an enemy already at 0 hp, so a later blow still
  // takes over the credit.
  A[ACTOR_LAST_HITTER][enemy] = owner;
  A[ACTOR_HIT_FLASH][enemy] = HIT_FLASH_FRAMES;
  // Only the blow that takes hp from above 0 to 0 or below counts the kill. For example, hp 5 hit
  // for 16 ends at -11 with one kill, and any further blow stops here.
  if (A[ACTOR_HP][enemy] <= 0) return;
  A[ACTOR_HP][enemy] -= damage;
  if (A[ACTOR_HP][enemy] <= 0) {
    AddHitCombo(owner, COMBO_KILL_FRAMES);
    AreaShootDowns += 1;
  }
}

void DrainBombGauge(int32_t owner, int32_t points) {
  // The drain does nothing when the owner slot no longer holds a player.
  if (!HoldsPlayer(owner)) return;
  int32_t& gauge = A[PLAYER_BOMB_GAUGE][owner];
  gauge -= points;
  if (gauge < 0) gauge = 0;
}

// --- Homing strike ----------------------------------------------------------

int SpawnHomingStrike(int32_t x, int32_t y, int32_t target, int32_t owner) {
  const int slot = AllocPopupObject();
  if (slot < 0) return -1;
  P[POPUP_TYPE][slot] = OBJ_HOMING_STRIKE;
  P[POPUP_POS_X][slot] = x;
  P[POPUP_POS_Y][slot] = y;
  P[POPUP_TARGET_SLOT][slot] = target;
  // The serial is saved at spawn so that the update can tell when the target slot has been freed
  // or reused by another actor.
  P[POPUP_TARGET_SERIAL][slot] = ActorSerial(target);
  P[POPUP_OWNER][slot] = owner;
  return slot;
}

void UpdateHomingStrike(int slot) {
  // a is the age before this frame, so the first update sees 0.
  const int32_t a = P[POPUP_AGE][slot];
  P[POPUP_AGE][slot] = a + 1;
  const int32_t target = P[POPUP_TARGET_SLOT][slot];
  const int32_t tx = ActorX(target);
  const int32_t ty = ActorY(target);
  // The strike ends after age 64, or when the serial no longer matches, or when the target reads
  // (0, 0). The last case is also what an out-of-range target slot gives.
  if (a > STRIKE_END_AGE || ActorSerial(target) != P[POPUP_TARGET_SERIAL][slot] || (tx == 0 && ty == 0)) {
    FreePopupObject(slot);
    return;
  }
  const int32_t ox = P[POPUP_POS_X][slot];
  const int32_t oy = P[POPUP_POS_Y][slot];
  int32_t d = 0;
  // The ray fires only at age 32 exactly, aimed through the target's position on that frame.
  if (a == STRIKE_RAY_AGE) {
    d = GetAngleTo(ox, oy, tx, ty);
    FireStrikeRay(ox, oy, d, P[POPUP_OWNER][slot]);
    PlaySoundEffect(7);
  }
  // A skipped draw frame returns after the ray's blows have landed, so the blast and ray sprites
  // for that firing are never spawned.
  if (IsSkippedDrawFrame()) return;
  // A marker closing in on the target.
  const int32_t v = 16 * a < 192 ? 16 * a : 192;
  SetBlend(BLEND_ADD, v);
  DrawRotaGraph(tx, ty, (292 - v) / 100.0, 0.0, SpriteHandle(SPRITE_STRIKE_MARK), 1);
  if (a == STRIKE_RAY_AGE) {
    // The visible ray: a blast at the origin and the ray itself.
    SpawnSpinSprite(ox, oy, d, 0, SPRITE_BLAST, 50, 4, 16);
    const int32_t d2 = GetAngleTo(ox, oy, tx, ty);
    // The ray sprite is centred 320 pixels out from the origin along the same angle.
    SpawnSpinSprite(ox + CosLength(d2, 320), oy + SinLength(d2, 320), d2, 0, SPRITE_STRIKE_RAY, 100, 0, 0);
  }
}

// --- Bomb beam --------------------------------------------------------------

int SpawnBombBeam(int32_t x, int32_t y, int32_t angle, int32_t owner, int32_t damage) {
  const int slot = AllocShotObject();
  if (slot < 0) return -1;
  S[SHOT_TYPE][slot] = OBJ_BOMB_BEAM;
  S[SHOT_POS_X][slot] = x;
  S[SHOT_POS_Y][slot] = y;
  // Only a horizontal velocity is set, so the beam's y stays fixed for its whole life.
  S[SHOT_VEL_X][slot] = CosLength(angle, BEAM_SPEED);   // whole pixels
  S[SHOT_BEAM_ANGLE][slot] = angle;
  S[SHOT_BEAM_OWNER][slot] = owner;
  S[SHOT_BEAM_DAMAGE][slot] = damage;
  return slot;
}

void UpdateBombBeam(int slot) {
  const int32_t a = S[SHOT_AGE][slot];
  S[SHOT_AGE][slot] = a + 1;
  const int32_t x = S[SHOT_POS_X][slot] + S[SHOT_VEL_X][slot];
  S[SHOT_POS_X][slot] = x;
  const int32_t y = S[SHOT_POS_Y][slot];
  const int32_t beamAngle = S[SHOT_BEAM_ANGLE][slot];
  // At age 16 the burst appears 8 steps ahead of the beam (x + 8 * vx). The velocity is reversed
  // so the beam flies back over its path, and then the half screen is struck.
  if (a == BEAM_STRIKE_AGE) {
    const int32_t vx = S[SHOT_VEL_X][slot];
    const int32_t p = x + 8 * vx;
    PlaySoundEffect(30);
    SpawnSpinSpriteSub(p, y, 0, 0, SPRITE_BLAST, 100, 4, 16);
    for (int k = 0; k < 8; ++k) {
      const int32_t speed = 1024 + GetRandomInt(1024);
      const int32_t angle = GetRandomInt(1023);
      SpawnSpark(p, y, angle, speed, SPRITE_GLINT, 40);
    }
    S[SHOT_VEL_X][slot] = -vx;
    ScreenShake = 2;
    PlaySoundEffect(4);
    StrikeHalfScreen(beamAngle, S[SHOT_BEAM_OWNER][slot], S[SHOT_BEAM_DAMAGE][slot]);
  }
  // The slot is freed on the update that sees age 33, after the strike has had its chance at 16.
  // Ages 0 to 32 are drawn.
  if (a >= BEAM_END_AGE) {
    FreeShotObject(slot);
    return;
  }
  if (IsSkippedDrawFrame()) return;
  // Alpha rises 16 a frame to 128 at age 8 and falls 16 a frame after 24. For example, age 28
  // gives 64 and age 32 gives 0.
  int32_t strength = 16 * a < 128 ? 16 * a : 128;
  if (a > 24) strength -= 16 * (a - 24);
  SetBlend(BLEND_ALPHA, strength);
  // Only angle 0 is drawn mirrored; every other angle uses the plain sprite.
  if (beamAngle == 0) {
    DrawMirroredGraph(x - 256, y - 128, SpriteHandle(SPRITE_BEAM), 1);
  } else {
    DrawGraph(x - 256, y - 128, SpriteHandle(SPRITE_BEAM), 1);
  }
}

// --- Satellite --------------------------------------------------------------

int SpawnSatellite(int32_t x, int32_t y, int32_t angle, int32_t owner) {
  const int slot = AllocActor();
  if (slot < 0) return -1;
  A[ACTOR_TYPE][slot] = OBJ_SATELLITE;
  A[ACTOR_POS_X][slot] = x;
  A[ACTOR_POS_Y][slot] = y;
  A[ACTOR_ORBIT_ANGLE][slot] = angle;
  // This life of 255 doubles as the green and blue brightness of the drawing, so a full-life
  // satellite is drawn unshaded.
  A[ACTOR_LIFE][slot] = SATELLITE_LIFE;
  A[ACTOR_OWNER][slot] = owner;
  A[ACTOR_SERIAL][slot] = TakeSerial();
  return slot;
}

void UpdateSatellite(int slot) {
  const int32_t a = A[ACTOR_AGE][slot];
  const int32_t life0 = A[ACTOR_LIFE][slot];
  const int32_t shake0 = A[ACTOR_SHAKE_FRAMES][slot];
  const int32_t angle0 = A[ACTOR_ORBIT_ANGLE][slot];
  // Ageing, orbiting, catching and ending happen only while the world runs. Otherwise the
  // satellite is only redrawn in place.
  if (WorldRunning) {
    A[ACTOR_AGE][slot] = a + 1;
    if (shake0 > 0) A[ACTOR_SHAKE_FRAMES][slot] = shake0 - 1;
    if (a > SATELLITE_LIFETIME || life0 < 1) {
      SpawnSpinSprite(A[ACTOR_POS_X][slot], A[ACTOR_POS_Y][slot], angle0, 256, SPRITE_SATELLITE_BURST, 100, -1, 12);
      FreeActor(slot);
      return;
    }
    // It follows its owner's slot whatever that holds.
    const int32_t o = A[ACTOR_OWNER][slot];
    const int32_t r = a < SATELLITE_REACH ? a : SATELLITE_REACH;
    const int32_t x = ActorX(o) + CosLength(angle0, r);
    const int32_t y = ActorY(o) + SinLength(angle0, r);
    A[ACTOR_POS_X][slot] = x;
    A[ACTOR_POS_Y][slot] = y;
    // The satellite turns (28 - PhaseLevel) / 2 units a frame. With PhaseLevel 8 that is 10 units,
    // about 102 frames per orbit, and a PhaseLevel above 28 turns it the other way.
    A[ACTOR_ORBIT_ANGLE][slot] = (angle0 + (28 - PhaseLevel) / 2) % 1024;
    const bool ownerIsPlayer = HoldsPlayer(o);
    for (int b = 0; b < BULLET_SLOTS; ++b) {
      if (B[BULLET_TYPE][b] != OBJ_ENEMY_BULLET) continue;
      const int32_t bx = B[BULLET_POS_X][b];
      const int32_t by = B[BULLET_POS_Y][b];
      // Bullets whose squared distance is under 4000 are caught, which is a radius of about 63
      // pixels.
      if (GetDistanceSquared(bx, by, x, y) >= SATELLITE_CATCH_RADIUS_SQ) continue;
      const int32_t gemAngle = GetRandomInt(1023);
      const int gem = SpawnGem(bx, by, gemAngle, 1024, GEM_SMALL);
      if (gem >= 0 && ownerIsPlayer) S[SHOT_TARGET_PLAYER][gem] = o;
      const int32_t sparkAngle = GetRandomInt(1023);
      SpawnSpark(bx, by, sparkAngle, 1024, SPRITE_GLINT, 32);
      FreeEnemyBullet(b);
      // Each catch costs PhaseLevel life, and several catches in one frame all count. The check on
      // life only comes on the next update; at PhaseLevel 5, the 51st catch brings life to 0.
      A[ACTOR_LIFE][slot] -= PhaseLevel;
      A[ACTOR_SHAKE_FRAMES][slot] = SATELLITE_SHAKE;
      PlaySoundEffect(4);
    }
  }
  if (IsSkippedDrawFrame()) return;
  // A worn satellite turns red. Its life is only worn down by what it
  // catches: the point it seems to regain each frame lightens its drawing
  // and is never stored.
  int32_t shade = life0;
  if (WorldRunning) shade = life0 + 1 < SATELLITE_LIFE ? life0 + 1 : SATELLITE_LIFE;
  SetDrawBrightness(255, shade, shade);
  SetBlend(BLEND_ALPHA, 2 * (a < SATELLITE_REACH ? a : SATELLITE_REACH));
  int32_t dx = 0;
  int32_t dy = 0;
  if (shake0 > 0) {
    dx = GetRandomInt(4) - 2;
    dy = GetRandomInt(4) - 2;
  }
  // The angle is turned a quarter turn (256 units) and converted at 512 units per PI radians.
  DrawRotaGraph(A[ACTOR_POS_X][slot] + dx, A[ACTOR_POS_Y][slot] + dy, 1.0, (angle0 + 256) * PI / 512,
                SpriteHandle(SPRITE_SATELLITE), 1);
  SetDrawBrightness(255, 255, 255);
}

// --- Bullet-cancel wave -----------------------------------------------------

int SpawnBulletCancel(int32_t x, int32_t y, int32_t mode, int32_t owner) {
  const int slot = AllocActor();
  if (slot < 0) return -1;
  A[ACTOR_TYPE][slot] = OBJ_BULLET_CANCEL;
  A[ACTOR_POS_X][slot] = x;
  A[ACTOR_POS_Y][slot] = y;
  A[ACTOR_CANCEL_MODE][slot] = mode;
  A[ACTOR_CANCEL_OWNER][slot] = owner;
  // The serial gives this wave an identity of its own, like the other spawned actors.
  A[ACTOR_SERIAL][slot] = TakeSerial();
  return slot;
}

void UpdateBulletCancel(int slot) {
  const int32_t a = A[ACTOR_AGE][slot];
  const int32_t x = A[ACTOR_POS_X][slot];
  const int32_t y = A[ACTOR_POS_Y][slot];
  const int32_t mode = A[ACTOR_CANCEL_MODE][slot];
  const int32_t o = A[ACTOR_CANCEL_OWNER][slot];
  int32_t size = a;
  int32_t strength = WAVE_STRENGTH;
  bool ends = false;
  if (WorldRunning) {
    A[ACTOR_AGE][slot] = a + 1;
    // On the first running update, every enemy laser turns into gems, whatever the mode.
    if (a == 0) LasersToGems();
    // The reach grows 8 pixels a frame and is kept squared. At age 10 the radius is 80, so the
    // value is 6400. At age 0 the reach is 0 and nothing is caught.
    const int32_t reachSq = WAVE_GROWTH * WAVE_GROWTH * a * a;
    switch (mode) {
      case WAVE_BOMB:
      case WAVE_AUTO_BOMB: {
        // Bomb waves drain 2 points a frame for their first 50 frames, 100 points in all.
        if (a < WAVE_DRAIN_AGES) DrainBombGauge(o, 2);
        const int32_t kind = mode == WAVE_BOMB ? GEM_SMALL : GEM_DOWN;
        for (int b = 0; b < BULLET_SLOTS; ++b) {
          if (B[BULLET_TYPE][b] != OBJ_ENEMY_BULLET) continue;
          if (GetDistanceSquared(B[BULLET_POS_X][b], B[BULLET_POS_Y][b], x, y) < reachSq) BulletToGem(b, kind, true, o);
        }
        break;
      }
      // Full-screen and break waves convert every bullet on their first running update and free
      // the slot before any drawing.
      case WAVE_FULL_SCREEN:
      case WAVE_BREAK: {
        const int32_t kind = mode == WAVE_FULL_SCREEN ? GEM_PLAIN : GEM_SMALL;
        for (int b = 0; b < BULLET_SLOTS; ++b)
          if (B[BULLET_TYPE][b] == OBJ_ENEMY_BULLET) BulletToGem(b, kind, true, o);
        FreeActor(slot);
        return;
      }
      case WAVE_DEATH_GEMS:
      case WAVE_DEATH: {
        // Only WAVE_DEATH_GEMS makes GEM_BREAK gems sent to the owner. A plain death wave leaves
        // small gems that drift.
        const bool deathGems = mode == WAVE_DEATH_GEMS;
        for (int b = 0; b < BULLET_SLOTS; ++b) {
          if (B[BULLET_TYPE][b] != OBJ_ENEMY_BULLET) continue;
          if (GetDistanceSquared(B[BULLET_POS_X][b], B[BULLET_POS_Y][b], x, y) < reachSq)
            BulletToGem(b, deathGems ? GEM_BREAK : GEM_SMALL, deathGems, o);
        }
        // Death waves end on the update that sees age 11 or more.
        if (a > SHORT_WAVE_END_AGE) ends = true;
        break;
      }
      // Laser-only waves do nothing beyond the conversion at age 0, then grow and fade like the
      // rest.
      default:   // lasers only
        break;
    }
    // The size caps at 50 from age 50. After age 60 the strength falls 10 a frame and the size
    // jumps to a - 10, so age 61 gives size 51 and strength 118.
    size = a < WAVE_FULL_SIZE ? a : WAVE_FULL_SIZE;
    if (a > WAVE_FADE_AGE) {
      strength = WAVE_STRENGTH - 10 * (a - WAVE_FADE_AGE);
      size = a - 10;
    }
    if (a > WAVE_END_AGE) ends = true;
  }
  if (!IsSkippedDrawFrame()) {
    SetBlend(BLEND_ADD, strength);
    // The scale is the size times 0.04, so size 50 is drawn at twice the sprite's size.
    DrawRotaGraph(x, y, size * 0.04, 0.0, SpriteHandle(SPRITE_WAVE), 1);
  }
  // The slot is freed after drawing, so the wave's final frame is still shown.
  if (ends) FreeActor(slot);
}
