/*
 * Player shots are spawned into ShotPool by the per-character firing in FirePlayerWeapon, then
 * moved, tested against enemies and drawn each frame by UpdatePlayerShot. Lance and cannon shots
 * are shield shots: their pierce is above 0 and their slots sit in ShieldShots until they stop or
 * end. RapidHeat rises as character 2 fires and falls by one as each shot ends. ChargeShot, set by
 * character 2's taps, times its bursts. Positions are fixed point, 256 units to the pixel, and
 * angles run 1024 to the turn.
 */
#include "battle/players/player_shots.h"

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/area/background.h"
#include "battle/contacts.h"
#include "battle/game_state.h"
#include "battle/object_dispatch.h"
#include "battle/players/familiars.h"
#include "battle/players/player.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "battle/scoring.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/random.h"
#include "shell/sound.h"

// Slots of live shield shots; an entry of 0 or below is free.
int32_t ShieldShots[SHIELD_SHOT_ENTRIES] = {};
int32_t RapidHeat = 0;
int32_t ChargeShot = 0;

namespace {

auto& S = ShotPool.field;
auto& A = ActorPool.field;

constexpr int32_t SHORT_SHOT_LIMIT = 8;       // a life limit below this: a short shot
constexpr int32_t LANCE_REACH = 4000;         // squared, around a kind-2 familiar
constexpr int32_t LANCE_DAMAGE = 8;
constexpr int32_t CANNON_REACH = 14400;       // added to the enemy's squared hit radius
constexpr int32_t STOPPED_FRAMES = 15;        // a stopped shot fades out within this
constexpr int32_t SHIELD_COMBO_FRAMES = 4;
constexpr int32_t SHIELD_COMBO_TIMER_MIN = 30;
constexpr int32_t HIT_STOP_MAX = 30;
constexpr int32_t ENEMY_NO_HIT_STOP = 522;
constexpr int32_t HEAT_BURST_LIMIT = 12;
constexpr int32_t OVERHEAT_CHARGE = 99;
constexpr int32_t OVERHEAT_FRAMES = 300;
constexpr int32_t SPRITE_HIT_SPARK = 1080;
constexpr int32_t SPRITE_HIT_PARTICLE = 1064;
constexpr int32_t SPRITE_FLARE = 98;
constexpr int32_t SPRITE_MUZZLE = 1046;
constexpr int32_t SPRITE_CASING = 1072;
constexpr int32_t SPRITE_CASING_BURST = 1094;
constexpr int32_t SPRITE_SMOKE = 892;

// SHOT_LIFE_LIMIT_SHORT (1) is below 8, so only shots from SpawnPlayerShotShort count as short.
bool IsShortShot(int slot) { return S[SHOT_LIFE_LIMIT][slot] < SHORT_SHOT_LIMIT; }

// Heat never goes below 0 here.
void DropHeat() {
  if (RapidHeat > 0) RapidHeat -= 1;
}

void EndShot(int slot, bool shield) {
  DropHeat();
  if (shield) RemoveShieldShot(slot);
  FreeShotObject(slot);
}

// A shield shot struck something: it stops where it is and fades out.
void StopShieldShot(int slot, int32_t x, int32_t y) {
  // The particle is drawn four frames' travel ahead, since velocity is in 1/256 pixels. A nonzero
  // stop count freezes the shot in UpdatePlayerShot and starts its fade-out.
  SpawnFadeParticle(x + S[SHOT_VEL_X][slot] / 64, y + S[SHOT_VEL_Y][slot] / 64, (FrameCounter * 73) % 1024, 0,
                    SPRITE_FLARE, 40);
  S[SHOT_STOP_COUNT][slot] += 1;
  RemoveShieldShot(slot);
}

// The first enemy (or kind-2 familiar) in reach, in slot order. True when
// the shot's frame ends here.
bool StrikeFirstInReach(int slot, int32_t x, int32_t y, bool shield) {
  // A short shot passing within 63 pixels of a lance familiar (squared reach 4000) becomes a
  // long-lived lance with pierce 8, and so a shield shot. It strikes nothing on this frame.
  const int32_t kind = S[SHOT_GRAPHIC][slot];
  const int32_t owner = S[SHOT_OWNER][slot];
  for (int e = 0; e < ACTOR_SLOTS; ++e) {
    const int32_t type = A[ACTOR_TYPE][e];
    const int32_t d = GetDistanceSquared(x, y, A[ACTOR_POS_X][e], A[ACTOR_POS_Y][e]);
    if (type == OBJ_FAMILIAR && A[ACTOR_FAMILIAR_KIND][e] == FAMILIAR_LANCE && !shield && IsShortShot(slot) &&
        d < LANCE_REACH) {
      S[SHOT_GRAPHIC][slot] = SHOT_KIND_LANCE;
      S[SHOT_DAMAGE][slot] = LANCE_DAMAGE;
      S[SHOT_PIERCE][slot] = LANCE_DAMAGE;
      S[SHOT_LIFE_LIMIT][slot] = SHOT_LIFE_LIMIT_LONG;
      AddShieldShot(slot);
      return true;
    }
    if (!IsEnemyType(type)) continue;
    const int32_t radius = A[ACTOR_HIT_RADIUS][e];
    // The hit radius field is compared with a squared distance. A cannon adds 14400, i.e. 120
    // squared: with a radius of 1600 it hits at d below 16000.
    if (radius <= 0 || d >= radius + (kind == SHOT_KIND_CANNON ? CANNON_REACH : 0)) continue;
    A[ACTOR_LAST_HITTER][e] = owner;
    A[ACTOR_HIT_FLASH][e] = 20;
    // An armoured enemy loses no hp and gives no score; a plain shot on it just sparks and is
    // freed.
    if (A[ACTOR_HP][e] > ARMOURED_HP) {
      PlaySoundEffect(7);
      if (shield) {
        StopShieldShot(slot, x, y);
      } else {
        SpawnSpark(x, y, S[SHOT_ANGLE][slot], 1024, SPRITE_HIT_SPARK, 32);
        DropHeat();
        FreeShotObject(slot);
      }
      return true;
    }
    const bool shortShot = IsShortShot(slot);
    // Hp falls only while above 0, but a shot on an enemy already at 0 still scores and adds combo
    // below. Hit stop grows by 3 per short-shot hit, capped at 30.
    if (A[ACTOR_HP][e] > 0) {
      A[ACTOR_HP][e] -= S[SHOT_DAMAGE][slot];
      if (A[ACTOR_HP][e] > 0) {
        PlaySoundEffect(2);
        if (shortShot && type != ENEMY_NO_HIT_STOP) HitStop = HitStop + 3 > HIT_STOP_MAX ? HIT_STOP_MAX : HitStop + 3;
      } else {
        AddHitCombo(owner, COMBO_KILL_FRAMES);
        AreaShootDowns += 1;
        if (shortShot && SlowMotion < 2) SlowMotion = 2;
      }
    }
    // Combo frames equal the damage, except that shield shots give 4 and keep the owner's combo
    // timer at 30 or more.
    int32_t comboFrames = S[SHOT_DAMAGE][slot];
    if (shield) {
      comboFrames = SHIELD_COMBO_FRAMES;
      if (A[PLAYER_COMBO_TIMER][owner] < SHIELD_COMBO_TIMER_MIN) A[PLAYER_COMBO_TIMER][owner] = SHIELD_COMBO_TIMER_MIN;
    }
    AddScore(owner, 1);
    AddHitCombo(owner, comboFrames);
    if (shield) {
      StopShieldShot(slot, x, y);
    } else {
      SpawnFadeParticle(x, y, S[SHOT_ANGLE][slot], 1024, SPRITE_HIT_PARTICLE, 20);
      DropHeat();
      FreeShotObject(slot);
    }
    return true;
  }
  return false;
}

// Returns -1 when the pool is full. For lance and cannon kinds the pierce equals the damage, which
// makes them shield shots.
int NewPlayerShot(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t kind, int32_t damage, int32_t owner,
                  int32_t lifeLimit) {
  const int slot = NewFixedShot(OBJ_PLAYER_SHOT, x, y, angle, speed, kind);
  if (slot < 0) return -1;
  S[SHOT_DAMAGE][slot] = damage;
  S[SHOT_OWNER][slot] = owner;
  S[SHOT_LIFE_LIMIT][slot] = lifeLimit;
  S[SHOT_SERIAL][slot] = TakeSerial();
  if (kind == SHOT_KIND_LANCE || kind == SHOT_KIND_CANNON) {
    S[SHOT_PIERCE][slot] = damage;
    AddShieldShot(slot);
  }
  if (kind == SHOT_KIND_STAR) S[SHOT_ALPHA_BLEND][slot] = 1;
  return slot;
}

// ---------------------------------------------------------------------------
// Firing
// ---------------------------------------------------------------------------

// A gem spent on a boosted lance or burst shot: one for every boosted shot,
// so a burst of five boosted shots costs five, a lance one.
void SpendBonusGem(int slot, int32_t bonus) {
  // Never drives the stock below 0; nothing is spent when the stock is empty.
  if (bonus == 1 && A[PLAYER_GEM_STOCK][slot] > 0) A[PLAYER_GEM_STOCK][slot] -= 1;
}

// DrawGun counts this down: 10 frames of flash cells and recoil.
void FlashGun(int slot, int32_t side) { A[side == 0 ? PLAYER_MUZZLE_FLASH0 : PLAYER_MUZZLE_FLASH1][slot] = 10; }

// Shots leave at x+48 facing right (f 0) or x-80 facing left, at angle 512*f. Character 1
// alternates guns, 8 pixels apart. Character 2 fires four stacked shots at speeds 3250 to 4000.
// Character 3 fires an 8-damage blade every 3 frames.
void FireHeldShot(PlayerWork& w) {
  const int slot = w.slot;
  const int32_t f = w.facing;
  switch (w.character) {
    case 1:
      FlashGun(slot, w.gunSide);
      w.gunSide = 1 - w.gunSide;
      A[PLAYER_SHOT_COOLDOWN][slot] = 7;
      SpawnPlayerShot(w.x + 48 - 128 * f, w.y + 8 * w.gunSide, 512 * f, 4000, SHOT_KIND_PLAIN, 3, slot);
      SpawnShellCasing(w.x + 16 - 64 * f, w.y + 8 * w.gunSide, f, 512, SPRITE_CASING, 10);
      SpawnSpark(w.x + 48 - 128 * f, w.y + 8 * w.gunSide, 0, 512, SPRITE_MUZZLE, 32);
      break;
    case 2:
      RapidHeat += 4;
      FlashGun(slot, f);
      A[PLAYER_SHOT_COOLDOWN][slot] = 20;
      for (int32_t i = 0; i < 4; ++i) {
        SpawnPlayerShot(w.x + 48 - 128 * f, w.y, 512 * f, 3250 + 250 * i, SHOT_KIND_PLAIN, 1, slot);
      }
      SpawnShellCasing(w.x + 16 - 64 * f, w.y, f, 512, SPRITE_CASING, 10);
      SpawnSpark(w.x + 48 - 128 * f, w.y + 8 * w.gunSide, 0, 512, SPRITE_MUZZLE, 32);
      break;
    case 3:
      FlashGun(slot, w.gunSide);
      w.gunSide = 1 - w.gunSide;
      A[PLAYER_SHOT_COOLDOWN][slot] = 3;
      SpawnPlayerShotShort(w.x + 80 - 160 * f, w.y, 512 * f, 4000, SHOT_KIND_BLADE, 8, slot);
      SpawnSpark(w.x + 80 - 160 * f, w.y + 8 * w.gunSide, 23 * w.age, 512, SPRITE_MUZZLE, 48);
      break;
    default:
      break;
  }
  PlaySoundEffect(28);
}

// A tap comes only while the cooldown runs. Character 2's loop caps ChargeShot near 20: from 20 it
// rises to 40, then five steps of 4 bring it back to 20. From 0 it rises to 20, and the later
// countdown fires bursts at 19, 13, 7 and 1: four bursts, six frames apart.
void FireTap(PlayerWork& w) {
  const int slot = w.slot;
  const int32_t f = w.facing;
  ActivityCounter[w.playerNo] += 1;
  if (w.character == 1) {
    w.charge += 3;
    for (int i = 0; i < 2; ++i) {
      FlashGun(slot, w.gunSide);
      w.gunSide = 1 - w.gunSide;
      A[PLAYER_SHOT_COOLDOWN][slot] = 15;
      SpawnPlayerShot(w.x + 48 - 128 * f, w.y + 8 * w.gunSide, 512 * f, 4000, SHOT_KIND_PLAIN, 2, slot);
      SpawnSpark(w.x + 48 - 128 * f, w.y + 8 * w.gunSide, 0, 512, SPRITE_MUZZLE, 32);
    }
    SpawnShellCasing(w.x + 16 - 64 * f, w.y + 8 * w.gunSide, f, 512, SPRITE_CASING, 10);
    PlaySoundEffect(28);
  } else if (w.character == 2) {
    ChargeShot += 20;
    for (int i = 0; i < 5; ++i) {
      if (ChargeShot > 20) ChargeShot -= 4;
    }
  }
}

// Each boosted shot spends one gem.
void FireBurstShot(PlayerWork& w, int32_t x, int32_t y, int32_t angle, int32_t bonus) {
  SpawnPlayerShot(x, y, angle, 3000, SHOT_KIND_SPREAD, 1 + bonus, w.slot);
  SpawnSpark(x, y, 0, 512, SPRITE_MUZZLE, 24);
  SpendBonusGem(w.slot, bonus);
}

// Character 2's burst, timed by the shared ChargeShot; any player's frame
// tests and counts it down.
void FireBurst(PlayerWork& w, int32_t bonus) {
  const int slot = w.slot;
  // A burst adds 5 heat and needs heat below 12. Each ending shot gives back 1, so a second burst
  // waits for shots to end. Facing left fires three shots backward (448 to 576) and two forward
  // (960, 64). The cooldown is set even when heat blocks the shots.
  if (ChargeShot % 6 == 1) {
    if (RapidHeat < HEAT_BURST_LIMIT) {
      RapidHeat += 5;
      if (w.facing == 0) {
        for (int32_t i = 0; i < 5; ++i) FireBurstShot(w, w.x + 48, w.y - 24 + 12 * i, (960 + 32 * i) % 1024, bonus);
      } else {
        for (int32_t i = 0; i < 3; ++i) FireBurstShot(w, w.x - 80, w.y + 24 - 24 * i, 448 + 64 * i, bonus);
        for (int32_t i = 0; i < 2; ++i) FireBurstShot(w, w.x + 48, w.y - 24 + 48 * i, (960 + 128 * i) % 1024, bonus);
      }
      SpawnShellCasing(w.x - 32 + 32 * w.facing, w.y, w.facing, 512, SPRITE_CASING_BURST, 10);
      PlaySoundEffect(28);
    }
    A[PLAYER_SHOT_COOLDOWN][slot] = 20;
  }
  if (ChargeShot > 0) ChargeShot -= 1;
}

// Character 1's charge cools down; above 99 the gun overheats and stays
// silent for 300 frames, smoking.
void RunCharge(PlayerWork& w) {
  const int slot = w.slot;
  // The charge drains one per 4 frames, and each tap adds 3. Above 70 a warning plays every 8
  // frames.
  if (FrameMod4 == 0 && w.charge > 0) w.charge -= 1;
  if (w.charge > 70 && FrameMod8 == 3) PlaySoundEffect(29);
  if (w.charge > OVERHEAT_CHARGE) {
    for (int i = 0; i < 16; ++i) {
      const int32_t scale = 8 + GetRandomInt(24);
      const int32_t speed = 1024 + GetRandomInt(1024);
      const int32_t angle = GetRandomInt(1023);
      SpawnSpark(w.x, w.y, angle, speed, SPRITE_HIT_SPARK, scale);
    }
    for (int i = 0; i < 16; ++i) {
      const int32_t speed = 1024 + GetRandomInt(2048);
      const int32_t angle = GetRandomInt(1023);
      SpawnHarmlessBullet(w.x, w.y, angle, speed, SPRITE_SMOKE);
    }
    if (ScreenShake < 15) ScreenShake = 15;
    w.charge = 0;
    // While this timer runs, FirePlayerWeapon ignores character 1's held fire and taps.
    A[PLAYER_MODE_TIMER][slot] = OVERHEAT_FRAMES;
    AddPhaseLevel(+2);
    PlaySoundEffect(21);
  }
  if (A[PLAYER_MODE_TIMER][slot] > 0) {
    A[PLAYER_MODE_TIMER][slot] -= 1;
    // Smoke drifts at angles 752 to 815.
    const int32_t angle = 752 + GetRandomInt(64);
    SpawnHarmlessBullet(w.x, w.y, angle, 1024, SPRITE_SMOKE);
  }
}

}  // namespace

int SpawnPlayerShot(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t kind, int32_t damage,
                    int32_t owner) {
  return NewPlayerShot(x, y, angle, speed, kind, damage, owner, SHOT_LIFE_LIMIT_LONG);
}

int SpawnPlayerShotShort(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t kind, int32_t damage,
                         int32_t owner) {
  return NewPlayerShot(x, y, angle, speed, kind, damage, owner, SHOT_LIFE_LIMIT_SHORT);
}

// When every entry is taken, the slot is not recorded.
void AddShieldShot(int32_t slot) {
  for (int32_t& entry : ShieldShots) {
    if (entry <= 0) {
      entry = slot;
      return;
    }
  }
}

// Clears only the first matching entry.
void RemoveShieldShot(int32_t slot) {
  for (int32_t& entry : ShieldShots) {
    if (entry == slot) {
      entry = 0;
      return;
    }
  }
}

void UpdatePlayerShot(int slot) {
  const int32_t age = S[SHOT_AGE][slot];
  S[SHOT_AGE][slot] = age + 1;
  int32_t stopCount = S[SHOT_STOP_COUNT][slot];
  // A stopped shot no longer moves.
  if (stopCount < 1) {
    S[SHOT_FIX_X][slot] += S[SHOT_VEL_X][slot];
    S[SHOT_FIX_Y][slot] += S[SHOT_VEL_Y][slot];
  }
  const int32_t kind = S[SHOT_GRAPHIC][slot];
  const int32_t owner = S[SHOT_OWNER][slot];
  const bool ownerInPool = owner >= 0 && owner < ACTOR_SLOTS;
  // A lance rides at its owner's current height.
  const int32_t fixY = (kind == SHOT_KIND_LANCE && ownerInPool) ? A[PLAYER_POS_Y][owner] * 256 : S[SHOT_FIX_Y][slot];
  const int32_t x = S[SHOT_FIX_X][slot] / 256;
  const int32_t y = fixY / 256;
  S[SHOT_POS_X][slot] = x;
  S[SHOT_POS_Y][slot] = y;
  const bool shield = S[SHOT_PIERCE][slot] > 0;

  const bool ownerAlive = IsLivingPlayer(owner);
  // A short shot (limit 1) passes at ages 0 and 1 and ends at age 2. A stopped shot ends after
  // more than 15 stopped frames.
  if (!ownerAlive || IsOffScreen(x, y) || stopCount > STOPPED_FRAMES || age > S[SHOT_LIFE_LIMIT][slot]) {
    EndShot(slot, shield);
    return;
  }

  // Only moving shots strike. Stopped ones count their stop frames up, which grows and dims them
  // below.
  if (stopCount < 1) {
    if (StrikeFirstInReach(slot, x, y, shield)) return;
  } else {
    stopCount += 1;
  }

  int32_t fade = S[SHOT_FADE][slot];
  // A lance starts fading once its owner's previous pad lacks SHOT, and keeps fading. Size is
  // 100+6*stop-10*fade, so fade 10 gives 0 and ends the shot.
  if (fade > 0 || (kind == SHOT_KIND_LANCE && (A[PLAYER_PREV_PAD][owner] & BTN_SHOT) == 0)) fade += 1;
  S[SHOT_FADE][slot] = fade;
  S[SHOT_STOP_COUNT][slot] = stopCount;
  int32_t size = 100 + 6 * stopCount - 10 * fade;
  if (size < 10) {
    EndShot(slot, shield);
    return;
  }

  // On skipped frames the shot still moves and strikes but is not drawn.
  if (IsSkippedDrawFrame()) return;
  // Strength is full (255 for shields, 127 otherwise) for two stopped frames, then falls: stop 3
  // gives 223, stop 15 gives 31.
  int32_t strength = stopCount <= 2 ? (shield ? 255 : 127) : 271 - 16 * stopCount;
  if (kind == SHOT_KIND_STAR) {
    // A star's alpha grows 12 per frame up to 191, and its size grows by up to 47.
    const int32_t grown = 12 * age;
    strength = grown < 191 ? grown : 191;
    size += strength / 4;
    SetBlend(BLEND_ALPHA, strength);
  } else {
    SetBlend(BLEND_ADD, strength);
  }
  int32_t angle = S[SHOT_ANGLE][slot];
  if (shield) angle += GetRandomInt(1023);
  // The two animation cells alternate every 4 frames.
  DrawRotaGraph(x, y, size / 100.0, angle * PI / 512, SpriteHandle(kind + FrameMod8 / 4), 1);
}

void FirePlayerWeapon(PlayerWork& w) {
  const int slot = w.slot;
  int32_t bonus = 0;
  // Firing stops from area phase 5. Character 2 ignores the mode timer.
  if (IsHeld(BTN_SHOT) && AreaPhase < 5 && (w.character == 2 || A[PLAYER_MODE_TIMER][slot] < 1)) {
    if (A[PLAYER_SHOT_COOLDOWN][slot] < 1) {
      FireHeldShot(w);
    } else {
      if (SlowMotion > 0 && A[PLAYER_GEM_STOCK][slot] > 0) bonus = 1;
      // Character 2's lance fires while the cooldown is between 1 and 4. It zeroes ChargeShot,
      // dropping any bursts still pending.
      if (w.character == 2 && A[PLAYER_SHOT_COOLDOWN][slot] < 5) {
        A[PLAYER_SHOT_COOLDOWN][slot] = 7;
        ChargeShot = 0;
        SpawnPlayerShot(w.x + 32 - 64 * w.facing, w.y, 512 * w.facing, 4000, SHOT_KIND_LANCE, 3 + bonus, slot);
        SpendBonusGem(slot, bonus);
        PlaySoundEffect(30);
      }
      if (IsPressed(BTN_SHOT)) FireTap(w);
    }
  }
  // These run on every frame, held or not, so pending bursts and the charge cooldown go on.
  FireBurst(w, bonus);
  if (w.character == 1) RunCharge(w);
}
