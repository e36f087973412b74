// Replays are exact: a game recorded by the headless runner, saved and played
// back as the replay browser plays it gives the same digests of the state, of
// the draw trace and of the stream consumed in every game frame (the last
// excepted: it reads the input word that the end record replaced). Short
// seeded random games in every mode the game can start; a stream cut short
// ends; a changed input word, seed or setting is named at its frame with the
// entries that differ; no run hangs. Each run is a program of its own, as a
// game is: games played one after the other in one program leave their
// objects to the next.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/game_state.h"
#include "battle/pools.h"
#include "shell/config.h"
#include "shell/input.h"
#include "shell/replay.h"
#include "support/game_folder.h"
#include "support/test_files.h"

namespace {

using namespace testgame;
namespace hs = headless_session;

constexpr int QUIT_FRAME = 300;
constexpr size_t FIRST_FRAME_WORD = REPLAY_GAME_HEADER_WORDS + REPLAY_AREA_HEADER_WORDS + 1;   // frame 1's word

// Copies a replay file with one word changed.
void WriteChangedCopy(const char* from, const char* to, size_t word, int32_t flip) {
  std::vector<int32_t> words = testfiles::ReadFileWords(from);
  ASSERT_GT(words.size(), word);
  words[word] ^= flip;
  ASSERT_TRUE(testfiles::WriteFileWords(to, words));
}

#ifdef KV_BUILD_DIR

std::string ReadText(const std::string& path) {
  const std::vector<char> bytes = testfiles::ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

class Determinism : public GameFolder {
 protected:
  // Runs the headless runner in the game folder; its exit status, and what
  // it wrote to standard error.
  int Run(const std::string& arguments, std::string* errors = nullptr) {
    const std::string command = std::string(KV_BUILD_DIR) + "/kvrun --trace-only --data " + folder + " " + arguments +
                                " > /dev/null 2> runner.err";
    const int status = std::system(command.c_str());
    const std::string err = ReadText("runner.err");
    if (errors) *errors = err;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The settings file as the game writes it, with these words.
  void SaveSettings(int32_t frameRate, int32_t difficulty, int32_t lives) {
    StartGame();
    Config.frameRate = frameRate;
    Config.difficulty = difficulty;
    Config.defaultLives = lives;
    SaveConfig();
    StopGame();
  }

  void SetUp() override { GameFolder::SetUp(); }

  // The runner with the renderer (or without, as Run), keeping what it
  // printed on standard output and on standard error.
  int RunKeeping(const std::string& arguments, bool render, std::string& out, std::string& errors) {
    const std::string command = std::string(KV_BUILD_DIR) + "/kvrun" + (render ? "" : " --trace-only") + " --data " +
                                folder + " " + arguments + " > runner.out 2> runner.err";
    const int status = std::system(command.c_str());
    out = ReadText("runner.out");
    errors = ReadText("runner.err");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

// Every mode the game can start today, recorded with seeded random input
// (both players, every button, held and tapped, pauses) and played back with
// the same live input: every frame agrees but the last. New modes join the
// table as they come; the same runs made long are the soak test.
TEST_F(Determinism, RandomGamesInEveryModePlayBackFrameForFrame) {
  const struct {
    const char* what;
    const char* game;
    int32_t frameRate = 0, difficulty = 1, lives = 3;   // the settings words
  } cases[] = {
      {"character 1, one player", "--new-game 1:2"},
      {"character 2, one player", "--new-game 2:6"},
      {"character 3, one player", "--new-game 3:8"},
      {"two players", "--new-game 3:7,1:4"},
      {"practice in area 1", "--new-game 2:6 --practice --area 1"},
      {"practice in area 2", "--new-game 1:0 --practice --area 2"},
      {"practice in area 3", "--new-game 3:9 --practice --area 3"},
      {"practice in area 4", "--new-game 2:6 --practice --area 4"},
      {"practice in area 5", "--new-game 1:5 --practice --area 5"},
      {"CONTINUE", "--continue 0x2132"},   // area 2, two players, ADVANCED
      {"DEMONIC CHALLENGE mission", "--mission 7:1"},
      {"eternal babel", "--eternal-babel 2"},
      // The last of games played one after the other in one program plays
      // back in a program of its own: nothing of the game before reaches it.
      {"a second game in one program", "--new-game 3:7,1:4 --games 2"},
      {"a third mission in one program", "--mission 7:1 --games 3"},
      {"30 frames per second", "--new-game 1:1", 1},
      // A settings file may hold any word: the game plays, records and plays
      // back with the values clamped.
      {"difficulty 5 and 9 lives in the settings", "--new-game 1:1,2:6", 0, 5, 9},
  };
  int seed = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SaveSettings(c.frameRate, c.difficulty, c.lives);
    const std::string input = " --random-input " + std::to_string(++seed) + " --quit-at " + std::to_string(QUIT_FRAME);
    std::string errors;
    ASSERT_EQ(Run(std::string(c.game) + input + " --save game.rpy --digests game.txt", &errors), 0) << errors;
    EXPECT_NE(ReadText("game.txt").find("end " + std::to_string(QUIT_FRAME) + " ended"), std::string::npos);
    const int status = Run("--play game.rpy --expect game.txt", &errors);
    if (std::string(c.game).rfind("--continue", 0) == 0) {
      // The panel shows the continues used after the score; a replay, which
      // the game never saves for a continued game, starts without them.
      EXPECT_EQ(status, 3);
      EXPECT_NE(errors.find("state: the same in every frame compared"), std::string::npos) << errors;
      EXPECT_EQ(errors.find("stream consumed"), std::string::npos) << errors;
    } else {
      EXPECT_EQ(status, 0) << errors;
    }
    if (c.lives == 9) {
      const std::vector<int32_t> words = testfiles::ReadFileWords("game.rpy");
      ASSERT_GT(words.size(), 100u);
      EXPECT_EQ(words[RH_DIFFICULTY], 3);
      EXPECT_EQ(words[RH_LIVES], 5);
      EXPECT_EQ(words[REPLAY_GAME_HEADER_WORDS + 2 + PLAYER_LIFE], 5);   // player 1's life in the area header
    }
  }
}

// Two-player games of random input long enough for each player to bomb,
// counter-bomb and bomb again: together they launch all seven bomb kinds
// with their waves, strikes, beams, satellites and slashes, and play back
// frame for frame. The dump at frame 2000 shows that they did bomb.
TEST_F(Determinism, BombingGamesPlayBackFrameForFrame) {
  const struct {
    const char* players;
    int seed;
  } cases[] = {{"1:0,1:1", 27}, {"1:2,1:3", 36}, {"1:4,1:5", 21}, {"1:5,2:6", 18}};
  SaveSettings(0, 1, 3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.players);
    const std::string game = std::string("--new-game ") + c.players + " --random-input " + std::to_string(c.seed) +
                             " --quit-at 2400";
    std::string errors;
    ASSERT_EQ(Run(game + " --save game.rpy --digests game.txt", &errors), 0) << errors;
    EXPECT_EQ(Run("--play game.rpy --expect game.txt", &errors), 0) << errors;
    ASSERT_EQ(Run("--play game.rpy --dump-at 2000 --dump-file state.txt"), 0);
    const std::string dump = ReadText("state.txt");
    const auto counter = [&dump](const char* name) {
      const size_t at = dump.find(std::string("\n") + name + " = ");
      return at == std::string::npos ? -1 : std::atoi(dump.c_str() + at + std::strlen(name) + 4);
    };
    EXPECT_GE(counter("BombCount"), 2);
    EXPECT_GE(counter("AutoBombCount"), 1);
  }
}

TEST_F(Determinism, RunnerNamesTheFirstDifferingFrameAndEntries) {
  ASSERT_EQ(Run("--new-game 1:3,3:7 --key 10:0x5 --key 40:0x18 --key 80:0 --quit-at 150 --save game.rpy "
                "--digests game.txt"),
            0);
  EXPECT_EQ(Run("--play game.rpy --expect game.txt"), 0);

  std::string errors;
  WriteChangedCopy("game.rpy", "changed.rpy", FIRST_FRAME_WORD + 99, BTN_LEFT);
  EXPECT_EQ(Run("--play changed.rpy --expect game.txt", &errors), 3);
  EXPECT_NE(errors.find("stream consumed: first differs at frame 100"), std::string::npos) << errors;

  WriteChangedCopy("game.rpy", "seed.rpy", REPLAY_GAME_HEADER_WORDS + 1, 1);
  EXPECT_EQ(Run("--play seed.rpy --expect game.txt", &errors), 3);
  EXPECT_NE(errors.find("state: first differs at frame 1\n"), std::string::npos) << errors;
  EXPECT_NE(errors.find("RandomGenerator.state[0]: "), std::string::npos) << errors;

  // A settings word the game reads.
  SaveSettings(1, 1, 3);
  EXPECT_EQ(Run("--play game.rpy --expect game.txt", &errors), 3);
  EXPECT_NE(errors.find("Config.frameRate: 0, 1"), std::string::npos) << errors;
  SaveSettings(0, 1, 3);

  // A difference after the first frame: the recording is repeated to show
  // its side. A pause pressed in a mission's playback stays requested.
  ASSERT_EQ(Run("--mission 3:0 --quit-at 120 --save mission.rpy --digests mission.txt"), 0);
  EXPECT_EQ(Run("--play mission.rpy --expect mission.txt"), 0);
  EXPECT_EQ(Run("--play mission.rpy --key 49:0x1000 --key 51:0 --expect mission.txt", &errors), 3);
  EXPECT_NE(errors.find("state: first differs at frame 51\n"), std::string::npos) << errors;
  EXPECT_NE(errors.find("PauseRequest: 0, 1"), std::string::npos) << errors;

  // The dump of the three commands that find a desync.
  EXPECT_EQ(Run("--play game.rpy --dump-at 20 --dump-file state.txt"), 0);
  const std::string dump = ReadText("state.txt");
  EXPECT_NE(dump.find("# state at the end of game frame 20\n"), std::string::npos);
  EXPECT_NE(dump.find(".PLAYER_POS_X = "), std::string::npos);
}

// Games that reach what a short game does not: a practice game flying off at
// the area-4 exit (its playback keeps practice's rules, read from the
// replay), a DEMONIC CHALLENGE puzzle mission and a nirvana mission each
// after another one (nothing of the first game's puzzle or cell grid reaches
// the second), each recorded and played back in a program of its own.
TEST_F(Determinism, GamesPastAnAreaExitOrAfterAnotherGamePlayBackFrameForFrame) {
  const struct {
    const char* what;
    const char* game;
    int quitAt;
    int32_t lastPhase;   // AreaPhase in the game's last frames
  } cases[] = {
      // Area 4's bosses outlive random input: the playtest's skilled player flies it.
      {"practice in area 4, past its exit", "playtest --practice 4 --player 1:0 --difficulty 0", 0, 5},
      {"a puzzle mission after another", "--mission 22:0 --games 2 --random-input 7", 900, 4},
      {"a nirvana mission after another", "--mission 42:0 --games 2 --random-input 7", 900, 4},
  };
  SaveSettings(0, 1, 3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string errors;
    if (c.quitAt == 0) {
      const std::string command = std::string(KV_BUILD_DIR) + "/" + c.game + " --data " + folder +
                                  " --save saved > /dev/null 2> runner.err";
      ASSERT_EQ(std::system(("mkdir -p saved && " + command).c_str()), 0) << ReadText("runner.err");
      ASSERT_EQ(std::system("cp saved/practice4-d0-60fps-1-0.rpy game.rpy && cp saved/practice4-d0-60fps-1-0.txt "
                            "game.txt"),
                0);
    } else {
      const std::string game = std::string(c.game) + " --quit-at " + std::to_string(c.quitAt);
      ASSERT_EQ(Run(game + " --save game.rpy --digests game.txt", &errors), 0) << errors;
    }
    EXPECT_EQ(Run("--play game.rpy --expect game.txt", &errors), 0) << errors;
    const std::string digests = ReadText("game.txt");
    const size_t end = digests.rfind("\nend ");
    ASSERT_NE(end, std::string::npos);
    const int lastFrame = std::atoi(digests.c_str() + end + 5);
    ASSERT_EQ(Run("--play game.rpy --dump-at " + std::to_string(lastFrame - 2) + " --dump-file state.txt"), 0);
    const std::string dump = ReadText("state.txt");
    const size_t phase = dump.find("\nAreaPhase = ");
    ASSERT_NE(phase, std::string::npos);
    EXPECT_EQ(std::atoi(dump.c_str() + phase + 13), c.lastPhase);
  }
}

// A stream without its end ends the game where its words end, as a recorded
// quit does: a recording cut short by the closing window, and a complete
// file cut at a word boundary.
TEST_F(Determinism, StreamCutShortEndsTheGameWhereItsWordsEnd) {
  // The window closes in game frame 151 (pump 150): frames 1..150 end, 151 has its word.
  ASSERT_EQ(Run("--new-game 3:8 --key 20:0x14 --frames 150 --save closed.rpy --digests closed.txt"), 0);
  EXPECT_NE(ReadText("closed.txt").find("end 150 closed"), std::string::npos);
  ASSERT_EQ(Run("--new-game 3:8 --key 20:0x14 --quit-at 300 --save whole.rpy"), 0);
  std::vector<int32_t> words = testfiles::ReadFileWords("whole.rpy");
  words.resize(FIRST_FRAME_WORD + 199);   // the words of frames 1..199
  ASSERT_TRUE(testfiles::WriteFileWords("cut.rpy", words));

  const struct {
    const char* file;
    const char* end;   // the frame without a word ends the game
  } cases[] = {{"closed.rpy", "end 152 ended"}, {"cut.rpy", "end 200 ended"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_EQ(Run(std::string("--play ") + c.file + " --frames 1000 --digests played.txt"), 0);
    EXPECT_NE(ReadText("played.txt").find(c.end), std::string::npos);
  }
  EXPECT_EQ(Run("--play closed.rpy --frames 1000 --expect closed.txt"), 0);
}

// A comparison covers every frame the run plays. A file that is not a whole
// digests file (empty, another text, cut short, a frame missing) is refused;
// one that holds fewer frames than the run plays differs, whatever its end
// line says; a run that matches says how many frames it compared, also when
// it stopped before the file's end.
TEST_F(Determinism, ExpectPassesOnlyAFileThatHoldsEveryFrameTheRunPlays) {
  ASSERT_EQ(Run("--new-game 1:0 --key 10:0x14 --quit-at 300 --save game.rpy --digests game.txt"), 0);
  const std::string whole = ReadText("game.txt");
  const size_t frame100 = whole.find("\nframe 100 "), frame101 = whole.find("\nframe 101 ");
  const size_t frame151 = whole.find("\nframe 151 ");
  ASSERT_NE(frame151, std::string::npos);
  const std::string upTo150 = whole.substr(0, frame151 + 1);
  ASSERT_TRUE(testfiles::WriteFileBytes("empty.txt", std::string_view("")));
  ASSERT_TRUE(testfiles::WriteFileBytes("other.txt", std::string_view("# notes\nrun 300 frames\nframe 1 ok\n")));
  ASSERT_TRUE(testfiles::WriteFileBytes("cut.txt", upTo150));
  ASSERT_TRUE(testfiles::WriteFileBytes("gap.txt", whole.substr(0, frame100) + whole.substr(frame101)));
  ASSERT_TRUE(testfiles::WriteFileBytes("cut-ended.txt", upTo150 + "end 150 ended\n"));
  ASSERT_TRUE(testfiles::WriteFileBytes("cut-closed.txt", upTo150 + "end 150 closed\n"));

  const struct {
    const char* file;
    const char* more;   // further options of the playback
    int status;
    const char* said;   // on standard error, or (status 0) on standard output
  } cases[] = {
      {"empty.txt", "", 2, "is not a digests file kvrun can compare with: it is empty"},
      {"other.txt", "", 2, "it does not begin with the line \"# kvrun digests"},
      {"cut.txt", "", 2, "it is cut short: frames 1..150 and no end line"},
      {"gap.txt", "", 2, "holds frame 101 where frame 100 belongs"},
      {"cut-ended.txt", "", 3, "the run played frames 1..300, but "},
      {"cut-closed.txt", "", 3, "the run played frames 1..300, but "},
      {"game.txt", "", 0, "expect: frames 1..300 the same as in "},
      {"game.txt", "--frames 100", 0, "(which holds 1..300)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.more);
    std::string out, errors;
    EXPECT_EQ(RunKeeping(std::string("--play game.rpy --expect ") + c.file + " " + c.more, false, out, errors), c.status)
        << errors;
    EXPECT_NE((c.status == 0 ? out : errors).find(c.said), std::string::npos) << out << errors;
  }
}

// No run hangs: the quit lets go of a paused game first.
TEST_F(Determinism, RunnerQuitsAPausedGame) {
  EXPECT_EQ(Run("--new-game 2:6 --key 30:0x1000 --key 31:0 --quit-at 40 --frames 5000 --digests p.txt"), 0);
  const std::string digests = ReadText("p.txt");
  EXPECT_NE(digests.find("end 40 ended"), std::string::npos) << digests.substr(digests.size() - 100);
}

// Story pictures show only while recording: a one-player game past its
// first one (area 5's story, 20 frames after its first director) plays back with
// the same state in every frame; the picture is a noted entry of the dump.
TEST_F(Determinism, AOnePlayerGamePlaysBackPastItsStoryPicture) {
  SaveSettings(0, 1, 3);
  const std::string game = "--new-game 1:0 --area 5 --random-input 3 --quit-at 600";
  std::string errors;
  ASSERT_EQ(Run(game + " --save game.rpy --digests game.txt", &errors), 0) << errors;
  EXPECT_EQ(Run("--play game.rpy --expect game.txt", &errors), 0) << errors;
  const std::string digests = ReadText("game.txt");
  const size_t story = digests.find("\nstory ");
  ASSERT_NE(story, std::string::npos);
  const int storyFrame = std::atoi(digests.c_str() + story + 7);
  EXPECT_GT(storyFrame, 200);   // after the phase intro and the wait
  EXPECT_LT(storyFrame, 590);

  ASSERT_EQ(Run(game + " --dump-at " + std::to_string(storyFrame + 2) + " --dump-file state.txt"), 0);
  const std::string dump = ReadText("state.txt");
  const size_t picture = dump.find(".CTRL_STORY_PICTURE = ");
  ASSERT_NE(picture, std::string::npos);
  EXPECT_EQ(dump.substr(dump.rfind('\n', picture) + 1, 11), "~ActorPool[");
  EXPECT_EQ(std::atoi(dump.c_str() + picture + 22), 4004);
}

// The runner starts only the missions the game offers, counts the frames of
// every game it records, and says when it could not take the screenshot
// asked for.
TEST_F(Determinism, RunnerOptionsHoldToWhatTheRunCanDo) {
  std::string out, errors;
  const struct {
    const char* mission;
    int status;
  } missions[] = {{"5:0", 2}, {"13:1", 2}, {"48:0", 2}, {"-1:0", 2}, {"4:0", 0}, {"14:2", 0}};
  for (const auto& m : missions) {
    SCOPED_TRACE(m.mission);
    EXPECT_EQ(RunKeeping(std::string("--mission ") + m.mission + " --quit-at 20", false, out, errors), m.status)
        << errors;
    if (m.status == 2) {
      EXPECT_NE(errors.find("but 5 and 13"), std::string::npos) << errors;
    }
  }

  ASSERT_EQ(RunKeeping("--mission 7:0 --quit-at 100 --games 3", false, out, errors), 0) << errors;
  EXPECT_NE(out.find("games 3: game frames 100 in the last, 300 in all\n"), std::string::npos) << out;
  EXPECT_NE(out.find("game frames 300 in "), std::string::npos) << out;

  const struct {
    const char* what;
    const char* arguments;
    bool render;
    int status;
    bool written;
    const char* said;
  } shots[] = {
      {"the run ends first", "--frames 50 --screenshot 100:shot.png", true, 1, false,
       "no screenshot: the run ended after 51 pumps, before pump 100"},
      {"without a renderer", "--frames 150 --screenshot 100:shot.png", false, 2, false, "needs the renderer"},
      {"taken", "--frames 150 --screenshot 100:shot.png", true, 0, true, ""},
  };
  for (const auto& c : shots) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("shot.png");
    EXPECT_EQ(RunKeeping(std::string("--new-game 1:0 ") + c.arguments, c.render, out, errors), c.status) << errors;
    EXPECT_EQ(std::filesystem::exists("shot.png"), c.written);
    EXPECT_NE(errors.find(c.said), std::string::npos) << errors;
  }
}

#endif

}  // namespace
