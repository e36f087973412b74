// Replays are exact: a game recorded headless with scripted input, saved and
// played back gives the same digests of the game state and the draw trace at
// every area and at the end, and a copy with one input word changed is told
// apart. The same round trip through the headless runner's command line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/game_state.h"
#include "shell/input.h"
#include "shell/replay.h"
#include "support/game_folder.h"
#include "support/test_files.h"

namespace {

using namespace testgame;

constexpr uint64_t QUIT_FRAME = 300;
constexpr int CHANGED_FRAME = 150;

// Frame n + 1 of the game: moving around, firing now and then, a bomb once,
// then the quit combination (SHOT held the frame before it, so PAUSE is never
// newly pressed).
uint32_t ScriptedPlay(uint64_t n) {
  const uint64_t frame = n + 1;
  if (frame == QUIT_FRAME - 1) return RAW_SHOT;
  if (frame == QUIT_FRAME) return RAW_QUIT;
  uint32_t bits = static_cast<uint32_t>((frame / 7) % 16);
  if (frame % 5 < 2) bits |= RAW_SHOT;
  if (frame == 120) bits |= RAW_BOMB;
  return bits;
}

// Copies a replay file with one frame's input word changed.
void WriteChangedCopy(const char* from, const char* to) {
  std::vector<int32_t> words = testfiles::ReadFileWords(from);
  const size_t at = REPLAY_GAME_HEADER_WORDS + REPLAY_AREA_HEADER_WORDS + CHANGED_FRAME;
  ASSERT_GT(words.size(), at);
  words[at] ^= BTN_LEFT;
  ASSERT_TRUE(testfiles::WriteFileWords(to, words));
}

class Determinism : public GameFolder {
 protected:
  void SetUp() override {
    GameFolder::SetUp();
    StartGame();
  }

  // Plays a replay file in a freshly started game; its digests.
  std::vector<headless_session::DigestLine> Play(const char* path) {
    StopGame();
    StartGame();
    ArmInput(nullptr);
    EXPECT_GT(LoadReplayFile(path, false), 0) << ReplayLoadError;
    EXPECT_TRUE(headless_session::PlayStream(session, false));
    return session.digests;
  }
};

bool SameLines(const std::vector<headless_session::DigestLine>& a, const std::vector<headless_session::DigestLine>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    if (a[i].what != b[i].what || a[i].frame != b[i].frame || a[i].state != b[i].state || a[i].trace != b[i].trace)
      return false;
  }
  return true;
}

TEST_F(Determinism, RecordedGamePlaysBackToTheSameDigests) {
  const struct {
    const char* what;
    PresetPlayer players[2];
    int area;
    bool practice;
  } cases[] = {
      {"one player", {{1, 2}, {0, 0}}, 1, false},
      {"two players", {{3, 8}, {2, 6}}, 1, false},
      {"practice of area 3", {{1, 4}, {0, 0}}, 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StopGame();
    StartGame();
    ArmInput(ScriptedPlay);
    ASSERT_TRUE(headless_session::RecordGame(session, c.players, c.area, c.practice));
    ASSERT_TRUE(headless_session::SaveStream("game.rpy"));
    const std::vector<headless_session::DigestLine> recorded = session.digests;
    const std::string recordedText = headless_session::FormatDigests(session);
    ASSERT_GE(recorded.size(), 2u);
    EXPECT_EQ(recorded.back().frame, QUIT_FRAME - 1);   // pumps are counted from 0

    const std::vector<headless_session::DigestLine> played = Play("game.rpy");
    EXPECT_TRUE(SameLines(recorded, played)) << "recorded:\n"
                                             << recordedText << "played back:\n"
                                             << headless_session::FormatDigests(session);

    WriteChangedCopy("game.rpy", "changed.rpy");
    const std::vector<headless_session::DigestLine> changed = Play("changed.rpy");
    ASSERT_EQ(changed.size(), recorded.size());
    EXPECT_TRUE(SameLines({recorded.front()}, {changed.front()}));   // before the change
    EXPECT_NE(changed.back().state, recorded.back().state);
  }
}

#ifdef KV_BUILD_DIR
int RunRunner(const std::string& arguments) {
  const std::string command = std::string(KV_BUILD_DIR) + "/kvrun --trace-only " + arguments + " > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Determinism, RunnerChecksAReplayAgainstItsDigests) {
  StopGame();
  const std::string data = "--data " + folder + " ";
  ASSERT_EQ(RunRunner(data + "--new-game 1:3,3:7 --key 10:0x5 --key 40:0x18 --key 80:0 --quit-at 150 --save game.rpy "
                             "--digests game.txt"),
            0);
  EXPECT_EQ(RunRunner(data + "--play game.rpy --expect game.txt"), 0);
  WriteChangedCopy("game.rpy", "changed.rpy");
  EXPECT_EQ(RunRunner(data + "--play changed.rpy --expect game.txt"), 3);
}
#endif

}  // namespace
