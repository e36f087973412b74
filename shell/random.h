// The game's random numbers: MT19937 with the 1998 reference seeding.
// Replays and the settings file depend on the exact sequence.
#pragma once

#include <cstdint>

void SeedRandom(uint32_t seed);
// A value in 0..max inclusive; consumes exactly one word of the sequence.
int32_t GetRandomInt(int32_t max);
// The next raw 32-bit word (consumes one word, like GetRandomInt).
uint32_t GetRandomWord();
// A digest of the whole generator state (what later draws will return);
// draws nothing.
uint64_t RandomStateDigest();
