// Character 3's familiar (OBJ_FAMILIAR), kind 1..3 by its relic: it trails
// behind the player's movement at 80 pixels and fires while SHOT is held;
// kind 1 rams enemies while it swings, kind 2 turns passing blades into
// lances, kind 3 shields its owner from enemy bullets.
#pragma once

#include <cstdint>

#include "battle/contacts.h"
#include "battle/pools.h"

// ActorPool fields of a familiar beyond those in battle/pools.h
// (ACTOR_ANGLE, ACTOR_FAMILIAR_KIND, ACTOR_OWNER, ACTOR_SPIN, ACTOR_AGE,
// ACTOR_SERIAL).
constexpr int FAMILIAR_TARGET_ANGLE = 12;
constexpr int FAMILIAR_SPRITE = 13;
constexpr int FAMILIAR_SPIN = ACTOR_SPIN;   // also read by the enemy bullets' reflection
constexpr int FAMILIAR_FIRE_COOLDOWN = 16;

constexpr int32_t FAMILIAR_RAM = 1;
constexpr int32_t FAMILIAR_LANCE = 2;
constexpr int32_t FAMILIAR_SHIELD = 3;

// A familiar of the kind at its owner's position. The slot, or -1 when the
// ActorPool is full (ShieldFamiliarSlot is then left as it was).
int SpawnFamiliar(int32_t owner, int32_t kind);
// UpdateFamiliar(slot): battle/object_dispatch.h.
