// Where the players' side (battle/players/) and the enemies' side
// (battle/enemies/, battle/bosses/) touch. Besides the pools and the game
// state, each side reaches the other only through what is declared here;
// the definitions live with the side that owns the object.
#pragma once

#include <cstdint>

// --- Enemies on players -------------------------------------------------

// The player in ActorPool slot player takes a hit: PhaseLevel -1, knocked
// back, invulnerable for 120 frames; the life is lost in its own update.
// (battle/enemies/enemy_bullets.cpp)
void HitPlayer(int32_t player);
// A graze's count: TotalFrict, the player's frict, and the area bonus
// (+1 in slow motion, else + PhaseLevel).
void CountGraze(int32_t player);
// Holds an OBJ_PLAYER that is not already hit and still has life.
bool IsHittablePlayer(int32_t slot);
// A bullet that neither grazes nor hits and lives 16 updates (death bursts,
// smoke, the sparks of a shot on armour). Made after time over too; -1 when
// the pool is full.
int SpawnHarmlessBullet(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t graphic);

// --- Players on enemies -------------------------------------------------

// ShotPool slots of the shield shots in flight (0 = free entry); cleared by
// ResetObjectPools. Enemy lasers are blocked by them. (battle/players/player_shots.cpp)
constexpr int SHIELD_SHOT_ENTRIES = 64;
extern int32_t ShieldShots[SHIELD_SHOT_ENTRIES];
// Lists the slot in the first free entry; nothing when all 64 are taken.
void AddShieldShot(int32_t slot);
// Clears the first entry holding the slot; nothing when absent.
void RemoveShieldShot(int32_t slot);
// A shot of the kind from (x, y) at angle and speed (1/256 px per frame),
// owned by the player in ActorPool slot owner; lances and cannon shots are
// listed as shield shots. The slot, or -1 when the ShotPool is full.
int SpawnPlayerShot(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t kind, int32_t damage,
                    int32_t owner);
// The ActorPool slot of the kind-3 familiar that reflects enemy bullets
// (0 when none). (battle/players/familiars.cpp)
extern int32_t ShieldFamiliarSlot;

// What a bullet-cancel wave does, and who sets it off. (battle/players/bomb_effects.cpp)
enum CancelWaveMode : int32_t {
  WAVE_BOMB = 0,          // bombs and counter bombs: a growing circle, small gems to the owner
  WAVE_FULL_SCREEN = 1,   // time over and some deaths: every bullet at once
  WAVE_BREAK = 2,         // the BREAK: every bullet at once
  WAVE_AUTO_BOMB = 3,     // the auto bomb: a growing circle, gems that lower the gem value
  WAVE_DEATH_GEMS = 4,    // some deaths: a short circle of break gems to the owner
  WAVE_DEATH = 5,         // some deaths: a short circle of small gems
  WAVE_LASERS_ONLY = 99,  // the time-stop bomb: lasers only (owner: the bomb's slot)
};
// A wave that turns enemy lasers and bullets into gems. The ActorPool slot, or -1.
int SpawnBulletCancel(int32_t x, int32_t y, int32_t mode, int32_t owner);
