// The player character (OBJ_PLAYER): its creation at a game start, area start
// or continue, and its frame: buttons, gauges, movement, hits, firing, mana
// actions, bombs, turning, the continue after a game over, and its drawing.
//
// Characters: 1 with the six matrix orders (weapons 0..5), 2 with weapon 6,
// 3 with the three relics (weapons 7..9, which pick its familiar).
#pragma once

#include <cstdint>

// The firing state both players share (battle/players/player_shots.h) lives with
// the shots; included here for the modules that reset it with the players.
#include "battle/players/player_shots.h"

// How busy each player was (by player number): moves, taps and counter
// bombs raise it, hits lower it; the result page shows it per frame played.
extern int32_t ActivityCounter[2];

// Sprite bases of the characters' cells, and the hit pose (+ character).
constexpr int32_t SPRITE_BASE_CHARACTER[4] = {0, 1024, 1096, 1124};
constexpr int32_t SPRITE_HIT_POSE = 1076;

// A new player in the lowest free ActorPool slot: entering from the left
// edge with the configured lives. Returns the slot, or -1 when the pool is
// full (nothing is created). Callers set the weapon afterwards.
int SpawnPlayer(int playerNo, int character);
// The same fields written into the given slot without allocating it (the
// other fields are left as they are), with StartLives lives. Returns the
// slot, or -1 for a slot or player number out of range.
int RespawnPlayerInSlot(int playerNo, int character, int slot);

// UpdatePlayer(slot): battle/object_dispatch.h.

// The working values of one player frame: read from the fields at its
// start and stored back at its end, while the steps in between (firing,
// mana actions) read and change them.
struct PlayerWork {
  int32_t slot;
  int32_t playerNo;
  int32_t character;
  int32_t weapon;
  int32_t age;          // before this frame's increment
  int32_t x, y;
  int32_t vx, vy;
  int32_t gunSide;
  int32_t charge;
  int32_t mana;
  int32_t gauge;
  int32_t manaCooldown;
  int32_t facing;
  int32_t tiltX, tiltY; // drawing tilt from the directions held
  int32_t shotCooldownAtStart;
  int32_t invulnerableAtStart;
};

// Newly pressed this frame, held now: the buttons of the player being updated.
bool IsPressed(int32_t button);
bool IsHeld(int32_t button);

// Draws the player (not on skipped frames): the intro effects, guns, jets,
// body, invulnerability halo and player tag.
void DrawPlayer(PlayerWork& w);
