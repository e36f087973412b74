/*
 * Runs each character's MANA ACTION and the thrown weapon it can launch. An action does not take
 * its cost at once: it sets manaCooldown, and the player frame then drains one mana per frame
 * while that is positive. A thrown weapon accelerates along its direction and damages at most one
 * enemy per moving frame. It slows after each hit and is freed off screen or on armour.
 */
#include "battle/players/mana_actions.h"

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/game_state.h"
#include "battle/object_dispatch.h"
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

namespace {

auto& A = ActorPool.field;

// A FLIP TURN of character 3 is the dodge, and the dodge turns the player
// once: FLIP TURN does for character 3 what MANA ACTION does.
constexpr int DODGE_TURNS_ON_FLIP = 1;

// A throw needs mana of 33 or more and no pending drain; the drain then takes up to 33.
constexpr int32_t THROW_MANA = 32;            // above this a throw is possible
constexpr int32_t THROW_COST = 33;            // frames of mana drain
constexpr int32_t ALTER_MANA = 15;            // above this ALTER can be switched on
constexpr int32_t ALTER_COST = 16;
constexpr int32_t DODGE_MANA = 26;            // at least this for a dodge
constexpr int32_t DODGE_COST = 25;
constexpr int32_t DODGE_REPEAT = 10;          // drain left below this: a fresh dodge
constexpr int32_t DODGE_INVULNERABLE = 35;
constexpr int32_t HIT_STOP_MAX = 30;
constexpr int32_t THROWN_TOP_SPEED = 4096;
constexpr int32_t THROWN_SLOWED_SPEED = 768;
constexpr int32_t SPRITE_THROWN = 1073;
constexpr int32_t SPRITE_HIT_SPARK = 1080;
constexpr int32_t SPRITE_HIT_PARTICLE = 1064;
constexpr int32_t SPRITE_FLARE = 98;

void Turn(PlayerWork& w) { w.facing = 1 - w.facing; }

}  // namespace

void DodgeTurn(PlayerWork& w) {
  for (int i = 0; i < DODGE_TURNS_ON_FLIP; ++i) Turn(w);
  // A refusal is only a turn: mana is low, or AreaTimer lies outside 1..AreaTimeLimit()-1. The
  // drain is still raised to at least 3 frames, as for a plain turn.
  if (w.mana < DODGE_MANA || AreaTimer < 1 || AreaTimer >= AreaTimeLimit()) {
    if (w.manaCooldown < 3) w.manaCooldown = 3;
    PlaySoundEffect(8);
    return;
  }
  // If nothing else sets the cooldown, a dodge 16 frames after the last sees 9 and is protected,
  // while one 15 frames after sees 10 and is not. Both pay the full 25.
  if (w.manaCooldown < DODGE_REPEAT) {
    A[PLAYER_INVULNERABLE][w.slot] = DODGE_INVULNERABLE;
    PlaySoundEffect(22);
  } else {
    PlaySoundEffect(8);
  }
  w.manaCooldown = DODGE_COST;
}

void RunManaAction(PlayerWork& w) {
  const int slot = w.slot;
  const bool press = IsPressed(BTN_MANA_ACTION);
  switch (w.character) {
    case 1:
      if (press && w.mana > THROW_MANA && w.manaCooldown < 1) {
        // Facing 0 throws right (+1), facing 1 left (-1).
        SpawnThrownWeapon(w.x, w.y, 1 - 2 * w.facing, slot);
        w.manaCooldown = THROW_COST;
        PlaySoundEffect(6);
      }
      break;
    case 2: {
      // PLAYER_MODE_TIMER serves as ALTER's on/off flag. Switching off needs no mana and clears
      // HitStop at once.
      int32_t& alter = A[PLAYER_MODE_TIMER][slot];
      if (press && (w.mana > ALTER_MANA || alter > 0)) {
        alter = 1 - alter;
        if (alter == 0) {
          HitStop = 0;
        } else {
          w.manaCooldown = ALTER_COST;
        }
        SpawnSpinSprite(w.x, w.y, 256, 0, SPRITE_FLARE, 100, 15, 0);
        PlaySoundEffect(22);
      }
      if (alter > 0) {
        // Unlike the dodge, the bounds here are 0..AreaTimeLimit() inclusive. While ALTER is on,
        // one mana goes on each frame with OddFrame 0.
        if (w.mana < 1 || AreaTimer < 0 || AreaTimer > AreaTimeLimit()) {
          alter = 0;  // HitStop runs out by itself
        } else {
          if (OddFrame == 0) w.mana -= 1;
          HitStop = HitStop + 2 > HIT_STOP_MAX ? HIT_STOP_MAX : HitStop + 2;
        }
      }
      break;
    }
    case 3:
      if (press && AreaPhase < 5) DodgeTurn(w);
      break;
    default:
      break;
  }
}

int SpawnThrownWeapon(int32_t x, int32_t y, int32_t dir, int32_t owner) {
  const int slot = AllocActor();
  if (slot < 0) return -1;
  A[ACTOR_TYPE][slot] = OBJ_THROWN_WEAPON;
  A[ACTOR_POS_X][slot] = x;
  A[ACTOR_POS_Y][slot] = y;
  A[ACTOR_FIX_X][slot] = x * 256;
  A[ACTOR_FIX_Y][slot] = y * 256;
  A[ACTOR_VEL_X][slot] = 0;
  // dir +1 gives angle 512 and -1 gives 0; the angle only aims hit particles, while the sprite
  // spins with age.
  A[ACTOR_ANGLE][slot] = 256 * dir + 256;
  A[THROWN_DIRECTION][slot] = dir;
  A[ACTOR_OWNER][slot] = owner;
  A[ACTOR_SERIAL][slot] = TakeSerial();
  return slot;
}

void UpdateThrownWeapon(int slot) {
  const int32_t age = A[ACTOR_AGE][slot];   // before this frame's step
  // While paused, the weapon neither moves nor hits but is still culled and drawn.
  const bool moving = ImpactPause < 1 && WorldRunning;
  const int32_t dir = A[THROWN_DIRECTION][slot];
  if (moving) {
    A[ACTOR_AGE][slot] += 1;
    A[ACTOR_FIX_X][slot] += A[ACTOR_VEL_X][slot];
    A[ACTOR_FIX_Y][slot] += A[ACTOR_VEL_Y][slot];
    const int32_t vx = A[ACTOR_VEL_X][slot];
    // Position takes the old velocity first, then vx grows by 256 toward dir until it reaches
    // ±4096. From rest, that takes 16 frames to reach 16 pixels per frame.
    if (vx > -THROWN_TOP_SPEED && vx < THROWN_TOP_SPEED) A[ACTOR_VEL_X][slot] = vx + 256 * dir;
    A[ACTOR_POS_X][slot] = A[ACTOR_FIX_X][slot] / 256;
    A[ACTOR_POS_Y][slot] = A[ACTOR_FIX_Y][slot] / 256;
  }
  const int32_t x = A[ACTOR_POS_X][slot];
  const int32_t y = A[ACTOR_POS_Y][slot];
  if (IsOffScreen(x, y)) {
    FreeActor(slot);
    return;
  }
  const int32_t comboHits = AreaTimeLimit() > PHASE_TIME_LIMIT ? 7 : 4;
  if (moving) {
    const int32_t owner = A[ACTOR_OWNER][slot];
    const int32_t angle = A[ACTOR_ANGLE][slot];
    for (int e = 0; e < ACTOR_SLOTS; ++e) {
      if (!IsEnemyType(A[ACTOR_TYPE][e])) continue;
      const int32_t radius = A[ACTOR_HIT_RADIUS][e];
      // Squared distance is checked against twice the radius field: radius 200 hits inside 20
      // pixels (400 = 20 squared).
      if (radius < 1 || GetDistanceSquared(x, y, A[ACTOR_POS_X][e], A[ACTOR_POS_Y][e]) >= 2 * radius) continue;
      A[ACTOR_HIT_FLASH][e] = 20;
      A[ACTOR_LAST_HITTER][e] = owner;
      bool freed = false;
      if (A[ACTOR_HP][e] > ARMOURED_HP) {
        for (int32_t i = 0; i < 32; ++i) SpawnSpark(x, y, 32 * i, 1024, SPRITE_HIT_SPARK, 32);
        PlaySoundEffect(7);
        FreeActor(slot);
        freed = true;
      } else if (A[ACTOR_HP][e] > 0) {
        A[ACTOR_HP][e] -= 1;
        if (A[ACTOR_HP][e] <= 0) {
          AddHitCombo(owner, COMBO_KILL_FRAMES);
          AreaShootDowns += 1;
        } else {
          // A non-fatal hit adds combo 7 times when the time limit exceeds PHASE_TIME_LIMIT,
          // otherwise 4 times.
          for (int32_t i = 0; i < comboHits; ++i) AddHitCombo(owner, 1);
          HitStop = HitStop + 1 > HIT_STOP_MAX ? HIT_STOP_MAX : HitStop + 1;
          if (age % 2 == 0) PlaySoundEffect(2);
        }
      }
      AddScore(owner, 1);   // nothing when the thrower has left its slot
      const int32_t r1 = GetRandomInt(32);
      const int32_t r2 = GetRandomInt(32);
      SpawnFadeParticle(x - 16 + r2, y - 16 + r1, angle, 1024, SPRITE_HIT_PARTICLE, 20);
      // A weapon used up on armour is gone: nothing is written into its slot.
      if (freed) return;
      // The first enemy hit in slot order ends the scan. The weapon drops to 3 pixels per frame
      // (768/256) and then speeds up again.
      A[ACTOR_VEL_X][slot] = THROWN_SLOWED_SPEED * dir;
      break;
    }
  }
  if (IsSkippedDrawFrame()) return;
  SetBlend(BLEND_NONE, 255);
  // Rotation uses the age from before this frame's step, making a full turn every 64 moving
  // frames.
  DrawRotaGraph(x, y, 1.5, age * PI / 32, SpriteHandle(SPRITE_THROWN), 1);
}
