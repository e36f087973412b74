// Sound effects and music on the headless mixer: the volume table, restarts
// of a playing effect, the music changes and the fades.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/sound.h"
#include "support/test_files.h"
#include "tools/assetgen/assetgen_core.h"

namespace {

double GainOf(int volume) { return volume <= 0 ? 0.0 : std::pow(10.0, -(10000 - volume) / 2000.0); }

class Sound : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(testfiles::EnterTempFolder(Work, "kv_sound_"));
    std::string error;
    ASSERT_GT(assetgen::GenerateAssets(Work.path, error), 0) << error;
    HeadlessOptions options;
    options.render = false;
    HeadlessStart(options);
    ASSERT_EQ(StartDxLib(), 0);
    Config.seVolume = 90;
    Config.bgmVolume = 100;
    LoadSoundEffects();
    LoadMusic();
  }
  static void TearDownTestSuite() {
    EndDxLib();
    testfiles::LeaveTempFolder(Work);
  }
  void SetUp() override {
    Config.seVolume = 90;
    Config.bgmVolume = 100;
    StopAllMusic();
    ApplyMusicVolumes();
    ApplySoundEffectVolumes();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; i++) {
      ProcessWindowMessages();
      HeadlessAdvanceMicros(16667);
    }
  }
  static inline testfiles::WorkFolder Work;
};

TEST_F(Sound, VolumeTable) {
  // base x setting: 90 x 90 = 8100 (-19 dB) for a common effect
  struct Case {
    int effect, volume;
  };
  for (Case c : {Case{1, 8100}, Case{10, 8820}, Case{21, 8730}, Case{33, 8100}, Case{35, 8820}})
    EXPECT_NEAR(HeadlessSoundGain(SoundHandles[c.effect]), GainOf(c.volume), 1e-9) << "effect " << c.effect;
  EXPECT_NEAR(HeadlessSoundGain(MusicHandles[8]), 1.0, 1e-9);
  EXPECT_NEAR(HeadlessSoundGain(MusicHandles[0]), GainOf(9000), 1e-9);
  Config.seVolume = 0;
  ApplySoundEffectVolumes();
  EXPECT_EQ(HeadlessSoundGain(SoundHandles[5]), 0.0);  // 0 is silent
  EXPECT_EQ(SoundHandles[0], 0);
  EXPECT_EQ(SoundHandles[36], 0);
}

// Volume words straight from a damaged settings file: base x word once
// overflowed (2147483647 x 90); each word counts as its nearest value 0..100.
TEST_F(Sound, VolumeWordsOutsideTheirRangeAreClamped) {
  struct Case {
    int32_t stored;
    int effectVolume, trackVolume;  // effect 1 (base 90), track 8 (base 100)
  };
  for (Case c : {Case{INT_MAX, 9000, 10000}, Case{23860930, 9000, 10000}, Case{101, 9000, 10000},
                 Case{-1, 0, 0}, Case{INT_MIN, 0, 0}}) {
    SCOPED_TRACE(c.stored);
    Config.seVolume = c.stored;
    Config.bgmVolume = c.stored;
    ApplySoundEffectVolumes();
    ApplyMusicVolumes();
    EXPECT_NEAR(HeadlessSoundGain(SoundHandles[1]), GainOf(c.effectVolume), 1e-9);
    EXPECT_NEAR(HeadlessSoundGain(MusicHandles[8]), GainOf(c.trackVolume), 1e-9);
    PlayMusic(8);
    EXPECT_EQ(MusicVolume, c.trackVolume);
    FadeTrack = 8;
    MusicVolume = 0;
    FadeInMusic(100000);
    EXPECT_EQ(MusicVolume, c.trackVolume);
  }
}

TEST_F(Sound, RepeatedEffectRestarts) {
  const int h = SoundHandles[9];  // long enough to be playing still
  PlaySoundEffect(9);
  Frames(10);
  ASSERT_EQ(IsSoundPlaying(h), 1);
  const int64_t before = HeadlessSoundPosition(h);
  EXPECT_GT(before, 0);
  PlaySoundEffect(9);
  PlaySoundEffect(9);
  EXPECT_EQ(IsSoundPlaying(h), 1);
  EXPECT_LT(HeadlessSoundPosition(h), before);
  StopSoundHandle(h);
}

TEST_F(Sound, NumbersOutsideTheTablesAreIgnored) {
  for (int n : {0, 36, 39, 40, -1, 1000000}) PlaySoundEffect(n);
  PlayMusic(3);
  MusicVolume = 1234;
  for (int t : {10, -1, 99}) {
    PlayMusic(t);
    RestartMusic(t);
  }
  EXPECT_EQ(CurrentTrack, 3);
  EXPECT_EQ(MusicVolume, 1234);
  EXPECT_EQ(IsSoundPlaying(MusicHandles[3]), 1);
}

TEST_F(Sound, PlayMusicOfTheCurrentTrackOnlyResetsTheVolume) {
  PlayMusic(1);
  EXPECT_EQ(CurrentTrack, 1);
  EXPECT_EQ(MusicVolume, 9000);
  EXPECT_EQ(HeadlessSoundGain(MusicHandles[1]), 0.0);  // started at the volume StopAllMusic left
  Frames(30);
  const int64_t position = HeadlessSoundPosition(MusicHandles[1]);
  MusicVolume = 100;
  PlayMusic(1);
  EXPECT_EQ(MusicVolume, 9000);
  EXPECT_GE(HeadlessSoundPosition(MusicHandles[1]), position);  // not restarted
  PlayMusic(2);  // another track stops the first
  EXPECT_EQ(IsSoundPlaying(MusicHandles[1]), 0);
  EXPECT_EQ(IsSoundPlaying(MusicHandles[2]), 1);
  RestartMusic(4);  // starts without stopping the others
  EXPECT_EQ(IsSoundPlaying(MusicHandles[2]), 1);
  EXPECT_EQ(CurrentTrack, 4);
  StopAllMusic();
  EXPECT_EQ(CurrentTrack, -1);
  EXPECT_EQ(IsSoundPlaying(MusicHandles[4]), 0);
}

TEST_F(Sound, FadesOutToSilenceAndBack) {
  FadeTrack = 0;
  PlayMusic(0);
  SetSoundVolume(MusicVolume, MusicHandles[0]);
  ASSERT_EQ(MusicVolume, 9000);
  for (int i = 0; i < 200; i++) FadeOutMusic(100);
  EXPECT_EQ(MusicVolume, 0);
  EXPECT_EQ(HeadlessSoundGain(MusicHandles[0]), 0.0);
  EXPECT_EQ(IsSoundPlaying(MusicHandles[0]), 1);  // silent but still playing
  for (int i = 0; i < 89; i++) FadeInMusic(100);
  EXPECT_EQ(MusicVolume, 8900);
  FadeInMusic(100);
  EXPECT_EQ(MusicVolume, 9000);
  EXPECT_NEAR(HeadlessSoundGain(MusicHandles[0]), GainOf(9000), 1e-9);
  FadeInMusic(100);
  EXPECT_EQ(MusicVolume, 9000);
  FadeInMusic(150);
  MusicVolume = 8950;
  FadeInMusic(150);  // stops at the target
  EXPECT_EQ(MusicVolume, 9000);
}

TEST_F(Sound, FadesWithoutATrackOrVolume) {
  PlayMusic(0);
  Config.bgmVolume = 0;
  FadeTrack = 0;
  MusicVolume = 0;
  FadeInMusic(100);
  EXPECT_EQ(MusicVolume, 0);
  Config.bgmVolume = 100;
  // the mission menu's silence: no track named, the volume still falls
  FadeTrack = 99;
  MusicVolume = 500;
  SetSoundVolume(7000, MusicHandles[0]);
  FadeOutMusic(200);
  EXPECT_EQ(MusicVolume, 300);
  FadeInMusic(200);
  EXPECT_EQ(MusicVolume, 300);
  EXPECT_NEAR(HeadlessSoundGain(MusicHandles[0]), GainOf(7000), 1e-9);
  FadeTrack = 0;
}

// A music loop comes back to its start seamlessly: it keeps playing past its end.
TEST_F(Sound, MusicLoops) {
  PlayMusic(2);
  SetSoundVolume(MusicVolume, MusicHandles[2]);
  Frames(60 * 9);  // longer than the loop of track 2
  EXPECT_EQ(IsSoundPlaying(MusicHandles[2]), 1);
  StopAllMusic();
}

}  // namespace
