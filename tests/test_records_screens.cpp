// The records screens driven by menu presses: the filters and their wrap
// (relic tables passed over until the third character is open), rows
// sliding in, the detail grid with its capped 64-bit sums and totals, words
// from a damaged records file held to their ranges ("?" for a weapon code no
// weapon has), and the closing window.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "frontend/screens.h"
#include "frontend/title_menu.h"
#include "shell/config.h"
#include "shell/graphics.h"
#include "shell/hiscore.h"
#include "shell/input.h"
#include "shell/menu_texts.h"
#include "support/game_folder.h"
#include "support/screen_input.h"

namespace {

using namespace testgame;

class RecordsScreens : public GameFolder {
 protected:
  void SetUp() override {
    GameFolder::SetUp();
    StartGame();
    PadBits = PrevPadBits = 0;
    CreateHiscoreFile();
    Config.noContinueClears = 0;
    Config.imperialUnlocked = 0;
  }
};

// Presses with a release after each, then nothing.
std::vector<uint32_t> Presses(std::vector<uint32_t> keys) {
  std::vector<uint32_t> frames;
  for (uint32_t k : keys) {
    frames.push_back(k);
    frames.push_back(0);
  }
  return frames;
}

TEST_F(RecordsScreens, FiltersMoveAndWrap) {
  const uint32_t D = RAW_DOWN, U = RAW_UP, L = RAW_LEFT, R = RAW_RIGHT;
  const struct {
    const char* what;
    int d, w;
    int32_t noContinueClears, imperial;
    std::vector<uint32_t> keys;
    const char* heading;
  } cases[] = {
      {"opened from the title", 0, 0, 0, 0, {}, "ALL MODE"},
      {"opened by a game's result", 3, 4, 0, 0, {}, "ADVANCED sylke dornwick MATRIX EMERALD"},
      {"DOWN past character 2 goes to the two-player tables", 0, 0, 0, 0, {D, D, D, D, D, D, D, D}, "ALL MODE duet play"},
      {"and on round to all", 0, 0, 0, 0, {D, D, D, D, D, D, D, D, D}, "ALL MODE"},
      {"UP from all wraps to the two-player tables", 0, 0, 0, 0, {U}, "ALL MODE duet play"},
      {"UP from there passes the relics", 0, 0, 0, 0, {U, U}, "ALL MODE quistara chrome matrix proxy"},
      {"the relics once the third character is open", 0, 0, 1, 0, {U, U}, "ALL MODE ruen sevrin IKARUGA"},
      {"LEFT from all wraps to DEMONIC", 0, 0, 0, 0, {L}, "DEMONIC"},
      {"and to IMPERIAL once it is open", 0, 0, 0, 1, {L}, "IMPERIAL"},
      {"RIGHT", 1, 0, 0, 0, {R}, "STANDARD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Config.noContinueClears = c.noContinueClears;
    Config.imperialUnlocked = c.imperial;
    std::vector<uint32_t> frames = Presses(c.keys);
    frames.push_back(RAW_SHOT);
    ArmInput(Frames(frames), 500);
    EXPECT_FALSE(RunScoreRecords(c.d, c.w));
    EXPECT_EQ(PumpsSinceArm(), frames.size() + 29);
    EXPECT_EQ(FontTextAt(LastFrameDraws(), 24), c.heading);
  }
}

// Where each drawn row stands: its life icon sits at x + 232.
std::vector<std::pair<int, int>> RowPlaces(const std::vector<TraceEntry>& frame) {
  std::vector<std::pair<int, int>> places;
  for (const TraceEntry& t : frame)
    if (t.op == TRACE_GRAPH && t.handle == GraphHandles[84]) places.push_back({t.coords[0] - 232, t.coords[1]});
  return places;
}

TEST_F(RecordsScreens, RowsSlideInFromTheRight) {
  ScoreTable(1, 1)[0] = ScoreRecord{500, 1, 256 + 6, 3, 0, 10, 1, 2 * 256};
  ScoreTable(2, 7)[0] = ScoreRecord{400, 7, 512 + 11, 19, 2, 20, 2, 6 * 256 + 3};
  HeadlessTraceClear();
  ArmInput(nullptr, 45);
  EXPECT_TRUE(RunScoreRecords(0, 0));
  const std::vector<std::vector<TraceEntry>> frames = TraceFrames();
  ASSERT_GE(frames.size(), 44u);
  using Places = std::vector<std::pair<int, int>>;
  EXPECT_EQ(RowPlaces(frames[0]), (Places{{624, 48}, {656, 72}}));
  EXPECT_EQ(RowPlaces(frames[38]), (Places{{16, 48}, {48, 72}}));
  EXPECT_EQ(RowPlaces(frames[39]), (Places{{8, 48}, {32, 72}}));
  EXPECT_EQ(RowPlaces(frames[40]), (Places{{8, 48}, {16, 72}}));
  EXPECT_EQ(RowPlaces(frames[41]), (Places{{8, 48}, {8, 72}}));
  EXPECT_EQ(FontTextAt(frames[43], 72, 8 + 168, 8 + 230), "ADV11");
  EXPECT_EQ(FontTextAt(frames[43], 72, 8 + 460), "all 3 BREAK");
  EXPECT_TRUE(DrewString(frames[43], 8, 432, MenuTexts[TEXT_RECORDS_HELP]));
}

TEST_F(RecordsScreens, EmptyTablesShowNoScoreDataAndThePlayTimes) {
  Hiscore.totalTime = 100;
  TotalTimeClock = GetTimeMilliseconds(0) - 61000;   // 61 seconds not booked yet
  Hiscore.playTime = 3661;
  HeadlessTraceClear();
  ArmInput(nullptr, 3);
  EXPECT_TRUE(RunScoreRecords(0, 0));
  const std::vector<TraceEntry> frame = TraceFrames().front();
  EXPECT_EQ(FontTextAt(frame, 48), "no score data");
  EXPECT_FALSE(DrewString(frame, 8, 432, MenuTexts[TEXT_RECORDS_HELP]));
  EXPECT_EQ(FontTextAt(frame, 440, 360), "TOTALTIME 0:00:02:41");
  EXPECT_EQ(FontTextAt(frame, 456, 360), "PLAY TIME 0:01:01:01");
}

TEST_F(RecordsScreens, DamagedRecordWordsAreHeldToTheirRanges) {
  // A record whose words pick texts and sprites far outside their tables.
  ScoreTable(0, 1)[0] = ScoreRecord{700, 0xFF, 0x7FFFFF00 | 99, 0x35, 3, 4, 5, INT32_MAX};
  HeadlessTraceClear();
  ArmInput(nullptr, 50);
  EXPECT_TRUE(RunScoreRecords(0, 0));
  const std::vector<TraceEntry> frame = LastFrameDraws();
  EXPECT_EQ(FontTextAt(frame, 48, 8 + 168, 8 + 199), "IMP");
  EXPECT_TRUE(DrewSprite(frame, 9, 8 + 112, 48)) << "the continue digit stops at 9";
  // Weapon codes 15 (no weapon has one) show "?", as in the replay browser.
  EXPECT_EQ(FontTextAt(frame, 48, 8 + 132, 8 + 159), "? ?");
  for (int id = 133; id <= 147; id++) {
    EXPECT_FALSE(DrewSprite(frame, id, 8 + 132, 48)) << id;
    EXPECT_FALSE(DrewSprite(frame, id, 8 + 148, 48)) << id;
  }
}

TEST_F(RecordsScreens, DetailGridCapsAndSums) {
  PlaysByWeapon(0, 0) = 123456;
  PlaysByWeapon(1, 0) = INT32_MAX;
  PlaysByWeapon(1, 1) = INT32_MAX;
  PlaysByWeapon(8, 2) = 50;   // a relic row, left out while the third character is closed
  Hiscore.totalCredits[3] = 7;
  const struct {
    const char* what;
    int32_t third, imperial;
    int32_t high, low;
    std::vector<std::pair<int, std::string>> rows;   // y, what the grid shows from x 216
    std::string total;
  } cases[] = {
      {"closed columns and rows take no space",
       0,
       0,
       0,
       123,
       {{40, "NOV STD ADV DEM TOTAL"},
        {60, "99999 0 0 0 99999"},
        {80, "99999 99999 0 0 99999"},
        {208, "99999 99999 0 0 99999"},
        {248, "0 0 0 7 7"}},
       "1230"},
      {"all open", 1, 1, 2, 123,
       {{40, "NOV STD ADV DEM IMP TOTAL"}, {80, "99999 99999 0 0 0 99999"}, {220, "0 0 50 0 0 50"},
        {268, "99999 99999 50 0 0 99999"}},
       "20000001230"},
      {"the billions are held to nine digits", 0, 0, 1234567890, 5, {}, "9999999990000000050"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Config.noContinueClears = c.third;
    Config.imperialUnlocked = c.imperial;
    Hiscore.totalScore[0] = c.high;
    Hiscore.totalScore[1] = c.low;
    // BOMB opens the detail, SHOT in its frame 3 returns, SHOT leaves; the
    // detail's frame 2 is read (its first shares a frame with the records).
    HeadlessTraceClear();
    ArmInput(Frames({RAW_BOMB, 0, 0, RAW_SHOT, 0, 0, RAW_SHOT}), 500);
    EXPECT_FALSE(RunScoreRecords(0, 0));
    const std::vector<TraceEntry> frame = TraceFrames()[1];
    EXPECT_EQ(FontTextAt(frame, 24), "RECORDZ DETAIL");
    for (const auto& [y, shown] : c.rows) EXPECT_EQ(FontTextAt(frame, y, 216), shown) << "row at y " << y;
    EXPECT_EQ(FontTextAt(frame, 416, 220), c.total);
  }
}

TEST_F(RecordsScreens, DetailOpensWithBombAndReturns) {
  // BOMB in frame 2 opens the detail; SHOT in its frame 3 returns; SHOT two
  // frames later leaves the records with their fade.
  ArmInput(Frames({0, RAW_BOMB, 0, 0, RAW_SHOT, 0, 0, RAW_SHOT}), 500);
  EXPECT_FALSE(RunScoreRecords(0, 0));
  EXPECT_EQ(PumpsSinceArm(), 3u + 34u);
  // A closing window in the detail ends both.
  ArmInput(Frames({0, RAW_BOMB}), 4);
  EXPECT_TRUE(RunScoreRecords(0, 0));
  EXPECT_EQ(PumpsSinceArm(), 4u);
}

}  // namespace
