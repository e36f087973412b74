// Scenery objects of the backgrounds: debris, wrecks, bubbles, drift signs.
#pragma once

#include <cstdint>

// The SceneryPool slot of the wreck the area steers (0 none).
extern int32_t WreckSlot;
