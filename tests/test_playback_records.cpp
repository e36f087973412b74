// Watching a recorded game books nothing: a new game, a practice game, a
// mission and eternal babel, each recorded and then played back as the
// replay browser and the title's demonstrations play them, leave the
// records image as their recording left it. The mission is played by the
// playtests' skilled player to its clear, so that its playback passes both
// the boss's arrival (the mission's try) and its clear.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/game_state.h"
#include "shell/hiscore.h"
#include "shell/replay.h"
#include "support/game_folder.h"
#include "tools/kvrun/demo_recorder.h"
#include "tools/kvrun/headless_session.h"
#include "tools/playtest/playtest_player.h"

namespace {

using namespace testgame;
namespace hs = headless_session;

// The skilled player at player 1's device while a mission is recorded.
std::unique_ptr<playtest_player::GoodPlayer> Player;

void Hook(uint64_t pump, void* context) {
  hs::FrameHook(pump, context);
  if (Player) HeadlessSetRawInput(hs::PlayerDevice(0), playtest_player::GoodInput(*Player));
}

std::vector<int32_t> RecordsImage() { return std::vector<int32_t>(HiscoreWords(), HiscoreWords() + HISCORE_WORDS); }

// The words of two images that differ, named by their index.
std::string Differences(const std::vector<int32_t>& before, const std::vector<int32_t>& after) {
  std::string out;
  for (int i = 0; i < HISCORE_WORDS; i++)
    if (before[i] != after[i])
      out += " word " + std::to_string(i) + ": " + std::to_string(before[i]) + " -> " + std::to_string(after[i]);
  return out;
}

class PlaybackRecords : public GameFolder {
 protected:
  void TearDown() override {
    Player.reset();
    GameFolder::TearDown();
  }
};

TEST_F(PlaybackRecords, WatchingAGameBooksNothing) {
  struct Case {
    const char* name;
    hs::GameStart::Mode mode;
    uint64_t quitAtFrame;   // 0: the skilled player plays it to its end
  };
  const Case cases[] = {
      {"new game", hs::GameStart::NORMAL, 600},
      {"practice", hs::GameStart::PRACTICE, 600},
      {"mission", hs::GameStart::MISSION, 0},
      {"eternal babel", hs::GameStart::ETERNAL_BABEL, 600},
  };
  StartGame(0, hs::SESSION_JOYPADS);
  demo_recorder::ApplyDemoSettings();
  HeadlessSetFrameHook(Hook, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hs::GameStart start;
    start.mode = c.mode;
    start.players[0] = PresetPlayer{1, 0};
    start.area = 2;
    start.mission = 7;      // as the title's second demonstration: boss 546
    start.character = 0;
    session.quitAtFrame = c.quitAtFrame;
    session.random = hs::RandomInput{};
    session.random.seed = c.quitAtFrame != 0 ? 7 : 0;
    if (c.quitAtFrame == 0) Player = std::make_unique<playtest_player::GoodPlayer>();
    const ChallengeCounts counts = ChallengeRecordOf(7).byCharacter[0];
    ASSERT_TRUE(hs::RecordGameAs(session, start));
    Player.reset();
    const uint64_t recordedFrames = session.frameCount;
    if (c.mode == hs::GameStart::MISSION) {
      // The recording tried the mission and cleared it.
      EXPECT_EQ(ChallengeRecordOf(7).byCharacter[0].tries, counts.tries + 1);
      EXPECT_EQ(ChallengeRecordOf(7).byCharacter[0].clears, counts.clears + 1);
    }

    const std::vector<int32_t> before = RecordsImage();
    session.quitAtFrame = 0;
    session.random = hs::RandomInput{};
    for (int device = 0; device <= hs::SESSION_JOYPADS; device++) HeadlessSetRawInput(device, 0);   // the quit let go
    ASSERT_TRUE(hs::PlayStream(session));
    EXPECT_EQ(session.frameCount, recordedFrames);   // played to the recording's end
    EXPECT_EQ(Differences(before, RecordsImage()), "");
  }
}

}  // namespace
