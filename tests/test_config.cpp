/*
 * Tests for the settings record and its 192-byte file. Saving masks each word of Config into
 * ConfigFileImage with numbers drawn from the seeded generator and keeps the seed plain in word 7.
 * Loading unmasks from that seed and writes back 0 there. Each test runs in a temporary folder
 * with Config zeroed. Headless options stand in for the first-run question, and the clamped
 * readers guard settings that are used as indexes.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/file_io.h"
#include "shell/random.h"
#include "support/test_files.h"

namespace {

using testfiles::ReadFileBytes;
using testfiles::WriteFileBytes;

// The 49th generator word after seeding: what follows exactly 48 draws.
uint32_t WordAfter48Draws(uint32_t seed) {
  // Seeding and drawing by hand gives a reference. If the draw after a mask or unmask equals it,
  // exactly 48 words were used.
  SeedRandom(seed);
  for (int i = 0; i < 48; i++) GetRandomWord();
  return GetRandomWord();
}

// Settings with every kind of value, word 7 = 0 as in memory.
ConfigRecord SampleSettings() {
  ConfigRecord sample;
  // The record is read as CONFIG_WORDS plain int32 words, the same view ConfigWords gives.
  int32_t* words = reinterpret_cast<int32_t*>(&sample);
  // Each word differs, for example word 1 is -18999997. Words 0, 5 and 6 then take INT_MIN,
  // INT_MAX and -1.
  for (int i = 0; i < CONFIG_WORDS; i++) words[i] = i * 1000003 - 20000000;
  words[0] = INT_MIN;
  words[5] = INT_MAX;
  words[6] = -1;
  // Word 7 is 0 because a load reads it back as 0, so the round trip can be compared whole.
  words[CFG_MASK_SEED] = 0;
  words[47] = FILE_VERSION;
  return sample;
}

void ExpectConfigEquals(const ConfigRecord& expected) {
  const int32_t* want = reinterpret_cast<const int32_t*>(&expected);
  // Word by word, so a failure names the word.
  for (int i = 0; i < CONFIG_WORDS; i++) EXPECT_EQ(ConfigWords()[i], want[i]) << "word " << i;
}

// Writes the file a save with this seed would write.
void SaveWithSeed(uint32_t seed) {
  // Masks with the given seed and writes the image directly, bypassing the seed SaveConfig picks
  // itself.
  MaskConfigWithSeed(seed);
  ASSERT_EQ(WriteWholeFile(CONFIG_FILE_NAME, ConfigFileImage, CONFIG_FILE_BYTES), CONFIG_FILE_BYTES);
}

class ConfigTest : public testfiles::InTempFolder {
 protected:
  ConfigTest() : InTempFolder("kvconfig") {}
  void SetUp() override {
    InTempFolder::SetUp();
    // Zeroed so that no test starts from another's settings.
    std::memset(&Config, 0, sizeof Config);
  }
};

// The file's bytes held in memory read as the file does; too few change nothing.
TEST_F(ConfigTest, BytesInMemoryReadAsTheFile) {
  SetDefaultConfig();
  Config.seVolume = 55;
  const ConfigRecord saved = Config;
  // The high bit of this seed is set.
  MaskConfigWithSeed(0x80001234u);
  std::vector<uint8_t> bytes(reinterpret_cast<const uint8_t*>(ConfigFileImage),
                             reinterpret_cast<const uint8_t*>(ConfigFileImage) + CONFIG_FILE_BYTES);
  bytes.push_back(0xEE);   // a longer file: the rest is ignored
  // Filled with 0x11 so an untouched record is easy to recognise.
  std::memset(&Config, 0x11, sizeof Config);
  const ConfigRecord untouched = Config;
  // One byte short: -1, and Config is unchanged.
  EXPECT_EQ(ReadConfigBytes(bytes.data(), CONFIG_FILE_BYTES - 1), -1);
  ExpectConfigEquals(untouched);
  // An extra trailing byte is ignored, and the full image unmasks to the saved settings.
  EXPECT_EQ(ReadConfigBytes(bytes.data(), bytes.size()), CONFIG_FILE_BYTES);
  ExpectConfigEquals(saved);
}

TEST_F(ConfigTest, MaskCheckVectorAndDrawCount) {
  const uint32_t after4357 = WordAfter48Draws(4357);
  const uint32_t after0 = WordAfter48Draws(0);
  MaskConfigWithSeed(4357);
  // Three fixed words pin the masking for seed 4357, while word 7 holds the seed unmasked.
  EXPECT_EQ(ConfigFileImage[0], 11200074);
  EXPECT_EQ(ConfigFileImage[1], 6192199);
  EXPECT_EQ(ConfigFileImage[2], 12160641);
  EXPECT_EQ(ConfigFileImage[7], 4357);
  EXPECT_EQ(GetRandomWord(), after4357);  // masking drew exactly 48 words

  std::memcpy(&Config, ConfigFileImage, sizeof Config);
  UnmaskConfig();
  EXPECT_EQ(GetRandomWord(), after4357);  // and so did unmasking
  // Unmasking the image restores the zeroed record.
  ExpectConfigEquals(ConfigRecord{});

  // Seed 0 writes the words plainly but still draws its 48.
  Config = SampleSettings();
  MaskConfigWithSeed(0);
  EXPECT_EQ(GetRandomWord(), after0);
  // With seed 0 the image is byte for byte the settings.
  EXPECT_EQ(std::memcmp(ConfigFileImage, &Config, sizeof Config), 0);
}

TEST_F(ConfigTest, SavedFileLoadsBackExactlyForAnySeed) {
  // The seeds cover zero, one, both sides of the sign bit and all bits set.
  const uint32_t seeds[] = {0, 1, 4357, 0x7FFFFFFFu, 0x80000000u, 0xDEADBEEFu, 0xFFFFFFFFu};
  const ConfigRecord sample = SampleSettings();
  for (uint32_t seed : seeds) {
    SCOPED_TRACE(seed);
    Config = sample;
    SaveWithSeed(seed);
    std::vector<char> file = ReadFileBytes(CONFIG_FILE_NAME);
    ASSERT_EQ(file.size(), 192u);
    int32_t storedSeed;
    // Byte 28 is word 7, where the seed is stored plain.
    std::memcpy(&storedSeed, file.data() + 28, 4);
    EXPECT_EQ(static_cast<uint32_t>(storedSeed), seed);
    // Filled with 0x5A to show that the load writes every word.
    std::memset(&Config, 0x5A, sizeof Config);
    EXPECT_EQ(LoadConfig(), 192);
    ExpectConfigEquals(sample);  // word 7 reads back 0
    // Loading saves again with a fresh seed; that file loads the same.
    std::memset(&Config, 0, sizeof Config);
    EXPECT_EQ(LoadConfig(), 192);
    ExpectConfigEquals(sample);
  }
}

TEST_F(ConfigTest, TwoSavesDifferOnDiskAndLoadTheSame) {
  HeadlessOptions options;
  options.render = false;
  HeadlessStart(options);
  const ConfigRecord sample = SampleSettings();
  Config = sample;
  EXPECT_EQ(SaveConfig(), 192);
  std::vector<char> first = ReadFileBytes(CONFIG_FILE_NAME);
  // The headless clock moves on between the saves, and the two files must then differ yet unmask
  // alike.
  HeadlessAdvanceMicros(1000);
  EXPECT_EQ(SaveConfig(), 192);
  std::vector<char> second = ReadFileBytes(CONFIG_FILE_NAME);
  ASSERT_EQ(first.size(), 192u);
  ASSERT_EQ(second.size(), 192u);
  EXPECT_NE(first, second);
  for (const std::vector<char>& file : {first, second}) {
    std::memcpy(&Config, file.data(), sizeof Config);
    UnmaskConfig();
    ExpectConfigEquals(sample);
  }
}

TEST_F(ConfigTest, DefaultsLeaveKeptWordsAlone) {
  int32_t* words = ConfigWords();
  for (int i = 0; i < CONFIG_WORDS; i++) words[i] = -77;
  SetDefaultConfig();
  // SetDefaultConfig must leave these words as they were, word 7 among them. Each of the two
  // players gets the same six key masks.
  const int kept[] = {0, 3, 4, 7, 16, 32, 36, 43, 44, 45};
  for (int i : kept) EXPECT_EQ(words[i], -77) << "word " << i;
  EXPECT_EQ(Config.inputTypes[0], 0x1001);
  EXPECT_EQ(Config.inputTypes[1], 2);
  const int32_t keys[6] = {0x10, 0x20, 0x40, 0x800, 0x10, 0x1000};
  for (int slot = 0; slot < 6; slot++) {
    EXPECT_EQ(Config.keyMasks[slot], keys[slot]);
    EXPECT_EQ(Config.keyMasks[6 + slot], keys[slot]);
  }
  const struct { int word; int32_t value; } set[] = {
      {5, 0}, {6, 0}, {8, 0}, {9, 0}, {10, 0}, {11, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 0},
      {29, 0}, {30, 1}, {31, 500}, {33, 1}, {34, 3}, {35, 0}, {37, 0}, {38, 0}, {39, 1},
      {40, 0}, {41, 100}, {42, 90}, {46, 16600}, {47, 101},
  };
  for (const auto& s : set) EXPECT_EQ(words[s.word], s.value) << "word " << s.word;
}

TEST_F(ConfigTest, FirstRunAsksAndStartsInAWindowHeadless) {
  HeadlessOptions options;
  options.render = false;
  HeadlessStart(options);
  // A missing file with no question answer set leads to a window, difficulty 1, and a written file
  // that loads back the same.
  std::memset(&Config, 0x33, sizeof Config);  // nothing of a previous state survives
  EXPECT_EQ(LoadConfig(), 192);
  EXPECT_EQ(Config.windowed, 1);
  EXPECT_EQ(Config.difficulty, 1);
  EXPECT_EQ(Config.reserved0, 0);
  EXPECT_EQ(Config.inputTypes[2], 0);
  EXPECT_EQ(Config.maskSeed, 0);
  ConfigRecord firstRun = Config;
  EXPECT_EQ(ReadFileBytes(CONFIG_FILE_NAME).size(), 192u);
  std::memset(&Config, 0, sizeof Config);
  EXPECT_EQ(LoadConfig(), 192);
  ExpectConfigEquals(firstRun);
}

// The first-run question answered: Yes starts in full screen, No in a
// window, Cancel ends the program with nothing written.
TEST_F(ConfigTest, FirstRunQuestionAnswers) {
  const struct {
    const char* what;
    int answer;
    int loaded;
    int32_t windowed;   // -1: no file
  } cases[] = {
      {"Yes", MB_RESULT_YES, 192, 0},
      {"No", MB_RESULT_NO, 192, 1},
      {"Cancel", MB_RESULT_CANCEL, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The file is removed so that each case is a first run.
    std::filesystem::remove(CONFIG_FILE_NAME);
    HeadlessOptions options;
    options.render = false;
    options.questionAnswer = c.answer;
    HeadlessStart(options);
    std::memset(&Config, 0x33, sizeof Config);
    EXPECT_EQ(LoadConfig(), c.loaded);
    EXPECT_EQ(std::filesystem::exists(CONFIG_FILE_NAME), c.windowed >= 0);
    if (c.windowed < 0) continue;
    EXPECT_EQ(Config.windowed, c.windowed);
    std::memset(&Config, 0, sizeof Config);
    EXPECT_EQ(LoadConfig(), 192);   // the file written holds the answer
    EXPECT_EQ(Config.windowed, c.windowed);
  }
}

TEST_F(ConfigTest, ShortFileIsAFirstRunAndKeptAside) {
  HeadlessOptions options;
  options.render = false;
  HeadlessStart(options);
  const std::vector<char> shortFile(100, 'q');
  ASSERT_TRUE(WriteFileBytes(CONFIG_FILE_NAME, shortFile));
  std::memset(&Config, 0x33, sizeof Config);
  // A 100-byte file counts as a first run. It is renamed to .bad and a fresh file is written;
  // volume 90 is the default.
  EXPECT_EQ(LoadConfig(), 192);
  EXPECT_EQ(Config.windowed, 1);
  EXPECT_EQ(Config.seVolume, 90);
  EXPECT_EQ(Config.reserved16, 0);  // nothing of the short file was unmasked into the settings
  EXPECT_EQ(ReadFileBytes("kvconfig.cfg.bad"), shortFile);
  EXPECT_EQ(ReadFileBytes(CONFIG_FILE_NAME).size(), 192u);

  // An empty file as well.
  ASSERT_TRUE(WriteFileBytes(CONFIG_FILE_NAME, ""));
  // With .bad already taken, the empty file goes to .bad2.
  EXPECT_EQ(LoadConfig(), 192);
  EXPECT_EQ(ReadFileBytes("kvconfig.cfg.bad2").size(), 0u);
  EXPECT_TRUE(std::filesystem::exists("kvconfig.cfg.bad2"));
}

TEST_F(ConfigTest, SettingsUsedAsIndexesAreClamped) {
  struct Case { int32_t stored; int32_t difficulty, lives, frameControl, volume, relic, matrix, pad; };
  // Every word is set to stored. The clamped readers then give difficulty 0 to 3, lives 1 to 5,
  // frame control 0 to 2, volume 0 to 100, relic 0 to 2, matrix 0 to 5 and pad 0 to 3.
  const Case cases[] = {
      {INT_MIN, 0, 1, 0, 0, 0, 0, 0},
      {-1, 0, 1, 0, 0, 0, 0, 0},
      {2, 2, 2, 2, 2, 2, 2, 2},
      {4, 3, 4, 2, 4, 2, 4, 3},
      {101, 3, 5, 2, 100, 2, 5, 3},
      {INT_MAX, 3, 5, 2, 100, 2, 5, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    for (int i = 0; i < CONFIG_WORDS; i++) ConfigWords()[i] = c.stored;
    EXPECT_EQ(ClampedDifficulty(), c.difficulty);
    EXPECT_EQ(ClampedDefaultLives(), c.lives);
    EXPECT_EQ(ClampedFrameControl(), c.frameControl);
    EXPECT_EQ(ClampedBgmVolume(), c.volume);
    EXPECT_EQ(ClampedSeVolume(), c.volume);
    EXPECT_EQ(ClampedLastRelic(), c.relic);
    EXPECT_EQ(ClampedLastMatrix(), c.matrix);
    EXPECT_EQ(ClampedPadIndex(0), c.pad);
    EXPECT_EQ(ClampedPadIndex(1), c.pad);
  }
  Config.padIndex[0] = 9;
  Config.padIndex[1] = 2;
  Config.inputTypes[3] = 0x1000;
  Config.inputTypes[2] = 4;
  // Player 0's pad index 9 clamps to 3, so it reads inputTypes[3]. Player 1's index 2 reads
  // inputTypes[2].
  EXPECT_EQ(PlayerInputType(0), 0x1000);
  EXPECT_EQ(PlayerInputType(1), 4);
  Config.keyMasks[0 + KEY_BOMB] = 0x40;
  Config.keyMasks[6 + KEY_PAUSE] = 0x2000;
  // Player p's key k is keyMasks[6p + k].
  EXPECT_EQ(PlayerKeyMask(0, KEY_BOMB), 0x40);
  EXPECT_EQ(PlayerKeyMask(1, KEY_PAUSE), 0x2000);
  // An out-of-range key of 99 reads the same word as KEY_PAUSE.
  EXPECT_EQ(PlayerKeyMask(1, 99), 0x2000);
}

}  // namespace
