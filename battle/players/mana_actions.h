// The MANA ACTION of each character, paid from the mana gauge through the
// player's mana drain: character 1 throws its weapon, character 2 switches
// ALTER (slow motion) on and off, character 3 dodges (also on FLIP TURN).
// The thrown weapon is an ActorPool object (OBJ_THROWN_WEAPON).
#pragma once

#include <cstdint>

struct PlayerWork;

// ActorPool fields of the thrown weapon beyond those in battle/pools.h
// (ACTOR_FIX_X/Y, ACTOR_ANGLE, ACTOR_OWNER, ACTOR_AGE, ACTOR_SERIAL).
constexpr int THROWN_DIRECTION = 12;   // +1 right, -1 left

// The mana action step of a player frame.
void RunManaAction(PlayerWork& w);
// Character 3's turn: with mana above 25 inside the scripted part of the
// area, a dodge with a short invulnerability; otherwise a plain turn.
void DodgeTurn(PlayerWork& w);

// A weapon thrown from (x, y) in direction dir (+1 right, -1 left) by the
// player in slot owner. The slot, or -1 when the ActorPool is full.
int SpawnThrownWeapon(int32_t x, int32_t y, int32_t dir, int32_t owner);
// UpdateThrownWeapon(slot): battle/object_dispatch.h.
