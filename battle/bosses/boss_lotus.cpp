/*
 * Steps and draws the last boss's four forms and the hidden boss, each kept in the shared actor
 * pool A and registered in KINDS with its own step function and the shared DrawLotus. Each step
 * reads its age and spawn level from the EnemyWork and spawns bullets, bits and sparks around its
 * position. Each form keeps its counters in pool fields it repurposes: blossom counts updates
 * since its last launch in ACTOR_STATE and its launches in ACTOR_HEADING, vale counts orbs in
 * ACTOR_ANIM, noir keeps its phase in ACTOR_STATE, and blacker keeps its phase in ACTOR_HEADING
 * and a spiral angle in ACTOR_SHOT_MIN_LEVEL. Angles run 1024 to a full turn. The bits spawned
 * here are stepped in boss_lotus_director.cpp, which reads the modes and headings set here.
 */
#include "battle/bosses/boss_lotus.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/area/background.h"
#include "battle/bosses/boss_forms.h"
#include "battle/bosses/boss_lotus_director.h"
#include "battle/contacts.h"
#include "battle/enemies/enemy_bullets.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/game_state.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/random.h"
#include "shell/sound.h"

namespace {

// Pool fields indexed as A[field][slot], shared with every other actor in the pool.
auto& A = ActorPool.field;

// Type numbers of the five kinds in KINDS; DrawLotus tells the forms apart by comparing ACTOR_TYPE
// with them.
constexpr int32_t PETAL = 619;
constexpr int32_t BLOSSOM = 620;
constexpr int32_t VALE = 621;
constexpr int32_t NOIR = 622;
constexpr int32_t BLACKER = 626;

// petal's ring of 32: one motion pattern for the whole ring (26 would turn it
// the other way).
constexpr int32_t PETAL_RING_PATTERN = 27;
constexpr int32_t BLOSSOM_RELEASE = 60;   // updates from one release of bits to the next
constexpr int32_t NOIR_PHASE_STEP = 1200; // hit points per phase
constexpr int32_t NOIR_NEAR = 8000;       // squared pixels
constexpr int32_t BLACKER_ENTRY = 180;
constexpr int32_t BLACKER_ENTRY_HP = 2100;
constexpr int32_t BLACKER_HEAL_CAP = 2400;
constexpr int32_t BLACKER_WIDE_HIT = 64000;   // squared, against the third character's missions
constexpr int32_t MISSION_THIRD_CHARACTER = 2;

constexpr int32_t SPARK = 1046;
constexpr int32_t SPARK_BRIGHT = 1080;
constexpr int32_t EMBLEM = 3080;
constexpr int32_t BODY = 3081;            // + 0..3
constexpr int32_t NOIR_BODY = 3085;       // + 0..3
constexpr int32_t NOIR_WING_RIGHT = 3089;
constexpr int32_t NOIR_WING_LEFT = 3090;
constexpr int32_t BLACKER_BODY = 3092;
constexpr int32_t DARK_VEIL = 4079;
constexpr int32_t PETAL_TITLE = 4077;     // and 4078
constexpr int32_t BLACKER_TITLE = 4073;   // 4074 and 4075

constexpr int SOUND_DASH = 34;
constexpr int SOUND_SHOT = 20;
constexpr int SOUND_RELEASE = 22;
constexpr int SOUND_SPIRAL = 23;
constexpr int SOUND_CHARGE = 11;
constexpr int SOUND_BURST = 13;
constexpr int SOUND_PHASE = 30;
constexpr int SOUND_HEAL = 32;

// A short spray of sparks where a volley leaves.
void MuzzleSpark(int32_t x, int32_t y) {
  // A random direction over the whole turn.
  const int32_t a = GetRandomInt(1024);
  SpawnSpark(x, y, a, 2000, SPARK_BRIGHT, 48);
}

// After a dash the form slows to a stop: vertical speed 1 toward 0 every 4 updates.
void SettleVertically(EnemyWork& w, int32_t age) {
  if (age % 4 == 0) w.vy = TowardZero(w.vy);
}

// --- petal -----------------------------------------------------------------------

StepResult StepPetal(int slot, EnemyWork& w) {
  const int32_t age = w.age0;
  const int32_t lvl = w.spawnLevel;
  // The two title sprites come 12 updates apart; up to age 120 nothing else happens, so the first
  // pattern update has p == 1.
  if (age == 60) SpawnSpinSprite(240, 160, 0, 0, PETAL_TITLE, 100, 1, 0);
  if (age == 72) SpawnSpinSprite(320, 320, 0, 0, PETAL_TITLE + 1, 100, 1, 0);
  if (age <= 120) return STEP_CONTINUE;
  // Each 256-update cycle: p 0 to 191 streams on even ages, p 192 fires the ring and dashes, and p
  // 193 to 255 only lets the dash settle.
  const int32_t p = (age - 120) % 256;
  if (p < 192 && age % 2 == 0) {   // a stream of faster and faster bullets sweeping to and fro
    // k runs from 0 to 893 over each 48 updates, and h flips every 48, so the sweep goes one way
    // and then back: at p = 50, k = 38, h = 1 and t = 632 - 38 = 594.
    const int32_t k = 19 * (p % 48);
    const int32_t h = (p / 48) % 2;
    const int32_t t = h == 0 ? 392 + k : 632 - k;
    const int32_t px = w.x + CosLength(t, 64);
    const int32_t py = w.y + SinLength(t, 80);
    // lvl / 7 + 4 bullets leave along the same direction, each 256 faster than the last, their
    // pattern alternating 27 and 26 with the start set by h: at lvl 7 that is five bullets from
    // 992 to 2016.
    int32_t d = h;
    for (int32_t j = 1; j <= lvl / 7 + 4; ++j) {
      SpawnEnemyBullet(px, py, t, 512 + 32 * lvl + 256 * j, 780, 27 - d, slot);
      d = 1 - d;
    }
    MuzzleSpark(px, py);
    PlaySoundEffect(SOUND_SHOT);
  }
  // Runs on every update after the entry, so each dash set at p == 192 wears off while the next
  // stream plays.
  SettleVertically(w, age);
  if (p == 192) {   // a ring, then a dash up or down
    for (int32_t i = 0; i < 32; ++i) {
      // 32 directions offset by half a step; each bullet starts on the 64-by-80 ellipse and heads
      // t + 512, the opposite way, so the ring closes across the form.
      const int32_t t = 32 * i + 16;
      SpawnEnemyBullet(w.x + CosLength(t, 64), w.y + SinLength(t, 80), t + 512, 768 + 32 * lvl, 780,
                       PETAL_RING_PATTERN, slot);
    }
    const int32_t a = AimAtTargetPlayer(w.x, w.y);
    // The aim picks the dash, and the edges override it: with y under 160 it always moves at +8,
    // with y over 320 at -8.
    w.vy = a < 512 ? 6 : -6;
    if (w.y < 160) w.vy = 8;
    if (w.y > 320) w.vy = -8;
    PlaySoundEffect(SOUND_DASH);
  }
  return STEP_CONTINUE;
}

// --- blossom ---------------------------------------------------------------------

// Two rings of n bits around the form at radius 128 and 192, coming out one
// by one every 4 updates (each waits hidden until its age reaches 0).
void ReleaseRings(int slot, int32_t age, int32_t lvl) {
  // Worked example: lvl 14 gives n = 7, so 14 bits, spaced 146 apart on each ring; the outer ring
  // is turned a further 73, about half a step, so its bits sit between the inner ones.
  const int32_t n = lvl / 7 + 5;
  // The start angle moves a quarter turn every 256 updates of the blossom's age, with an
  // eighth-turn offset.
  int32_t t = 256 * ((age / 256) % 4) + 128;
  int32_t delay = 0;
  // Half the blossom's launch count goes to each bit as ACTOR_ANIM; StepLotusBit fires a fan of 2
  // * pairs bullets once that is at least 1, so the rings grow stronger every second launch.
  const int32_t pairs = A[ACTOR_HEADING][slot] / 2;
  for (int32_t q = 0; q < 2; ++q) {
    for (int32_t i = 0; i < n; ++i) {
      const int bit = SpawnEnemy(LOTUS_BIT, 0, 0);
      if (bit >= 0) {
        A[ACTOR_PARENT][bit] = slot;
        A[ACTOR_STATE][bit] = LOTUS_BIT_RING;
        A[ACTOR_HEADING][bit] = t;
        A[ACTOR_ANIM][bit] = pairs;
        // Negative age is the wait: StepLotusBit does nothing and DrawLotusBit draws nothing until
        // it climbs past 0; delay keeps climbing across both rings, so the last of 2n bits waits 4
        // * (2n - 1) updates.
        A[ACTOR_AGE][bit] = -delay;
        // Offsets at radius 128 for the inner ring (q = 0) and 192 for the outer, kept in the REL
        // fields.
        A[ACTOR_REL_X][bit] = CosLength(t, (q + 2) * 64);
        A[ACTOR_REL_Y][bit] = SinLength(t, (q + 2) * 64);
      }
      t += 1024 / n;
      delay += 4;
    }
    t += 512 / n;
  }
  PlaySoundEffect(SOUND_RELEASE);
}

StepResult StepBlossom(int slot, EnemyWork& w) {
  const int32_t age = w.age0;
  const int32_t lvl = w.spawnLevel;
  // ACTOR_STATE counts updates since the last launch; the rings go out on the update it equals
  // BLOSSOM_RELEASE, and it keeps counting past that until the next launch resets it.
  int32_t& sinceRelease = A[ACTOR_STATE][slot];
  if (sinceRelease == BLOSSOM_RELEASE) ReleaseRings(slot, age, lvl);
  // Moved toward y 240 on each update.
  w.y = OneToward(w.y, 240);
  sinceRelease += 1;
  // Once the players have thinned the bits out, the rest fly at them.
  if (CountActorsOfType(LOTUS_BIT) < lvl / 7 + 4 && sinceRelease > BLOSSOM_RELEASE) {
    // After the increment the count is past BLOSSOM_RELEASE from the release update on; the launch
    // then waits for fewer than lvl / 7 + 4 bits, one less than a ring holds: at lvl 0 the ten
    // bits must fall to three. Every bit in the pool is switched, including ones launched earlier
    // that are still flying, and their age reset starts their aiming again.
    for (int s = 0; s < ACTOR_SLOTS; ++s) {
      if (A[ACTOR_TYPE][s] != LOTUS_BIT) continue;
      A[ACTOR_STATE][s] = LOTUS_BIT_LAUNCHED;
      A[ACTOR_AGE][s] = 0;   // those still hidden too
    }
    // Restarting the count means the next rings come BLOSSOM_RELEASE updates after each launch,
    // and the raised heading grows the pairs the next release hands out.
    sinceRelease = 0;
    A[ACTOR_HEADING][slot] += 1;
  }
  if (lvl > 5 && age % 13 == 0) {
    // Above level 5, every 13 updates, two fans leave from opposite points at radius 96, the pair
    // turning 7 for each update of age.
    int32_t t = 7 * age;
    for (int32_t k = 0; k < 2; ++k) {
      const int32_t px = w.x + CosLength(t, 96);
      const int32_t py = w.y + SinLength(t, 96);
      FireBulletFan(px, py, t, 512 + 32 * lvl, 796, 6 + k, 5, 6, slot);
      MuzzleSpark(px, py);
      t += 512;
    }
    PlaySoundEffect(SOUND_SHOT);
  }
  return STEP_CONTINUE;
}

// --- vale ------------------------------------------------------------------------

StepResult StepVale(int slot, EnemyWork& w) {
  const int32_t age = w.age0;
  const int32_t lvl = w.spawnLevel;
  // Each 512-update cycle: attacks for p 65 to 399 once age is past 60, the level rise at 250 and
  // the dash at 448.
  const int32_t p = age % 512;
  if (p > 64 && p < 400 && age > 60) {
    const int32_t interval = lvl < 8 ? 6 : 3;
    if (age % interval == 0) {   // two spirals from a pulsing circle, slower as p goes on
      // The radius swings between 0 and 96 with a 256-update period; subtracting p in the speeds
      // slows the spirals as the window goes on: at lvl 10 and p 300 the first spiral flies at 532
      // and the second at 452.
      const int32_t r = static_cast<int32_t>(std::sin(age * PI / 128) * 48) + 48;
      int32_t t = age;
      int32_t m = lvl > 10 ? 8 : 4;
      for (int32_t i = 0; i < m; ++i) {
        SpawnEnemyBullet(w.x + CosLength(t, r), w.y + SinLength(t, r), t, 512 + 32 * lvl - p, 876, 0, slot);
        t += 1024 / m;
      }
      // The second spiral turns the other way twice as fast, with 6 bullets, or 9 above lvl 15.
      t = -2 * age;
      m = lvl > 15 ? 9 : 6;
      for (int32_t i = 0; i < m; ++i) {
        SpawnEnemyBullet(w.x + CosLength(t, r), w.y + SinLength(t, r), t, 512 + 24 * lvl - p, 876, 0, slot);
        t += 1024 / m;
      }
      PlaySoundEffect(SOUND_SHOT);
    }
    // Orbs come faster at higher levels, 16 updates apart at lvl 0 and 10 at lvl 18; the period >
    // 0 test keeps the modulo off zero and negative periods.
    const int32_t period = 16 - lvl / 3;
    if (period > 0 && age % period == 0) {   // an orb at one of eight places around it
      int32_t& made = A[ACTOR_ANIM][slot];
      // 128 is an eighth turn, so the count in ACTOR_ANIM walks the orbs round eight places offset
      // by 64; the heading set here is the direction StepLotusBit later moves the orb along.
      const int32_t t = 128 * made + 64;
      made += 1;
      const int orb = SpawnEnemy(LOTUS_BIT, CosLength(t, 96), SinLength(t, 96));
      if (orb >= 0) {
        A[ACTOR_STATE][orb] = LOTUS_BIT_ORB;
        A[ACTOR_HEADING][orb] = t;
        A[ACTOR_PARENT][orb] = slot;
      }
      PlaySoundEffect(SOUND_RELEASE);
    }
  }
  if (BeforeTimeOver()) {   // it glides to and fro across the field
    // Past x 160 or 480, an outward speed loses 1 on each update until it is 0, so the form stops
    // near the side it dashed to.
    if (w.x < 160 && w.vx < 0) w.vx += 1;
    if (w.x > 480 && w.vx > 0) w.vx -= 1;
    if (p == 448) {
      // Once per cycle it dashes toward the other half at speed 8.
      w.vx = w.x <= 320 ? 8 : -8;
      PlaySoundEffect(SOUND_DASH);
    }
  }
  // Writes the pool field; lvl holds the value read at the top, so this update still uses the old
  // level.
  if (p == 250 && lvl < 20) A[ACTOR_SPAWN_LEVEL][slot] += 1;   // harder every 512 updates
  return STEP_CONTINUE;
}

// --- noir ------------------------------------------------------------------------

void NoirPhaseZero(int slot, EnemyWork& w, int32_t age) {
  // A hit flash above 15 costs one more hit point on each update; noir's later phases use 10 and
  // 19.
  if (A[ACTOR_HIT_FLASH][slot] > 15) A[ACTOR_HP][slot] -= 1;
  if (BeforeTimeOver()) {
    w.vx = 0;
    // Drawn toward x 160 or 480, whichever side it is on, with its horizontal speed held at 0.
    w.x = OneToward(w.x, w.x < 320 ? 160 : 480);
  }
  if (age % 256 == 192) {
    // The same dash as petal's, except that an aim of exactly 512 also gives +6.
    w.vy = AimAtTargetPlayer(w.x, w.y) <= 512 ? 6 : -6;
    if (w.y < 160) w.vy = 8;
    if (w.y > 320) w.vy = -8;
    PlaySoundEffect(SOUND_DASH);
  }
  if (age > 60 && age % 16 == 0) {   // a bit that spirals away
    // Each bit starts 96 away, at a direction that moves 448 between releases; the heading set
    // here is the one the spiral mode turns from.
    const int32_t t = 28 * age + 128;
    const int bit = SpawnEnemy(LOTUS_BIT, w.x + CosLength(t, 96), w.y + SinLength(t, 96));
    if (bit >= 0) {
      A[ACTOR_STATE][bit] = LOTUS_BIT_SPIRAL;
      A[ACTOR_HEADING][bit] = t;
    }
    PlaySoundEffect(SOUND_SHOT);
  }
}

void NoirPhaseOne(int slot, EnemyWork& w, int32_t age, int32_t lvl) {
  HeatTheField();
  if (A[ACTOR_HIT_FLASH][slot] > 10) A[ACTOR_HP][slot] -= 1;
  w.y = OneToward(w.y, 240);
  // Every 8 updates, four arms a quarter turn apart each fire two three-bullet fans at speeds 800
  // and 600 plus 16 per level, all turning 7 per update.
  if (age % 8 == 0) {   // four arms of twin fans turning
    int32_t t = 7 * age;
    for (int32_t k = 0; k < 4; ++k) {
      const int32_t px = w.x + CosLength(t, 96);
      const int32_t py = w.y + SinLength(t, 96);
      MuzzleSpark(px, py);
      const int32_t spacing = lvl / 7 + 3;
      FireBulletFan(px, py, t, 800 + 16 * lvl, 780, 6, 3, spacing, slot);
      FireBulletFan(px, py, t, 600 + 16 * lvl, 780, 7, 3, spacing, slot);
      t += 256;
    }
    PlaySoundEffect(SOUND_SHOT);
  }
  // The charge sound leads the inward burst by 32 updates.
  if (age % 64 == 2) PlaySoundEffect(SOUND_CHARGE);
  if (age % 64 == 34) {   // sixteen bullets inward from a circle around it
    // Sixteen points 64 apart cover the whole circle; heading t + 512 sends each bullet back
    // across the form.
    int32_t t = 3 * age;
    for (int32_t i = 0; i < 16; ++i) {
      const int32_t px = w.x + CosLength(t, 96);
      const int32_t py = w.y + SinLength(t, 96);
      MuzzleSpark(px, py);
      SpawnEnemyBullet(px, py, t + 512, 800 + 16 * lvl, 780, 0, slot);
      t += 64;
    }
    PlaySoundEffect(SOUND_BURST);
  }
}

void NoirPhaseTwo(int slot, EnemyWork& w, int32_t age, int32_t lvl) {
  HeatTheField();
  int32_t& hp = A[ACTOR_HP][slot];
  // Each bullet-cancel actor in the pool adds 3 on each update while hp is under 1200, so two of
  // them add 6; the cap is tested before adding, so hp can end up to 2 above it (1199 becomes
  // 1202). StepNoir only moves the phase forward, so healing never brings phase 1 back.
  for (int s = 0; s < ACTOR_SLOTS; ++s) {   // a bomb's wave heals it
    if (A[ACTOR_TYPE][s] != OBJ_BULLET_CANCEL) continue;
    if (hp < NOIR_PHASE_STEP) hp += 3;
    if (age % 4 == 0) PlaySoundEffect(SOUND_HEAL);
  }
  if (A[ACTOR_HIT_FLASH][slot] > 19) hp -= 1;
  for (int32_t i = 0; i < 4; ++i) {
    // Four sparks at quarter turns; the ones at 256 and 512 go at 3000, the others at 2000.
    const int32_t t = 256 * i;
    SpawnSpark(w.x + CosLength(t, 64), w.y + SinLength(t, 64), t, i == 1 || i == 2 ? 3000 : 2000,
               age % 2 == 0 ? SPARK_BRIGHT : SPARK, 32);
  }
  w.y = OneToward(w.y, 200);
  if (age % 4 != 0) return;
  static constexpr int32_t GRAPHICS[3] = {868, 872, 884};
  // Every 24 updates the flower switches its turning direction and takes the next graphic from
  // GRAPHICS; m pairs share the circle, e.g. lvl 14 gives 10 pairs 102 apart.
  const int32_t turn = age / 24;
  int32_t t = turn % 2 == 1 ? age : -age;
  const int32_t graphic = GRAPHICS[turn % 3];
  const int32_t m = 2 * (lvl / 7) + 6;
  for (int32_t i = 0; i < m; ++i) {   // a flower of curling pairs
    const int32_t px = w.x + CosLength(t, 96);
    const int32_t py = w.y + SinLength(t, 96);
    SpawnEnemyBullet(px, py, t + 384, 640 + 36 * lvl, graphic, 11, slot);
    SpawnEnemyBullet(px, py, t + 384, 640 + 36 * lvl, graphic, 12, slot);
    // Above level 5, for 16 of every 24 updates, a third, slower bullet heads t + 256, an eighth
    // turn off the pair.
    if (lvl > 5 && age % 24 < 16) SpawnEnemyBullet(px, py, t + 256, 440 + 36 * lvl, 888, 28, slot);
    t += 1024 / m;
  }
  PlaySoundEffect(SOUND_SPIRAL);
  if (age % 16 != 0) return;
  // Every 16 updates each held player closer than the square root of 8000 (about 89 pixels) draws
  // its own ring: 8 bullets 128 apart cover the full turn, so two near players bring two rings.
  for (const int32_t player : PlayerSlots) {   // a ring at players who come too close
    if (!HoldsPlayer(player)) continue;
    if (GetDistanceSquared(A[PLAYER_POS_X][player], A[PLAYER_POS_Y][player], w.x, w.y) >= NOIR_NEAR) continue;
    FireBulletFan(w.x, w.y, 7 * age, 1024, 800, 0, 8, 128, slot);
    PlaySoundEffect(SOUND_BURST);
  }
}

StepResult StepNoir(int slot, EnemyWork& w) {
  const int32_t age = w.age0;
  const int32_t lvl = w.spawnLevel;
  int32_t& phase = A[ACTOR_STATE][slot];
  if (A[ACTOR_HP][slot] < (2 - phase) * NOIR_PHASE_STEP) {   // below 2400, then below 1200
    // At most one phase per update, so a large hit crosses both thresholds on successive updates,
    // each with its own burst.
    phase += 1;
    if (phase == 2) {
      PlaySoundEffect(SOUND_DASH);
      // The clock restarts for the last phase, but a finished time stays finished.
      if (int32_t* clock = AreaClockField(); clock && *clock < AreaTimeLimit()) *clock = 1;
    }
    // Each phase change cancels through BossFormBurst and removes every lotus bit, among them
    // phase zero's spiralling ones.
    BossFormBurst(w.x, w.y);
    KillEveryEnemyOfType(LOTUS_BIT);
    PlaySoundEffect(SOUND_PHASE);
  }
  // Runs before the phase step, so phase zero's dash speeds fall off by 1 every 4 updates.
  SettleVertically(w, age);
  if (phase == 0) NoirPhaseZero(slot, w, age);
  else if (phase == 1) NoirPhaseOne(slot, w, age, lvl);
  else if (phase == 2) NoirPhaseTwo(slot, w, age, lvl);
  return STEP_CONTINUE;
}

// --- blacker ---------------------------------------------------------------------

void BlackerAttack(int slot, EnemyWork& w, int32_t age) {
  // The phase comes from ACTOR_HEADING, set in StepBlacker: 0 and 1 have their own cases and any
  // other value falls to the default.
  switch (A[ACTOR_HEADING][slot]) {
    case 0:
      if (age % 3 == 0) {   // two volleys of eight fans; the second starts at (x + c, y - c)
        // Sixteen fans of three per shot with spreads of 320, speeds stepping 40 so each volley
        // lays a line of fans; the two volleys turn against each other at 23 per update.
        const int32_t t = 13 * age;
        const int32_t c = CosLength(t, 96);
        const int32_t s = SinLength(t, 96);
        for (int32_t i = 0; i < 8; ++i) FireBulletFan(w.x + c, w.y + s, 23 * age, 2000 + 40 * i, 780, 0, 3, 320, slot);
        SpawnSpark(w.x + c, w.y + s, t, 1024, SPARK_BRIGHT, 32);
        for (int32_t i = 0; i < 8; ++i) FireBulletFan(w.x + c, w.y - c, -23 * age, 1600 + 40 * i, 780, 0, 3, 320, slot);
        SpawnSpark(w.x + c, w.y - s, t, 1024, SPARK_BRIGHT, 32);
        PlaySoundEffect(SOUND_SHOT);
      }
      break;
    case 1:
      if (age % 4 == 0) {
        struct Fan {
          int32_t speed, flags;
        };
        // Each row is a speed and a pattern, the patterns alternating 26 and 27.
        static constexpr Fan ONE_WAY[4] = {{1600, 26}, {1200, 27}, {1000, 26}, {800, 27}};
        static constexpr Fan OTHER_WAY[4] = {{1200, 26}, {1200, 27}, {800, 26}, {800, 27}};
        const int32_t t = 23 * age;
        const int32_t px = w.x + CosLength(t, 96);
        const int32_t py = w.y + SinLength(t, 96);
        for (const Fan& f : ONE_WAY) FireBulletFan(px, py, t, f.speed, 844, f.flags, 3, 240, slot);
        // Under 750 hit points a second set turns the opposite way with wider spreads of 320.
        if (A[ACTOR_HP][slot] < 750)
          for (const Fan& f : OTHER_WAY) FireBulletFan(px, py, -t, f.speed, 844, f.flags, 3, 320, slot);
        SpawnSpark(px, py, t, 1024, SPARK_BRIGHT, 32);
        PlaySoundEffect(SOUND_SHOT);
      }
      break;
    default:
      if (age % 2 == 0) {
        // Every 2 updates, two fans turning opposite ways at 19 and -13 per update.
        FireBulletFan(w.x, w.y, 19 * age, 1000, 872, 5, 3, 341, slot);
        FireBulletFan(w.x, w.y, -13 * age, 1000, 888, 5, 3, 341, slot);
        PlaySoundEffect(SOUND_SHOT);
      }
      if (age % 3 == 0) {   // a spiral arm turning once per 160 counts
        // ACTOR_SHOT_MIN_LEVEL holds the arm angle: 3 per shot every 3 updates with 160 counts a
        // turn, so the arm goes round once in 160 updates at radius 120.
        int32_t& arm = A[ACTOR_SHOT_MIN_LEVEL][slot];
        const int32_t a = arm;
        arm += 3;
        const int32_t px = w.x + static_cast<int32_t>(std::cos(a * PI / 80) * 120);
        const int32_t py = w.y + static_cast<int32_t>(std::sin(a * PI / 80) * 120);
        // Four bullets a quarter turn apart, with paired patterns 11 and 12 in two graphics.
        SpawnEnemyBullet(px, py, 13 * age, 960, 868, 11, slot);
        SpawnEnemyBullet(px, py, 13 * age + 512, 960, 868, 12, slot);
        SpawnEnemyBullet(px, py, 13 * age + 256, 960, 884, 11, slot);
        SpawnEnemyBullet(px, py, 13 * age + 768, 960, 884, 12, slot);
        PlaySoundEffect(SOUND_SPIRAL);
      }
      break;
  }
}

void HealBelowCap(int32_t& hp) {
  // Adds only while under the cap, so healing through it never passes 2400.
  if (hp < BLACKER_HEAL_CAP) hp += 1;
}

StepResult StepBlacker(int slot, EnemyWork& w) {
  const int32_t age = w.age0;
  int32_t& hp = A[ACTOR_HP][slot];
  // 32 points per bullet-cancel actor on each update, each point capped at 2400.
  for (int s = 0; s < ACTOR_SLOTS; ++s) {   // a bomb's wave heals it
    if (A[ACTOR_TYPE][s] != OBJ_BULLET_CANCEL) continue;
    for (int i = 0; i < 32; ++i) HealBelowCap(hp);
    if (age % 4 == 0) PlaySoundEffect(SOUND_HEAL);
  }
  if (age <= BLACKER_ENTRY) {   // its entry: held at full strength, no attack
    // Held at 2100 through age 180, so damage taken during the entry is undone on every update.
    hp = BLACKER_ENTRY_HP;
    // In challenge mode with the third character the hit radius becomes the wide one, set again on
    // each entry update.
    if (GameMode == GAME_MODE_CHALLENGE && MissionCharacter == MISSION_THIRD_CHARACTER)
      A[ACTOR_HIT_RADIUS][slot] = BLACKER_WIDE_HIT;
    if (age == 60) SpawnSpinSprite(240, 160, 0, 0, BLACKER_TITLE, 100, 1, 0);
    if (age == 72) SpawnSpinSprite(320, 320, 0, 0, BLACKER_TITLE + 1, 100, 1, 0);
    if (age == 120) SpawnSpinSprite(320, 240, 0, 0, BLACKER_TITLE + 2, 60, 1, 0);
  } else {
    // The aim is folded into 0 to 1023 even when negative; in bands of 64 around 0 and 512, y
    // stays put, and between them it moves one pixel per update, kept within y 120 to 360.
    const int32_t a = ((AimAtTargetPlayer(w.x, w.y) % 1024) + 1024) % 1024;
    if (a > 543 && a < 992 && w.y > 120) w.y -= 1;
    if (a > 31 && a < 480 && w.y < 360) w.y += 1;
    // SlowMotion is cleared on every update once the entry is over.
    SlowMotion = 0;
    HeatTheField();
    for (int32_t i = 0; i < 8; ++i) {
      const int32_t t = 128 * i + 8 * age;
      SpawnSpark(w.x + CosLength(t, 64), w.y + SinLength(t, 64), t, 2000, age % 2 == 0 ? SPARK_BRIGHT : SPARK, 16);
    }
    // Phases by hit points, both ways as it heals; below 500 the phase stays.
    const int32_t p = std::max(3 - hp / 500, 0);
    // Worked: hp 2100 gives 3 - 4 = -1, clamped to 0; 1400 gives phase 1; 800 gives 2; 400 gives
    // 3, which this test ignores, so phase 2 stays. Healing back past 1000 or 1500 lowers the
    // phase again, each change with a burst.
    if (p != A[ACTOR_HEADING][slot] && p < 3) {
      A[ACTOR_HEADING][slot] = p;
      BossFormBurst(w.x, w.y);
    }
    BlackerAttack(slot, w, age);
  }
  for (const int32_t player : PlayerSlots)   // players kept safe feed it
    if (HoldsPlayer(player) && A[PLAYER_INVULNERABLE][player] > 0) HealBelowCap(hp);
  return STEP_CONTINUE;
}

// --- the drawing they share --------------------------------------------------------

// petal's arrival: 128 faint images of it closing in from all round.
void DrawConverging(int32_t x, int32_t y, int32_t age) {
  // Faces the same way as the body DrawLotus draws later.
  const bool leftward = IsAngleLeftward(AimAtTargetPlayer(x, y));
  // The radius closes from 255 at age 0 to 66 at age 63, the last age DrawLotus sends here.
  const int32_t r = 255 - 3 * age;
  for (int32_t i = 0; i < 128; ++i) {
    int32_t a = 3 * age + 8 * i;
    // Odd images take the mirrored angle, so half circle one way and half the other.
    if (i % 2 == 1) a = -a;
    SetBlend(BLEND_ADD, 64);
    DrawEnemySpriteFacing(x + CosLength(a, r) - 48, y + SinLength(a, r) - 72, leftward, BODY);
  }
}

// The emblem turning under it, the dark veil of the last two, a ring growing
// every 64 frames, and the body bobbing and facing the target player.
void DrawLotus(int slot, int32_t x, int32_t y) {
  const int32_t type = A[ACTOR_TYPE][slot];
  const int32_t age = A[ACTOR_AGE][slot];
  // Petal's first 64 updates draw only the converging images.
  if (type == PETAL && age < 64) {
    DrawConverging(x, y, age);
    return;
  }
  SetBlend(BLEND_ALPHA, 96);
  // The emblem grows 4 percent per update to full size at age 25 and turns half a turn every 256
  // updates.
  const int32_t s = std::min(4 * age, 100);
  DrawRotaGraph(x, y, s / 100.0, age * PI / 256, SpriteHandle(EMBLEM), 1);
  if (type == NOIR || type == BLACKER) {
    // The veil's brightness follows the same growth plus a swing of 50 with a 128-update period.
    SetBlend(BLEND_ADD, s + static_cast<int32_t>(std::sin(age * PI / 64) * 50));
    DrawRotaGraph(x, y, 1.0, PI, SpriteHandle(DARK_VEIL), 1);
  }
  SetBlend(BLEND_NONE, 255);
  // The radius 8 * (age % 64) grows from 0 to 504 and starts over.
  DrawCircle(x, y, 8 * (age % 64), GetColorValue(255, 255, 255), 0);
  y += static_cast<int32_t>(std::sin(age * PI / 64) * 16);
  if (type == NOIR) {
    DrawRotaGraph(x + 64, y - 4, 1.0, 3 * PI / 2, SpriteHandle(NOIR_WING_RIGHT), 1);
    DrawRotaGraph(x - 64, y, 1.0, PI / 2, SpriteHandle(NOIR_WING_LEFT), 1);
  }
  // frame is added only to the other bodies, since the conditional gives BLACKER_BODY alone;
  // blacker shows one sprite while the others cycle through four, 8 updates each.
  const int32_t frame = (age / 8) % 4;
  const int32_t body = type == BLACKER ? BLACKER_BODY : (type == NOIR ? NOIR_BODY : BODY) + frame;
  DrawEnemySpriteFacing(x - 48, y - 72, IsAngleLeftward(AimAtTargetPlayer(x, y)), body);
}

// One row per kind: its type, step and draw functions and a null last entry.
constexpr EnemyKind KINDS[] = {
    {PETAL, StepPetal, DrawLotus, nullptr},
    {BLOSSOM, StepBlossom, DrawLotus, nullptr},   // its bits die with it (its children)
    {VALE, StepVale, DrawLotus, nullptr},
    {NOIR, StepNoir, DrawLotus, nullptr},
    {BLACKER, StepBlacker, DrawLotus, nullptr},
};

}  // namespace

// The count is taken from the table, so it follows any row added there.
const EnemyFamily LotusForms{"last boss forms and the hidden boss", KINDS, static_cast<int>(std::size(KINDS))};
