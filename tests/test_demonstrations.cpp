// The title's demonstrations as a set makes them (tools/kvrun/demo_recorder.h):
// six games of the skilled player, each started as the table of starts
// says, recorded within the stream, the area games played to their last
// phase. Idle visits to the title play them in turn, each frame for frame
// as it was recorded; SHOT ends one; a missing file is skipped; the seventh
// visit plays the first again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/game_state.h"
#include "frontend/title_menu.h"
#include "platform/headless.h"
#include "program/startup.h"
#include "shell/replay.h"
#include "support/game_folder.h"
#include "support/game_segments.h"
#include "support/test_files.h"
#include "tools/kvrun/demo_recorder.h"

namespace {

using namespace testgame;
namespace gs = gamesegments;

// A demonstration ends by itself in its last phase: the leave fade starts
// some 64 frames into it (the leave counter runs faster once no player's
// panel is live) and lasts 64 frames at most.
constexpr size_t FRAMES_BEFORE_FADE = 60;
constexpr size_t LAST_PHASE_FRAMES = 128;
// The seventh visit and the one after the missing file are ended by SHOT
// in these frames.
constexpr uint64_t SHOT_AT_FRAME = 300;

struct Visits {
  uint64_t shotAtFrame = 0;      // the current game ends by SHOT in this frame (0: never)
  bool removeSecond = false;     // dat/kvdemo02.rpy goes once the current game ends
  int gamesBeforeClose = 0;      // the window closes once this many games have ended
  int32_t lastCounter = 0;
  std::vector<int> visitOfGame;  // the idle visit (1, 2, ...) that started each game
  int visits = 0;
};
Visits Plan;

void Hook(uint64_t pump, void* context) {
  headless_session::FrameHook(pump, context);
  gs::OnPump();
  if (DemoCounter != Plan.lastCounter) {
    Plan.lastCounter = DemoCounter;
    Plan.visits += 1;
  }
  const size_t games = gs::Games.games.size();
  uint32_t keys = 0;
  if (gs::Games.inGame) {
    if (Plan.visitOfGame.size() < games) Plan.visitOfGame.push_back(Plan.visits);
    // The pump of frame k sets what frame k + 1 reads.
    const uint64_t done = gs::Games.games.back().frames.size();
    if (games >= 7 && done + 2 == SHOT_AT_FRAME) keys = RAW_SHOT;
  } else if (games > 0) {
    if (games == 7 && std::filesystem::exists("dat/kvdemo02.rpy")) std::filesystem::remove("dat/kvdemo02.rpy");
    if (static_cast<int>(games) >= Plan.gamesBeforeClose) HeadlessRequestClose();
  }
  HeadlessSetRawInput(0, keys);
}

class Demonstrations : public GameFolder {};

TEST_F(Demonstrations, IdleVisitsPlayEachInTurnAsRecorded) {
  std::vector<demo_recorder::Recording> recorded(DEMO_FILES);
  for (int n = 0; n < DEMO_FILES; n++) {
    SCOPED_TRACE(n + 1);
    std::string error;
    demo_recorder::RecordOptions options;
    options.keepDigests = true;
    options.dataFolder = folder;   // drawn as the title's playback draws it
    ASSERT_TRUE(demo_recorder::Record(n, recorded[n], error, options)) << error;
    const demo_recorder::Recording& r = recorded[n];
    EXPECT_LE(r.words.size(), static_cast<size_t>(REPLAY_BUFFER_WORDS));
    ASSERT_TRUE(testfiles::WriteFileWords("dat/" + demo_recorder::FileName(n), r.words));
    // An area's game reaches the boss fight of its last phase and plays on
    // to the phase after it.
    if (DEMO_STARTS[n].area != 7) {
      EXPECT_EQ(r.lastArea, DEMO_STARTS[n].area);
      EXPECT_EQ(r.lastPhase, 5);
    }
  }

  StartGame(0, headless_session::SESSION_JOYPADS);
  demo_recorder::ApplyDemoSettings();
  DemoCounter = 0;
  gs::Reset();
  Plan = Visits{};
  Plan.gamesBeforeClose = 8;
  session.onFrame = gs::OnFrame;
  HeadlessSetFrameHook(Hook, nullptr);
  RunTitleLoop();

  const std::vector<gs::Game>& games = gs::Games.games;
  ASSERT_EQ(games.size(), 8u);
  const int files[] = {0, 1, 2, 3, 4, 5, 0, 2};
  const int visits[] = {1, 2, 3, 4, 5, 6, 7, 9};   // visit 8 found no file
  for (size_t g = 0; g < games.size(); g++) {
    SCOPED_TRACE(g + 1);
    const int n = files[g];
    const demo_recorder::Recording& r = recorded[n];
    const std::vector<headless_session::FrameDigest>& played = games[g].frames;
    EXPECT_EQ(Plan.visitOfGame[g], visits[g]);
    // Each after the title's idle frames (twice before the last game).
    const uint64_t idle = games[g].firstPump - (g > 0 ? games[g - 1].lastPump : 0);
    EXPECT_GT(idle, static_cast<uint64_t>(TITLE_IDLE_FRAMES) * (g == 7 ? 2 : 1));
    EXPECT_LT(idle, static_cast<uint64_t>(TITLE_IDLE_FRAMES) * (g == 7 ? 2 : 1) + 200);
    if (g >= 6) {
      EXPECT_EQ(played.size(), SHOT_AT_FRAME);
      EXPECT_EQ(gs::FirstDifference(r.frames, played), "");
      continue;
    }
    // Every demonstration ends by itself once it reaches its last phase
    // (an area's, or a mission's after its boss): the same as recorded up
    // to the leave fade, then the fade.
    const size_t fade = r.lastPhaseFrame - 1 + FRAMES_BEFORE_FADE;
    ASSERT_GT(played.size(), fade);
    EXPECT_LE(played.size(), r.lastPhaseFrame - 1 + LAST_PHASE_FRAMES);
    EXPECT_EQ(gs::FirstDifference(r.frames, played, fade), "");
  }
}

// assetgen's demonstrations in a data set: recorded where missing, left as
// they are while this build made them, recorded anew by another build, and
// a file it did not write never touched.
TEST(DemonstrationFiles, RecordedAnewByEachBuildButNeverOverSomeoneElses) {
  testfiles::WorkFolder work;
  ASSERT_TRUE(testfiles::EnterTempFolder(work, "kv_demo_files_"));
  const std::string set = work.path;
  auto file = [&](int n) { return set + "/dat/" + demo_recorder::FileName(n); };
  auto make = [&](std::string& report) {
    std::string notes, error;
    EXPECT_TRUE(demo_recorder::MakeDemos(set, report, notes, error)) << error;
    EXPECT_EQ(notes, "");
  };

  std::string report;
  make(report);
  for (int n = 0; n < DEMO_FILES; n++) {
    const std::vector<int32_t> words = testfiles::ReadFileWords(file(n));
    ASSERT_GT(words.size(), static_cast<size_t>(REPLAY_GAME_HEADER_WORDS));
    EXPECT_EQ(words[0], REPLAY_MAGIC);
  }
  const std::vector<int32_t> first = testfiles::ReadFileWords(file(0));

  // A run stopped once it has claimed the name of a missing one on a file
  // system without hard links, before the file fills it: the next run
  // records that one as its own.
  constexpr int STOPPED = 42;
  const std::vector<int32_t> fourth = testfiles::ReadFileWords(file(3));
  std::filesystem::remove(file(3));
  const testfiles::ChildEnd stopped = testfiles::RunInChild(120, [&] {
    NewFileSeam.noHardLinks = true;
    NewFileSeam.claimed = [](const char*) { _exit(STOPPED); };
    std::string ignored[3];
    demo_recorder::MakeDemos(set, ignored[0], ignored[1], ignored[2]);
    return 1;
  });
  ASSERT_TRUE(stopped.Exited(STOPPED)) << stopped;
  ASSERT_TRUE(testfiles::ReadFileWords(file(3)).empty());   // the claim, there and empty
  make(report);
  EXPECT_NE(report.find(demo_recorder::FileName(3) + ": new game from area 1"), std::string::npos) << report;
  EXPECT_EQ(report.find("not ours"), std::string::npos) << report;
  EXPECT_EQ(testfiles::ReadFileWords(file(3)), fourth);

  // Someone's own file in place of the second, and the third gone.
  ASSERT_TRUE(testfiles::WriteFileBytes(file(1), "someone's"));
  std::filesystem::remove(file(2));
  make(report);
  EXPECT_NE(report.find(demo_recorder::FileName(0) + ": up to date"), std::string::npos) << report;
  EXPECT_NE(report.find(demo_recorder::FileName(1) + ": not ours"), std::string::npos) << report;
  EXPECT_NE(report.find(demo_recorder::FileName(2) + ": practice of area 2"), std::string::npos) << report;

  // Another build's list: every file of its own recorded anew (the same
  // game for the same code), the other one still left alone.
  std::string note, error;
  demo_recorder::MadeList list = demo_recorder::ReadDemoList(set, note);
  EXPECT_EQ(list.files.count(demo_recorder::FileName(1)), 0u);
  list.build ^= 1;
  ASSERT_TRUE(made_list::WriteMadeList(list, error)) << error;
  make(report);
  EXPECT_EQ(report.find("up to date"), std::string::npos) << report;
  EXPECT_EQ(testfiles::ReadFileWords(file(0)), first);
  std::vector<uint8_t> kept;
  ASSERT_EQ(made_list::ReadBytes(file(1), kept), made_list::Found::FILE);
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "someone's");
  testfiles::LeaveTempFolder(work);
}

}  // namespace
