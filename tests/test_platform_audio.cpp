// The library's sound calls, headless: loading, playing on the virtual clock,
// looping, restarting, the volume scale and many sounds at once.
#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/test_files.h"
#include "tools/assetgen/assetgen_sound.h"

namespace {

// Without a sound device the game plays on silently, and says so once: its
// own line is the only one, also when the sound library (ALSA, asked for a
// device it does not know) has complaints of its own while the device is
// looked for.
TEST(SoundDevice, WithoutOneTheGameSaysOnceThatItRunsSilent) {
  const struct {
    const char* driver;
    const char* device;   // AUDIODEV: the device the driver opens (nullptr: its own choice)
  } cases[] = {
      {"no-such-sound-driver", nullptr},
      {"alsa", "kv-no-such-sound-device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.driver);
    const char* wasDriver = std::getenv("SDL_AUDIODRIVER");
    const char* wasDevice = std::getenv("AUDIODEV");
    const std::string driverBefore = wasDriver != nullptr ? wasDriver : "";
    const std::string deviceBefore = wasDevice != nullptr ? wasDevice : "";
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    if (c.device != nullptr) setenv("AUDIODEV", c.device, 1);
    testing::internal::CaptureStderr();
    const bool opened = AudioOpen(false, true);
    AudioClose();   // the device is opened on a thread of its own: closing waits for it
    const std::string said = testing::internal::GetCapturedStderr();
    if (wasDriver != nullptr) setenv("SDL_AUDIODRIVER", driverBefore.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
    if (wasDevice != nullptr) setenv("AUDIODEV", deviceBefore.c_str(), 1);
    else unsetenv("AUDIODEV");
    EXPECT_TRUE(opened);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("no sound device"), std::string::npos) << said;
    EXPECT_NE(said.find("the game runs silent"), std::string::npos) << said;
  }
}

constexpr int kRate = 44100;

// One frame's sample of a quiet 440 Hz tone.
double Tone(int frame, int rate) { return 0.25 * std::sin(2.0 * 3.14159265358979 * 440.0 * frame / rate); }

void Put16(std::vector<uint8_t>& b, int v) {
  b.push_back(uint8_t(v & 0xFF));
  b.push_back(uint8_t((v >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

struct WavShape {
  int channels = 1;
  int rate = kRate;
  int bits = 16;
  int frames = kRate;
  bool leadingOddChunk = false;  // an odd-sized chunk before "fmt " (padded)
};

std::vector<uint8_t> MakeWav(const WavShape& w) {
  std::vector<uint8_t> body;
  PutTag(body, "WAVE");
  if (w.leadingOddChunk) {
    PutTag(body, "LIST");
    Put32(body, 3);
    body.insert(body.end(), {'a', 'b', 'c', 0});  // three bytes and the pad
  }
  int frameBytes = w.channels * w.bits / 8;
  PutTag(body, "fmt ");
  Put32(body, 16);
  Put16(body, 1);
  Put16(body, w.channels);
  Put32(body, uint32_t(w.rate));
  Put32(body, uint32_t(w.rate * frameBytes));
  Put16(body, frameBytes);
  Put16(body, w.bits);
  PutTag(body, "data");
  Put32(body, uint32_t(w.frames * frameBytes));
  for (int f = 0; f < w.frames; ++f) {
    for (int c = 0; c < w.channels; ++c) {
      double v = Tone(f, w.rate);
      if (w.bits == 8) body.push_back(uint8_t(128 + int(v * 127)));
      else if (w.bits == 16) Put16(body, int(v * 32767));
      else for (int i = 0; i < w.bits / 8; ++i) body.push_back(0);
    }
  }
  std::vector<uint8_t> file;
  PutTag(file, "RIFF");
  Put32(file, uint32_t(body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

std::vector<uint8_t> MakeOgg(int channels, int rate, int frames) {
  std::vector<uint8_t> out = assetgen::EncodeVorbis(channels, rate, static_cast<size_t>(frames), 7, 0.1f,
                                                    [rate](size_t frame, int) { return float(Tone(int(frame), rate)); });
  EXPECT_FALSE(out.empty()) << channels << " channels at " << rate;
  return out;
}

// The stream with its identification header's sample rate word replaced
// and the first page's checksum made right again (CRC-32, polynomial
// 0x04C11DB7, not reflected, over the page with the checksum as zeros).
std::vector<uint8_t> WithOggRate(std::vector<uint8_t> ogg, uint32_t rate) {
  static const uint8_t kId[] = {1, 'v', 'o', 'r', 'b', 'i', 's'};
  auto id = std::search(ogg.begin(), ogg.end(), std::begin(kId), std::end(kId));
  EXPECT_NE(id, ogg.end());
  if (id == ogg.end()) return ogg;
  const size_t at = size_t(id - ogg.begin()) + 12;   // after the version word and the channel count
  for (int i = 0; i < 4; ++i) ogg[at + i] = uint8_t(rate >> (8 * i));
  size_t pageSize = 27 + ogg[26];
  for (size_t i = 0; i < ogg[26]; ++i) pageSize += ogg[27 + i];
  std::fill(ogg.begin() + 22, ogg.begin() + 26, 0);
  uint32_t crc = 0;
  for (size_t i = 0; i < pageSize; ++i) {
    crc ^= uint32_t(ogg[i]) << 24;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  for (int i = 0; i < 4; ++i) ogg[22 + i] = uint8_t(crc >> (8 * i));
  return ogg;
}

class AudioTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Dir = testfiles::MakeTempFolder("kv_audio_");
    ASSERT_FALSE(Dir.empty());
  }
  static void TearDownTestSuite() { testfiles::RemoveFolder(Dir); }

  void SetUp() override {
    HeadlessOptions options;
    options.render = false;
    HeadlessStart(options);
    ASSERT_EQ(StartDxLib(), 0);
  }
  void TearDown() override { EndDxLib(); }

  static std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = Dir + "/" + name;
    testfiles::WriteFileBytes(path, bytes);
    return path;
  }
  static int Load(const std::string& path, int mode) {
    SetSoundLoadMode(mode);
    return LoadSoundFile(path.c_str());
  }
  static void AdvanceMs(int ms) { HeadlessAdvanceMicros(uint64_t(ms) * 1000); }

  static std::string Dir;
};
std::string AudioTest::Dir;

// --- loading ------------------------------------------------------------------

// Decoding from memory needs no started library and gives what the loader
// plays: the shape and the samples of the file; the samples can be freed.
TEST(DecodeSound, WavAndOggFromMemoryWithoutTheLibrary) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int channels, rate;
    int64_t frames;
  };
  const Case cases[] = {
      {"8-bit mono WAV", MakeWav({1, 22050, 8, 300}), 1, 22050, 300},
      {"16-bit stereo WAV", MakeWav({2, kRate, 16, 500}), 2, kRate, 500},
      {"Ogg Vorbis", MakeOgg(2, kRate, 4410), 2, kRate, 4410},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecodedSound sound;
    ASSERT_TRUE(DecodeSound(c.bytes.data(), int(c.bytes.size()), &sound));
    EXPECT_EQ(sound.channels, c.channels);
    EXPECT_EQ(sound.rate, c.rate);
    EXPECT_EQ(sound.frames, c.frames);
    ASSERT_NE(sound.samples, nullptr);
    FreeDecodedSound(&sound);
    EXPECT_EQ(sound.samples, nullptr);
    EXPECT_EQ(sound.frames, 0);
  }
  const std::vector<uint8_t> wav = MakeWav({1, kRate, 16, 4});
  DecodedSound sound;
  ASSERT_TRUE(DecodeSound(wav.data(), int(wav.size()), &sound));
  EXPECT_EQ(sound.samples[1], int16_t(Tone(1, kRate) * 32767));
  FreeDecodedSound(&sound);
  for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{'R', 'I', 'F', 'F'}, MakeWav({1, kRate, 24, 10}),
                                            std::vector<uint8_t>(100, 7)}) {
    EXPECT_FALSE(DecodeSound(bytes.data(), int(bytes.size()), &sound));
    EXPECT_EQ(sound.samples, nullptr);
  }
  EXPECT_FALSE(DecodeSound(nullptr, 10, &sound));
}

TEST_F(AudioTest, LoadsWavAndOggByContentNotByName) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases = {
      {"mono16.wav", MakeWav({1, 44100, 16, 4410, false})},
      {"stereo8.wav", MakeWav({2, 22050, 8, 2205, false})},
      {"padded.wav", MakeWav({2, 11025, 16, 1000, true})},
      {"wav_named.ogg", MakeWav({1, 8000, 16, 800, false})},
      {"mono.ogg", MakeOgg(1, 44100, 4410)},
      {"stereo.ogg", MakeOgg(2, 48000, 4800)},
      {"ogg_named.wav", MakeOgg(2, 22050, 2205)},
  };
  std::vector<int> handles;
  for (const Case& c : cases) {
    std::string path = Write(c.name, c.bytes);
    for (int mode : {SOUND_LOAD_MEMORY, SOUND_LOAD_STREAM}) {
      int h = Load(path, mode);
      EXPECT_GT(h, 0) << c.name << " mode " << mode;
      EXPECT_EQ(IsSoundPlaying(h), 0) << c.name;
      for (int other : handles) EXPECT_NE(h, other);
      handles.push_back(h);
    }
  }
}

TEST_F(AudioTest, UnreadableOrDamagedFilesGiveMinusOne) {
  std::vector<uint8_t> ogg = MakeOgg(1, 22050, 22050);
  std::vector<uint8_t> headerOnlyOgg(ogg.begin(), ogg.begin() + 60);
  std::vector<uint8_t> wav = MakeWav({});
  std::vector<uint8_t> noData(wav.begin(), wav.begin() + 36);  // RIFF + fmt, no data chunk
  std::vector<uint8_t> badRiff = wav;
  badRiff[8] = 'X';                                            // not WAVE
  std::vector<uint8_t> cutFmt(wav.begin(), wav.begin() + 24);  // fmt chunk runs past the end
  std::vector<uint8_t> garbage(1000);
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = uint8_t(i * 37 + 11);
  std::vector<uint8_t> oggMagicThenGarbage = garbage;
  std::copy(ogg.begin(), ogg.begin() + 4, oggMagicThenGarbage.begin());

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases = {
      {"empty.wav", {}},
      {"garbage.wav", garbage},
      {"magic_only.ogg", oggMagicThenGarbage},
      {"headers_cut.ogg", headerOnlyOgg},
      {"no_data.wav", noData},
      {"not_wave.wav", badRiff},
      {"cut_fmt.wav", cutFmt},
      {"bits24.wav", MakeWav({1, 44100, 24, 100, false})},
      {"channels3.ogg", MakeOgg(3, 22050, 2205)},
  };
  for (const Case& c : cases) {
    std::string path = Write(c.name, c.bytes);
    for (int mode : {SOUND_LOAD_MEMORY, SOUND_LOAD_STREAM})
      EXPECT_EQ(Load(path, mode), -1) << c.name << " mode " << mode;
  }
  EXPECT_EQ(Load(Dir + "/missing.wav", SOUND_LOAD_MEMORY), -1);
  EXPECT_EQ(Load(Dir, SOUND_LOAD_STREAM), -1);  // a folder
  EXPECT_EQ(LoadSoundFile(nullptr), -1);
  EXPECT_EQ(SetSoundLoadMode(1), -1);

  // Invalid handles are accepted everywhere and do nothing.
  for (int h : {0, -1, 129, 1000}) {
    EXPECT_EQ(PlaySoundHandle(h, PLAY_BACK, 1), -1);
    EXPECT_EQ(StopSoundHandle(h), -1);
    EXPECT_EQ(IsSoundPlaying(h), -1);
    EXPECT_EQ(SetSoundVolume(5000, h), -1);
  }
}

// An Ogg stream's header pages, followed by zeros up to `bytes`: made sparse, so
// that even a huge one costs no disk.
std::string WriteHeaderThenZeros(const std::string& path, const std::vector<uint8_t>& ogg, int64_t bytes) {
  const size_t headers = testfiles::OggHeaderPagesLength(ogg);
  EXPECT_GT(headers, 0u);
  testfiles::WriteFileBytes(path, ogg.data(), headers);
  EXPECT_EQ(truncate(path.c_str(), off_t(bytes)), 0);
  return path;
}

// A music or sound file that is a real Ogg header followed by zeros holds no
// sound: it is refused, however small (a small one used to open as silence,
// its last page found among the header's), and in a moment, where the
// opener used to search a large one for a last page for a time growing with
// the square of its size (a 256 MiB one about five minutes, a 2 GiB one
// over an hour, the start waiting for it).
// Streamed music is held to the size of a sound read whole. A watchdog ends
// the loads when they still run after 20 s.
TEST(DamagedSoundFiles, AreRefusedInAMoment) {
  const std::string dir = testfiles::MakeTempFolder("kv_damaged_sound_");
  ASSERT_FALSE(dir.empty());
  const std::vector<uint8_t> ogg = MakeOgg(2, 44100, 44100);
  const std::string good = dir + "/good.ogg";
  testfiles::WriteFileBytes(good, ogg);
  const struct {
    const char* what;
    int mode;
    int64_t bytes;
  } cases[] = {
      {"music, small", SOUND_LOAD_STREAM, int64_t(64) << 10},
      {"a small sound read whole", SOUND_LOAD_MEMORY, int64_t(64) << 10},
      {"music, the largest taken", SOUND_LOAD_STREAM, MAX_SOUND_FILE_BYTES},
      {"music, larger than any taken", SOUND_LOAD_STREAM, int64_t(2) << 30},
      {"a sound read whole", SOUND_LOAD_MEMORY, int64_t(64) << 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string damaged = WriteHeaderThenZeros(dir + "/damaged.ogg", ogg, c.bytes);
    const testfiles::ChildEnd end = testfiles::RunInChild(20, [&] {
      HeadlessOptions options;
      options.render = false;
      HeadlessStart(options);
      if (StartDxLib() != 0) return 10;
      SetSoundLoadMode(c.mode);
      const int refused = LoadSoundFile(damaged.c_str());
      const int taken = LoadSoundFile(good.c_str());   // the loader goes on
      EndDxLib();
      return refused == -1 && taken > 0 ? 0 : refused != -1 ? 1 : 2;
    });
    EXPECT_TRUE(end.Exited(0)) << end << " (1: the damaged file was taken, 2: the good one was not)";
  }
  testfiles::RemoveFolder(dir);
}

// A stream's rate word comes from the file: one beyond what an int holds
// once turned into a negative rate. Rates up to 1000000 play, as for WAV.
TEST_F(AudioTest, OggSampleRateBeyondTheLimitIsRefused) {
  const std::vector<uint8_t> ogg = MakeOgg(1, 22050, 2205);
  const struct {
    uint32_t rate;
    bool taken;
  } cases[] = {{48000, true}, {1000000, true}, {1000001, false}, {0x7FFFFFFF, false}, {0xFFFC5622, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    const std::vector<uint8_t> bytes = WithOggRate(ogg, c.rate);
    DecodedSound sound;
    EXPECT_EQ(DecodeSound(bytes.data(), int(bytes.size()), &sound), c.taken);
    if (c.taken) {
      EXPECT_EQ(sound.rate, int(c.rate));
    }
    FreeDecodedSound(&sound);
    const std::string path = Write("rate.ogg", bytes);
    for (int mode : {SOUND_LOAD_MEMORY, SOUND_LOAD_STREAM}) {
      EXPECT_EQ(Load(path, mode) > 0, c.taken) << "mode " << mode;
    }
  }
}

TEST_F(AudioTest, WavCutShortKeepsTheSamplesThatAreThere) {
  std::vector<uint8_t> wav = MakeWav({1, 44100, 16, 44100, false});
  wav.erase(wav.end() - 2 * 22050, wav.end());  // half of the data is missing
  int h = Load(Write("cut.wav", wav), SOUND_LOAD_MEMORY);
  ASSERT_GT(h, 0);
  PlaySoundHandle(h, PLAY_BACK, 1);
  AdvanceMs(499);
  EXPECT_EQ(IsSoundPlaying(h), 1);
  AdvanceMs(1);
  EXPECT_EQ(IsSoundPlaying(h), 0);
}

// --- playing on the virtual clock --------------------------------------------

struct OneSecond {
  const char* name;
  bool ogg;
  int channels;
  int rate;
  int mode;
};

class OnceTest : public AudioTest, public ::testing::WithParamInterface<OneSecond> {};

TEST_P(OnceTest, PlayedOnceEndsAfterExactlyItsLength) {
  const OneSecond& p = GetParam();
  std::vector<uint8_t> bytes = p.ogg ? MakeOgg(p.channels, p.rate, p.rate)
                                     : MakeWav({p.channels, p.rate, 16, p.rate, false});
  int h = Load(Write(std::string(p.name) + (p.ogg ? ".ogg" : ".wav"), bytes), p.mode);
  ASSERT_GT(h, 0);
  ASSERT_EQ(PlaySoundHandle(h, PLAY_BACK, 1), 0);
  EXPECT_EQ(IsSoundPlaying(h), 1);
  for (int i = 0; i < 59; ++i) {  // a second of frames, pumped like the game does
    ProcessWindowMessages();
    HeadlessAdvanceMicros(16667);
  }
  uint64_t deviceFrames = uint64_t(59) * 16667 * 44100 / 1000000;
  EXPECT_NEAR(double(HeadlessSoundPosition(h)), double(deviceFrames * uint64_t(p.rate) / 44100), 1.0);
  HeadlessAdvanceMicros(1000000 - 59 * 16667 - 100);
  EXPECT_EQ(IsSoundPlaying(h), 1);
  HeadlessAdvanceMicros(100);
  EXPECT_EQ(IsSoundPlaying(h), 0);
  EXPECT_EQ(HeadlessSoundPosition(h), 0);

  // A finished sound played again without "from the start" plays it all again.
  ASSERT_EQ(PlaySoundHandle(h, PLAY_BACK, 0), 0);
  AdvanceMs(990);
  EXPECT_EQ(IsSoundPlaying(h), 1);
  AdvanceMs(10);
  EXPECT_EQ(IsSoundPlaying(h), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, OnceTest,
    ::testing::Values(OneSecond{"wav_mono_44100", false, 1, 44100, SOUND_LOAD_MEMORY},
                      OneSecond{"wav_stereo_22050", false, 2, 22050, SOUND_LOAD_MEMORY},
                      OneSecond{"wav_asked_to_stream", false, 2, 11025, SOUND_LOAD_STREAM},
                      OneSecond{"ogg_memory_48000", true, 2, 48000, SOUND_LOAD_MEMORY},
                      OneSecond{"ogg_stream_44100", true, 2, 44100, SOUND_LOAD_STREAM},
                      OneSecond{"ogg_stream_mono_22050", true, 1, 22050, SOUND_LOAD_STREAM}),
    [](const ::testing::TestParamInfo<OneSecond>& info) { return std::string(info.param.name); });

TEST_F(AudioTest, LoopingKeepsPlayingAndWrapsItsPosition) {
  // 0.25 s effect in memory and 3 s music streamed through its ring buffer.
  int effect = Load(Write("loop.wav", MakeWav({1, 44100, 16, 11025, false})), SOUND_LOAD_MEMORY);
  int music = Load(Write("loop.ogg", MakeOgg(2, 44100, 3 * 44100)), SOUND_LOAD_STREAM);
  ASSERT_GT(effect, 0);
  ASSERT_GT(music, 0);
  ASSERT_EQ(PlaySoundHandle(effect, PLAY_LOOP, 1), 0);
  ASSERT_EQ(PlaySoundHandle(music, PLAY_LOOP, 1), 0);
  AdvanceMs(1100);
  EXPECT_EQ(IsSoundPlaying(effect), 1);
  EXPECT_EQ(HeadlessSoundPosition(effect), 48510 % 11025);
  // Ten seconds in frame-sized steps: the stream wraps three times.
  for (int i = 0; i < 600; ++i) {
    ProcessWindowMessages();
    HeadlessAdvanceMicros(16667);
  }
  uint64_t frames = (1100000ull + 600ull * 16667) * 44100 / 1000000;
  EXPECT_EQ(IsSoundPlaying(music), 1);
  EXPECT_EQ(IsSoundPlaying(effect), 1);
  EXPECT_EQ(HeadlessSoundPosition(music), int64_t(frames % (3 * 44100)));
  EXPECT_EQ(HeadlessSoundPosition(effect), int64_t(frames % 11025));
  // A long jump of the clock without pumping does not starve the music.
  AdvanceMs(5000);
  frames = (6100000ull + 600ull * 16667) * 44100 / 1000000;
  EXPECT_EQ(HeadlessSoundPosition(music), int64_t(frames % (3 * 44100)));

  // A looping sound played once from where it is finishes at its end.
  ASSERT_EQ(PlaySoundHandle(effect, PLAY_BACK, 0), 0);
  AdvanceMs(250);
  EXPECT_EQ(IsSoundPlaying(effect), 0);
}

TEST_F(AudioTest, StopResumeAndRestartFromTheStart) {
  int effect = Load(Write("restart.wav", MakeWav({2, 22050, 16, 22050, false})), SOUND_LOAD_MEMORY);
  int music = Load(Write("restart.ogg", MakeOgg(2, 22050, 2 * 22050)), SOUND_LOAD_STREAM);
  for (int h : {effect, music}) {
    SCOPED_TRACE(h);
    ASSERT_GT(h, 0);
    ASSERT_EQ(PlaySoundHandle(h, PLAY_BACK, 1), 0);
    AdvanceMs(400);
    EXPECT_EQ(HeadlessSoundPosition(h), 8820);
    ASSERT_EQ(StopSoundHandle(h), 0);
    EXPECT_EQ(IsSoundPlaying(h), 0);
    AdvanceMs(300);  // stopped: the position stays
    EXPECT_EQ(HeadlessSoundPosition(h), 8820);
    ASSERT_EQ(PlaySoundHandle(h, PLAY_BACK, 0), 0);  // resumes
    AdvanceMs(100);
    EXPECT_EQ(HeadlessSoundPosition(h), 11025);
    ASSERT_EQ(PlaySoundHandle(h, PLAY_BACK, 1), 0);  // while playing: back to the start
    EXPECT_EQ(HeadlessSoundPosition(h), 0);
    EXPECT_EQ(IsSoundPlaying(h), 1);
    AdvanceMs(200);
    EXPECT_EQ(HeadlessSoundPosition(h), 4410);
    StopSoundHandle(h);
  }
  // Music restarted from its start after it went far: the whole length again.
  ASSERT_EQ(PlaySoundHandle(music, PLAY_BACK, 1), 0);
  AdvanceMs(1999);
  EXPECT_EQ(IsSoundPlaying(music), 1);
  AdvanceMs(1);
  EXPECT_EQ(IsSoundPlaying(music), 0);
}

// --- volume ---------------------------------------------------------------------

TEST_F(AudioTest, VolumeIsHundredthsOfADecibelOfAttenuation) {
  int h = Load(Write("volume.wav", MakeWav({1, 44100, 16, 441, false})), SOUND_LOAD_MEMORY);
  ASSERT_GT(h, 0);
  EXPECT_DOUBLE_EQ(HeadlessSoundGain(h), 1.0);  // full level when loaded
  struct Case {
    int volume;
    double gain;
  };
  const Case cases[] = {
      {10000, 1.0},
      {9000, 0.31622776601683794},    // -10 dB
      {8100, 0.11220184543019636},    // -19 dB: a common effect at the default settings
      {5000, 0.0031622776601683794},  // -50 dB
      {1, 1.0011519555381683e-5},     // -99.99 dB: quiet, not silent
      {0, 0.0},
      {-300, 0.0},
      {12000, 1.0},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(SetSoundVolume(c.volume, h), 0);
    EXPECT_NEAR(HeadlessSoundGain(h), c.gain, c.gain * 1e-12) << c.volume;
  }
  // A silent sound still plays and ends on time.
  SetSoundVolume(0, h);
  PlaySoundHandle(h, PLAY_BACK, 1);
  EXPECT_EQ(IsSoundPlaying(h), 1);
  AdvanceMs(10);
  EXPECT_EQ(IsSoundPlaying(h), 0);
}

// --- many at once -----------------------------------------------------------------

TEST_F(AudioTest, TenStreamsAndFortyEffectsPlayIndependently) {
  std::string musicPath = Write("many.ogg", MakeOgg(2, 44100, 44100));
  int music[10];
  for (int& h : music) {
    h = Load(musicPath, SOUND_LOAD_STREAM);
    ASSERT_GT(h, 0);
  }
  // Effect e lasts (e + 1) * 10 ms.
  int effects[40];
  for (int e = 0; e < 40; ++e) {
    std::string path = Write("many" + std::to_string(e) + ".wav", MakeWav({1, 44100, 16, (e + 1) * 441, false}));
    effects[e] = Load(path, SOUND_LOAD_MEMORY);
    ASSERT_GT(effects[e], 0);
  }
  for (int t = 0; t < 10; ++t) {
    ASSERT_EQ(PlaySoundHandle(music[t], PLAY_LOOP, 1), 0);
    SetSoundVolume(1000 * t, music[t]);
  }
  for (int h : effects) ASSERT_EQ(PlaySoundHandle(h, PLAY_BACK, 1), 0);
  StopSoundHandle(music[3]);

  for (int step = 1; step <= 40; ++step) {
    AdvanceMs(10);
    ProcessWindowMessages();
    for (int e = 0; e < 40; ++e) EXPECT_EQ(IsSoundPlaying(effects[e]), e >= step ? 1 : 0) << e << " @" << step;
  }
  for (int t = 0; t < 10; ++t) {
    EXPECT_EQ(IsSoundPlaying(music[t]), t == 3 ? 0 : 1) << t;
    EXPECT_EQ(HeadlessSoundPosition(music[t]), t == 3 ? 0 : 44100 * 4 / 10) << t;
    EXPECT_NEAR(HeadlessSoundGain(music[t]), t == 0 ? 0.0 : std::pow(10.0, -(10000 - 1000 * t) / 2000.0), 1e-12);
  }
}

// --- loading ahead -----------------------------------------------------------------

// Sounds read ahead on the loading thread are taken by the loads that name
// them (same path and load mode), in the loads' order, and play exactly as
// sounds read when asked; a file that cannot be read still gives -1, and a
// load in another mode reads the file itself.
TEST_F(AudioTest, SoundsReadAheadPlayAsSoundsReadWhenAsked) {
  const std::string wav = Write("ahead.wav", MakeWav({2, 22050, 16, 11025, false}));
  const std::string ogg = Write("ahead.ogg", MakeOgg(2, 44100, 30000));
  const std::string missing = Dir + "/no such file.wav";
  PreloadSoundFile(wav.c_str(), SOUND_LOAD_MEMORY);
  PreloadSoundFile(ogg.c_str(), SOUND_LOAD_STREAM);
  PreloadSoundFile(missing.c_str(), SOUND_LOAD_MEMORY);
  PreloadSoundFile(ogg.c_str(), SOUND_LOAD_STREAM);   // never taken: dropped at the end
  const int ahead[2] = {Load(wav, SOUND_LOAD_MEMORY), Load(ogg, SOUND_LOAD_STREAM)};
  EXPECT_EQ(Load(missing, SOUND_LOAD_MEMORY), -1);
  const int asked[2] = {Load(wav, SOUND_LOAD_STREAM), Load(ogg, SOUND_LOAD_MEMORY)};
  const int again[2] = {Load(wav, SOUND_LOAD_MEMORY), Load(ogg, SOUND_LOAD_STREAM)};
  for (int h : {ahead[0], ahead[1], asked[0], asked[1], again[0], again[1]}) ASSERT_GT(h, 0);
  EXPECT_EQ(ahead[1], ahead[0] + 1);
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(PlaySoundHandle(ahead[i], PLAY_LOOP, 1), 0);
    ASSERT_EQ(PlaySoundHandle(again[i], PLAY_LOOP, 1), 0);
  }
  for (int step = 0; step < 12; ++step) {
    AdvanceMs(97);
    ProcessWindowMessages();
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(HeadlessSoundPosition(ahead[i]), HeadlessSoundPosition(again[i])) << i << " @" << step;
      EXPECT_EQ(IsSoundPlaying(ahead[i]), 1);
    }
  }
  // A load takes what was read ahead: a file changed on disk after the
  // thread read it (a load of a later file waits for every earlier one)
  // still plays as it was read.
  const std::string changing = Write("changing.wav", MakeWav({1, 22050, 16, 2205, false}));   // 0.1 s
  const std::string later = Write("later.wav", MakeWav({1, 22050, 16, 2205, false}));
  PreloadSoundFile(changing.c_str(), SOUND_LOAD_MEMORY);
  PreloadSoundFile(later.c_str(), SOUND_LOAD_MEMORY);
  ASSERT_GT(Load(later, SOUND_LOAD_MEMORY), 0);
  Write("changing.wav", MakeWav({1, 22050, 16, 44100, false}));   // 2 s
  const int changed = Load(changing, SOUND_LOAD_MEMORY);
  ASSERT_GT(changed, 0);
  ASSERT_EQ(PlaySoundHandle(changed, PLAY_BACK, 1), 0);
  AdvanceMs(500);
  ProcessWindowMessages();
  EXPECT_EQ(IsSoundPlaying(changed), 0);
}

// --- without mixing ---------------------------------------------------------------

// A run that asks for no mixing decodes nothing, yet every voice moves, loops,
// ends and restarts exactly as the mixer moves it: the same script, mixed and
// unmixed, leaves every sound at the same place after every step.
TEST_F(AudioTest, UnmixedVoicesMoveExactlyAsMixedOnes) {
  struct Source {
    const char* name;
    std::vector<uint8_t> bytes;
    int mode;
  };
  const Source sources[] = {
      {"um_effect.wav", MakeWav({1, 22050, 16, 5000, false}), SOUND_LOAD_MEMORY},
      {"um_stereo.wav", MakeWav({2, 48000, 8, 7001, false}), SOUND_LOAD_MEMORY},
      {"um_effect.ogg", MakeOgg(1, 32000, 9000), SOUND_LOAD_MEMORY},
      {"um_music.ogg", MakeOgg(2, 44100, 44100 + 17), SOUND_LOAD_STREAM},
      {"um_music_low.ogg", MakeOgg(1, 22050, 30000), SOUND_LOAD_STREAM},
      {"um_empty.wav", MakeWav({1, 44100, 16, 0, false}), SOUND_LOAD_MEMORY},
  };
  constexpr int kSources = sizeof sources / sizeof sources[0];
  enum Op { PLAY_ONCE, PLAY_LOOPED, RESUME_ONCE, RESUME_LOOPED, STOP, WAIT_US, FRAMES };
  struct Step {
    Op op;
    int source;   // index into sources, or the amount for WAIT_US and FRAMES
  };
  const Step script[] = {
      {PLAY_LOOPED, 0}, {PLAY_ONCE, 1}, {PLAY_LOOPED, 2}, {PLAY_LOOPED, 3}, {PLAY_ONCE, 4}, {PLAY_LOOPED, 5},
      {WAIT_US, 1},      {FRAMES, 7},    {WAIT_US, 123457}, {STOP, 3},       {FRAMES, 30},  {RESUME_LOOPED, 3},
      {PLAY_ONCE, 0},    {FRAMES, 45},   {PLAY_LOOPED, 1},  {RESUME_ONCE, 2}, {WAIT_US, 999}, {FRAMES, 20},
      {PLAY_ONCE, 4},    {WAIT_US, 2500000}, {PLAY_ONCE, 3}, {FRAMES, 50}, {RESUME_ONCE, 3}, {FRAMES, 61},
      {RESUME_LOOPED, 4}, {WAIT_US, 4000000}, {FRAMES, 3},
  };
  auto run = [&](bool mix) {
    EndDxLib();
    HeadlessOptions options;
    options.render = false;
    options.mixSound = mix;
    HeadlessStart(options);
    EXPECT_EQ(StartDxLib(), 0);
    int handles[kSources];
    for (int i = 0; i < kSources; ++i) {
      handles[i] = Load(Write(sources[i].name, sources[i].bytes), sources[i].mode);
      EXPECT_GT(handles[i], 0) << sources[i].name;
    }
    std::vector<int64_t> seen;
    for (const Step& step : script) {
      const int h = step.op < WAIT_US ? handles[step.source] : 0;
      switch (step.op) {
        case PLAY_ONCE: PlaySoundHandle(h, PLAY_BACK, 1); break;
        case PLAY_LOOPED: PlaySoundHandle(h, PLAY_LOOP, 1); break;
        case RESUME_ONCE: PlaySoundHandle(h, PLAY_BACK, 0); break;
        case RESUME_LOOPED: PlaySoundHandle(h, PLAY_LOOP, 0); break;
        case STOP: StopSoundHandle(h); break;
        case WAIT_US: HeadlessAdvanceMicros(uint64_t(step.source)); break;
        case FRAMES:
          for (int f = 0; f < step.source; ++f) {
            ProcessWindowMessages();
            HeadlessAdvanceMicros(f % 3 == 2 ? 16000 : 17000);
          }
          break;
      }
      for (int handle : handles) {
        seen.push_back(HeadlessSoundPosition(handle));
        seen.push_back(IsSoundPlaying(handle));
      }
    }
    return seen;
  };
  const std::vector<int64_t> mixed = run(true);
  const std::vector<int64_t> unmixed = run(false);
  ASSERT_EQ(mixed.size(), unmixed.size());
  for (size_t i = 0; i < mixed.size(); ++i) {
    const size_t step = i / (2 * kSources), sound = i / 2 % kSources;
    EXPECT_EQ(unmixed[i], mixed[i]) << "step " << step << ", " << sources[sound].name
                                    << (i % 2 ? " playing" : " position");
  }
  // Both runs saw the sounds loop, end and stand still, not only start.
  EXPECT_NE(std::count(mixed.begin(), mixed.end(), 0), 0);
}

TEST_F(AudioTest, HandleTableHoldsAtLeastSixtyFourAndIsFreedAtTheEnd) {
  std::string path = Write("table.wav", MakeWav({1, 44100, 16, 100, false}));
  std::vector<int> handles;
  for (int i = 0; i < 64; ++i) handles.push_back(Load(path, SOUND_LOAD_MEMORY));
  for (int i = 0; i < 64; ++i) {
    EXPECT_GT(handles[i], 0);
    for (int j = 0; j < i; ++j) EXPECT_NE(handles[i], handles[j]);
  }
  int first = handles[0];
  PlaySoundHandle(first, PLAY_LOOP, 1);
  EndDxLib();
  EXPECT_EQ(IsSoundPlaying(first), -1);  // gone with the library
  HeadlessStart(HeadlessOptions{false});
  ASSERT_EQ(StartDxLib(), 0);
  int again = Load(path, SOUND_LOAD_MEMORY);
  EXPECT_GT(again, 0);
  EXPECT_EQ(IsSoundPlaying(again), 0);
}

}  // namespace
