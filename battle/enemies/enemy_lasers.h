// The enemy hazards that are not bullets: the laser ray (ShotPool), the
// gravity well and the rolling bomb (PopupPool). Their updates
// (UpdateEnemyLaser, UpdateGravityWell, UpdateRollingBomb) are in
// battle/object_dispatch.h; each draws its object itself.
#pragma once

#include <cstdint>

constexpr int32_t LASER_GRAZE_RADIUS = 8000;  // squared pixels, per point
constexpr int32_t LASER_GRAZE_PAUSE = 30;     // updates between grazes

// A ray growing one point per update from its owner (ActorPool slot, 0 none)
// along angle, speed apart, for time updates; then it retracts. The
// ShotPool slot, or -1.
int SpawnEnemyLaser(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t graphic, int32_t time,
                    int32_t hitRadius, int32_t owner);
// A growing disc that drifts from its 34th update on, pulls every enemy
// bullet and hurts players inside it. The PopupPool slot, or -1.
int SpawnGravityWell(int32_t x, int32_t y, int32_t angle, int32_t speed);
// A bomb that rests until its owner raises POPUP_TOUCHES, then rolls toward
// the far side (right from x <= 320) and bursts there. The PopupPool slot, or -1.
int SpawnRollingBomb(int32_t x, int32_t y, int32_t speed, int32_t owner);
