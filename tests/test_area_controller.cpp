// The area controller: the script operations on small tables, the phase
// clock, time over, bonuses and the phase change, the missions and eternal
// babel, the area title; and the authored area scripts themselves.
#include <gtest/gtest.h>

#include <vector>

#include "battle/area/area_controller.h"
#include "battle/area/hud.h"
#include "shell/hiscore.h"
#include "support/battle_trace.h"

namespace {

using battletrace::BattleTrace;

// A section marker closes each table here. RunStageScript halts on it and leaves pc pointing at
// it. pc counts four per instruction, so a marker at index 5 holds pc at 20.
constexpr ScriptInstruction MARKER{SOP_SECTION, 0, 0, 0};
// Each builder fills op and the a, b, c operands. A wait's count sits in c, a spawn puts its type,
// x and y in a, b and c, and Set writes value b into controller field a.
constexpr ScriptInstruction Wait(int32_t c) { return {SOP_WAIT, 0, 0, c}; }
constexpr ScriptInstruction WaitClear(int32_t c) { return {SOP_WAIT_CLEAR, 0, 0, c}; }
constexpr ScriptInstruction Spawn(int32_t type, int32_t x, int32_t y) { return {SOP_SPAWN, type, x, y}; }
constexpr ScriptInstruction Set(int32_t field, int32_t v) { return {SOP_SET, field, v, 0}; }
// Loop adds one to field a and jumps by c instructions while that field is still below b. From
// index 3, a jump of -2 lands on index 1.
constexpr ScriptInstruction Loop(int32_t field, int32_t below, int32_t jump) { return {SOP_LOOP, field, below, jump}; }

// Fixture for one area controller. It resets the scoring and phase globals a case reads, spawns a
// controller for the current AreaNumber and publishes its slot in AreaControllerSlot.
class Controller : public BattleTrace {
 protected:
  // Actor slot of the controller under test; F reads and writes its fields.
  int slot = 0;
  // Cases that loop over inputs call SetUp again, so each one starts from these values with a
  // freshly spawned controller.
  void SetUp() override {
    BattleTrace::SetUp();
    StartLives = 3;
    Difficulty = 1;
    PhaseLevel = 8;
    PracticeMode = ReplayPlayback = false;
    Config.storyDemoOff = 0;
    Config.clearedAreas = 0;
    Config.continueCode = 0;
    EnemyCount = 0;
    AreaBonus = 0;
    AreaBonusValid = true;
    TimeBonus = 0;
    GemValueMax = 1000;
    for (int p = 0; p < 2; p++) PendingBonus[p] = TallyBasicBonus[p] = 0;
    slot = SpawnAreaController(AreaNumber);
    AreaControllerSlot = slot;
  }
  // Returns a reference into the pool, so a test can both read a controller field and set it, as
  // AtClock does for the clock.
  int32_t& F(int k) { return ActorPool.field[k][slot]; }
  // Runs a small table from its first instruction for n frames; pc and wait
  // carried from frame to frame as the controller does.
  std::vector<int> RunTable(const std::vector<ScriptInstruction>& t, int frames, int32_t& pc, int32_t& wait) {
    std::vector<int> spawnsPerFrame;
    for (int n = 0; n < frames; n++) {
      // AreaSpawns counts the spawns the script makes, so its rise over one call gives that
      // frame's spawns.
      const int32_t before = AreaSpawns;
      RunStageScript(t.data(), static_cast<int32_t>(t.size()), slot, pc, wait);
      spawnsPerFrame.push_back(AreaSpawns - before);
    }
    return spawnsPerFrame;
  }
  // The frame at which the phase controller stands at clock c.
  void AtClock(int32_t c) { F(CTRL_AREA_CLOCK) = c; }
  // Counts every pool slot holding the type, whoever spawned it.
  int Actors(int32_t type) {
    int n = 0;
    for (int s = 0; s < ACTOR_SLOTS; s++) n += ActorPool.field[ACTOR_TYPE][s] == type;
    return n;
  }
};

TEST_F(Controller, WaitCountsItsFirstFrameAndSpawnsFollowAtOnce) {
  const std::vector<ScriptInstruction> t = {Wait(10), Spawn(514, 100, 200), Set(25, 7), Spawn(515, 300, 400),
                                            Wait(5), MARKER};
  int32_t pc = 0, wait = 0;
  const auto spawns = RunTable(t, 16, pc, wait);
  // The wait holds ten frames, counting the first; the spawns, the set and
  // the spawn after it all run in the eleventh.
  for (int n = 0; n < 10; n++) EXPECT_EQ(spawns[n], 0) << n;
  EXPECT_EQ(spawns[10], 2);
  EXPECT_EQ(F(25), 7);
  // The second wait is entered in frame 10, after the spawns, and holds through frame 14. Frame 15
  // reaches the marker, so sixteen frames end with pc on it.
  EXPECT_EQ(spawns[14], 0);
  EXPECT_EQ(pc, 4 * 5);          // the marker: the script is finished, pc stays
  EXPECT_EQ(wait, 0);
  // Exactly one 514 came out of its single spawn.
  const int first = Actors(514) == 1 ? 1 : 0;
  EXPECT_EQ(first, 1);
  // Each 515 stands at the spawn's own x and y.
  for (int s = 0; s < ACTOR_SLOTS; s++) {
    if (ActorPool.field[ACTOR_TYPE][s] != 515) continue;
    EXPECT_EQ(ActorPool.field[ACTOR_POS_X][s], 300);
    EXPECT_EQ(ActorPool.field[ACTOR_POS_Y][s], 400);
  }
}

TEST_F(Controller, LoopRunsItsBodyTheNumberOfTimesGiven) {
  struct Case { int32_t below; int times; };
  // Field 25 starts at 0, and each pass spawns, waits three frames and then the loop raises it.
  // With below 2, the first pass leaves 1 and jumps back to the spawn; the second leaves 2 and
  // falls through to the long wait. Four passes take about 12 frames, well inside the 40 run.
  for (const Case& c : {Case{2, 2}, Case{1, 1}, Case{4, 4}}) {
    SCOPED_TRACE(c.below);
    SetUp();
    const std::vector<ScriptInstruction> t = {Set(25, 0), Spawn(514, 600, 100), Wait(3), Loop(25, c.below, -2),
                                              Wait(1000)};
    int32_t pc = 0, wait = 0;
    RunTable(t, 40, pc, wait);
    EXPECT_EQ(Actors(514), c.times);
    EXPECT_EQ(F(25), c.times);
  }
}

TEST_F(Controller, WaitClearEndsEarlyOnAnEmptyField) {
  const std::vector<ScriptInstruction> t = {WaitClear(300), Spawn(514, 600, 100), MARKER};
  int32_t pc = 0, wait = 0;
  // A nonzero EnemyCount keeps a WAIT_CLEAR waiting.
  EnemyCount = 3;
  RunTable(t, 50, pc, wait);
  EXPECT_EQ(pc, 0);
  // The wait field counts up the frames spent, here 50, while pc stays on the instruction.
  EXPECT_EQ(wait, 50);
  EnemyCount = 0;
  const auto spawns = RunTable(t, 2, pc, wait);
  EXPECT_EQ(spawns[0], 0);   // this frame ends the wait
  EXPECT_EQ(spawns[1], 1);
  EXPECT_EQ(wait, 0);
}

TEST_F(Controller, RandomSpawnDrawsXThenY) {
  const std::vector<ScriptInstruction> t = {Spawn(514, SPAWN_RANDOM_POS, SPAWN_RANDOM_POS), Spawn(514, SPAWN_RANDOM_POS, 77),
                                            MARKER};
  // Seeding twice makes the script draw the same numbers the test drew first, so the order of
  // draws is checked. The first spawn draws x then y; the second draws only x, because its y is
  // given.
  SeedRandom(99);
  const int32_t x1 = GetRandomInt(608) + 32;
  const int32_t y1 = GetRandomInt(384) + 32;
  const int32_t x2 = GetRandomInt(608) + 32;
  SeedRandom(99);
  int32_t pc = 0, wait = 0;
  RunTable(t, 1, pc, wait);
  std::vector<std::pair<int32_t, int32_t>> at;
  for (int s = 0; s < ACTOR_SLOTS; s++)
    if (ActorPool.field[ACTOR_TYPE][s] == 514) at.push_back({ActorPool.field[ACTOR_POS_X][s], ActorPool.field[ACTOR_POS_Y][s]});
  ASSERT_EQ(at.size(), 2u);
  EXPECT_EQ(at[0], std::make_pair(x1, y1));
  EXPECT_EQ(at[1], std::make_pair(x2, 77));
  // Whatever the draw, x stays between 32 and 640.
  for (auto& p : at) {
    EXPECT_GE(p.first, 32);
    EXPECT_LE(p.first, 640);
  }
}

TEST_F(Controller, NoScriptRunsFromANegativePositionOrPastTheTable) {
  const std::vector<ScriptInstruction> t = {Spawn(514, 600, 100)};
  // pc -1 is negative, and in a one-instruction table pc 4 and pc 400 both lie past the end. None
  // of them runs anything or moves.
  for (int32_t start : {-1, 4, 400}) {
    int32_t pc = start, wait = 0;
    const auto spawns = RunTable(t, 3, pc, wait);
    EXPECT_EQ(spawns[0] + spawns[1] + spawns[2], 0) << start;
    EXPECT_EQ(pc, start);
  }
}

TEST_F(Controller, StoryPictureByCharactersAndSettingsWaitsFortyOneFrames) {
  struct Case {
    int story;
    const char* what;
    int c1, c2;   // characters of players 1 and 2 (0: absent)
    bool practice, playback, off;
    int32_t picture;
  };
  // Each case gives the picture the controller picks, with 0 meaning none. Every case still takes
  // the same 41 frames before the script moves on.
  const Case cases[] = {
      {1, "one player, character 2", 2, 0, false, false, false, 4001},
      {1, "character 3 has no first picture", 3, 0, false, false, false, 0},
      {4, "character 3's fourth picture", 3, 0, false, false, false, 4008},
      {5, "characters 1 and 2 together: character 1's", 2, 1, false, false, false, 4006},
      {1, "characters 1 and 3: no picture", 1, 3, false, false, false, 0},
      {1, "story off in the settings", 1, 0, false, false, true, 0},
      {1, "practice", 1, 0, true, false, false, 0},
      {1, "playback", 1, 0, false, true, false, 0},
      {4, "no player: the instruction's group", 0, 0, false, false, false, 4005},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // PlacePlayer returns the player's slot, whose character field is set here; a player given 0
    // is never placed.
    if (c.c1) ActorPool.field[PLAYER_CHARACTER][PlacePlayer(0, 100, 100)] = c.c1;
    if (c.c2) ActorPool.field[PLAYER_CHARACTER][PlacePlayer(1, 100, 300)] = c.c2;
    PracticeMode = c.practice;
    ReplayPlayback = c.playback;
    Config.storyDemoOff = c.off ? 1 : 0;
    const std::vector<ScriptInstruction> t = {{SOP_STORY_DEMO, c.story, 0, 1}, Spawn(514, 600, 100), MARKER};
    int32_t pc = 0, wait = 0;
    int frames = 0;
    // Counts frames until pc leaves the story instruction, capped at 100 so a stuck script still
    // ends the loop.
    while (pc == 0 && frames < 100) {
      RunTable(t, 1, pc, wait);
      if (F(CTRL_STORY_STEP) > 0) F(CTRL_STORY_STEP) += 1;   // the game frame moves the step on
      frames++;
    }
    EXPECT_EQ(frames, 41);
    EXPECT_EQ(F(CTRL_STORY_PICTURE), c.picture);
    EXPECT_EQ(Actors(514), 0);   // the story ends the frame's run
  }
}

TEST_F(Controller, NextAreaLeavesForTheAreaOrStaysInPractice) {
  const int32_t p0 = PlacePlayer(0, 100, 100);
  ActorPool.field[PLAYER_WEAPON][p0] = 2;
  // The first operand names area 3 as the next area.
  const std::vector<ScriptInstruction> t = {{SOP_NEXT_AREA, 3, 0, 0}, Spawn(514, 600, 100), MARKER};
  PracticeMode = true;
  int32_t pc = 0, wait = 0;
  // In practice the call returns false and AreaNumber stays at 1.
  EXPECT_FALSE(RunStageScript(t.data(), 3, slot, pc, wait));
  EXPECT_EQ(pc, 8);                 // stepped on and ran the spawn
  EXPECT_EQ(Actors(514), 1);
  EXPECT_EQ(AreaNumber, 1);

  PracticeMode = false;
  Difficulty = 2;
  pc = 0;
  // Outside practice the call returns true and starts area 3 in phase 1. The cleared-area bit and
  // the continue code below follow from the area and from Difficulty 2.
  EXPECT_TRUE(RunStageScript(t.data(), 3, slot, pc, wait));
  EXPECT_EQ(AreaNumber, 3);
  EXPECT_EQ(AreaPhase, 1);
  EXPECT_EQ(Config.clearedAreas, 1 << (2 * 6 + 2));
  EXPECT_EQ(Config.continueCode, 3 + (3 << 4) + (2 << 12));
  EXPECT_EQ(Actors(514), 0);        // the area start cleared the field
  EXPECT_EQ(Actors(OBJ_AREA_CONTROLLER), 1);
  EXPECT_EQ(ActorPool.field[CTRL_AREA_NUMBER][AreaControllerSlot], 3);
  // Area 3's first phase is section 11. Each area's phases take five sections from (area-1)*5+1,
  // in line with the NEXT_AREA sections 5, 15 and 20 that lead to areas 2, 4 and 5.
  EXPECT_EQ(ActorPool.field[CTRL_STAGE_PC][AreaControllerSlot], FindStageScriptSection(11));
}

TEST_F(Controller, ClockStandsStillAndTimeOverWaitsForATimeStop) {
  AtClock(100);
  // With WorldRunning false, the update neither advances the clock nor writes a new AreaTimer.
  WorldRunning = false;
  UpdateAreaController();
  EXPECT_EQ(F(CTRL_AREA_CLOCK), 100);
  EXPECT_EQ(AreaTimer, 100);
  WorldRunning = true;
  AtClock(2400);
  TimeStop = 5;
  UpdateAreaController();
  // Under a time stop, a clock set at the limit comes out at 2399, one short of it, while
  // AreaTimer shows 2400.
  EXPECT_EQ(F(CTRL_AREA_CLOCK), 2399);
  EXPECT_EQ(AreaTimer, 2400);
  EXPECT_TRUE(AreaBonusValid);      // no time over yet
  // At the top of a bomb's slow motion the clock runs double.
  TimeStop = 0;
  AtClock(1000);
  // SlowMotion at 16 counts two frames per update, taking 1000 to 1002.
  SlowMotion = 16;
  UpdateAreaController();
  EXPECT_EQ(F(CTRL_AREA_CLOCK), 1002);
}

// At the top of a bomb's slow motion the clock runs double, but never steps
// over the limit: the time over comes once, on the frame at the limit.
TEST_F(Controller, TimeOverComesOnceWhenTheClockRunsDouble) {
  // Starting at 2397, 2398 and 2399 covers both parities of the doubled clock. 2398 lands on 2400
  // in one step, while 2397 passes through 2399; each must meet the limit exactly once.
  for (int32_t start : {2397, 2398, 2399}) {
    SCOPED_TRACE(start);
    SetUp();
    const int32_t player = PlacePlayer(0, 100, 100);
    // A negative pc keeps the script from running, so only the clock and the time over act.
    F(CTRL_STAGE_PC) = -1;
    AtClock(start);
    SlowMotion = 16;
    int timeOvers = 0;
    while (F(CTRL_AREA_CLOCK) < 2410) {
      // Each time over adds one bullet-cancel wave, so the rise in their count counts time overs.
      const int32_t waves = Actors(OBJ_BULLET_CANCEL);
      UpdateAreaController();
      timeOvers += Actors(OBJ_BULLET_CANCEL) - waves;
    }
    EXPECT_EQ(timeOvers, 1);
    EXPECT_FALSE(AreaBonusValid);
    EXPECT_GT(ActorPool.field[PLAYER_INVULNERABLE][player], 0);
  }
}

TEST_F(Controller, TimeOverProtectsPlayersAndCostsTheAreaBonusUnlessBreaksRaisedTheLimit) {
  struct Case { int32_t limit; bool keeps; };
  // A limit of 2400 is the plain one; 3000 stands for a limit raised by breaks, which keeps the
  // area bonus. In both cases the time over gives the player 200 frames of protection and one
  // bullet-cancel wave.
  for (const Case& c : {Case{2400, false}, Case{3000, true}}) {
    SCOPED_TRACE(c.limit);
    SetUp();
    const int32_t player = PlacePlayer(0, 100, 100);
    F(CTRL_TIME_LIMIT) = c.limit;
    AtClock(c.limit);
    UpdateAreaController();
    EXPECT_EQ(ActorPool.field[PLAYER_INVULNERABLE][player], 200);
    EXPECT_EQ(Actors(OBJ_BULLET_CANCEL), 1);
    EXPECT_EQ(AreaBonusValid, c.keeps);
  }
}

TEST_F(Controller, TallyRaisesTheGemCapThenThePhaseAdvancesWithTheBonuses) {
  const int32_t a = PlacePlayer(0, 100, 100);
  const int32_t b = PlacePlayer(1, 100, 300);
  auto& f = ActorPool.field;
  f[PLAYER_MAX_LIFE][a] = 4;
  f[PLAYER_MAX_LIFE][b] = 5;
  f[PLAYER_SCORE][a] = 1000;
  f[PLAYER_GEM_STOCK][a] = f[PLAYER_GEM_STOCK][b] = 55;
  TallyBasicBonus[0] = 150;
  TallyBasicBonus[1] = 90;
  PendingBonus[0] = 53250;
  AreaMaxCombo[0] = 12;
  AreaSpawns = 40;
  ScrollSpeed = 5;
  // Clock 2550 is partway through the tally after the 2400 limit, and by then the gem value cap
  // has risen from 1000 to 1150.
  AtClock(2400 + 150);
  UpdateAreaController();
  EXPECT_EQ(GemValueMax, 1150);
  AtClock(2400 + 200);
  UpdateAreaController();
  EXPECT_EQ(AreaPhase, 1);          // the tally's last frame
  UpdateAreaController();           // clock 2601
  EXPECT_EQ(AreaPhase, 2);
  // The pending bonus goes into the score and is zeroed. Max life rises from 4 to 5 for one
  // player, while the other, already at 5, stays there.
  EXPECT_EQ(f[PLAYER_SCORE][a], 1000 + 53250);
  EXPECT_EQ(PendingBonus[0], 0);
  EXPECT_EQ(f[PLAYER_MAX_LIFE][a], 5);
  EXPECT_EQ(f[PLAYER_MAX_LIFE][b], 5);
  EXPECT_EQ(f[PLAYER_GEM_STOCK][a], 0);
  EXPECT_EQ(AreaMaxCombo[0], 0);
  EXPECT_EQ(AreaSpawns, 0);
  // Scroll speed gains 15, the clock restarts at -200 for the title, and pc moves to section 2,
  // area 1's second phase.
  EXPECT_EQ(ScrollSpeed, 20);
  EXPECT_EQ(F(CTRL_AREA_CLOCK), -200);
  EXPECT_EQ(F(CTRL_STAGE_PC), FindStageScriptSection(2));
  EXPECT_EQ(F(CTRL_QUOTA_BIT), 1);
  EXPECT_EQ(F(CTRL_BREAK_QUOTA), 240);
  EXPECT_EQ(F(CTRL_TIME_LIMIT), 2400);
  EXPECT_EQ(F(CTRL_TITLE_ANIM), -20);
}

TEST_F(Controller, PhaseChangeByAreaAndPhase) {
  struct Case {
    const char* what;
    int area, phase;            // before the change
    bool bonusValid;
    int32_t quota, limit, scrollGain, scorePaid;
  };
  // Each case names the area and phase before the change. The 5000 area bonus is paid only on the
  // step into phase 5 and only while it is valid.
  const Case cases[] = {
      {"area 1, into the boss phase", 1, 3, true, 120, 2400, 15, 0},
      {"area 3 into phase 5: the area bonus is paid", 3, 4, true, 120, 2400, 15, 5000},
      {"a lost area bonus is not paid", 2, 4, false, 160, 2400, 15, 0},
      {"area 4's boss phase has no quota", 4, 3, true, 0, 3000, 0, 0},
      {"area 5 keeps its one quota", 5, 1, true, 3600, 2400, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The area and phase are set before SetUp so the controller is spawned for that area. They are
    // set again after it, together with the controller's own area field.
    AreaNumber = c.area;
    AreaPhase = c.phase;
    SetUp();
    AreaNumber = c.area;
    AreaPhase = c.phase;
    F(CTRL_AREA_NUMBER) = c.area;
    const int32_t a = PlacePlayer(0, 100, 100);
    AreaBonus = 5000;
    AreaBonusValid = c.bonusValid;
    ScrollSpeed = 5;
    // Clock 2601 is one past the tally's last frame, so this update makes the phase change.
    AtClock(2601);
    UpdateAreaController();
    EXPECT_EQ(AreaPhase, c.phase + 1);
    EXPECT_EQ(F(CTRL_BREAK_QUOTA), c.quota);
    EXPECT_EQ(F(CTRL_TIME_LIMIT), c.limit);
    EXPECT_EQ(ScrollSpeed, 5 + c.scrollGain);
    EXPECT_EQ(ActorPool.field[PLAYER_SCORE][a], c.scorePaid);
    if (AreaPhase > 4) {
      EXPECT_EQ(AreaBonus, 0);
      EXPECT_TRUE(AreaBonusValid);
    }
  }
  // Puts the globals back at area 1, phase 1 for the tests after this one.
  AreaNumber = 1;
  AreaPhase = 1;
}

TEST_F(Controller, AreaTitleBandsRunInOppositeDirections) {
  // At clock -100, x0 is -((4*-100+4096) % 254) = -(3696 % 254) = -140. So the top band starts at
  // -140 and the mirrored one at 780.
  AtClock(-100);
  F(CTRL_TITLE_ANIM) = -20;
  UpdateAreaController();
  EXPECT_EQ(F(CTRL_TITLE_ANIM), -19);
  EXPECT_EQ(F(CTRL_TITLE_FADE), 8);
  const auto top = Drawn(TRACE_GRAPH, 94);
  const auto bottom = Drawn(TRACE_MIRRORED, 94);
  ASSERT_FALSE(top.empty());
  ASSERT_EQ(top.size(), bottom.size());
  const int32_t x0 = -((4 * -100 + 4096) % 254);
  EXPECT_EQ(top[0].coords[0], x0);
  // Both bands use the title field before this frame's step: -20+80 = 60 at the top and 360+20 =
  // 380 below.
  EXPECT_EQ(top[0].coords[1], -20 + 80);
  EXPECT_EQ(bottom[0].coords[0], 640 - x0);
  EXPECT_EQ(bottom[0].coords[1], 360 + 20);
  EXPECT_EQ(top[0].blendMode, BLEND_ADD);
  // Band pieces repeat every 254 pixels from x0.
  EXPECT_EQ(top.back().coords[0], x0 + 254 * static_cast<int32_t>(top.size() - 1));
  // The boss phase shows the warning band; area 5 shows none.
  SetUp();
  // Phase 4 draws graph 95; the area 5 run below draws no graph 94.
  AreaPhase = 4;
  AtClock(-100);
  UpdateAreaController();
  EXPECT_FALSE(Drawn(TRACE_GRAPH, 95).empty());
  SetUp();
  AreaNumber = 5;
  AtClock(-100);
  UpdateAreaController();
  EXPECT_TRUE(Drawn(TRACE_GRAPH, 94).empty());
  EXPECT_EQ(F(CTRL_TITLE_ANIM), -19);   // the title still moves on
  AreaNumber = 1;
}

// A wave phase plays all of its waves before the time over, even for a
// player who clears nothing (every WAIT_CLEAR runs its whole count): its
// last spawn comes within the 2400 frames.
TEST_F(Controller, EveryWavePhaseSpawnsItsLastWaveBeforeTheTimeOver) {
  // Nine sections, the first three phases of areas 1 to 3.
  for (int n : {1, 2, 3, 6, 7, 8, 11, 12, 13}) {
    SCOPED_TRACE(n);
    SetUp();
    int32_t pc = FindStageScriptSection(n), wait = 0;
    int lastSpawn = -1;
    // The run stops at the section's closing marker or after twice the phase limit, so a script
    // that overran still ends the loop and fails the check.
    for (int frame = 0; frame < 2 * PHASE_TIME_LIMIT && StageScriptTable[pc / 4].op != SOP_SECTION; ++frame) {
      // With one enemy always counted, no WAIT_CLEAR ends early, which is the slowest path.
      EnemyCount = 1;   // never an empty field
      const int32_t spawns = AreaSpawns;
      RunStageScript(StageScriptTable, StageScriptRecords, slot, pc, wait);
      if (AreaSpawns > spawns) lastSpawn = frame;
      // Enemies are freed each frame, so a spawn never fails for want of a slot.
      for (int s = 0; s < ACTOR_SLOTS; s++)
        if (IsEnemyType(ActorPool.field[ACTOR_TYPE][s])) FreeActor(s);
    }
    ASSERT_EQ(StageScriptTable[pc / 4].op, SOP_SECTION);
    EXPECT_GE(lastSpawn, 0);
    EXPECT_LT(lastSpawn, PHASE_TIME_LIMIT);
  }
}

// Challenge fixture for mission 4 in area 7's boss phase with character 1. The globals are set
// before the base SetUp and again after it. The base controller is then replaced by one spawned
// under them, mission 4's record for character 1 is zeroed and one player is placed.
class Mission : public Controller {
 protected:
  void SetUp() override {
    GameMode = GAME_MODE_CHALLENGE;
    AreaNumber = 7;
    AreaPhase = 4;
    MissionNumber = 4;      // boss 534 at (528, 704), 1800 hit points
    MissionCharacter = 1;
    Controller::SetUp();
    GameMode = GAME_MODE_CHALLENGE;
    AreaNumber = 7;
    AreaPhase = 4;
    MissionNumber = 4;
    MissionCharacter = 1;
    // Drops the controller the base SetUp spawned, so only the new one runs.
    FreeActor(slot);
    slot = SpawnAreaController(AreaNumber);
    AreaControllerSlot = slot;
    ChallengeRecordOf(4).byCharacter[1] = ChallengeCounts{0, 0};
    PlacePlayer(0, 100, 240);
  }
  void TearDown() override {
    GameMode = 0;
    AreaNumber = 1;
    AreaPhase = 1;
    MissionNumber = -1;
    Controller::TearDown();
  }
};

TEST_F(Mission, BossComesAtClockZeroAndItsDefeatWindsTheClock) {
  // A mission's limit is 3000, not the 2400 of a wave phase.
  EXPECT_EQ(F(CTRL_TIME_LIMIT), 3000);
  AtClock(-1);
  // This update brings the clock to 0, and no boss has come yet.
  UpdateAreaController();
  EXPECT_EQ(F(CTRL_MISSION_STATE), 0);
  UpdateAreaController();   // clock 0
  ASSERT_EQ(F(CTRL_MISSION_STATE), 1);
  const int32_t boss = F(CTRL_MISSION_BOSS_SLOT);
  EXPECT_EQ(ActorPool.field[ACTOR_TYPE][boss], 534);
  // A watcher keeps its table's hit points: with the mission's 1800 the
  // bombs could wear it down.
  EXPECT_EQ(ActorPool.field[ACTOR_HP][boss], 9999999);
  EXPECT_EQ(ActorPool.field[ACTOR_MAX_HP][boss], 9999999);
  // The try is booked when the boss appears.
  EXPECT_EQ(ChallengeRecordOf(4).byCharacter[1].tries, 1);
  // Beaten at clock 1000 of 3000: 66 seconds left, the clock jumps to 2940.
  FreeActor(boss);
  AtClock(1000);
  UpdateAreaController();
  // 66 matches the 2000 frames left, taken as whole seconds of 30 frames, and 2940 is the limit
  // less 60.
  EXPECT_EQ(TimeBonus, 66);
  EXPECT_EQ(F(CTRL_AREA_CLOCK), 2940);
  EXPECT_EQ(F(CTRL_MISSION_STATE), 2);
  EXPECT_TRUE(SlowWaitFlag);
  // The player is protected for 1000 frames through the win.
  EXPECT_EQ(ActorPool.field[PLAYER_INVULNERABLE][PlayerSlots[0]], 1000);
  // After the defeat, the clear is booked on the 49th update and not before.
  for (int n = 0; n < 48; n++) UpdateAreaController();
  EXPECT_EQ(ChallengeRecordOf(4).byCharacter[1].clears, 0);
  UpdateAreaController();   // state 50
  EXPECT_EQ(ChallengeRecordOf(4).byCharacter[1].clears, 1);
  EXPECT_FALSE(SlowWaitFlag);
}

// Any other boss has the mission's hit points, also as its maximum.
TEST_F(Mission, TheBossHasTheMissionsHitPoints) {
  // With the mission changed, the clock-0 update spawns mission 7's boss.
  MissionNumber = 7;   // 546 at (320, 240), 640 hit points
  AtClock(0);
  UpdateAreaController();
  const int32_t boss = F(CTRL_MISSION_BOSS_SLOT);
  ASSERT_EQ(ActorPool.field[ACTOR_TYPE][boss], 546);
  EXPECT_EQ(ActorPool.field[ACTOR_HP][boss], 640);
  EXPECT_EQ(ActorPool.field[ACTOR_MAX_HP][boss], 640);
}

// A records file may hold any count: a try and a clear stop at the top.
TEST_F(Mission, TriesAndClearsStopAtTheTopOfTheirWord) {
  ChallengeRecordOf(4).byCharacter[1] = ChallengeCounts{INT32_MAX, INT32_MAX};
  AtClock(0);
  UpdateAreaController();
  ASSERT_EQ(F(CTRL_MISSION_STATE), 1);
  FreeActor(F(CTRL_MISSION_BOSS_SLOT));
  AtClock(1000);
  // Fifty updates carry the mission past the win and the booking of its clear.
  for (int n = 0; n < 50; n++) UpdateAreaController();
  EXPECT_GT(F(CTRL_MISSION_STATE), 50);
  // Neither the try booked at the spawn nor the clear booked after the win goes past INT32_MAX.
  EXPECT_EQ(ChallengeRecordOf(4).byCharacter[1].tries, INT32_MAX);
  EXPECT_EQ(ChallengeRecordOf(4).byCharacter[1].clears, INT32_MAX);
}

TEST_F(Mission, BossSpawnWaitsForAFreeSlot) {
  std::vector<int> filler;
  // Fills every free slot with a bomb, so the boss has nowhere to go.
  for (int s = AllocActor(); s >= 0; s = AllocActor()) {
    ActorPool.field[ACTOR_TYPE][s] = OBJ_BOMB;
    filler.push_back(s);
  }
  AtClock(0);
  UpdateAreaController();
  UpdateAreaController();
  // With no slot, the state stays 0, the boss slot field stays 0 and no try is counted.
  EXPECT_EQ(F(CTRL_MISSION_STATE), 0);
  EXPECT_EQ(F(CTRL_MISSION_BOSS_SLOT), 0);
  EXPECT_EQ(ChallengeRecordOf(4).byCharacter[1].tries, 0);
  FreeActor(filler.back());
  UpdateAreaController();
  EXPECT_EQ(F(CTRL_MISSION_STATE), 1);
  // The boss takes the one slot freed.
  EXPECT_EQ(F(CTRL_MISSION_BOSS_SLOT), filler.back());
  EXPECT_EQ(ChallengeRecordOf(4).byCharacter[1].tries, 1);
}

TEST_F(Mission, RunningOutOfTimeOrPlayersFailsTheMission) {
  AtClock(0);
  UpdateAreaController();
  ASSERT_EQ(F(CTRL_MISSION_STATE), 1);
  AtClock(2999);            // the field reads the limit after this frame's step
  UpdateAreaController();
  // The time-out adds one to the mission counter.
  EXPECT_EQ(F(CTRL_MISSION_COUNTER), 1);
  ActorPool.field[PLAYER_LIFE][PlayerSlots[0]] = 0;
  // A player with no life adds one more.
  UpdateAreaController();
  EXPECT_EQ(F(CTRL_MISSION_COUNTER), 2);
  // Freeing the boss after a failure brings no win.
  FreeActor(F(CTRL_MISSION_BOSS_SLOT));
  UpdateAreaController();
  EXPECT_EQ(F(CTRL_MISSION_STATE), 1);   // no win once failed
}

// A mission that runs out of time while the clock runs double counts the
// time-out and has its time over, each once.
TEST_F(Mission, TheTimeOutCountsOnceWhenTheClockRunsDouble) {
  // The same parity cover as the wave-phase test, here against the mission's 3000 limit.
  for (int32_t start : {2997, 2998, 2999}) {
    SCOPED_TRACE(start);
    SetUp();
    AtClock(0);
    UpdateAreaController();
    ASSERT_EQ(F(CTRL_MISSION_STATE), 1);
    AtClock(start);
    SlowMotion = 16;
    int timeOvers = 0;
    while (F(CTRL_AREA_CLOCK) < 3010) {
      const int32_t waves = Actors(OBJ_BULLET_CANCEL);
      UpdateAreaController();
      timeOvers += Actors(OBJ_BULLET_CANCEL) - waves;
    }
    EXPECT_EQ(F(CTRL_MISSION_COUNTER), 1);
    EXPECT_EQ(timeOvers, 1);
    FreeActor(F(CTRL_MISSION_BOSS_SLOT));
    UpdateAreaController();
    EXPECT_EQ(F(CTRL_MISSION_STATE), 1);   // out of time: no win
  }
}

// The authored scripts: the section layout, the given rows and the wave
// sections' shape.
TEST(StageScripts, SectionsAndGivenRows) {
  int markers = 0;
  // Counts the marker records across the whole table.
  for (int32_t r = 0; r < StageScriptRecords; r++) markers += StageScriptTable[r].op == SOP_SECTION;
  EXPECT_EQ(markers, STAGE_SECTION_MARKERS);
  EXPECT_EQ(StageScriptTable[0].op, SOP_SECTION);
  EXPECT_EQ(StageScriptTable[StageScriptRecords - 1].op, SOP_SECTION);
  EXPECT_EQ(StageScriptRecords, 891);
  // FindStageScriptSection gives a pc of four per record. Section 0 is the leading marker at pc 0,
  // section 1 starts right after it, section 26 is the closing marker at the table's end, and
  // higher numbers give -1.
  EXPECT_EQ(FindStageScriptSection(0), 0);
  EXPECT_EQ(FindStageScriptSection(1), 4);
  EXPECT_EQ(FindStageScriptSection(26), 4 * StageScriptRecords);
  EXPECT_EQ(FindStageScriptSection(27), -1);
  EXPECT_EQ(FindStageScriptSection(34), -1);   // area 7 after its first phase

  // Collects a section's records up to its closing marker.
  auto section = [](int n) {
    std::vector<ScriptInstruction> out;
    for (int32_t r = FindStageScriptSection(n) / 4; StageScriptTable[r].op != SOP_SECTION; r++)
      out.push_back(StageScriptTable[r]);
    return out;
  };
  using V = std::vector<ScriptInstruction>;
  // Area 1's boss phase waits 20 frames, then spawns 534 at the spot mission 4 also uses.
  EXPECT_EQ(section(4), (V{Wait(20), Spawn(534, 528, 704)}));
  EXPECT_EQ(section(5), (V{{SOP_STORY_DEMO, 1, 0, 0}, {SOP_NEXT_AREA, 2, 0, 0}}));
  EXPECT_EQ(section(14), (V{Spawn(586, 320, 240), WaitClear(300000), Spawn(588, 480, 240), Wait(4), Spawn(584, 416, -64)}));
  EXPECT_EQ(section(15), (V{{SOP_NEXT_AREA, 4, 0, 0}}));
  for (int n : {16, 17, 18}) EXPECT_EQ(section(n), (V{Spawn(591, 320, 240)})) << n;
  EXPECT_EQ(section(19), (V{Spawn(601, 560, 576), {SOP_STORY_DEMO, 3, 0, 0}}));
  EXPECT_EQ(section(20), (V{{SOP_NEXT_AREA, 5, 0, 0}}));
  EXPECT_EQ(section(21), (V{Spawn(624, 480, 320), Wait(20), {SOP_STORY_DEMO, 4, 0, 0}, WaitClear(300000),
                            Spawn(623, 480, 320), WaitClear(300000), {SOP_STORY_DEMO, 5, 0, 0}}));
  // Sections 22 to 25, the rest of area 5, hold no instructions.
  for (int n : {22, 23, 24, 25}) EXPECT_TRUE(section(n).empty()) << n;
  // Section 1 opens with a column of pumpkins, looped twice.
  const V one = section(1);
  ASSERT_GE(one.size(), 16u);
  EXPECT_EQ(one[0], Wait(20));
  EXPECT_EQ(one[1], Set(26, 0));
  EXPECT_EQ(one[2], Set(25, 0));
  EXPECT_EQ(one[3], Spawn(514, 672, 64));
  EXPECT_EQ(one[4], Wait(10));
  EXPECT_EQ(one[5], Spawn(514, 672, 128));
  EXPECT_EQ(one[14].op, SOP_WAIT_CLEAR);
  EXPECT_EQ(one[14].c, 120);
  // The loop at index 15 jumps -12 to index 3, the first spawn after field 25 is zeroed. With
  // below 2, the column plays twice.
  EXPECT_EQ(one[15], Loop(25, 2, -12));
}

TEST(StageScripts, WaveSectionsSpawnTheirTypesInOrder) {
  struct Wave { int section; int spawns; std::vector<int32_t> types; };
  const Wave waves[] = {
      {1, 54, {514, 515, 516, 517, 518, 519, 521, 520}},
      {2, 28, {522, 528, 525, 514, 517, 521, 529}},
      {3, 22, {532, 530, 531, 533, 541, 520, 521, 529}},
      {6, 58, {515, 516, 542, 514, 517, 543, 545, 549, 550, 559, 560, 546, 563}},
      {7, 38, {552, 545, 551, 560, 549, 553, 555, 556, 557, 550, 563}},
      {8, 53, {559, 555, 545, 556, 542, 560, 551, 561, 514, 549, 550, 563}},
      {11, 62, {570, 559, 560, 571, 573, 519, 574}},
      {12, 20, {522, 570, 575, 549, 550, 576}},
      {13, 63, {579, 519, 581, 582, 570, 583, 559, 560, 573, 514, 517}},
  };
  for (const Wave& w : waves) {
    SCOPED_TRACE(w.section);
    // Record index of the section's first instruction.
    const int32_t first = FindStageScriptSection(w.section) / 4;
    int32_t r = first;
    int spawns = 0;
    std::vector<int32_t> order;
    for (; StageScriptTable[r].op != SOP_SECTION; r++) {
      if (StageScriptTable[r].op != SOP_SPAWN) continue;
      spawns++;
      const int32_t type = StageScriptTable[r].a;
      // Types are listed by first appearance, so a repeated type keeps its first place.
      if (std::find(order.begin(), order.end(), type) == order.end()) order.push_back(type);
    }
    EXPECT_EQ(spawns, w.spawns);
    EXPECT_EQ(order, w.types);
    // Each wave section runs between 37 and 142 records before its marker.
    EXPECT_GE(r - first, 37);
    EXPECT_LE(r - first, 142);
  }
}

}  // namespace
