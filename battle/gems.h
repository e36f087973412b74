// Gems and life-up items.
#pragma once

#include <cstdint>

// Kind 93 is a life-up item; 92, 106, 108 and 161 are gems. The slot, or -1.
int SpawnGem(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t kind);
