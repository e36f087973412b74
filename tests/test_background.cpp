// The area backgrounds: scroll, phase-intro events, shake, time stop and the
// layers of each area, through the draw trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/angles.h"
#include "support/battle_trace.h"

namespace {

using battletrace::BattleTrace;
using Background = BattleTrace;

// One game frame's background: the frame counter moves on first, as in the game.
void Frame(int area) {
  // The counter advances before drawing, so a test that sets FrameCounter to 0 sees its first
  // drawn frame at count 1, and the period's first multiple lands after exactly `period` frames.
  AdvanceFrameCounter();
  DrawBackground(area);
}

// Each case runs one intro frame (AreaTimer -50) and one play frame (AreaTimer 10). It checks the
// vertical drift each adds to ScrollPosB and whether the intro frame sets Gravity.
TEST_F(Background, PhaseIntroEventsAndEveryFrameDrift) {
  struct Case {
    int area, phase;
    int32_t introDriftB, gravity;   // one intro frame (T < 0); gravity 7: left alone
    int32_t playDriftB;             // one frame of the phase proper
  };
  const Case cases[] = {
      {1, 1, 0, 1, 0},  {1, 2, 1, 7, 0},  {1, 3, -5, -1, 0}, {1, 4, 4, 1, 0},  {1, 5, -1, 7, 0},
      {2, 1, 3, 1, 0},  {2, 2, -2, 7, 0}, {2, 3, 1, 7, 0},   {2, 4, 1, 7, 0},  {2, 5, -3, 7, 0},
      {3, 1, 0, 0, 0},  {3, 2, 3, 7, 0},  {3, 3, 2, 7, 0},   {3, 4, 4, 7, 1},  {3, 5, 0, 7, 0},
      {4, 1, 12, 1, 2}, {4, 4, 12, 1, 2}, {5, 2, 0, 1, 0},   {7, 1, 0, 0, 0},  {8, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "area " << c.area << " phase " << c.phase);
    // The fixture's SetUp runs only once per TEST_F, so each case calls it again. Without this,
    // scroll, gravity and timers would carry over from the previous case.
    SetUp();
    AreaPhase = c.phase;
    Gravity = 7;
    AreaTimer = -50;
    Frame(c.area);
    EXPECT_EQ(ScrollPosB, c.introDriftB);
    EXPECT_EQ(Gravity, c.gravity);
    // Zeroing here makes the second check measure only the play frame's drift, not the intro drift
    // plus the play drift.
    ScrollPosB = 0;
    AreaTimer = 10;
    Frame(c.area);
    EXPECT_EQ(ScrollPosB, c.playDriftB);
    // The timer counts intro and play frames alike, one per frame.
    EXPECT_EQ(BackgroundTimer, 2);
  }
}

// The speed starts at 23 and drops by one each `period` frames until it reaches the area's floor.
// The slowest case needs 23 steps of 16, which is 368 frames, well within the 2000 run.
TEST_F(Background, ScrollSpeedDecaysToEachAreasFloor) {
  struct Case { int area, phase; int32_t floor; int period; };
  const Case cases[] = {
      {1, 1, 5, 16}, {2, 3, 5, 16}, {3, 2, 5, 16}, {3, 4, 0, 16}, {4, 1, 0, 16}, {5, 1, 2, 4}, {7, 4, 4, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "area " << c.area << " phase " << c.phase);
    SetUp();
    AreaPhase = c.phase;
    AreaTimer = 10;
    ScrollSpeed = 23;
    FrameCounter = 0;   // the first decay falls on the period's first multiple
    // After `period` frames the counter equals `period`, its first multiple, so exactly one decay
    // has happened: 23 becomes 22.
    for (int n = 1; n <= c.period; n++) Frame(c.area);
    EXPECT_EQ(ScrollSpeed, 22);
    for (int n = 0; n < 2000; n++) Frame(c.area);
    EXPECT_EQ(ScrollSpeed, c.floor);
    // After thousands of frames at speed, area 1 still keeps its horizontal scroll wrapped into
    // 0..255.
    if (c.area == 1) {
      EXPECT_GE(ScrollPosA, 0);
      EXPECT_LT(ScrollPosA, 256);
    }
  }
}

// The row graphic 3079 rests at x -128, so adding 128 gives the shake offset. Over 300 shaken
// frames it spans -15..18, and ScreenShake counts down one per frame to 0.
TEST_F(Background, ShakeOffsetsEveryLayerUntilItRunsOut) {
  ScreenShake = 300;
  int low = 99, high = -99;
  for (int n = 0; n < 300; n++) {
    // Cleared each frame so that .at(0) reads this frame's first row and not a stale one.
    HeadlessTraceClear();
    Frame(8);
    const int32_t sx = Drawn(TRACE_GRAPH, 3079).at(0).coords[0] + 128;
    low = std::min(low, sx);
    high = std::max(high, sx);
  }
  EXPECT_EQ(low, -15);
  EXPECT_EQ(high, 18);
  EXPECT_EQ(ScreenShake, 0);
  // 600 random draws over 300 shaken frames means two draws per frame.
  EXPECT_EQ(DrawsSinceSeed(), 600);
  // While time stands the shake waits and nothing scrolls.
  SetUp();
  ScreenShake = 5;
  // With time stopped the frame leaves shake, timer and scroll untouched, and it makes no random
  // draws.
  TimeStop = 1;
  ScrollSpeed = 10;
  Frame(2);
  EXPECT_EQ(ScreenShake, 5);
  EXPECT_EQ(BackgroundTimer, 0);
  EXPECT_EQ(ScrollPosA, 0);
  EXPECT_EQ(DrawsSinceSeed(), 0);
}

// The fill is told apart as a first entry that is a rectangle whose third coordinate is 640. Its
// colour is read from the trace handle. Time stop or impact pause switches the fill colour and
// draws every later layer subtractive.
TEST_F(Background, TimeStopFillAndSubtractiveLayers) {
  struct Case { const char* what; int area, phase; int32_t timeStop, impactPause; bool fill; uint32_t colour; };
  const Case cases[] = {
      {"running", 1, 1, 0, 0, true, 0x20003F},
      {"time stop", 1, 1, 3, 0, true, 0x5F5F7F},
      {"impact pause", 2, 1, 0, 2, true, 0x5F5F7F},
      {"area 3 keeps the last frame", 3, 2, 3, 0, false, 0},
      {"area 3's last phase fills", 3, 5, 3, 0, true, 0x5F5F7F},
      {"area 6 draws only the fill", 6, 1, 0, 0, true, 0x20003F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    AreaPhase = c.phase;
    BackgroundTimer = 500;   // the fading layers are up
    TimeStop = c.timeStop;
    ImpactPause = c.impactPause;
    Frame(c.area);
    const auto trace = Trace();
    // Guards the trace[0] reads below whenever a fill is expected.
    ASSERT_FALSE(c.fill && trace.empty());
    const bool filled = !trace.empty() && trace[0].op == TRACE_RECTANGLE && trace[0].coords[2] == 640;
    EXPECT_EQ(filled, c.fill);
    if (filled) {
      EXPECT_EQ(static_cast<uint32_t>(trace[0].handle), c.colour);
    }
    if (c.area == 6) {
      EXPECT_EQ(trace.size(), 1u);
    }
    // Either counter being positive counts as stopped. After the fill, every entry must then be
    // subtractive at strength 127, and in running cases none may be.
    const bool stopped = c.timeStop + c.impactPause > 0;
    for (size_t i = filled ? 1 : 0; i < trace.size(); i++) {
      if (stopped) {
        EXPECT_EQ(trace[i].blendMode, BLEND_SUB) << i;
        EXPECT_EQ(trace[i].blendStrength, 127) << i;
      } else {
        EXPECT_NE(trace[i].blendMode, BLEND_SUB) << i;
      }
    }
  }
}

// At frame rate 1, odd frames advance the timer and scroll (+8) but draw nothing and use no random
// numbers. The even frame draws, and with ScrollPosB at 200 its near glow costs one draw.
TEST_F(Background, ThirtyFramesScrollOnOddFramesWithoutDrawingOrFlicker) {
  Config.frameRate = 1;
  AreaPhase = 2;
  AreaTimer = 10;
  ScrollPosB = 200;   // the near glow flickers once Y passes 120
  FrameCounter = 0;
  Frame(1);           // frame 1: odd
  EXPECT_EQ(HeadlessTraceCount(), 0);
  EXPECT_EQ(BackgroundTimer, 1);
  EXPECT_EQ(ScrollPosA, 8);
  EXPECT_EQ(DrawsSinceSeed(), 0);
  Frame(1);           // frame 2: drawn, with one flicker draw
  EXPECT_GT(HeadlessTraceCount(), 0);
  EXPECT_EQ(DrawsSinceSeed(), 1);
  // An area's spawns still happen on the odd frames.
  SetUp();
  Config.frameRate = 1;
  AreaPhase = 4;
  FrameCounter = 0;
  // Frame 1 is odd, yet area 4 phase 4 still spawns one scenery object.
  Frame(4);
  EXPECT_EQ(SceneryCount, 1);
}

// Over eight frames the bubble count rises by phase (2, 4, 6, 8, 8). Each bubble uses two random
// draws, starts at y 512 and rises at a speed between 4 and 8.
TEST_F(Background, AreaFourBubblesRiseMoreOftenEachPhase) {
  const int perEightFrames[5] = {2, 4, 6, 8, 8};
  for (int phase = 1; phase <= 5; phase++) {
    SCOPED_TRACE(phase);
    SetUp();
    AreaPhase = phase;
    AreaTimer = 10;
    for (int n = 0; n < 8; n++) Frame(4);
    EXPECT_EQ(SceneryCount, perEightFrames[phase - 1]);
    EXPECT_EQ(DrawsSinceSeed(), 2 * perEightFrames[phase - 1]);
    // This assumes a fresh pool fills consecutive slots from POOL_FIRST_SLOT.
    for (int slot = POOL_FIRST_SLOT; slot < POOL_FIRST_SLOT + SceneryCount; slot++) {
      EXPECT_EQ(SceneryPool.field[SCENERY_TYPE][slot], OBJ_BUBBLE);
      EXPECT_EQ(SceneryPool.field[SCENERY_POS_Y][slot], 512);
      EXPECT_LE(SceneryPool.field[SCENERY_VEL_Y][slot], -4);
      EXPECT_GE(SceneryPool.field[SCENERY_VEL_Y][slot], -8);
    }
  }
}

// Area 5 adds one bubble a frame, so 200 frames give 200. Each starts on the top edge or the right
// edge and never moves upward.
TEST_F(Background, AreaFiveBubblesEnterFromTheTopOrTheRight) {
  for (int n = 0; n < 200; n++) Frame(5);
  ASSERT_EQ(SceneryCount, 200);
  for (int slot = POOL_FIRST_SLOT; slot < POOL_FIRST_SLOT + 200; slot++) {
    const int32_t x = SceneryPool.field[SCENERY_POS_X][slot], y = SceneryPool.field[SCENERY_POS_Y][slot];
    EXPECT_TRUE((y == 0 && x >= 0 && x <= 640) || (x == 640 && y > 0 && y <= 640)) << x << "," << y;
    EXPECT_GE(SceneryPool.field[SCENERY_VEL_Y][slot], 0);
  }
}

// Runs the whole 200-frame intro of area 2 phase 2. SlowWaitFlag is on from T -99 through -21, so
// it is set at t = T + 100 = 1 and cleared at t 80. The net flash change sums to 27 rises of 8
// plus 11 of 12. The drift of -2 a frame over 200 frames ends at -400.
TEST_F(Background, AreaTwoExplosionTimeline) {
  AreaPhase = 2;
  int firstSlowWait = 0, lastSlowWait = 0;
  int32_t flash = 0;
  for (int32_t T = -200; T < 0; T++) {
    AreaTimer = T;
    const int32_t before = ScreenFlash;
    Frame(2);
    flash += ScreenFlash - before;
    // Zero works as "not yet seen" because T never reaches 0 in this loop.
    if (SlowWaitFlag && firstSlowWait == 0) firstSlowWait = T;
    if (SlowWaitFlag) lastSlowWait = T;
  }
  EXPECT_EQ(firstSlowWait, -99);    // t = 1
  EXPECT_EQ(lastSlowWait, -21);     // cleared at t = 80
  EXPECT_FALSE(SlowWaitFlag);
  EXPECT_EQ(flash, 27 * 8 + 11 * 12);
  EXPECT_EQ(ScrollPosB, -400);
}

// Area 2 emits debris every fourth background tick (2, 6, 10, 14 within 16 frames) in phases 1 to
// 3. Phase 1 does so only during its intro. Debris starts at x 704, beyond the 640-wide field, and
// is drawn additively.
TEST_F(Background, DebrisCrossesAreaTwoInItsFirstThreePhases) {
  struct Case { int phase; int32_t T; int spawned; };
  const Case cases[] = {{1, -50, 4}, {1, 10, 0}, {2, 10, 4}, {3, 10, 4}, {4, 10, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "phase " << c.phase << " T " << c.T);
    SetUp();
    AreaPhase = c.phase;
    AreaTimer = c.T;
    std::vector<int32_t> timers;   // the background timer of each frame that made debris
    for (int n = 0; n < 16; n++) {
      const int before = SceneryCount;
      Frame(2);
      if (SceneryCount > before) timers.push_back(BackgroundTimer);
    }
    EXPECT_EQ(SceneryCount, c.spawned);
    const std::vector<int32_t> expected = {2, 6, 10, 14};
    EXPECT_EQ(timers, c.spawned > 0 ? expected : std::vector<int32_t>());
    if (c.spawned > 0) {
      EXPECT_EQ(SceneryPool.field[SCENERY_TYPE][POOL_FIRST_SLOT], OBJ_DEBRIS);
      EXPECT_EQ(SceneryPool.field[SCENERY_POS_X][POOL_FIRST_SLOT], 704);
      EXPECT_EQ(SceneryPool.field[SCENERY_BLEND_MODE][POOL_FIRST_SLOT], BLEND_ADD);
    }
  }
  // Its numbers are drawn sprite first, then speed, then height.
  SetUp();
  AreaPhase = 2;
  AreaTimer = 10;
  Frame(2);
  Frame(2);
  ASSERT_EQ(SceneryCount, 1);
  // Reseeding replays the generator. This only matches if the debris's three draws are the first
  // since the fixture seeded with SEED, so their order (sprite, speed, height) is what this
  // checks.
  SeedRandom(battletrace::SEED);
  const int32_t sprite = 2185 + GetRandomInt(3);
  const int32_t speed = 1024 + GetRandomInt(1024);
  const int32_t y = GetRandomInt(480);
  EXPECT_EQ(SceneryPool.field[SCENERY_GRAPHIC][POOL_FIRST_SLOT], sprite);
  EXPECT_EQ(SceneryPool.field[SCENERY_SPEED][POOL_FIRST_SLOT], speed);
  EXPECT_EQ(SceneryPool.field[SCENERY_POS_Y][POOL_FIRST_SLOT], y);
}

// The wreck is steered into a scenery slot exactly at T -160, and only in area 3 phase 3 or area 7
// phase 4 in missions 18 and 21. HeldWreckSlot must agree with WreckSlot.
TEST_F(Background, WreckArrivesAtItsMoment) {
  struct Case { const char* what; int area, phase, mission; int32_t T; bool wreck; };
  const Case cases[] = {
      {"area 3 phase 3", 3, 3, -1, -160, true}, {"a frame early", 3, 3, -1, -161, false},
      {"area 3 phase 2", 3, 2, -1, -160, false}, {"mission 18", 7, 4, 18, -160, true},
      {"mission 21", 7, 4, 21, -160, true},      {"mission 17", 7, 4, 17, -160, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    AreaPhase = c.phase;
    MissionNumber = c.mission;
    AreaTimer = c.T;
    Frame(c.area);
    if (!c.wreck) {
      // Without a wreck, WreckSlot stays at 0.
      EXPECT_EQ(WreckSlot, 0);
      continue;
    }
    ASSERT_EQ(HeldWreckSlot(), WreckSlot);
    const auto& f = SceneryPool.field;
    EXPECT_EQ(f[SCENERY_POS_X][WreckSlot], -1024);
    EXPECT_EQ(f[SCENERY_POS_Y][WreckSlot], -128);
    EXPECT_EQ(f[SCENERY_VEL_X][WreckSlot], 16);
    EXPECT_EQ(f[SCENERY_VEL_Y][WreckSlot], 1);
  }
  // A full pool: no slot to steer.
  SetUp();
  while (AllocSceneryObject() >= 0) SceneryPool.field[SCENERY_TYPE][SceneryCursor] = OBJ_BUBBLE;
  AreaPhase = 3;
  AreaTimer = -160;
  Frame(3);
  // A failed allocation leaves -1 in WreckSlot while HeldWreckSlot stays 0.
  EXPECT_EQ(WreckSlot, -1);
  EXPECT_EQ(HeldWreckSlot(), 0);
}

TEST_F(Background, AreaOneRowsFollowScrollPlayersAndSlowMotion) {
  PlacePlayer(0, 100, 240);
  ScrollPosA = 40;
  ScrollSpeed = 0;
  SlowMotion = 5;
  BackgroundTimer = 399;   // 400 once the frame runs
  AreaTimer = 10;
  Frame(1);
  const auto moon = Drawn(TRACE_ROTA, 3074);
  ASSERT_EQ(moon.size(), 1u);
  // The moon's x and y depend on the scroll, and its brightness on slow motion; expected values
  // are written as base minus shift.
  EXPECT_EQ(moon[0].coords[0], 740 - 20);
  EXPECT_EQ(moon[0].coords[1], 100 - 120);
  const auto far = Drawn(TRACE_GRAPH, 3072);
  // Six far tiles spaced 128 apart: -40 + 5 × 128 = 600.
  ASSERT_EQ(far.size(), 6u);   // x -40 .. 600
  EXPECT_EQ(far[0].coords[0], -40);
  // Lowered by the player's y over 24: 240 / 24 = 10, so y is 22.
  EXPECT_EQ(far[0].coords[1], 32 - 240 / 24);
  EXPECT_EQ(far[0].brightR, 160 - 40);
  EXPECT_EQ(far[0].brightG, 128 - 40);
  EXPECT_EQ(far[0].brightB, 191 + 20);
  const auto near = Drawn(TRACE_GRAPH, 3073);
  ASSERT_FALSE(near.empty());
  EXPECT_EQ(near[0].coords[0], (256 - 60) % 128 - 128);
  EXPECT_EQ(near[0].coords[1], 352 - 10);
  EXPECT_TRUE(Drawn(TRACE_GRAPH, 3075).empty());
  // Climbed into the clouds (phase 3): the clouds replace the hills.
  SetUp();
  AreaPhase = 3;
  // Climbed high enough (ScrollPosB -800) that the clouds take the hills' place and sit at y 0.
  ScrollPosB = -800;
  AreaTimer = 10;
  Frame(1);
  EXPECT_TRUE(Drawn(TRACE_GRAPH, 3072).empty());
  const auto clouds = Drawn(TRACE_GRAPH, 3075);
  ASSERT_FALSE(clouds.empty());
  EXPECT_EQ(clouds[0].coords[1], 0);
}

// The entries of one band share a y and come consecutively, so a change of y starts a new row.
// Lower rows are wider and brighter, and each entry is a square.
TEST_F(Background, AreaTwoRuinBandsRecedeInRows) {
  ScrollPosB = 40;
  AreaTimer = 10;
  Frame(2);
  struct Row { int32_t y, w, c; };
  const Row rows[] = {{24, 160, 47}, {65, 176, 71}, {177, 208, 119}, {327, 240, 167}};
  std::vector<Row> seen;
  for (const TraceEntry& e : Drawn(TRACE_EXTEND, 3076)) {
    const Row r{e.coords[1], e.coords[2] - e.coords[0], e.brightR};
    if (seen.empty() || seen.back().y != r.y) seen.push_back(r);
    EXPECT_EQ(e.coords[3] - e.coords[1], r.w);   // squares
  }
  ASSERT_EQ(seen.size(), 4u);
  for (size_t i = 0; i < 4; i++) {
    EXPECT_EQ(seen[i].y, rows[i].y) << i;
    EXPECT_EQ(seen[i].w, rows[i].w) << i;
    EXPECT_EQ(seen[i].c, rows[i].c) << i;
  }
}

TEST_F(Background, FarScrollSkipsWholeTilesInOneStep) {
  // Scrolled a million pixels: the first tile drawn is the one the tile
  // count reaches, without walking there.
  ScrollPosA = 1000030 - 8;   // the frame adds the speed 8
  AreaTimer = 10;
  Frame(5);
  auto trace = Trace();
  std::vector<TraceEntry> tiles;
  for (const TraceEntry& e : trace)
    if (e.op == TRACE_GRAPH) tiles.push_back(e);
  ASSERT_EQ(tiles.size(), 11u);
  EXPECT_EQ(tiles[0].coords[0], -30);
  EXPECT_EQ(tiles[0].handle, STRIPS_FLOOR + 15625 % 16);
  EXPECT_EQ(tiles[0].coords[1], -16);

  // Area 7 counts the same tiles in sevens; every seventh is the turned gate.
  SetUp();
  ScrollPosA = 1000030 - 8;
  ScrollSpeed = 8;
  // 100 is not a multiple of 16, so the speed stays 8. DrawBackground is called directly because
  // no counter step is wanted.
  FrameCounter = 100;   // no decay this frame
  AreaTimer = 10;
  DrawBackground(7);
  trace = Trace();
  const auto gates = Drawn(TRACE_ROTA, 3091);
  ASSERT_EQ(gates.size(), 1u);
  // The gate is the sixth tile drawn (offset 5 × 64), centred with +32 and turned three quarters.
  EXPECT_EQ(gates[0].coords[0], -30 + 5 * 64 + 32);
  EXPECT_EQ(gates[0].coords[1], -16 + 256);
  EXPECT_DOUBLE_EQ(gates[0].angle, 3 * PI / 2);
  EXPECT_EQ(Drawn(TRACE_GRAPH, STRIPS_SIX + 15625 % 7).at(0).coords[0], -30);

  // Area 8's column climbs by whole rows too.
  SetUp();
  // Area 8 adds 1, making 1000003: 15625 rows of 64 plus 3. The first row is at -128 + 3 = -125,
  // and its mirrored twin is at x 320.
  ScrollPosB = 1000003 - 1;
  Frame(8);
  const auto rows = Drawn(TRACE_GRAPH, 3079);
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[0].coords[1], -125);
  EXPECT_EQ(rows[0].coords[0], -128);
  EXPECT_EQ(Drawn(TRACE_MIRRORED, 3079).at(0).coords[0], 320);
}

TEST_F(Background, AreaFourPillarsBrightenEveryFourthRowAndTheFloorCloses) {
  // After the +2 the scroll is 3530, which is 55 rows of 64 plus 10. Rows therefore start at y
  // -10, and the fourth and eighth drawn are the bright ones (252 against 63).
  ScrollPosB = 3200 + 64 * 5 + 10 - 2;   // the frame adds 2
  AreaTimer = 10;
  Frame(4);
  const auto pillars = Drawn(TRACE_GRAPH, 3079);
  ASSERT_GE(pillars.size(), 8u);
  const int32_t want[8][2] = {{-10, 63}, {54, 63}, {118, 63}, {182, 252},
                              {246, 63}, {310, 63}, {374, 63}, {438, 252}};
  for (int i = 0; i < 8; i++) {
    EXPECT_EQ(pillars[i].coords[1], want[i][0]) << i;
    EXPECT_EQ(pillars[i].blendStrength, want[i][1]) << i;
  }
  // The last intro carries the view to the bottom: the floor at -16.
  SetUp();
  AreaPhase = 5;
  // At the end of the last intro the floor strip closes the view at y -16, and none of the 16 deep
  // bands is drawn.
  ScrollPosB = 1568 * 16;
  AreaTimer = 0;
  Frame(4);
  const auto floor = Drawn(TRACE_GRAPH, STRIPS_FLOOR + 9);
  ASSERT_EQ(floor.size(), 1u);
  EXPECT_EQ(floor[0].coords[0], 576);
  EXPECT_EQ(floor[0].coords[1], -16);
  EXPECT_EQ(floor[0].brightR, 128);
  for (int k = 0; k < 16; k++) EXPECT_TRUE(Drawn(TRACE_EXTEND, BANDS_DEEP + k).empty()) << k;
}

TEST_F(Background, AreaThreeGridFadesInOverTheLastFrame) {
  AreaPhase = 2;
  BackgroundTimer = 99;
  ScrollPosA = 30 - 8;
  AreaTimer = 10;
  FrameCounter = 100;
  // DrawBackground is called directly so FrameCounter stays at 100, while the background timer
  // still advances from 99 to 100.
  DrawBackground(3);
  const auto grid = Drawn(TRACE_GRAPH, 4081);
  ASSERT_FALSE(grid.empty());
  // (30 + 1024) mod 128 is 30, so the grid starts at x -30.
  EXPECT_EQ(grid[0].coords[0], -((30 + 1024) % 128));
  EXPECT_EQ(grid[0].blendMode, BLEND_ALPHA);
  EXPECT_EQ(grid[0].blendStrength, 100);
  EXPECT_EQ(grid[0].transparentOrFill, 0);
  EXPECT_EQ(grid[0].brightR, 1 + 80);
}

}  // namespace
