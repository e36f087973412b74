// The end of a normal, continued or practice game: the records image and
// the replay's end block checked word by word, the score records opened on
// the table the game entered, the save-replay question
// answered both ways, the page's figures, the total score's carry and the
// closing window.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <vector>

#include "battle/game_state.h"
#include "battle/players/player.h"
#include "battle/pools.h"
#include "frontend/game_result.h"
#include "frontend/screens.h"
#include "frontend/title_menu.h"
#include "shell/config.h"
#include "shell/hiscore.h"
#include "shell/input.h"
#include "shell/random.h"
#include "shell/replay.h"
#include "support/game_folder.h"
#include "support/screen_input.h"
#include "support/test_files.h"

namespace {

using namespace testgame;

constexpr int32_t CURSOR = 500;   // where the game's last frame word stood
constexpr int32_t DIFFICULTY = 2;

struct Seat {
  int32_t character;   // 0: nobody in this seat
  int32_t weapon;
  int32_t score;
};

// The answer to the question in frame 1, SHOT in frame 3; the score
// records after it left by SHOT in their frame 2.
std::vector<uint32_t> Answer(uint32_t answer) {
  // Indices 0 and 2 are the page's frames 1 and 3; index 33 lands in the score records' frame 2
  // because the page takes PAGE_FRAMES (32) pumps, so 32 + 1 = 33.
  std::vector<uint32_t> frames(34, 0);
  frames[0] = answer;
  frames[2] = RAW_SHOT;
  frames[33] = RAW_SHOT;
  return frames;
}
constexpr uint64_t PAGE_FRAMES = 32;
constexpr uint64_t RECORDS_FRAMES = 31;

class GameResult : public GameFolder {
 protected:
  // The pad bits are cleared so no key left held by StartGame or an earlier case counts as a fresh
  // press on the first frame.
  void SetUp() override {
    GameFolder::SetUp();
    StartGame();
    PadBits = PrevPadBits = 0;
  }

  // A game just ended: its players, counters and stream.
  void EndGame(const Seat seats[2], bool practice = false, int32_t continues = 0) {
    // Actors and both player slots are cleared first, so a seat whose character is 0 leaves no
    // player behind from an earlier case.
    ResetActors();
    PlayerSlots[0] = PlayerSlots[1] = 0;
    for (int p = 0; p < 2; p++) {
      if (seats[p].character == 0) continue;
      const int slot = SpawnPlayer(p, seats[p].character);
      ActorPool.field[PLAYER_WEAPON][slot] = seats[p].weapon;
      ActorPool.field[PLAYER_SCORE][slot] = seats[p].score;
    }
    PracticeMode = practice;
    ContinuesUsed = continues;
    Config.difficulty = 0;
    Difficulty = DIFFICULTY;
    PhaseLevel = 13;
    StartLives = 3;
    NoAutoBomb = 0;
    SlowFrames = 90;
    GameFrames = 6000;
    MaxCombo = 77;
    MaxMultiplier = 5;
    AreaNumber = 3;
    BreakCount = 4;
    ShootDowns = 120;
    GemsCollected = 340;
    BombCount = 6;
    AutoBombCount = 1;
    MissCount = 2;
    TotalFrict = 9;
    ActivityCounter[0] = ActivityCounter[1] = 0;
    // The end block is expected at ReplayBuffer[500..508], so the cursor is set here rather than
    // left wherever StartGame put it.
    ReplayCursor = CURSOR;
    // Both clocks are set back from the current time, so the expected totals are 5 seconds (5500
    // ms, truncated) of total time and 61 seconds of play.
    const int32_t now = GetTimeMilliseconds(0);
    TotalTimeClock = now - 5500;
    GameStartTime = now - 61000;
  }

  // Every score table of the game's difficulty holds 1600 down to 100.
  static void FillTables() {
    // Tables 1 to SCORE_TABLE_TWO_PLAYERS are filled with scores 1600, 1500, 1400 and so on, so a
    // new record's place after the descending sort is known: 1250 lands between 1300 and 1200.
    for (int j = 1; j <= SCORE_TABLE_TWO_PLAYERS; j++) {
      ScoreRecord* table = ScoreTable(DIFFICULTY, j);
      for (int k = 0; k < SCORE_TABLE_ENTRIES; k++) table[k] = ScoreRecord{1600 - 100 * k, j, 0, 0, 0, 0, 0, k};
    }
  }
};

// Copies the live records image word for word, so a case can edit a copy and compare it against
// the image after booking.
std::vector<int32_t> Image() { return std::vector<int32_t>(HiscoreWords(), HiscoreWords() + HISCORE_WORDS); }

// The first word where two images differ, or -1.
int FirstDifference(const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
  for (int i = 0; i < HISCORE_WORDS; i++)
    if (a[static_cast<size_t>(i)] != b[static_cast<size_t>(i)]) return i;
  return -1;
}

TEST_F(GameResult, BooksTheRecordsAndTheEndBlockWordByWord) {
  const struct {
    const char* what;
    Seat seats[2];
    bool practice;
    int32_t table;       // 0: no table
    int32_t weapons;
    int32_t score;
    int32_t areaBest;    // score of the practice best before
    const char* heading; // of the score records opened afterwards: the table entered
  } cases[] = {
      {"player 1 alone enters the table of its weapon", {{1, 3, 1250}, {0, 0, 0}}, false, 4, 0x04, 1250, 0,
       "ADVANCED sylke dornwick MATRIX EMERALD"},
      {"player 2 alone: its weapon in bits 4-7, a low score stays last", {{0, 0, 0}, {3, 8, 50}}, false, 9, 0x90, 50,
       0, "ADVANCED ruen sevrin MASAKADO"},
      {"two players enter table 11", {{1, 0, 500}, {2, 6, 650}}, false, 11, 0x71, 1150, 0, "ADVANCED duet play"},
      {"nobody left names no table: the tables stay as they were", {{0, 0, 0}, {0, 0, 0}}, false, 0, 0, 0, 0,
       "ADVANCED"},
      {"practice beats the area best", {{1, 2, 1250}, {0, 0, 0}}, true, 0, 0x03, 1250, 1000, nullptr},
      {"practice below the area best", {{1, 2, 1250}, {0, 0, 0}}, true, 0, 0x03, 1250, 2000, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FillTables();
    // maxAlterBreak starts at 2, below BreakCount 4, so a normal game must raise it to 4;
    // totalScore starts small, so adding a score never carries into word 0.
    Hiscore.maxAlterBreak[DIFFICULTY] = 2;
    Hiscore.totalScore[0] = 1;
    Hiscore.totalScore[1] = 5;
    *AreaBest(3, DIFFICULTY) = ScoreRecord{c.areaBest, 1, 2, 3, 4, 5, 6, 7};
    EndGame(c.seats, c.practice);
    // The record follows EndGame's counters: levels 2*256+13 = 525 pairs Difficulty with
    // PhaseLevel, and progress 3*256+4 = 772 pairs AreaNumber with BreakCount. The weapons word
    // takes weapon+1 for seat 1 in bits 0-3 and for seat 2 in bits 4-7, so weapons 0 and 6 give
    // 0x71.
    const ScoreRecord record{c.score, c.weapons, DIFFICULTY * 256 + 13, 3 + 16, 1, 77, 5, 3 * 256 + 4};

    std::vector<int32_t> expected = Image();
    HiscoreImage& e = *reinterpret_cast<HiscoreImage*>(expected.data());
    // The expected image gets every change by hand. The totals grow in every mode, while the break
    // best and the table entry change only outside practice.
    e.totalTime += 5;
    e.playTime += 61;
    e.totalShootDowns += 120;
    e.totalGems += 340;
    e.totalScore[1] += c.score;
    if (c.practice) {
      if (c.areaBest < c.score) e.areaBests[3 - 1][DIFFICULTY] = record;
    } else {
      e.maxAlterBreak[DIFFICULTY] = 4;
      if (c.table > 0) {
        ScoreRecord* table = e.scoreTables[DIFFICULTY][c.table - 1];
        // The record replaces the last entry, and a stable descending sort moves it up. A score of
        // 50 is below every entry, so it stays last; equal scores keep their order.
        table[SCORE_TABLE_ENTRIES - 1] = record;
        std::stable_sort(table, table + SCORE_TABLE_ENTRIES,
                         [](const ScoreRecord& a, const ScoreRecord& b) { return a.score > b.score; });
      }
    }

    // A budget of 500 pumps is far more than the run needs, so RunGameResult returns false; the
    // window only closes when the budget runs out.
    ArmInput(Frames(Answer(RAW_DOWN)), 500);
    EXPECT_FALSE(RunGameResult());
    // The page alone takes 32 pumps; after a normal game the score records add 31 more, ending on
    // the SHOT at index 33.
    EXPECT_EQ(PumpsSinceArm(), PAGE_FRAMES + (c.practice ? 0 : RECORDS_FRAMES));
    if (c.heading) {
      // The last drawn frame belongs to the score records. Its text at row 24 names the difficulty
      // and the table the game was entered in.
      EXPECT_EQ(FontTextAt(LastFrameDraws(), 24), c.heading);
    }
    EXPECT_EQ(FirstDifference(Image(), expected), -1);
    // The records file must already hold the same words as the image in memory when RunGameResult
    // returns.
    EXPECT_EQ(testfiles::ReadFileWords(HISCORE_FILE_NAME), Image()) << "the records file holds the image";

    const int32_t block[] = {REPLAY_END_MARKER, record.score, record.weapons, record.levels, record.lifeSetting,
                             record.slowdown, record.maxCombo, record.maxMultiplier, record.progress};
    // The nine words are the end marker, then the record's fields in order, and the cursor stops
    // right behind them.
    for (int i = 0; i < 9; i++) EXPECT_EQ(ReplayBuffer[CURSOR + i], block[i]) << "end block word " << i;
    EXPECT_EQ(ReplayCursor, CURSOR + 9);
  }
}

TEST_F(GameResult, SaveQuestionAnsweredBothWays) {
  const struct {
    const char* what;
    uint32_t answer;
    int32_t continues;
    bool replayFolderBlocked;
    bool saved;
    const char* message;   // shown in the exit frames, nullptr for none
  } cases[] = {
      {"UP saves the replay", RAW_UP, 0, false, true, "保存完了"},
      {"DOWN saves nothing", RAW_DOWN, 0, false, false, nullptr},
      {"a continued game never saves", RAW_UP, 1, false, false, nullptr},
      {"a save that cannot be written says so", RAW_UP, 0, true, false, "保存失敗"},
  };
  const Seat seats[2] = {{1, 3, 1250}, {0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The replay folder is removed so that the first save is numbered 001. In the blocked case, a
    // plain file named replay stands where the folder would go.
    std::filesystem::remove_all("replay");
    if (c.replayFolderBlocked) {
      ASSERT_TRUE(testfiles::WriteFileBytes("replay", "not a folder"));
    }
    EndGame(seats, false, c.continues);
    HeadlessTraceClear();
    ArmInput(Frames(Answer(c.answer)), 500);
    EXPECT_FALSE(RunGameResult());

    const std::vector<std::vector<TraceEntry>> frames = TraceFrames();
    ASSERT_GT(frames.size(), 3u);
    // The save outcome is drawn in frame 3, where SHOT answers the question. Both messages are
    // checked, so a wrong message counts as a failure too.
    const std::vector<TraceEntry>& shotFrame = frames[2];
    for (const char* message : {"保存完了", "保存失敗"}) {
      const bool shown = c.message != nullptr && std::strcmp(c.message, message) == 0;
      EXPECT_EQ(DrewString(shotFrame, 560, 424, message), shown) << message;
    }
    const char* prompt = c.continues > 0 ? "りぷれいは記録できまへん" : "りぷれいを記録しまスカ？";
    // After a continue the page shows a different prompt, drawn at y 416 instead of 400.
    EXPECT_TRUE(DrewString(frames[0], 400, c.continues > 0 ? 416 : 400, prompt));

    const bool exists = std::filesystem::is_regular_file("replay/kvrpy001.rpy");
    EXPECT_EQ(exists, c.saved);
    if (!exists) continue;
    // Words 0 .. cursor + 7, the cursor just behind the end block.
    const std::vector<int32_t> file = testfiles::ReadFileWords("replay/kvrpy001.rpy");
    // 500 + 9 + 8 = 517 words: the cursor after the end block (509) plus 8 more words, all equal
    // to the replay buffer's words.
    ASSERT_EQ(file.size(), static_cast<size_t>(CURSOR + 9 + 8));
    EXPECT_TRUE(std::equal(file.begin(), file.end(), ReplayBuffer));
    EXPECT_EQ(file[CURSOR], REPLAY_END_MARKER);
  }
}

TEST_F(GameResult, PageShowsTheGamesDifficultyAndWaitsForAnAnswer) {
  const Seat seats[2] = {{1, 3, 1250}, {0, 0, 0}};
  EndGame(seats);
  HeadlessTraceClear();
  // SHOT with no option chosen does nothing; the window then closes.
  ArmInput(Frames({RAW_SHOT, 0, RAW_SHOT}), 40);
  EXPECT_TRUE(RunGameResult());
  EXPECT_EQ(PumpsSinceArm(), 40u);
  EXPECT_FALSE(std::filesystem::exists("replay"));
  const std::vector<TraceEntry> first = TraceFrames().front();
  // The difficulty shown comes from Difficulty (2), not from Config.difficulty, which EndGame set
  // to 0.
  EXPECT_EQ(FontTextAt(first, 48, 240), "ADVANCED");   // Difficulty 2, the settings word says NOVICE
  EXPECT_EQ(FontTextAt(first, 80, 240), "13");
  EXPECT_EQ(FontTextAt(first, 240, 240), "2");   // misses
  // Booked before the first frame, whatever happens after.
  EXPECT_EQ(ReplayBuffer[CURSOR], REPLAY_END_MARKER);
  EXPECT_EQ(testfiles::ReadFileWords(HISCORE_FILE_NAME), Image());
}

// A budget of 37 pumps runs out in the score records' 5th frame, before the SHOT at index 33, so
// the window closes there.
TEST_F(GameResult, ClosingWindowInTheScoreRecordsEndsTheProgram) {
  const Seat seats[2] = {{1, 3, 1250}, {0, 0, 0}};
  EndGame(seats);
  ArmInput(Frames(Answer(RAW_DOWN)), PAGE_FRAMES + 5);
  EXPECT_TRUE(RunGameResult());
  EXPECT_EQ(PumpsSinceArm(), PAGE_FRAMES + 5);
}

TEST_F(GameResult, ActivityFigure) {
  const struct {
    const char* what;
    Seat seats[2];
    int32_t frames;
    int32_t activity[2];
    int32_t figure;     // -1: drawn from the generator
  } cases[] = {
      {"per hundred frames", {{1, 0, 0}, {0, 0, 0}}, 6000, {300, 0}, 5},
      {"halved for two players", {{1, 0, 0}, {2, 6, 0}}, 6000, {300, 101}, 3},
      {"never below 0", {{1, 0, 0}, {0, 0, 0}}, 6000, {-500, 0}, 0},
      {"a game of fewer than 3000 frames draws 10 to 30", {{1, 0, 0}, {0, 0, 0}}, 2999, {300, 0}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EndGame(c.seats);
    GameFrames = c.frames;
    ActivityCounter[0] = c.activity[0];
    ActivityCounter[1] = c.activity[1];
    // The same seed is set again to compare draws. When no number was drawn, the draw after
    // booking equals the first draw from a fresh seed. When one number was drawn, the figure
    // equals 10 + the first draw and the next draw equals the second.
    SeedRandom(1234);
    // Example: 300 per hundred of 6000 frames is 5. With two players, 300 + 101 = 401 gives 6
    // before halving and 3 after, with truncation. A negative counter is raised to 0.
    const int32_t figure = BookGameResult().spirit;
    const int32_t next = GetRandomInt(1000);
    SeedRandom(1234);
    const int32_t firstDraw = GetRandomInt(20);
    const int32_t secondDraw = GetRandomInt(1000);
    if (c.figure >= 0) {
      EXPECT_EQ(figure, c.figure);
      SeedRandom(1234);
      EXPECT_EQ(next, GetRandomInt(1000)) << "no number drawn";
    } else {
      EXPECT_EQ(figure, 10 + firstDraw);
      EXPECT_EQ(next, secondDraw) << "exactly one number drawn";
    }
  }
}

// totalScore[0] counts billions and totalScore[1] holds the rest below a billion. Example:
// INT32_MAX + 999999999 = 3147483646, which gives words 3 and 147483646.
TEST_F(GameResult, TotalScoreCarriesAndIsHeldInItsWords) {
  const struct {
    const char* what;
    int32_t scores[2];
    int32_t before[2];
    int32_t recordScore;
    int32_t after[2];
  } cases[] = {
      {"a billion onto 999999999", {1000000000, 0}, {0, 999999999}, 1000000000, {1, 999999999}},
      {"the largest score onto 999999999", {INT32_MAX, 0}, {0, 999999999}, INT32_MAX, {3, 147483646}},
      {"two players' scores are held to one word", {INT32_MAX, INT32_MAX}, {0, 0}, INT32_MAX, {2, 147483647}},
      {"the billions stop at the top of their word", {1000000000, 0}, {INT32_MAX, 999999999}, 1000000000,
       {INT32_MAX, 999999999}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Seat seats[2] = {{1, 0, c.scores[0]}, {c.scores[1] > 0 ? 2 : 0, 6, c.scores[1]}};
    EndGame(seats);
    Hiscore.totalScore[0] = c.before[0];
    Hiscore.totalScore[1] = c.before[1];
    // Two players' scores are summed but held to INT32_MAX in the record. The billions word
    // saturates at INT32_MAX instead of wrapping.
    EXPECT_EQ(BookGameResult().record.score, c.recordScore);
    EXPECT_EQ(Hiscore.totalScore[0], c.after[0]);
    EXPECT_EQ(Hiscore.totalScore[1], c.after[1]);
  }
}

}  // namespace
