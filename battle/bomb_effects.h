// What bombs set loose: homing strikes, bomb beams, satellites and the
// bullet-cancel waves.
#pragma once

#include <cstdint>

// A wave that turns enemy lasers and bullets into gems; the ActorPool slot or -1.
int SpawnBulletCancel(int32_t x, int32_t y, int32_t mode, int32_t owner);
