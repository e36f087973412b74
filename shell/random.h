// The game's random numbers: MT19937 with the 1998 reference seeding.
// Replays and the settings file depend on the exact sequence.
#pragma once

#include <cstdint>

void SeedRandom(uint32_t seed);
// A value in 0..max inclusive; consumes exactly one word of the sequence.
int32_t GetRandomInt(int32_t max);
// The next raw 32-bit word (consumes one word, like GetRandomInt).
uint32_t GetRandomWord();

constexpr int RANDOM_STATE_WORDS = 624;
// The generator's state, from which every later word follows (the output
// block is its tempered copy, made at each refill). Only this module changes
// it; the replay state registry reads it.
struct RandomGeneratorState {
  uint32_t state[RANDOM_STATE_WORDS];
  int32_t readPosition;      // the next output word, 0..624 (624: block used up)
  bool seeded;               // set by the first seeding
};
extern RandomGeneratorState RandomGenerator;
// A digest of the generator state (what later draws will return), taken a
// word at a time; draws nothing.
uint64_t RandomStateDigest();
