// The tools' command lines, each tool run as a program of its own: every
// tool answers --help with its options, names an option it does not know,
// and refuses a value it cannot use with a message and a non-zero exit
// before it plays, reads or writes anything; the playtest writes its
// pictures and replays where the user stood. Each run is bounded, so a tool
// that hangs fails here under its case's name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/replay.h"
#include "support/game_folder.h"
#include "support/test_files.h"

namespace {

#ifdef KV_BUILD_DIR

std::string ReadText(const std::string& path) {
  const std::vector<char> bytes = testfiles::ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// Runs build/<tool> with these arguments in the working folder (within 30
// seconds; 124 when it had to be stopped); its exit status and what it
// printed.
struct ToolRun {
  int status = -1;
  std::string out, errors;
};
ToolRun RunTool(const std::string& tool, const std::string& arguments) {
  const std::string command = "timeout 30 " + std::string(KV_BUILD_DIR) + "/" + tool + " " + arguments +
                              " > tool.out 2> tool.err < /dev/null";
  const int status = std::system(command.c_str());
  ToolRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadText("tool.out");
  run.errors = ReadText("tool.err");
  return run;
}

class ToolCommandLines : public testfiles::InTempFolder {
 protected:
  ToolCommandLines() : InTempFolder("kv_tools_") {}
};

TEST_F(ToolCommandLines, EachToolAnswersHelpAndNamesAnOptionItDoesNotKnow) {
  const struct {
    const char* tool;
    const char* listed[3];   // options its --help names
  } cases[] = {
      {"kvrun", {"--expect FILE", "--dump-file FILE", "--new-game C:W[,C:W]"}},
      {"playtest", {"--shots DIR", "--save DIR", "--mission N:C"}},
      {"assetgen", {"--demos FOLDER", "assetgen FOLDER", "--remake FOLDER"}},
      {"levelc", {"--out FILE.cpp", "--list SOURCE.txt", "--help"}},
      {"bench_enemies", {"--phase A:P", "--player C:W[,C:W]", "--save-replay FILE"}},
      {"bench_draw", {"--frames N", "--rounds R", "--window WxH"}},
      {"bench_startup", {"--runs N", "--full-screen", "--display WxH"}},
      {"bench_runner", {"--data DIR", "--mode trace|gl|both", "--frames N"}},
      {"bench_players", {"--frames N", "--mode trace|gl|both", "--window WxH"}},
      {"bench_bombs", {"[FRAMES] [trace]", "--window WxH", "--help"}},
      {"bench_background_hud", {"--window WxH", "--help", "--help"}},
      {"bench_asset_loading", {"--help", "--help", "--help"}},
      {"bench_frame_wait", {"--frames N", "--help", "--help"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool);
    const ToolRun help = RunTool(c.tool, "--help");
    EXPECT_EQ(help.status, 0) << help.errors;
    EXPECT_EQ(help.errors, "");
    for (const char* option : c.listed) EXPECT_NE(help.out.find(option), std::string::npos) << help.out;

    const ToolRun unknown = RunTool(c.tool, "--bogus");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.errors.find("unknown option --bogus"), std::string::npos) << unknown.errors;
    EXPECT_NE(unknown.errors.find(std::string(c.tool) + " --help"), std::string::npos) << unknown.errors;
  }
  // --help is an option, never a folder to write into.
  EXPECT_FALSE(std::filesystem::exists("--help"));
}

// Values a tool cannot use, each refused at once with what the option takes
// in one line; none of these runs reads a data file (the game's start says
// in a line of its own that this folder has none), plays a frame or writes
// a file.
TEST_F(ToolCommandLines, ValuesAToolCannotUseAreRefusedBeforeItRuns) {
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  testfiles::WriteFileBytes("file.txt", std::string_view("not a folder"));
  // --play files no game can play: a folder, nothing, noise, a game header
  // of another version, a mission replay of no mission, more than the
  // replay buffer holds.
  ASSERT_TRUE(std::filesystem::create_directory("folder.rpy"));
  testfiles::WriteFileBytes("empty.rpy", std::string_view(""));
  std::vector<int32_t> noise(256);
  uint32_t seed = 12345;
  for (int32_t& word : noise) word = static_cast<int32_t>(seed = seed * 1664525u + 1013904223u);
  testfiles::WriteFileWords("noise.rpy", noise);
  std::vector<int32_t> header(REPLAY_GAME_HEADER_WORDS + 1, 0);
  header[RH_MAGIC] = REPLAY_MAGIC;
  header[RH_VERSION] = REPLAY_VERSION - 1;
  header[REPLAY_GAME_HEADER_WORDS] = AreaMarker(1);
  testfiles::WriteFileWords("old.rpy", header);
  header[RH_VERSION] = REPLAY_VERSION;
  header[RH_AREA_STATUS] = 5;   // the challenge offers no mission 5
  header[REPLAY_GAME_HEADER_WORDS] = AreaMarker(7);
  testfiles::WriteFileWords("mission5.rpy", header);
  testfiles::WriteFileWords("huge.rpy", std::vector<int32_t>(REPLAY_BUFFER_WORDS + 1, 0));
  const struct {
    const char* tool;
    const char* arguments;
    int status;
    const char* said;
  } cases[] = {
      {"kvrun", "--difficulty abc", 2, "--difficulty takes 0..3, not \"abc\""},
      {"kvrun", "--difficulty 4", 2, "--difficulty takes 0..3"},
      {"kvrun", "--fps 45", 2, "--fps takes 60 or 30"},
      {"kvrun", "--frames -1", 2, "--frames takes a pump count of 1 or more, not \"-1\""},
      {"kvrun", "--frames 10x", 2, "--frames takes"},
      {"kvrun", "--key abc:def", 2, "--key takes PUMP:BITS, not \"abc:def\""},
      {"kvrun", "--pad 10:0x100000000", 2, "--pad takes PUMP:BITS"},
      {"kvrun", "--quit-at 1", 2, "--quit-at takes a game frame of 2 or more"},
      {"kvrun", "--new-game 0:0", 2, "--new-game takes C:W[,C:W]"},
      {"kvrun", "--new-game 1:0,", 2, "--new-game takes"},
      {"kvrun", "--new-game 4:0", 2, "--new-game takes"},
      {"kvrun", "--mission 7:x", 2, "--mission takes N:C"},
      {"kvrun", "--area 3", 2, "--area goes with --new-game"},
      {"kvrun", "--new-game 1:0 --mission 7:0", 2, "one game at a time"},
      {"kvrun", "--new-game 1:0 --dump-at 5 --dump-file missing/state.txt", 2, "cannot write the --dump-file"},
      {"kvrun", "--new-game 1:0 --dump-file state.txt", 2, "--dump-file goes with --dump-at"},
      {"kvrun", "--new-game 1:0 --digests missing/d.txt", 2, "cannot write the --digests file"},
      {"kvrun", "--new-game 1:0 --screenshot 0:shot.png", 2, "--screenshot takes PUMP:FILE"},
      {"kvrun", "--play game.rpy --save again.rpy", 2, "--save goes with a recorded game"},
      {"kvrun", "--difficulty", 2, "--difficulty needs a value"},
      {"kvrun", "--play missing.rpy", 2, "cannot read the --play file"},
      {"kvrun", "--play folder.rpy", 2, "folder.rpy: Is a directory"},
      {"kvrun", "--play pipe", 2, "pipe: not a regular file"},
      {"kvrun", "--play empty.rpy", 2, "empty.rpy is refused: replay file is truncated"},
      {"kvrun", "--play noise.rpy", 2, "noise.rpy is refused: not a replay file"},
      {"kvrun", "--play old.rpy", 2, "old.rpy is refused: replay file of another version"},
      {"kvrun", "--play mission5.rpy", 2, "mission5.rpy is refused: replay file is corrupted: no such mission"},
      {"kvrun", "--play huge.rpy", 2, "huge.rpy is refused: replay file is too large"},
      {"kvrun", "--play noise.rpy --digests d.txt --dump-at 5 --dump-file state.txt", 2, "noise.rpy is refused"},
      {"playtest", "--mission 5:0", 2, "--mission takes N:C, a mission the challenge offers"},
      {"playtest", "--mission 13:1", 2, "--mission takes N:C"},
      {"playtest", "--mission -3:0", 2, "--mission takes N:C"},
      {"playtest", "--mission 48:0", 2, "--mission takes N:C"},
      {"playtest", "--practice 9", 2, "--practice takes an area 1..5, not \"9\""},
      {"playtest", "--practice 0", 2, "--practice takes an area 1..5"},
      {"playtest", "--last-area 6", 2, "--last-area takes an area 1..5"},
      {"playtest", "--difficulty abc", 2, "--difficulty takes 0..3"},
      {"playtest", "--player 1", 2, "--player takes C:W"},
      {"playtest", "--babel 3", 2, "--babel takes a character 0..2"},
      {"playtest", "--practice 2 --mission 7:0", 2, "one game at a time"},
      {"playtest", "--shot-at 10", 2, "--shot-at goes with --shots"},
      {"playtest", "--shots missing", 1, "--shots missing: cannot write there"},
      {"playtest", "--save file.txt/saved", 1, "--save file.txt/saved: cannot write there"},
      {"assetgen", "one two", 2, "one folder only"},
      {"assetgen", "--demos", 2, "give the folder"},
      {"assetgen", "--demos missing", 2, "missing: no such folder"},   // a folder it never makes
      {"assetgen", "missing", 2, "missing: no such folder"},
      {"assetgen", "--demos file.txt", 2, "file.txt: not a folder"},
      {"assetgen", "--remake --demos .", 2, "--remake goes with the data files, not with --demos"},
      {"levelc", "--list pipe", 1, "pipe: cannot be read: not a regular file"},
      {"levelc", "--list .", 1, ".: cannot be read: not a regular file"},
      {"levelc", "--out", 2, "--out needs a value"},
      {"bench_enemies", "--phase 6:1", 2, "--phase takes A:P"},
      {"bench_enemies", "--player 1:0", 2, "go with --phase or --mission"},
      {"bench_enemies", "--phase 4:4 --difficulty 9", 2, "--difficulty takes 0..3"},
      {"bench_enemies", "--phase 4:4 --replay noise.rpy", 2, "noise.rpy is refused: not a replay file"},
      {"bench_enemies", "0", 2, "the stress scene takes [FRAMES] [trace]"},
      {"bench_bombs", "many", 2, "[FRAMES] [trace]"},
      {"bench_draw", "--frames 5", 2, "--frames takes 10 or more"},
      {"bench_draw", "--window 1000x700", 2, "a whole multiple of 640x480"},
      {"bench_startup", "--runs 0", 2, "--runs takes 1..1000"},
      {"bench_frame_wait", "--frames 10", 2, "--frames takes a multiple of 3"},
      {"bench_players", "--mode all", 2, "--mode takes trace, gl or both"},
      {"bench_runner", "--frames 9", 2, "--frames takes 10 or more"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tool) + " " + c.arguments);
    const ToolRun run = RunTool(c.tool, c.arguments);
    EXPECT_EQ(run.status, c.status) << run.errors;
    EXPECT_NE(run.errors.find(c.said), std::string::npos) << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_EQ(run.out, "");
  }
  for (const char* unwritten : {"state.txt", "shot.png", "again.rpy", "missing", "one", "two", "d.txt"})
    EXPECT_FALSE(std::filesystem::exists(unwritten)) << unwritten;
}

// The playtest's --shots and --save with relative paths: the pictures and
// the replay land where the user stood, not in the --data folder the
// playtest plays in.
class PlaytestFolders : public testgame::GameFolder {};

TEST_F(PlaytestFolders, RelativeFoldersAreTakenFromWhereTheUserStood) {
  ASSERT_TRUE(std::filesystem::create_directories("elsewhere/shots"));
  ASSERT_TRUE(std::filesystem::create_directories("elsewhere/saved"));
  // A short game: random input loses mission 1's only life in ~500 frames.
  const std::string command = "cd elsewhere && timeout 120 " + std::string(KV_BUILD_DIR) + "/playtest --data " +
                              folder + " --mission 1:0 --input random --shots shots --shot-at 10 --save saved" +
                              " > ../tool.out 2> ../tool.err";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadText("tool.err");
  EXPECT_TRUE(std::filesystem::exists("elsewhere/shots/frame-10.png"));
  EXPECT_TRUE(std::filesystem::exists("elsewhere/saved/mission1-d1-60fps-c0-random1.rpy"));
  EXPECT_TRUE(std::filesystem::exists("elsewhere/saved/mission1-d1-60fps-c0-random1.txt"));
  EXPECT_FALSE(std::filesystem::exists("shots"));
  EXPECT_FALSE(std::filesystem::exists("saved"));
}

#endif

}  // namespace
