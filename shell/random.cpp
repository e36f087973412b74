/*
 * Produces the game's random words with a 624-word Mersenne Twister. SeedRandom fills the state
 * and builds a tempered output block. GetRandomWord hands that block out one word at a time and
 * rebuilds it when it is used up. GetRandomInt scales one word to a range. Output is rebuilt from
 * RandomGenerator at each refill.
 */
#include "shell/random.h"

RandomGeneratorState RandomGenerator = {};

namespace {

constexpr int N = RANDOM_STATE_WORDS;
constexpr int M = 397;

// The tempered words of the last refill, read in order: a function of the
// state alone.
uint32_t Output[N];

// Each state word takes its high half from the current seed value and its low half from the next
// one, so the linear congruential rule is stepped twice per word.
void FillState(uint32_t s) {
  for (int i = 0; i < N; i++) {
    uint32_t word = s & 0xFFFF0000u;
    s = 69069u * s + 1u;
    word |= (s & 0xFFFF0000u) >> 16;
    s = 69069u * s + 1u;
    RandomGenerator.state[i] = word;
  }
  RandomGenerator.seeded = true;
}

void Refill() {
  constexpr uint32_t UPPER = 0x80000000u, LOWER = 0x7FFFFFFFu, MATRIX_A = 0x9908B0DFu;
  uint32_t* state = RandomGenerator.state;
  for (int i = 0; i < N; i++) {
    uint32_t y = (state[i] & UPPER) | (state[(i + 1) % N] & LOWER);
    state[i] = state[(i + M) % N] ^ (y >> 1) ^ ((y & 1u) ? MATRIX_A : 0u);
  }
  for (int i = 0; i < N; i++) {
    uint32_t y = state[i];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    Output[i] = y;
  }
}

}  // namespace

void SeedRandom(uint32_t seed) {
  FillState(seed);
  Refill();
  RandomGenerator.readPosition = 0;
}

uint32_t GetRandomWord() {
  if (RandomGenerator.readPosition >= N) {
    if (!RandomGenerator.seeded) {
      // Never seeded: the fixed seed fills the state and one refill is made before the refill
      // below, so the first block handed out comes from the second refill.
      FillState(4357u);
      Refill();
    }
    Refill();
    RandomGenerator.readPosition = 0;
  }
  return Output[RandomGenerator.readPosition++];
}

// For max 9 and word 0x80000000: range is 10, product is 10 × 2^31, and the high word is 5. Any
// word gives 0..max and never max + 1, because r < 2^32.
int32_t GetRandomInt(int32_t max) {
  uint64_t r = GetRandomWord();
  int64_t range = static_cast<int64_t>(max) + 1;
  // High word of the signed 64-bit product; for max >= 0 this is floor(r * (max + 1) / 2^32).
  int64_t product = static_cast<int64_t>(r) * range;
  return static_cast<int32_t>(product >> 32);
}

// Folds each state word, then the read position and the seeded flag, into a 64-bit xor-multiply
// hash; Output is not included.
uint64_t RandomStateDigest() {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint32_t v) { h = (h ^ v) * 1099511628211ull; };
  for (uint32_t w : RandomGenerator.state) mix(w);
  mix(static_cast<uint32_t>(RandomGenerator.readPosition));
  mix(RandomGenerator.seeded ? 1u : 0u);
  return h;
}
