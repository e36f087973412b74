// The settings file: any bytes are taken or refused without harm; a taken
// file survives a save exactly (masked with any seed and read back, every
// word is as it was, word 7 as 0); and the words then go through the code
// that uses them without leaving their ranges.
#include <cstdint>
#include <cstring>

#include "shell/config.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

bool SameConfig(const ConfigRecord& a, const ConfigRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Masks the record with the seed and reads the file image back.
void ExpectSurvivesSave(const ConfigRecord& loaded, uint32_t seed) {
  Config = loaded;
  MaskConfigWithSeed(seed);
  std::memset(&Config, 0xA5, sizeof Config);
  FUZZ_CHECK(ReadConfigBytes(ConfigFileImage, CONFIG_FILE_BYTES) == CONFIG_FILE_BYTES);
  FUZZ_CHECK(SameConfig(Config, loaded));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::memset(&Config, 0x5A, sizeof Config);
  const ConfigRecord before = Config;
  const int taken = ReadConfigBytes(data, size);
  if (size < static_cast<size_t>(CONFIG_FILE_BYTES)) {
    FUZZ_CHECK(taken == -1);
    FUZZ_CHECK(SameConfig(Config, before));
    return 0;
  }
  FUZZ_CHECK(taken == CONFIG_FILE_BYTES);
  FUZZ_CHECK(Config.maskSeed == 0);
  const ConfigRecord loaded = Config;

  // The seed the file came with, one with the top bit set, and the plain form.
  uint32_t stored = 0;
  std::memcpy(&stored, data + 4 * CFG_MASK_SEED, 4);
  for (uint32_t seed : {stored, stored | 0x80000000u, 0u}) ExpectSurvivesSave(loaded, seed);

  // Every use of the words read: the mixer's volumes stay within 0..10000.
  Config = loaded;
  ApplySoundEffectVolumes();
  ApplyMusicVolumes();
  for (int track = 0; track < MUSIC_TRACKS; track++) {
    PlayMusic(track);
    FUZZ_CHECK(MusicVolume >= 0 && MusicVolume <= 10000);
    FadeTrack = track;
    MusicVolume = 0;
    FadeInMusic(20000);
    FUZZ_CHECK(MusicVolume >= 0 && MusicVolume <= 10000);
  }
  for (int player = 0; player < 2; player++) {
    FUZZ_CHECK(ClampedPadIndex(player) >= 0 && ClampedPadIndex(player) < PAD_INDEXES);
    MapPadToButtons(ReadPadRaw(ClampedPadIndex(player)) | 0x3FFF, player);
  }
  PollAllPads();
  return 0;
}
