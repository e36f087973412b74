// ALTERWEAPON machina13th (593), one of the bosses the director of area 4
// brings, and its four drones, manabit (598). The boss backs away from the
// player along the screen and commands the drones through four attacks of
// 192 frames: drones beside it while it fires sweeping fans, two drones sent
// to the walls, the drones in columns while it launches missiles, the drones
// circling the screen centre. Once fewer than two drones are left it destroys
// the last one and fights alone. The drones cannot be shot (bombs and the
// familiar's ram reach them) and hurt a player who touches them.
//
// The drone list: the boss's fields ACTOR_SHOT_GFX, ACTOR_SHOT_ANGLE,
// ACTOR_SHOT_FLAGS and ACTOR_SHOT_SPEED_PER_LEVEL hold drones 1 to 4 (filled
// by the director); a drone is alive while the slot in its field holds type
// 598. A drone's target is its ACTOR_REL_X, ACTOR_REL_Y, the angle it turns
// to its ACTOR_ANIM, its look (1..4, drawing only) its ACTOR_STATE.
#pragma once

#include "battle/enemies/enemy_kinds.h"

extern const EnemyFamily Machina13thBoss;
