// The players' familiars.
#pragma once

#include <cstdint>

// The ActorPool slot of the kind-3 familiar that reflects enemy bullets
// (0 when none).
extern int32_t ShieldFamiliarSlot;
