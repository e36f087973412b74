#include "shell/random.h"

namespace {

constexpr int N = 624;
constexpr int M = 397;

uint32_t State[N];
uint32_t Output[N];
int ReadPosition = 0;
bool Seeded = false;

void FillState(uint32_t s) {
  for (int i = 0; i < N; i++) {
    uint32_t word = s & 0xFFFF0000u;
    s = 69069u * s + 1u;
    word |= (s & 0xFFFF0000u) >> 16;
    s = 69069u * s + 1u;
    State[i] = word;
  }
  Seeded = true;
}

void Refill() {
  constexpr uint32_t UPPER = 0x80000000u, LOWER = 0x7FFFFFFFu, MATRIX_A = 0x9908B0DFu;
  for (int i = 0; i < N; i++) {
    uint32_t y = (State[i] & UPPER) | (State[(i + 1) % N] & LOWER);
    State[i] = State[(i + M) % N] ^ (y >> 1) ^ ((y & 1u) ? MATRIX_A : 0u);
  }
  for (int i = 0; i < N; i++) {
    uint32_t y = State[i];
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
  ReadPosition = 0;
}

uint32_t GetRandomWord() {
  if (ReadPosition >= N) {
    if (!Seeded) {
      FillState(4357u);
      Refill();
    }
    Refill();
    ReadPosition = 0;
  }
  return Output[ReadPosition++];
}

int32_t GetRandomInt(int32_t max) {
  uint64_t r = GetRandomWord();
  int64_t range = static_cast<int64_t>(max) + 1;
  // High word of the signed 64-bit product; for max >= 0 this is floor(r * (max + 1) / 2^32).
  int64_t product = static_cast<int64_t>(r) * range;
  return static_cast<int32_t>(product >> 32);
}

uint64_t RandomStateDigest() {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint32_t v) {
    for (int i = 0; i < 4; i++) {
      h ^= (v >> (8 * i)) & 0xFFu;
      h *= 1099511628211ull;
    }
  };
  for (uint32_t w : State) mix(w);
  for (uint32_t w : Output) mix(w);
  mix(static_cast<uint32_t>(ReadPosition));
  mix(Seeded ? 1u : 0u);
  return h;
}
