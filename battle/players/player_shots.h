// Player shots (ShotPool, OBJ_PLAYER_SHOT), the shield shots that block enemy
// lasers, and the characters' firing with its shared heat and charge.
//
// Every weapon strikes an enemy the same way: the enemy's hitFlash = 20 and
// lastHitter = the owner, its hp falls by the damage while above 0, the
// owner scores 1 and gains a combo hit; the enemy engine carries out the
// death on the enemy's next update.
#pragma once

#include <cstdint>

#include "battle/contacts.h"

struct PlayerWork;

// Shot kinds: the sprite of the first animation cell.
enum ShotKind : int32_t {
  SHOT_KIND_BLADE = 102,    // character 3: a short shot
  SHOT_KIND_PLAIN = 1054,
  SHOT_KIND_SPREAD = 1122,  // character 2's bursts
  SHOT_KIND_CANNON = 2052,  // bomb kind 0: a shield shot with a wide reach
  SHOT_KIND_LANCE = 2055,   // character 2's held fire: a shield shot
  SHOT_KIND_STAR = 2069,    // bomb kind 3: alpha-blended, grows
};

// ShotPool fields of a player shot beyond those in battle/pools.h.
constexpr int SHOT_ALPHA_BLEND = 16;

constexpr int32_t SHOT_LIFE_LIMIT_LONG = 256;
constexpr int32_t SHOT_LIFE_LIMIT_SHORT = 1;   // exists for two updates
// Hit points above which an enemy is armoured: shots only spark on it.
constexpr int32_t ARMOURED_HP = 10000;

// Firing state shared by both players: rapid-fire heat (at least 0), which
// every ending player shot lowers and bursts need below 12, and the charge
// shot that times character 2's bursts; both reset at every area start.
extern int32_t RapidHeat;
extern int32_t ChargeShot;

// The same, living two updates only.
int SpawnPlayerShotShort(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t kind, int32_t damage,
                         int32_t owner);

// UpdatePlayerShot(slot): battle/object_dispatch.h.

// The firing step of a player frame: SHOT by character, character 2's
// bursts, character 1's charge and overheat.
void FirePlayerWeapon(PlayerWork& w);
