/*
 * Pins the generator behind SeedRandom, GetRandomWord and GetRandomInt: fixed output words after
 * seeding, an inclusive range mapping that uses one word per draw whatever the range, and a reseed
 * that restarts the sequence from its first word.
 */
#include <gtest/gtest.h>

#include "shell/random.h"

TEST(Random, ReferenceWordsAfterSeeding) {
  // Any change in seeding or word generation moves these three words.
  struct Case { uint32_t seed; uint32_t words[3]; };
  const Case cases[] = {
      {4357, {0xAAE64AC3u, 0x5E7C47DAu, 0xB98E8121u}},
      {1, {0xD3F6B9E5u, 0xEF284157u, 0x0D3639C7u}},
  };
  for (const Case& c : cases) {
    SeedRandom(c.seed);
    for (uint32_t w : c.words) EXPECT_EQ(GetRandomWord(), w) << "seed " << c.seed;
  }
}

// GetRandomInt(max) spans 0 to max inclusive; max 0 and -1 each still use a word, so the draw
// after them comes from the second word.
TEST(Random, InclusiveRangeOneWordPerDraw) {
  SeedRandom(4357);
  EXPECT_EQ(GetRandomInt(1023), 683);
  EXPECT_EQ(GetRandomInt(1023), 377);
  EXPECT_EQ(GetRandomInt(1023), 742);
  // max 0 still consumes a word and shifts later draws.
  SeedRandom(4357);
  EXPECT_EQ(GetRandomInt(0), 0);
  EXPECT_EQ(GetRandomInt(1023), 377);
  // -1 gives 0; the largest range never overflows.
  SeedRandom(4357);
  EXPECT_EQ(GetRandomInt(-1), 0);
  int32_t big = GetRandomInt(2147483647);
  EXPECT_GE(big, 0);
  // The full range maps the second reference word to that word shifted right one bit, which stays
  // non-negative.
  EXPECT_EQ(static_cast<uint32_t>(big), 0x5E7C47DAu >> 1);
}

// 700 words cross the 624-word refill once; reseeding after ten draws gives the same 700, so no
// state from the partly used block carries over.
TEST(Random, ReseedDiscardsRestOfBlockAndRefillsEvery624) {
  SeedRandom(99);
  uint32_t first[700];
  for (uint32_t& w : first) w = GetRandomWord();
  SeedRandom(99);
  for (int i = 0; i < 10; i++) GetRandomWord();
  SeedRandom(99);
  for (uint32_t w : first) ASSERT_EQ(GetRandomWord(), w);
}
