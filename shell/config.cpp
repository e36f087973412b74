#include "shell/config.h"

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "shell/file_io.h"
#include "shell/random.h"

static_assert(std::endian::native == std::endian::little, "the settings file is little-endian words");

ConfigRecord Config;
int32_t ConfigFileImage[CONFIG_WORDS];
bool RestartRequested = false;

namespace {

constexpr int32_t DEFAULT_KEY_MASKS[6] = {0x10, 0x20, 0x40, 0x800, 0x10, 0x1000};

// Adds (or subtracts) a mask with 32-bit wrap-around.
int32_t WrapAdd(int32_t word, int32_t mask) {
  return static_cast<int32_t>(static_cast<uint32_t>(word) + static_cast<uint32_t>(mask));
}
int32_t WrapSub(int32_t word, int32_t mask) {
  return static_cast<int32_t>(static_cast<uint32_t>(word) - static_cast<uint32_t>(mask));
}

// The first-run question: full screen (Yes), window (No) or quit (Cancel).
// Nobody can answer it headless: the game then starts in a window. Without
// a display nobody sees it: MB_RESULT_NOT_SHOWN.
int AskFullScreen() {
  return ShowMessageBox("ふるすくりーんできどーしまスカ？", "画面望度選択", MB_BUTTONS_YES_NO_CANCEL,
                        MB_RESULT_NO);
}

// Reads the settings file into words; the number of bytes read, or -1 when
// there is no file to read. Anything else at that name that cannot be read
// as a file (a named pipe, a folder) reads as 0 bytes: too short.
int ReadConfigFile(int32_t* words) {
  FILE* file = OpenRegularFile(CONFIG_FILE_NAME);
  if (file == nullptr) return errno == ENODEV || errno == EISDIR ? 0 : -1;
  size_t got = std::fread(words, 1, CONFIG_FILE_BYTES, file);
  std::fclose(file);
  return static_cast<int>(got);
}

}  // namespace

void SetDefaultConfig() {
  Config.inputTypes[0] = 0x1001;
  Config.inputTypes[1] = 2;
  Config.clearedAreas = 0;
  Config.continueCode = 0;
  Config.clearedCharacters = 0;
  Config.breakFlags = 0;
  Config.lastRelic = 0;
  Config.lastMatrix = 0;
  Config.noContinueClears = 0;
  Config.reserved13 = 0;
  Config.reserved14 = 0;
  Config.imperialUnlocked = 0;
  for (int player = 0; player < 2; player++) {
    for (int slot = 0; slot < 6; slot++) Config.keyMasks[player * 6 + slot] = DEFAULT_KEY_MASKS[slot];
  }
  Config.padIndex[0] = 0;
  Config.padIndex[1] = 1;
  Config.reserved31 = 500;
  Config.difficulty = 1;
  Config.defaultLives = 3;
  Config.autoBombOff = 0;
  Config.frameRate = 0;
  Config.frameControl = 0;
  Config.colourMode = 1;
  Config.storyDemoOff = 0;
  Config.bgmVolume = 100;
  Config.seVolume = 90;
  Config.reserved46 = 16600;
  Config.version = FILE_VERSION;
}

void MaskConfigWithSeed(uint32_t seed) {
  const int32_t* words = ConfigWords();
  SeedRandom(seed);
  for (int i = 0; i < CONFIG_WORDS; i++) {
    int32_t mask = GetRandomInt(CONFIG_MASK_MAX);
    // With seed 0 the file holds the words plainly: the loader reads word 7 = 0 as "not masked".
    ConfigFileImage[i] = seed == 0 ? words[i] : WrapAdd(words[i], mask);
  }
  ConfigFileImage[CFG_MASK_SEED] = static_cast<int32_t>(seed);
}

void MaskConfig() { MaskConfigWithSeed(static_cast<uint32_t>(GetTimeMilliseconds(0))); }

void UnmaskConfig() {
  int32_t* words = ConfigWords();
  uint32_t seed = static_cast<uint32_t>(words[CFG_MASK_SEED]);
  if (seed == 0) return;
  SeedRandom(seed);
  for (int i = 0; i < CONFIG_WORDS; i++) {
    int32_t mask = GetRandomInt(CONFIG_MASK_MAX);
    words[i] = WrapSub(words[i], mask);
  }
  words[CFG_MASK_SEED] = 0;
}

int SaveConfig() {
  MaskConfig();
  return WriteWholeFile(CONFIG_FILE_NAME, ConfigFileImage, CONFIG_FILE_BYTES);
}

int ReadConfigBytes(const void* data, size_t size) {
  if (data == nullptr || size < static_cast<size_t>(CONFIG_FILE_BYTES)) return -1;
  std::memcpy(&Config, data, sizeof Config);
  UnmaskConfig();
  return CONFIG_FILE_BYTES;
}

int LoadConfig() {
  int32_t read[CONFIG_WORDS] = {};
  int got = ReadConfigFile(read);
  if (got >= 0 && ReadConfigBytes(read, static_cast<size_t>(got)) == CONFIG_FILE_BYTES) {
    SaveConfig();
    return CONFIG_FILE_BYTES;
  }

  // First run (or a file too short to be the settings).
  int answer = AskFullScreen();
  if (answer == MB_RESULT_CANCEL) {
    PostQuitMessage(0);
    return -1;
  }
  std::memset(&Config, 0, sizeof Config);
  SetDefaultConfig();
  Config.windowed = answer == MB_RESULT_YES ? 0 : 1;
  // A question nobody saw is not answered by a file: the game goes on in a
  // window (and ends at once when there is no display to show it on), and
  // the next start asks again.
  if (answer == MB_RESULT_NOT_SHOWN) return CONFIG_FILE_BYTES;
  // A file too short to hold the settings is moved aside rather than
  // overwritten, so that nothing the player had is destroyed.
  if (got >= 0) MoveFileAside(CONFIG_FILE_NAME);
  SaveConfig();
  return CONFIG_FILE_BYTES;
}
