// The HUD: the area-end tally's arithmetic and rows, the player panels with
// the continue countdown and their blend, the boss gauges, the break flash,
// the time bar and the practice limit, through the draw trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/angles.h"
#include "battle/area/hud.h"
#include "shell/bitmap_font.h"
#include "shell/menu_texts.h"
#include "support/battle_trace.h"

namespace {

using battletrace::BattleTrace;

class Hud : public BattleTrace {
 protected:
  int controller = 0;
  // Each run gets a fresh area controller with a time limit of 2400 and its slot registered in
  // AreaControllerSlot, together with zeroed tally totals for both players, PhaseLevel 8 and
  // standard difficulty.
  void SetUp() override {
    BattleTrace::SetUp();
    controller = AllocActor();
    ActorPool.field[CTRL_TYPE][controller] = OBJ_AREA_CONTROLLER;
    ActorPool.field[CTRL_TIME_LIMIT][controller] = 2400;
    AreaControllerSlot = controller;
    AreaBonusValid = false;
    AreaBonus = 0;
    AreaSpawns = AreaShootDowns = 0;
    AreaMaxCombo[0] = AreaMaxCombo[1] = 0;
    TimeBonus = 0;
    PhaseLevel = 8;
    Difficulty = 1;
    StartLives = 3;
    MaxMultiplier = 0;
    GemValueMax = 1000;
    PhaseLevelShowTimer = 0;
    CreditsLeft = 0;
    ContinuesUsed = 0;
    PracticeMode = ReplayPlayback = false;
    ContinueCountdown[0] = ContinueCountdown[1] = 0;
    BossGaugeDisplay = 0;
    ClearBossGauges();
    for (int p = 0; p < 2; p++) TallyBasicBonus[p] = AreaMagnify[p] = BonusRevision[p] = PendingBonus[p] = 0;
  }

  // The digits (font cells 0..9) drawn on row y between x0 and x1, left to right.
  static std::string Digits(int32_t y, int32_t x0, int32_t x1) {
    // Every graph cell with handle 0 to 9 on the row and inside the x range is counted as a digit.
    // They are sorted by x so the string reads left to right.
    std::vector<std::pair<int32_t, int32_t>> cells;
    for (const TraceEntry& e : Trace())
      if (e.op == TRACE_GRAPH && e.coords[1] == y && e.coords[0] >= x0 && e.coords[0] < x1 && e.handle >= 0 &&
          e.handle <= 9)
        cells.push_back({e.coords[0], e.handle});
    std::sort(cells.begin(), cells.end());
    std::string s;
    for (auto& c : cells) s += static_cast<char>('0' + c.second);
    return s;
  }
  // Player p's tally column on row y (DrawNumber of 8 cells at 292p + 120).
  static std::string TallyColumn(int p, int32_t y) { return Digits(y, 292 * p + 120, 292 * p + 120 + 96); }
  // Runs the HUD at T = limit + t.
  void HudAtTally(int32_t t) {
    // The tally runs after the 2400-frame limit, so AreaTimer 2400 + t is t frames into it.
    AreaTimer = 2400 + t;
    HeadlessTraceClear();
    DrawGameHud();
  }
};

TEST_F(Hud, TallyWorksOutTheAreaBonusRowByRow) {
  const int32_t slot = PlacePlayer(0, 100, 240);
  auto& f = ActorPool.field;
  f[PLAYER_FRICT][slot] = 20;
  f[PLAYER_GEM_STOCK][slot] = 300;
  AreaMaxCombo[0] = 35;
  AreaSpawns = 40;
  AreaShootDowns = 30;
  // Rows appear one every 16 frames; each stored value is set from the first
  // frame its row shows.
  HudAtTally(47);
  EXPECT_EQ(TallyBasicBonus[0], 0);
  HudAtTally(48);
  EXPECT_EQ(TallyBasicBonus[0], 150);
  EXPECT_EQ(AreaMagnify[0], 0);
  HudAtTally(160);   // every row shown
  struct Row { int32_t y; const char* text; const char* value; };
  // Shoot-down is 30 of 40, or 75. Area magnify is 20 + 35 + 300 = 355 (frict, combo, gems). The
  // basic and area bonuses are shown ten times their stored values: 150 appears as 1500, and the
  // stored area bonus of 150 * 355 * 100 / 100 = 53250 appears as 532500.
  const Row rows[] = {{80, "SHOOT DOWN", "75"},   {112, "PHASE LEVEL", "8"},  {144, "BASIC BONUS", "1500"},
                      {192, "FRICT ACTION", "20"}, {224, "MAX HITCOMBO", "35"}, {256, "TOTAL GEMS", "300"},
                      {288, "AREA MAGNIFY", "355"}, {320, "BONUS REVISED", "100"}, {368, "AREA BONUS", "532500"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(TallyColumn(0, r.y), r.value);
    EXPECT_EQ(TallyColumn(1, r.y), "");   // no second player
  }
  EXPECT_EQ(TallyBasicBonus[0], 150);
  EXPECT_EQ(AreaMagnify[0], 355);
  // MaxMultiplier takes on the 355 the tally reached.
  EXPECT_EQ(MaxMultiplier, 355);
  EXPECT_EQ(BonusRevision[0], 100);
  EXPECT_EQ(PendingBonus[0], 53250);
  // Each row sits on its half-transparent black band.
  int bands = 0;
  for (const TraceEntry& e : Trace())
    if (e.op == TRACE_RECTANGLE && e.coords[0] == 112 && e.blendMode == BLEND_ALPHA && e.blendStrength == 63) bands++;
  EXPECT_EQ(bands, 9);
}

TEST_F(Hud, TallyRevisionAndTimeBonusByCase) {
  struct Case {
    const char* what;
    int area, phase;
    int32_t startLives, timeBonus, difficulty;
    int32_t basic, revision;
    const char* rowZeroLabel;
  };
  const Case cases[] = {
      {"three lives", 1, 2, 3, 0, 1, 150, 100, "SHOOT DOWN"},
      {"five lives", 1, 2, 5, 0, 1, 150, 50, "SHOOT DOWN"},
      {"one life", 1, 2, 1, 0, 1, 150, 150, "SHOOT DOWN"},
      {"boss phase: time bonus", 2, 4, 3, 40, 2, 40 * 8 * 3 / 4, 100, "TIME LEFT"},
      {"area 4's early phases count shoot-downs but show the time", 4, 2, 3, 40, 1, 150, 100, "TIME LEFT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    AreaNumber = c.area;
    AreaPhase = c.phase;
    StartLives = c.startLives;
    TimeBonus = c.timeBonus;
    Difficulty = c.difficulty;
    AreaSpawns = 40;
    AreaShootDowns = 30;
    PlacePlayer(0, 100, 240);
    HudAtTally(199);
    EXPECT_EQ(TallyBasicBonus[0], c.basic);
    EXPECT_EQ(BonusRevision[0], c.revision);
    std::vector<uint32_t> labels;
    for (const TraceEntry& e : Trace())
      if (e.coords[1] == 80 && e.coords[0] == 240 && e.op == TRACE_GRAPH) labels.push_back(static_cast<uint32_t>(e.handle));
    ASSERT_FALSE(labels.empty());
    // Font handles are character codes offset by FONT_FIRST_CODE, so the first letter of the label
    // is enough to tell the two labels apart.
    EXPECT_EQ(labels[0], static_cast<uint32_t>(c.rowZeroLabel[0] - FONT_FIRST_CODE));
  }
}

TEST_F(Hud, TallyShowsNothingBeforeItsFirstRowAndLeavesTheDeadAlone) {
  const int32_t alive = PlacePlayer(0, 100, 240);
  const int32_t dead = PlacePlayer(1, 300, 240);
  ActorPool.field[PLAYER_LIFE][dead] = 0;
  ActorPool.field[PLAYER_FRICT][alive] = ActorPool.field[PLAYER_FRICT][dead] = 7;
  // Player 1 has no life left, so the tally must leave this leftover value alone.
  PendingBonus[1] = 1234;   // what an earlier phase left
  HudAtTally(15);
  // At 15 frames the first row is not due yet.
  EXPECT_EQ(AreaMagnify[0], 0);
  EXPECT_EQ(TallyColumn(0, 80), "");
  // No spawns at all: the shoot-down rate reads 0, not a division by zero.
  HudAtTally(199);
  // The tally bumps zero spawns up to 1, so the rate becomes 0 / 1 instead of a division by zero.
  EXPECT_EQ(AreaSpawns, 1);
  EXPECT_EQ(TallyColumn(0, 80), "0");
  EXPECT_EQ(TallyColumn(1, 192), "");
  // The live player's magnify is its frict of 7, while the dead player's stays 0 even though it
  // has the same frict.
  EXPECT_EQ(AreaMagnify[0], 7);
  EXPECT_EQ(AreaMagnify[1], 0);
  EXPECT_EQ(PendingBonus[1], 1234);
  // The tally ends at L + 200, and eternal babel shows none.
  HudAtTally(200);
  EXPECT_EQ(TallyColumn(0, 112), "");
  GameMode = GAME_MODE_ETERNAL_BABEL;
  HudAtTally(100);
  EXPECT_EQ(TallyColumn(0, 112), "");
}

TEST_F(Hud, PanelBypassesTheBlendCache) {
  PlacePlayer(0, 100, 240);
  // The cache believes the alpha blend at 255 is set; the panel's direct
  // call resets the library behind its back, so the cached request for the
  // same alpha is skipped and the portrait is drawn with no blend at all.
  SetBlend(BLEND_ALPHA, 255);
  const uint64_t calls = HeadlessBlendCallCount();
  HeadlessTraceClear();
  // The draw issues exactly one blend call, the panel's direct one, and the cache is left
  // believing alpha is still set.
  EXPECT_TRUE(DrawPlayerPanel(0));
  EXPECT_EQ(BlendModeCache, BLEND_ALPHA);
  const auto portrait = Drawn(TRACE_GRAPH, 80);
  ASSERT_EQ(portrait.size(), 1u);
  EXPECT_EQ(portrait[0].blendMode, BLEND_NONE);
  EXPECT_EQ(HeadlessBlendCallCount(), calls + 1);
}

TEST_F(Hud, PanelFadesUnderAPlayerAndShowsItsFields) {
  const int32_t slot = PlacePlayer(0, 100, 80);
  auto& f = ActorPool.field;
  f[PLAYER_CHARACTER][slot] = 2;
  f[PLAYER_MAX_LIFE][slot] = 5;
  f[PLAYER_LIFE][slot] = 2;
  // Mana above 99 is capped when shown, so the bar drawn below is 99 pixels wide.
  f[PLAYER_MANA][slot] = 150;          // shown as 99
  f[PLAYER_SCORE][slot] = 4321;
  f[PLAYER_BOMB_GAUGE][slot] = 40;     // character 2's yellow from 35
  ContinuesUsed = 2;
  SetBlendingMode(BLEND_NONE, 255);
  SetBlend(BLEND_NONE, 255);
  HeadlessTraceClear();
  EXPECT_TRUE(DrawPlayerPanel(0));
  const auto portrait = Drawn(TRACE_GRAPH, 130);
  ASSERT_EQ(portrait.size(), 1u);
  // The player sits at y 80 over the panel, so the portrait fades to 6 * 80 - 319 = 161.
  EXPECT_EQ(portrait[0].blendStrength, 6 * 80 - 319);
  const auto mana = Drawn(TRACE_EXTEND, 112);
  ASSERT_EQ(mana.size(), 1u);
  EXPECT_EQ(mana[0].coords[2] - mana[0].coords[0], 99);
  // Five hearts for a maximum of 5 at life 2: 2 full (cell 84) and 3 empty (cell 85).
  EXPECT_EQ(Drawn(TRACE_GRAPH, 84).size(), 2u);
  EXPECT_EQ(Drawn(TRACE_GRAPH, 85).size(), 3u);
  EXPECT_EQ(Drawn(TRACE_EXTEND, 110).size(), 1u);
  EXPECT_EQ(Drawn(TRACE_GRAPH, 129).size(), 1u);
  EXPECT_EQ(Digits(4, 68, 200), "43212");   // the score, then the continues used
}

// The life row draws a heart per life the player came in with, up to the
// screen's edge: a damaged replay's 2^31 - 1 ended no frame before.
TEST_F(Hud, LifeRowStopsAtTheScreensEdge) {
  const struct {
    int player;
    int32_t maxLife, life;
    size_t full, empty;
  } cases[] = {
      {0, 5, 4, 4, 1}, {1, 5, 5, 5, 0}, {1, 1, 0, 0, 1},
      {0, INT32_MAX, 3, 3, 23}, {1, INT32_MAX, INT32_MAX, 6, 0}, {1, 65536, 2, 2, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "player " << c.player << ", " << c.life << " of " << c.maxLife);
    ResetActors();
    const int32_t slot = PlacePlayer(c.player, 320, 240);
    // Clearing the other player's slot leaves only this panel for the test to read.
    PlayerSlots[1 - c.player] = 0;
    ActorPool.field[PLAYER_MAX_LIFE][slot] = c.maxLife;
    ActorPool.field[PLAYER_LIFE][slot] = c.life;
    HeadlessTraceClear();
    DrawPlayerPanel(c.player);   // false for a player without lives: no continue here
    const auto full = Drawn(TRACE_GRAPH, 84), empty = Drawn(TRACE_GRAPH, 85);
    EXPECT_EQ(full.size(), c.full);
    EXPECT_EQ(empty.size(), c.empty);
    for (const auto* row : {&full, &empty})
      for (const TraceEntry& e : *row) EXPECT_LT(e.coords[0], 640);
  }
}

TEST_F(Hud, DeadPlayersPanelCountsDownToContinue) {
  struct Case { const char* what; int32_t credits, difficulty, frameRate; int liveFrames; };
  // Each row is what, credits, difficulty and frame rate setting, then the number of frames the
  // panel stays up. At frame rate 0 the countdown lasts 539 frames. With frame rate 1, frames that
  // are not drawn are not counted, so it lasts 1079. Demonic difficulty, or no credits, ends the
  // panel on its first call.
  const Case cases[] = {
      {"nine seconds", 1, 2, 0, 539},
      {"demonic: no continue", 1, 3, 0, 0},
      {"no credits", 0, 1, 0, 0},
      {"thirty frames: counts on drawn frames only", 1, 1, 1, 1079},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const int32_t slot = PlacePlayer(0, 100, 240);
    ActorPool.field[PLAYER_LIFE][slot] = 0;
    CreditsLeft = c.credits;
    Difficulty = c.difficulty;
    Config.frameRate = c.frameRate;
    FrameCounter = 0;
    int live = 0;
    int lastShown = 10;
    bool countsDown = true;
    // The 1200-frame cap stops the loop even if the panel never reports an end.
    for (int n = 0; n < 1200; n++) {
      AdvanceFrameCounter();
      HeadlessTraceClear();
      if (!DrawPlayerPanel(0)) break;
      live++;
      // The countdown digit is the single cell between x 264 and 276 on row 52. It must never go
      // up, and it ends on 1.
      const std::string shown = Digits(52, 264, 276);
      if (!shown.empty()) {
        const int v = shown[0] - '0';
        countsDown = countsDown && v <= lastShown;
        lastShown = v;
      }
    }
    EXPECT_EQ(live, c.liveFrames);
    EXPECT_TRUE(countsDown);
    if (c.liveFrames > 0) {
      EXPECT_EQ(lastShown, 1);
    }
  }
}

TEST_F(Hud, BossGaugeShowsTheLastRegisteredLivingBoss) {
  auto boss = [](int32_t type, int32_t hp, int32_t maxHp) {
    const int slot = AllocActor();
    ActorPool.field[ACTOR_TYPE][slot] = type;
    ActorPool.field[ACTOR_HP][slot] = hp;
    ActorPool.field[ACTOR_MAX_HP][slot] = maxHp;
    return slot;
  };
  const int first = boss(534, 900, 1800);
  const int armoured = boss(569, 2000000, 2000000);
  AddBossGauge(first, 534 - 512);
  AddBossGauge(armoured, 569 - 512);
  // Starting from 0 at 4 pixels a frame, the display reaches 100 after 25 frames and holds there
  // for the rest of the 30.
  for (int n = 0; n < 30; n++) DrawGameHud();
  // Half the hit points: 100 pixels, reached 4 a frame.
  EXPECT_EQ(BossGaugeDisplay, 100);
  HeadlessTraceClear();
  DrawGameHud();
  const auto bar = Drawn(TRACE_EXTEND, 109);
  ASSERT_EQ(bar.size(), 1u);
  // The bar starts at x 240, so 100 pixels reach x 340.
  EXPECT_EQ(bar[0].coords[0], 240);
  EXPECT_EQ(bar[0].coords[2], 340);
  EXPECT_EQ(Drawn(TRACE_GRAPH, 97).size(), 1u);
  // Gone (its slot freed): the entry is freed as well.
  FreeActor(first);
  DrawGameHud();
  // Once the boss's slot is freed, the next draw sets its entry to 0, and the other entry keeps
  // its place.
  EXPECT_EQ(BossGaugeSlots[0], 0);
  EXPECT_EQ(BossGaugeSlots[1], armoured);
  // Sixteen entries at most.
  ClearBossGauges();
  // Only sixteen of the seventeen registrations are kept: 115 is stored last and 116 is dropped.
  for (int i = 0; i < 17; i++) AddBossGauge(100 + i, i);
  EXPECT_EQ(BossGaugeSlots[15], 115);
  EXPECT_EQ(std::count(BossGaugeSlots, BossGaugeSlots + BOSS_GAUGE_ENTRIES, 116), 0);
}

TEST_F(Hud, LongGaugeStacksWholeBarsAsMarks) {
  const int slot = AllocActor();
  ActorPool.field[ACTOR_TYPE][slot] = 622;
  // 4200 hit points make 3 whole bars of 1200 with 600 left over. Each whole bar is drawn as a
  // mark, and the remainder fills the gauge.
  ActorPool.field[ACTOR_HP][slot] = 3 * 1200 + 600;
  ActorPool.field[ACTOR_MAX_HP][slot] = 3599;
  AddBossGauge(slot, 622 - 512);
  BossGaugeDisplay = 276;
  DrawGameHud();
  // The display moves from 276 toward its target by at most 8 a frame, so it lands on 280 in one
  // frame.
  EXPECT_EQ(BossGaugeDisplay, 280);   // 600 of 1200 of 560, 8 a frame
  const auto marks = Drawn(TRACE_GRAPH, 168);
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_EQ(marks[0].coords[1], 432 - 24);
  // The gauge bar starts at x 65, so its end is 65 + 280.
  EXPECT_EQ(Drawn(TRACE_EXTEND, 109).at(0).coords[2], 280 + 65);
}

TEST_F(Hud, BreakFlashSpinsInThenSettles) {
  struct Case { int32_t b; int alpha; double scale; double angle; };
  const Case cases[] = {
      {128, 255, 1.6, (8 * 128 % 128) * PI / 64},
      {100, 255, 1.32, (8 * 100 % 128) * PI / 64},
      {60, 255, 1.0, 0.0},
      {20, 160, 1.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.b);
    SetUp();
    ActorPool.field[CTRL_BREAK_FLASH][controller] = c.b;
    DrawGameHud();
    // Each draw counts the flash down by one.
    EXPECT_EQ(ActorPool.field[CTRL_BREAK_FLASH][controller], c.b - 1);
    const auto flash = Drawn(TRACE_ROTA, 107);
    ASSERT_EQ(flash.size(), 1u);
    EXPECT_EQ(flash[0].blendStrength, c.alpha);
    EXPECT_DOUBLE_EQ(flash[0].scale, c.scale);
    EXPECT_DOUBLE_EQ(flash[0].angle, c.angle);
  }
}

TEST_F(Hud, TimeBarMarkerTravelsAndFades) {
  struct Case { int32_t T, limit; int32_t x; int alpha; int32_t frame; };
  const Case cases[] = {
      {-200, 2400, 255, 0, 1088 + (3896 / 8) % 6}, {-10, 2400, 259, 215, 1088 + (4086 / 8) % 6},
      {900, 2400, 289, 255, 1088 + (4996 / 8) % 6}, {2410, 2400, 339, 215, 1088 + (6506 / 8) % 6},
      {5000, 3000, 362, 0, 1088 + (9096 / 8) % 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.T);
    SetUp();
    AreaTimer = c.T;
    ActorPool.field[CTRL_TIME_LIMIT][controller] = c.limit;
    ActorPool.field[CTRL_BREAK_QUOTA][controller] = 37;
    DrawGameHud();
    const auto marker = Drawn(TRACE_GRAPH, c.frame);
    ASSERT_EQ(marker.size(), 1u);
    EXPECT_EQ(marker[0].coords[0], c.x);
    EXPECT_EQ(marker[0].blendStrength, c.alpha);
    // A time limit above 2400 switches the bar's background to cell 1095.
    EXPECT_EQ(Drawn(TRACE_GRAPH, c.limit > 2400 ? 1095 : 1075).size(), 1u);
    // The break quota of 37 is printed at row 460.
    EXPECT_EQ(Digits(460, 360, 408), "37");
  }
}

TEST_F(Hud, AreaPictureRisesThroughTheFirstIntro) {
  struct Case { int32_t T; int alpha; };   // 0: not drawn
  // The picture is drawn only for T from -119 to -9. Its alpha rises by 4 a frame, 4 * (T + 120),
  // up to 224 at -64, then falls as 4 * (-8 - T), giving 220 at -63 and 4 at -9.
  const Case cases[] = {{-121, 0}, {-120, 0}, {-119, 4}, {-64, 224}, {-63, 220}, {-9, 4}, {-8, 0}, {10, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.T);
    SetUp();
    AreaNumber = 3;
    AreaTimer = c.T;
    DrawGameHud();
    const auto picture = Drawn(TRACE_ROTA, 4084 + 3);
    ASSERT_EQ(picture.size(), c.alpha > 0 ? 1u : 0u);
    if (c.alpha > 0) {
      EXPECT_EQ(picture[0].blendMode, BLEND_ADD);
      EXPECT_EQ(picture[0].blendStrength, c.alpha);
      // The picture rises half a pixel a frame: at T -64 it is at y 296 + 32 = 328.
      EXPECT_EQ(picture[0].coords[1], 296 - c.T / 2);
    }
  }
  // Phase 2 has no picture.
  SetUp();
  AreaPhase = 2;
  AreaTimer = -64;
  DrawGameHud();
  // Cell 4085 is the area picture handle, 4084 + AreaNumber, for area 1.
  EXPECT_TRUE(Drawn(TRACE_ROTA, 4085).empty());
}

TEST_F(Hud, PracticeLimitByClearedAreas) {
  struct Case { int32_t difficulty; uint32_t bits; int limit; int want; };
  // Each row is difficulty, cleared-area bits, the limit passed in and the expected highest
  // practice area. With nothing cleared the answer is 1. With areas 2 and 3 cleared it is 3, and
  // area 5 cleared is capped at the limit of 4. At difficulty 2 the same bits do not count.
  const Case cases[] = {
      {1, 0u, 5, 1},
      {1, (1u << (6 + 1)) | (1u << (6 + 2)), 5, 3},   // areas 2 and 3 at STANDARD
      {1, 1u << (6 + 4), 4, 4},                       // area 5, limited to 4
      {2, (1u << (6 + 1)) | (1u << (6 + 2)), 5, 1},   // another difficulty's areas
  };
  for (const Case& c : cases) {
    Difficulty = c.difficulty;
    Config.clearedAreas = static_cast<int32_t>(c.bits);
    EXPECT_EQ(GetMaxPracticeArea(c.limit), c.want) << c.bits;
  }
  // The cleared areas are put back to 0 because Config is global.
  Config.clearedAreas = 0;
}

}  // namespace
