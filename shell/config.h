// The player's settings and the game's progress: 48 words kept in
// "kvconfig.cfg", masked with the random generator.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int CONFIG_WORDS = 48;
constexpr int CONFIG_FILE_BYTES = CONFIG_WORDS * 4;
constexpr int FILE_VERSION = 101;
constexpr const char* CONFIG_FILE_NAME = "kvconfig.cfg";
// The masks are the top 24 bits of a generator word.
constexpr int32_t CONFIG_MASK_MAX = 0xFFFFFF;

// Word order is the file format: never reorder.
struct ConfigRecord {
  int32_t reserved0;            // 0
  int32_t inputTypes[4];        // 1..4   input type per pad index
  int32_t clearedAreas;         // 5      bit (difficulty * 6 + area - 1)
  int32_t continueCode;         // 6      bits 0-3 area, 4-7 / 8-11 weapons + 1, 12-15 difficulty
  int32_t maskSeed;             // 7      0 in memory
  int32_t clearedCharacters;    // 8
  int32_t breakFlags;           // 9
  int32_t lastRelic;            // 10
  int32_t lastMatrix;           // 11
  int32_t noContinueClears;     // 12
  int32_t reserved13;           // 13
  int32_t reserved14;           // 14
  int32_t imperialUnlocked;     // 15
  int32_t reserved16;           // 16
  int32_t keyMasks[12];         // 17..28 player 1 then player 2: SHOT, MANA, BOMB, FLIP, SLOW, PAUSE
  int32_t padIndex[2];          // 29..30
  int32_t reserved31;           // 31
  int32_t reserved32;           // 32
  int32_t difficulty;           // 33
  int32_t defaultLives;         // 34   (configuration rows 0..10 are words 34..44)
  int32_t autoBombOff;          // 35
  int32_t windowed;             // 36
  int32_t frameRate;            // 37   0 = 60 FPS, 1 = 30 FPS
  int32_t frameControl;         // 38   0 VSYNC, 1 TIMER, 2 NONWAIT
  int32_t colourMode;           // 39   0 32-bit, 1 16-bit
  int32_t storyDemoOff;         // 40
  int32_t bgmVolume;            // 41
  int32_t seVolume;             // 42
  int32_t rowValues[2];         // 43..44
  int32_t reserved45;           // 45
  int32_t reserved46;           // 46
  int32_t version;              // 47
};
static_assert(sizeof(ConfigRecord) == CONFIG_FILE_BYTES, "the settings file is 48 words");

// Offsets of the named words, for code that walks the record by index.
enum ConfigWord : int {
  CFG_INPUT_TYPES = 1,
  CFG_CLEARED_AREAS = 5,
  CFG_CONTINUE_CODE = 6,
  CFG_MASK_SEED = 7,
  CFG_KEY_MASKS = 17,
  CFG_PAD_INDEX = 29,
  CFG_DIFFICULTY = 33,
  CFG_DEFAULT_LIVES = 34,
  CFG_WINDOWED = 36,
  CFG_FRAME_RATE = 37,
  CFG_FRAME_CONTROL = 38,
  CFG_COLOUR_MODE = 39,
  CFG_BGM_VOLUME = 41,
  CFG_SE_VOLUME = 42,
  CFG_VERSION = 47,
};

// Key-mask order within one player's six.
enum KeyMaskSlot : int { KEY_SHOT = 0, KEY_MANA = 1, KEY_BOMB = 2, KEY_FLIP = 3, KEY_SLOW = 4, KEY_PAUSE = 5 };

extern ConfigRecord Config;
extern int32_t ConfigFileImage[CONFIG_WORDS];
// Set by the configuration screen when the screen mode changed; the program
// then starts itself again after shut-down.
extern bool RestartRequested;

// The record as 48 words (word i of the file format).
inline int32_t* ConfigWords() { return reinterpret_cast<int32_t*>(&Config); }

// Sets the words that have a default value; the others are left alone.
void SetDefaultConfig();
// Builds ConfigFileImage from Config, masked with a seed read from the clock.
void MaskConfig();
// The same with a given seed: seeds the generator with it and draws exactly
// 48 masks. Seed 0 writes the words plainly (a file whose word 7 is 0 is
// read as plain), still drawing the 48 masks.
void MaskConfigWithSeed(uint32_t seed);
// Turns the masked words just read into Config back into plain words with the
// seed in word 7 (48 draws), and leaves word 7 at 0. Word 7 = 0: already plain.
void UnmaskConfig();
// Takes the bytes of a settings file: when they hold the whole record (192
// bytes; any more are ignored) Config becomes its words, unmasked, and 192 is
// returned; fewer bytes leave Config as it was and give -1.
int ReadConfigBytes(const void* data, size_t size);
// Masks with a fresh seed and writes the whole file; the writer's result
// (192, or -1 with the old file left whole).
int SaveConfig();
// Reads the settings file, or on the first run (no file, or one too short to
// hold the settings) asks whether to start in full screen and writes the
// defaults. 192, or -1 when the player cancelled the question (the quit
// message is posted and nothing is written).
int LoadConfig();

// Words read from the file are never trusted as indexes: code that indexes a
// table with a setting goes through these.
constexpr int32_t ClampToRange(int32_t value, int32_t lo, int32_t hi) {
  return value < lo ? lo : (value > hi ? hi : value);
}
inline int32_t ClampedDifficulty() { return ClampToRange(Config.difficulty, 0, 3); }
inline int32_t ClampedDefaultLives() { return ClampToRange(Config.defaultLives, 1, 5); }
inline int32_t ClampedFrameControl() { return ClampToRange(Config.frameControl, 0, 2); }
inline int32_t ClampedBgmVolume() { return ClampToRange(Config.bgmVolume, 0, 100); }
inline int32_t ClampedSeVolume() { return ClampToRange(Config.seVolume, 0, 100); }
inline int32_t ClampedLastRelic() { return ClampToRange(Config.lastRelic, 0, 2); }
inline int32_t ClampedLastMatrix() { return ClampToRange(Config.lastMatrix, 0, 5); }
// Pad index 0..3 of player 0 or 1 (any other player number counts as 1).
inline int32_t ClampedPadIndex(int player) {
  return ClampToRange(Config.padIndex[player < 1 ? 0 : 1], 0, 3);
}
// The input type of the pad a player is assigned to.
inline int32_t PlayerInputType(int player) { return Config.inputTypes[ClampedPadIndex(player)]; }
// A player's key mask for one KeyMaskSlot.
inline int32_t PlayerKeyMask(int player, int slot) {
  return Config.keyMasks[(player < 1 ? 0 : 6) + ClampToRange(slot, 0, 5)];
}
