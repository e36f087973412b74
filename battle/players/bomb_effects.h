// What bombs set loose: homing strikes (PopupPool), bomb beams (ShotPool),
// satellites and the bullet-cancel waves (ActorPool). Their updates
// (UpdateHomingStrike, UpdateBombBeam, UpdateSatellite, UpdateBulletCancel)
// are in battle/object_dispatch.h; each draws its object itself.
//
// A weapon of these strikes an enemy as every player weapon does: the
// enemy's hitFlash = 20 and lastHitter = the owner, its hp falls by the
// damage while above 0, and the enemy engine carries out the death on the
// enemy's next update.
#pragma once

#include <cstdint>

#include "battle/contacts.h"
#include "battle/pools.h"

// Fields of these kinds beyond battle/pools.h.
enum BombEffectField : int {
  ACTOR_ORBIT_ANGLE = ACTOR_ANGLE,   // satellite: angle around its owner
  ACTOR_SHAKE_FRAMES = 14,           // satellite: frames of jitter after a catch
  SHOT_BEAM_ANGLE = SHOT_ANGLE,      // bomb beam: 0 flying right, 512 left
  SHOT_BEAM_OWNER = SHOT_OWNER,      // bomb beam: the player's slot
  SHOT_BEAM_DAMAGE = SHOT_DAMAGE,
};

constexpr int32_t SATELLITE_LIFE = 255;
constexpr int32_t SATELLITE_LIFETIME = 1200;     // updates before it goes
constexpr int32_t SATELLITE_CATCH_RADIUS_SQ = 4000;
constexpr int32_t BEAM_STRIKE_AGE = 16;         // the beam turns and strikes
constexpr int32_t STRIKE_RAY_AGE = 32;          // the homing strike fires its ray
constexpr int32_t WAVE_DRAIN_AGES = 50;         // a bomb wave drains the gauge this long
constexpr int32_t WAVE_GROWTH = 8;              // pixels of radius per frame

// A strike that marks the enemy in ActorPool slot target and, 32 frames
// later, fires a ray from (x, y) through it to the edge of the screen. The
// PopupPool slot, or -1.
int SpawnHomingStrike(int32_t x, int32_t y, int32_t target, int32_t owner);
// A beam flying across the screen at angle (0 or 512); at its 16th frame it
// turns and strikes every enemy in the half of the screen it faces. The
// ShotPool slot, or -1.
int SpawnBombBeam(int32_t x, int32_t y, int32_t angle, int32_t owner, int32_t damage);
// A guard orbiting the owner's slot, turning the enemy bullets it touches
// into gems until its life is used up. The ActorPool slot, or -1.
int SpawnSatellite(int32_t x, int32_t y, int32_t angle, int32_t owner);

// The blow of a bomb's weapon on the enemy in ActorPool slot enemy: hit
// flash, last hitter, and hp - damage while above 0; a kill adds 60 frames
// to the owner's combo and counts an area shoot-down.
void BombStrikeEnemy(int enemy, int32_t owner, int32_t damage);
// The owner's bomb gauge falls by `points`, not below 0 (only a player's).
void DrainBombGauge(int32_t owner, int32_t points);
