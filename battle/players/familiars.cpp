/*
 * Creates and runs character 3's familiar, an ActorPool object kept 80 pixels from its owner along
 * its angle. Each frame UpdateFamiliar turns the familiar toward the direction the owner holds. It
 * raises spin while turning and lowers it while still, then frees itself once the owner is gone or
 * out of lives. Spin is the ram kind's power (spin/4), and it also sets the drawn size and glow.
 * Every kind fires while SHOT is held.
 */
#include "battle/players/familiars.h"

#include <cstdlib>

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/game_state.h"
#include "battle/object_dispatch.h"
#include "battle/players/player_shots.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "battle/scoring.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/replay.h"
#include "shell/sound.h"

// Set by SpawnFamiliar for the shield kind; UpdateFamiliar sets it to 0 whenever any familiar
// frees itself.
int32_t ShieldFamiliarSlot = 0;

namespace {

auto& A = ActorPool.field;

constexpr int32_t FAMILIAR_SPRITE_BASE = 164;   // + kind
constexpr int32_t FAMILIAR_DISTANCE = 80;
constexpr int32_t FAMILIAR_TURN_STEPS = 23;
constexpr int32_t FAMILIAR_SPIN_MAX = 30;
constexpr int32_t FAMILIAR_STILL = 5;           // a turn below this lets the spin fall
// The squared distance is compared with the enemy's radius field plus this, so an enemy with
// radius 0 is struck inside 80 pixels (6400 = 80 squared).
constexpr int32_t RAM_REACH = 6400;             // added to the enemy's squared hit radius
constexpr int32_t FAMILIAR_FIRE_INTERVAL = 8;
constexpr int32_t SPRITE_HIT_SPARK = 1080;
constexpr int32_t SPRITE_HIT_PARTICLE = 1064;

// Kind 1 swinging with power p: every enemy within reach is struck.
void Ram(int32_t x, int32_t y, int32_t owner, int32_t angle, int32_t power, int32_t& spin) {
  for (int e = 0; e < ACTOR_SLOTS; ++e) {
    if (!IsEnemyType(A[ACTOR_TYPE][e])) continue;
    const int32_t radius = A[ACTOR_HIT_RADIUS][e];
    if (GetDistanceSquared(x, y, A[ACTOR_POS_X][e], A[ACTOR_POS_Y][e]) >= radius + RAM_REACH) continue;
    A[ACTOR_LAST_HITTER][e] = owner;
    A[ACTOR_HIT_FLASH][e] = 20;
    if (radius < 1 || A[ACTOR_HP][e] <= ARMOURED_HP) {
      if (A[ACTOR_HP][e] > 0) {
        A[ACTOR_HP][e] -= power;
        if (A[ACTOR_HP][e] <= 0) {
          AddHitCombo(owner, COMBO_KILL_FRAMES);
          AreaShootDowns += 1;
        } else {
          PlaySoundEffect(1);
        }
      }
    } else {
      SpawnSpark(x, y, angle, 1024, SPRITE_HIT_SPARK, 32);
      PlaySoundEffect(7);
    }
    AddScore(owner, 1);
    AddHitCombo(owner, power);
    SpawnFadeParticle(x, y, angle, 1024, SPRITE_HIT_PARTICLE, 20);
    spin -= 1;
  }
}

}  // namespace

int SpawnFamiliar(int32_t owner, int32_t kind) {
  const int slot = AllocActor();
  if (slot < 0) return -1;
  A[ACTOR_TYPE][slot] = OBJ_FAMILIAR;
  A[ACTOR_POS_X][slot] = A[PLAYER_POS_X][owner];
  A[ACTOR_POS_Y][slot] = A[PLAYER_POS_Y][owner];
  A[ACTOR_ANGLE][slot] = 0;
  A[FAMILIAR_TARGET_ANGLE][slot] = 0;
  A[ACTOR_FAMILIAR_KIND][slot] = kind;
  A[FAMILIAR_SPRITE][slot] = FAMILIAR_SPRITE_BASE + kind;
  A[ACTOR_OWNER][slot] = owner;
  A[ACTOR_SERIAL][slot] = TakeSerial();
  if (kind == FAMILIAR_SHIELD) ShieldFamiliarSlot = slot;
  return slot;
}

void UpdateFamiliar(int slot) {
  A[ACTOR_AGE][slot] += 1;
  const int32_t owner = A[ACTOR_OWNER][slot];
  // The owner's slot may have been left (a continue) and taken by anything.
  const bool ownerHere = HoldsPlayer(owner);
  // Without an owner, player 0's input is read and the offset below is taken from (0, 0); the slot
  // is freed right after.
  const int32_t buttons = GetPlayerInput(ownerHere ? A[PLAYER_PLAYER_NO][owner] : 0);
  int32_t dx = 0, dy = 0;
  // Each held direction adds 32, and opposite buttons cancel; with no net direction the target
  // angle keeps its old value.
  if (buttons & BTN_RIGHT) dx += 32;
  if (buttons & BTN_LEFT) dx -= 32;
  if (buttons & BTN_DOWN) dy += 32;
  if (buttons & BTN_UP) dy -= 32;
  if (dx != 0 || dy != 0) A[FAMILIAR_TARGET_ANGLE][slot] = GetAngleTo(dx, dy, 0, 0);
  const int32_t old = A[ACTOR_ANGLE][slot];
  int32_t angle = old;
  for (int i = 0; i < FAMILIAR_TURN_STEPS; ++i) angle = TurnToward(angle, A[FAMILIAR_TARGET_ANGLE][slot]);
  A[ACTOR_ANGLE][slot] = angle;
  int32_t spin = A[FAMILIAR_SPIN][slot];
  // Spin rises by 1 up to 30 on a frame that turns 5 or more angle units, and otherwise falls by 1
  // only while positive.
  if (std::abs(angle - old) < FAMILIAR_STILL) {
    if (spin > 0) spin -= 1;
  } else if (spin < FAMILIAR_SPIN_MAX) {
    spin += 1;
  }
  const int32_t x = (ownerHere ? A[PLAYER_POS_X][owner] : 0) + CosLength(angle, FAMILIAR_DISTANCE);
  const int32_t y = (ownerHere ? A[PLAYER_POS_Y][owner] : 0) + SinLength(angle, FAMILIAR_DISTANCE);
  A[ACTOR_POS_X][slot] = x;
  A[ACTOR_POS_Y][slot] = y;
  // This resets ShieldFamiliarSlot for every kind, not only the shield.
  if (!ownerHere || A[PLAYER_LIFE][owner] < 1) {
    ShieldFamiliarSlot = 0;
    FreeActor(slot);
    return;
  }
  const int32_t kind = A[ACTOR_FAMILIAR_KIND][slot];
  // Spin 30 gives power 7; spin 3 gives 0, so no ram.
  const int32_t power = spin / 4;
  if (kind == FAMILIAR_RAM && power > 0) Ram(x, y, owner, angle, power, spin);
  int32_t cooldown = A[FAMILIAR_FIRE_COOLDOWN][slot];
  // The cooldown is set to 8 and lowered on the same frame, so a held SHOT fires every 8 frames.
  if ((buttons & BTN_SHOT) != 0 && cooldown < 1) {
    SpawnPlayerShot(x, y, angle, 4000, SHOT_KIND_PLAIN, 1, owner);
    SpawnSpark(x, y, angle, 512, SPRITE_HIT_SPARK, 32);
    cooldown = FAMILIAR_FIRE_INTERVAL;
  }
  if (cooldown > 0) cooldown -= 1;
  // Stored after Ram's deductions and before the draw skip, so the state does not depend on which
  // frames are drawn.
  A[FAMILIAR_SPIN][slot] = spin;
  A[FAMILIAR_FIRE_COOLDOWN][slot] = cooldown;
  if (IsSkippedDrawFrame()) return;
  // Only the ram kind is drawn rotated with its angle; spin 30 draws at scale 1.3.
  const int32_t rotation = kind == FAMILIAR_RAM ? angle + 768 : 0;
  const double scale = (spin + 100) / 100.0;
  const int32_t handle = SpriteHandle(A[FAMILIAR_SPRITE][slot]);
  SetBlend(BLEND_NONE, 255);
  DrawRotaGraph(x, y, scale, AngleToRadians(rotation), handle, 1);
  // A second additive pass with alpha 8*spin (240 at spin 30) makes the glow.
  if (spin > 0) {
    SetBlend(BLEND_ADD, 8 * spin);
    DrawRotaGraph(x, y, scale, AngleToRadians(rotation), handle, 1);
  }
}
