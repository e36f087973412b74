// The player character: creation of the OBJ_PLAYER object and the firing
// state both players share. (The per-frame update joins this module later.)
#pragma once

#include <cstdint>

constexpr int SHIELD_SHOT_ENTRIES = 64;

// ShotPool slots of the shield shots in flight (0 = free entry); cleared by
// ResetObjectPools.
extern int32_t ShieldShots[SHIELD_SHOT_ENTRIES];
// Firing state shared by both players: rapid-fire heat (at least 0) and
// the charge shot; both reset at every area start.
extern int32_t RapidHeat;
extern int32_t ChargeShot;
// How busy each player was (by player number): moves, taps and counter
// bombs raise it, hits lower it; the result page shows it per frame played.
extern int32_t ActivityCounter[2];

// A new player in the lowest free ActorPool slot: entering from the left
// edge with the configured lives. Returns the slot, or -1 when the pool is
// full (nothing is created). Callers set the weapon afterwards.
int SpawnPlayer(int playerNo, int character);
// The same fields written into the given slot without allocating it (the
// other fields are left as they are), with StartLives lives. Returns the
// slot, or -1 for a slot or player number out of range.
int RespawnPlayerInSlot(int playerNo, int character, int slot);
