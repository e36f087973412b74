// The last boss's four forms and the hidden boss: their programs restarting
// the clock, petal's streams and ring, blossom's rings of bits and their
// launch, vale's slowing spirals, orbs and rising level, noir's three phases
// (the clock of the last one, also after time over in a mission), blacker's
// entry, heals, phases and vertical tracking, and the drawing they share.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/bosses/boss_lotus.h"
#include "battle/contacts.h"
#include "battle/enemies/enemy_bullets.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/enemies/enemy_kinds.h"
#include "tests/support/battle_fixture.h"

namespace {

using battletest::BattleTest;
using battletest::CONTROLLER_SLOT;
using battletest::DrawnCell;
auto& A = ActorPool.field;
auto& B = BulletPool.field;
auto& S = ShotPool.field;

constexpr int32_t BIT = 625;

class LotusForms : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    InitEnemyKinds();
    DestructionHeat = 0;
    MissionNumber = -1;
    MissionCharacter = 0;
  }
  void TearDown() override {
    GameMode = GAME_MODE_NORMAL;
    BattleTest::TearDown();
  }
  static int32_t Clock() { return A[CTRL_AREA_CLOCK][CONTROLLER_SLOT]; }

  // A form at (x, y) of the given age and level, its program done.
  static int Form(int32_t type, int32_t x, int32_t y, int32_t age, int32_t level = 10) {
    const int form = SpawnEnemy(type, x, y);
    Idle(form);
    A[ACTOR_AGE][form] = age;
    A[ACTOR_SPAWN_LEVEL][form] = level;
    return form;
  }
  static std::vector<int> Bullets() { return SlotsOf(BulletPool, OBJ_ENEMY_BULLET); }
  static int Sparks() { return CountLive(S[SHOT_TYPE], SHOT_SLOTS, OBJ_SPARK); }
  static int Waves() { return LiveActors(OBJ_BULLET_CANCEL); }
  // A bomb's bullet-cancel wave standing on the field (its own update never runs here).
  static void PlaceWave() { A[ACTOR_TYPE][AllocActor()] = OBJ_BULLET_CANCEL; }
};

TEST_F(LotusForms, EachFormRestartsTheClockOnItsFirstUpdateUnlessTimeIsOver) {
  for (const int32_t type : {619, 620, 621, 622, 626}) {
    for (const int32_t clock : {500, PHASE_TIME_LIMIT, PHASE_TIME_LIMIT + 30}) {
      SCOPED_TRACE(testing::Message() << type << " at clock " << clock);
      SetUp();
      SetClock(clock, PHASE_TIME_LIMIT);
      PlacePlayer(0, 100, 240);
      UpdateEnemy(SpawnEnemy(type, 480, 240));
      EXPECT_EQ(Clock(), clock < PHASE_TIME_LIMIT ? 1 : clock);
    }
  }
}

// --- petal ------------------------------------------------------------------------------

TEST_F(LotusForms, PetalStreamsFromAge122InAlternatingPatternsAndRingsAtP192) {
  PlacePlayer(0, 100, 240);
  const int petal = Form(619, 300, 200, 120);
  UpdateEnemy(petal);   // 120 and 121: nothing yet
  UpdateEnemy(petal);
  EXPECT_TRUE(Bullets().empty());
  UpdateEnemy(petal);   // 122, p = 2: k = 38, theta 430
  std::vector<int> stream = Bullets();
  ASSERT_EQ(stream.size(), 5u);   // level 10: 10 / 7 + 4
  for (size_t j = 0; j < stream.size(); ++j) {
    const int b = stream[j];
    EXPECT_EQ(B[BULLET_FLAGS][b], j % 2 == 0 ? 27 : 26) << j;
    EXPECT_EQ(B[BULLET_SPEED][b], 512 + 320 + 256 * static_cast<int32_t>(j + 1)) << j;
    EXPECT_EQ(B[BULLET_ANGLE][b], 430) << j;
    EXPECT_EQ(B[BULLET_GRAPHIC][b], 780) << j;
  }

  // The sweep at p = 0 and back at p = 48, from radius 64 by 80.
  struct Case { int32_t age, angle, dx, dy, firstFlags; };
  const Case cases[] = {{120 + 256, 392, -47, 53, 27}, {120 + 48, 632, -47, -53, 26}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    ResetEnemyBullets();
    A[ACTOR_AGE][petal] = c.age;
    UpdateEnemy(petal);
    stream = Bullets();
    ASSERT_EQ(stream.size(), 5u);
    EXPECT_EQ(B[BULLET_ANGLE][stream[0]], c.angle);
    EXPECT_EQ(B[BULLET_FLAGS][stream[0]], c.firstFlags);
    EXPECT_EQ(B[BULLET_POS_X][stream[0]], A[ACTOR_POS_X][petal] + c.dx);
    EXPECT_EQ(B[BULLET_POS_Y][stream[0]], A[ACTOR_POS_Y][petal] + c.dy);
  }
}

TEST_F(LotusForms, PetalsRingOfThirtyTwoIsOnePatternAndItDashesAwayFromTheEdges) {
  // A target straight to the left is at 511 (the widened pi), below 512: down.
  struct Case { int32_t y, playerY, vy; };
  const Case cases[] = {{200, 300, 6}, {200, 150, -6}, {200, 200, 6}, {150, 400, 8}, {330, 100, -8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y << " " << c.playerY);
    SetUp();
    PlacePlayer(0, 100, c.playerY);
    const int petal = Form(619, 300, c.y, 120 + 192);
    UpdateEnemy(petal);
    const std::vector<int> ring = Bullets();
    ASSERT_EQ(ring.size(), 32u);
    for (const int b : ring) {
      EXPECT_EQ(B[BULLET_FLAGS][b], 27);
      EXPECT_EQ(B[BULLET_SPEED][b], 768 + 320);
    }
    EXPECT_EQ(A[ACTOR_VEL_Y][petal], c.vy);
    UpdateEnemy(petal);   // age 313: it keeps the speed until an age that is a multiple of 4
    EXPECT_EQ(A[ACTOR_VEL_Y][petal], c.vy);
    UpdateEnemy(petal);   // 314, 315, 316: slowed by one
    UpdateEnemy(petal);
    UpdateEnemy(petal);
    EXPECT_EQ(A[ACTOR_VEL_Y][petal], c.vy > 0 ? c.vy - 1 : c.vy + 1);
  }
}

// --- blossom ----------------------------------------------------------------------------

TEST_F(LotusForms, BlossomReleasesTwoRingsOnItsSixtyFirstUpdateAndLaunchesThemOnceThinnedOut) {
  PlacePlayer(0, 100, 240);
  PhaseLevel = 1;   // no fans of its own below level 6
  const int blossom = Form(620, 300, 240, 0, 1);
  for (int i = 0; i < 60; ++i) UpdateEnemy(blossom);
  EXPECT_EQ(LiveActors(BIT), 0);
  UpdateEnemy(blossom);   // the 61st update
  std::vector<int> bits = SlotsOf(ActorPool, BIT);
  ASSERT_EQ(bits.size(), 10u);   // level 1: two rings of 1 / 7 + 5
  for (size_t i = 0; i < bits.size(); ++i) {
    const int bit = bits[i];
    EXPECT_EQ(A[ACTOR_AGE][bit], -4 * static_cast<int32_t>(i)) << i;
    EXPECT_EQ(A[ACTOR_PARENT][bit], blossom);
    EXPECT_EQ(A[ACTOR_STATE][bit], 1);
    EXPECT_EQ(A[ACTOR_ANIM][bit], 0);
    EXPECT_EQ(A[ACTOR_POS_X][bit], 0);   // placed by its offset once it acts
    EXPECT_EQ(A[ACTOR_POS_Y][bit], 0);
  }
  EXPECT_EQ(A[ACTOR_HEADING][bits[0]], 128);
  EXPECT_EQ(A[ACTOR_REL_X][bits[0]], 90);   // radius 128
  EXPECT_EQ(A[ACTOR_REL_Y][bits[0]], 90);
  EXPECT_EQ(A[ACTOR_HEADING][bits[5]], 128 + 5 * 204 + 102);   // the outer ring, half a step on
  EXPECT_EQ(A[ACTOR_REL_X][bits[5]], 35);   // radius 192

  // Thinned to four (1 / 7 + 4) they stay; thinned to three, the rest are
  // launched, hidden ones and one already acting alike.
  for (size_t i = 0; i < 6; ++i) {
    FreeActor(bits[i]);
    EnemyCount -= 1;
  }
  UpdateEnemy(blossom);
  for (size_t i = 6; i < bits.size(); ++i) EXPECT_EQ(A[ACTOR_STATE][bits[i]], 1) << i;
  FreeActor(bits[6]);
  EnemyCount -= 1;
  A[ACTOR_AGE][bits[7]] = 20;
  UpdateEnemy(blossom);
  for (size_t i = 7; i < bits.size(); ++i) {
    EXPECT_EQ(A[ACTOR_STATE][bits[i]], 2) << i;
    EXPECT_EQ(A[ACTOR_AGE][bits[i]], 0) << i;
  }
  EXPECT_EQ(A[ACTOR_STATE][blossom], 0);
  EXPECT_EQ(A[ACTOR_HEADING][blossom], 1);
  for (size_t i = 7; i < bits.size(); ++i) {
    FreeActor(bits[i]);
    EnemyCount -= 1;
  }

  // The next release 60 updates later; after the second launch the bits fire pairs.
  for (int launch = 1; launch <= 2; ++launch) {
    for (int i = 0; i < 60; ++i) UpdateEnemy(blossom);
    EXPECT_EQ(LiveActors(BIT), 0) << launch;
    UpdateEnemy(blossom);
    bits = SlotsOf(ActorPool, BIT);
    ASSERT_EQ(bits.size(), 10u) << launch;
    EXPECT_EQ(A[ACTOR_ANIM][bits[0]], launch / 2) << launch;
    RemoveEveryEnemyOfType(BIT);
    UpdateEnemy(blossom);   // none left: launched at once
  }
}

TEST_F(LotusForms, BlossomsBitsLeaveFromTheirPlacesOnceTheyAct) {
  PlacePlayer(0, 100, 240);
  const int blossom = Form(620, 300, 240, 59, 1);
  A[ACTOR_STATE][blossom] = 60;
  UpdateEnemy(blossom);
  const int bit = SlotsOf(ActorPool, BIT).at(0);
  UpdateEnemy(bit);
  EXPECT_EQ(A[ACTOR_POS_X][bit], 300 + 90);
  EXPECT_EQ(A[ACTOR_POS_Y][bit], 240 + 90);
}

// --- vale -------------------------------------------------------------------------------

TEST_F(LotusForms, ValesSpiralsSlowDownAcrossItsCycleFromACirclePulsingWithTheWidenedPi) {
  PlacePlayer(0, 100, 240);
  // Level 10: every third update, from p = 65 to 399 (ages 576 and 912, at
  // p = 64 and 400, are multiples of 3 too).
  struct Case { int32_t age; size_t bullets; int32_t speed; };
  const Case cases[] = {{1089, 4 + 6, 447 + 320}, {399, 4 + 6, 113 + 320}, {576, 0, 0}, {912, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    ResetEnemyBullets();
    const int vale = Form(621, 320, 240, c.age);
    UpdateEnemy(vale);
    const std::vector<int> shots = Bullets();
    ASSERT_EQ(shots.size(), c.bullets);
    FreeActor(vale);
    if (c.bullets == 0) continue;
    EXPECT_EQ(B[BULLET_SPEED][shots[0]], c.speed);
    EXPECT_EQ(B[BULLET_SPEED][shots[4]], c.speed - 8 * 10);   // the second spiral: 24 per level
  }
  // At age 1344 the sine is a hair below 1: radius 47 + 48, where exact pi gives 96.
  ResetEnemyBullets();
  const int vale = Form(621, 320, 240, 1344);
  UpdateEnemy(vale);
  const std::vector<int> shots = Bullets();
  ASSERT_FALSE(shots.empty());
  EXPECT_EQ(B[BULLET_POS_X][shots[0]], 320 - 36);
  EXPECT_EQ(B[BULLET_POS_Y][shots[0]], 240 + 87);
}

TEST_F(LotusForms, ValesOrbsComeAtEightPlacesAroundItAndItsLevelRisesTo20) {
  PlacePlayer(0, 100, 240);
  const int vale = Form(621, 320, 240, 1092);   // level 10: an orb every 13 updates
  UpdateEnemy(vale);
  const int orb = Only(BIT);
  EXPECT_EQ(A[ACTOR_STATE][orb], 3);
  EXPECT_EQ(A[ACTOR_HEADING][orb], 64);
  EXPECT_EQ(A[ACTOR_PARENT][orb], vale);
  EXPECT_EQ(A[ACTOR_REL_X][orb], 88);
  EXPECT_EQ(A[ACTOR_REL_Y][orb], 36);
  EXPECT_EQ(A[ACTOR_ANIM][vale], 1);
  // Its death takes its orbs.
  A[ACTOR_HP][vale] = 0;
  UpdateEnemy(vale);
  UpdateEnemy(orb);
  EXPECT_EQ(LiveActors(BIT), 0);

  struct Case { int32_t level, after; };
  const Case cases[] = {{10, 11}, {19, 20}, {20, 20}, {21, 21}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    const int v = Form(621, 320, 240, 512 + 250, c.level);
    UpdateEnemy(v);
    EXPECT_EQ(A[ACTOR_SPAWN_LEVEL][v], c.after);
    FreeActor(v);
  }
}

TEST_F(LotusForms, ValeDashesAcrossEvery512UpdatesAndBrakesNearTheSides) {
  PlacePlayer(0, 100, 240);
  const int vale = Form(621, 300, 240, 448);
  UpdateEnemy(vale);
  EXPECT_EQ(A[ACTOR_VEL_X][vale], 8);
  // Beyond 480 (160) it brakes only while it still moves outward.
  struct Case { int32_t x, vx, after; };
  const Case cases[] = {{500, 8, 7}, {500, 1, 0}, {500, 0, 0}, {500, -3, -3}, {480, 8, 8},
                        {140, -8, -7}, {140, 0, 0}, {160, -8, -8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.vx);
    A[ACTOR_POS_X][vale] = c.x;
    A[ACTOR_VEL_X][vale] = c.vx;
    UpdateEnemy(vale);
    EXPECT_EQ(A[ACTOR_VEL_X][vale], c.after);
  }
  SetClock(PHASE_TIME_LIMIT, PHASE_TIME_LIMIT);   // not once time is over
  A[ACTOR_AGE][vale] = 512 + 448;
  A[ACTOR_POS_X][vale] = 200;
  A[ACTOR_VEL_X][vale] = 0;
  UpdateEnemy(vale);
  EXPECT_EQ(A[ACTOR_VEL_X][vale], 0);
}

// --- noir -------------------------------------------------------------------------------

TEST_F(LotusForms, NoirChangesPhaseBelow2400And1200OnePhaseAnUpdate) {
  PlacePlayer(0, 100, 240);
  PlacePlayer(1, 100, 300);
  const int noir = Form(622, 320, 240, 300);
  EXPECT_EQ(A[ACTOR_HP][noir], 6298);   // 3599 x 7 / 4 with two players
  const int bit = SpawnEnemy(BIT, 50, 50);
  Idle(bit);
  A[ACTOR_HP][noir] = 2400;
  UpdateEnemy(noir);
  EXPECT_EQ(A[ACTOR_STATE][noir], 0);
  EXPECT_EQ(Waves(), 0);

  A[ACTOR_HP][noir] = 1000;   // from phase 0 at once below 1200: phase 1 first
  UpdateEnemy(noir);
  EXPECT_EQ(A[ACTOR_STATE][noir], 1);
  EXPECT_EQ(A[ACTOR_HP][bit], 0);   // every bit dies
  EXPECT_EQ(Waves(), 1);            // the field's bullets cancelled
  EXPECT_EQ(ScreenShake, 8);
  EXPECT_EQ(Clock(), 100);          // the clock starts again only for the last phase
  UpdateEnemy(noir);
  EXPECT_EQ(A[ACTOR_STATE][noir], 2);
  EXPECT_EQ(Waves(), 2);
  EXPECT_EQ(Clock(), 1);
}

TEST_F(LotusForms, NoirsLastPhaseLeavesAFinishedClockAloneAsAMissionBoss) {
  for (const int32_t clock : {MISSION_TIME_LIMIT - 1, MISSION_TIME_LIMIT, MISSION_TIME_LIMIT + 40}) {
    SCOPED_TRACE(clock);
    SetUp();
    GameMode = GAME_MODE_CHALLENGE;
    MissionNumber = 46;
    SetClock(clock, MISSION_TIME_LIMIT);
    PlacePlayer(0, 100, 240);
    const int noir = Form(622, 320, 240, 400);
    A[ACTOR_STATE][noir] = 1;
    A[ACTOR_HP][noir] = 1199;
    UpdateEnemy(noir);
    EXPECT_EQ(A[ACTOR_STATE][noir], 2);
    EXPECT_EQ(Clock(), clock < MISSION_TIME_LIMIT ? 1 : clock);
  }
}

TEST_F(LotusForms, NoirDashesTowardTheTargetEvery256UpdatesInItsFirstPhase) {
  struct Case { int32_t y, playerY, vy; };
  const Case cases[] = {{200, 300, 6}, {200, 200, 6}, {200, 100, -6}, {150, 100, 8}, {330, 400, -8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y << " " << c.playerY);
    SetUp();
    PlacePlayer(0, 100, c.playerY);
    const int noir = Form(622, 300, c.y, 192);
    UpdateEnemy(noir);
    EXPECT_EQ(A[ACTOR_VEL_Y][noir], c.vy);
  }
}

TEST_F(LotusForms, NoirsFirstPhasesTakeAnExtraPointWhileHitAndReleaseSpiralBits) {
  PlacePlayer(0, 100, 240);
  struct Case { int32_t phase, flash, hp; };
  const Case cases[] = {{0, 16, 2999}, {0, 15, 3000}, {1, 11, 1999}, {1, 10, 2000}, {2, 20, 999}, {2, 19, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.phase << " " << c.flash);
    const int noir = Form(622, 320, 240, 301);
    A[ACTOR_STATE][noir] = c.phase;
    A[ACTOR_HP][noir] = c.phase == 0 ? 3000 : c.phase == 1 ? 2000 : 1000;
    A[ACTOR_HIT_FLASH][noir] = c.flash;
    UpdateEnemy(noir);
    EXPECT_EQ(A[ACTOR_HP][noir], c.hp);
    FreeActor(noir);
  }
  ResetEnemyBullets();
  const int noir = Form(622, 320, 240, 64);   // past 60, a multiple of 16
  UpdateEnemy(noir);
  const int bit = Only(BIT);
  EXPECT_EQ(A[ACTOR_STATE][bit], 4);
  EXPECT_EQ(A[ACTOR_PARENT][bit], 0);
  EXPECT_EQ(A[ACTOR_HEADING][bit], 28 * 64 + 128);
  EXPECT_EQ(A[ACTOR_POS_X][bit], 320 + 1 + CosLength(28 * 64 + 128, 96));   // it moved a step toward 480 first
}

TEST_F(LotusForms, InItsLastPhaseEachWaveOnTheFieldHealsNoirByThreeUpTo1200) {
  PlacePlayer(0, 100, 240);
  struct Case { int waves; int32_t hp, after; };
  const Case cases[] = {{0, 600, 600}, {1, 600, 603}, {2, 600, 606}, {2, 1198, 1201}, {1, 1200, 1200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.waves << " " << c.hp);
    SetUp();
    PlacePlayer(0, 100, 240);
    const int noir = Form(622, 320, 240, 401);
    A[ACTOR_STATE][noir] = 2;
    A[ACTOR_HP][noir] = c.hp;
    for (int i = 0; i < c.waves; ++i) PlaceWave();
    UpdateEnemy(noir);
    EXPECT_EQ(A[ACTOR_HP][noir], c.after);
    EXPECT_EQ(A[ACTOR_STATE][noir], 2);   // a heal never brings a phase back
  }
}

TEST_F(LotusForms, NoirRingsAPlayerWhoComesClose) {
  // Within squared distance 8000 means below it: 80^2 + 40^2 is 8000 exactly.
  struct Case { int32_t dx, dy; int rings; };
  const Case cases[] = {{89, 0, 1}, {90, 0, 0}, {79, 40, 1}, {80, 40, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << " " << c.dy);
    SetUp();
    PlacePlayer(0, 320 + c.dx, 200 + c.dy);
    const int noir = Form(622, 320, 200, 400, 1);
    A[ACTOR_STATE][noir] = 2;
    A[ACTOR_HP][noir] = 1000;
    UpdateEnemy(noir);
    int rings = 0;
    for (const int b : Bullets()) rings += B[BULLET_GRAPHIC][b] == 800;
    EXPECT_EQ(rings, 8 * c.rings);
  }
}

// --- a full pool ------------------------------------------------------------------------

TEST_F(LotusForms, WithThePoolFullABitIsSkippedAndNothingIsWrittenForIt) {
  struct Case { int32_t type, age, state; };
  const Case cases[] = {
      {620, 59, 60},    // blossom's release
      {621, 1092, 0},   // vale's orb
      {622, 64, 0},     // noir's spiral bit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SetUp();
    PlacePlayer(0, 100, 240);
    const int form = Form(c.type, 320, 240, c.age);
    A[ACTOR_STATE][form] = c.state;
    FillActorPool();
    const ObjectPool<ACTOR_SLOTS> before = ActorPool;
    UpdateEnemy(form);
    EXPECT_EQ(LiveActors(BIT), 0);
    for (int field = 0; field < POOL_FIELDS; ++field) {
      for (int s = 0; s < ACTOR_SLOTS; ++s) {
        if (s == form) continue;
        EXPECT_EQ(A[field][s], before.field[field][s]) << "field " << field << " of slot " << s;
      }
    }
    if (c.type == 621) {
      EXPECT_EQ(A[ACTOR_ANIM][form], 1);   // the orb counts all the same: the next goes on round
    }
  }
}

// --- blacker ----------------------------------------------------------------------------

TEST_F(LotusForms, BlackersEntryHoldsItAt2100AndWidensItsReachForTheThirdCharacterInMissions) {
  struct Case { int32_t mode, character, radius; };
  const Case cases[] = {{GAME_MODE_CHALLENGE, 2, 64000}, {GAME_MODE_CHALLENGE, 1, 8000}, {GAME_MODE_NORMAL, 2, 8000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.character);
    SetUp();
    GameMode = c.mode;
    MissionCharacter = c.character;
    PlacePlayer(0, 100, 240);
    const int blacker = SpawnEnemy(626, 480, 240);
    A[ACTOR_HP][blacker] = 50;
    UpdateEnemy(blacker);
    EXPECT_EQ(A[ACTOR_HIT_RADIUS][blacker], c.radius);
    EXPECT_EQ(A[ACTOR_HP][blacker], 2100);
  }
  PlacePlayer(1, 100, 300);
  const int blacker = Form(626, 480, 240, 180);
  EXPECT_EQ(A[ACTOR_MAX_HP][blacker], 3675);
  SlowMotion = 10;
  UpdateEnemy(blacker);   // still its entry: no attack, slow motion untouched
  EXPECT_EQ(A[ACTOR_HP][blacker], 2100);
  EXPECT_TRUE(Bullets().empty());
  EXPECT_EQ(SlowMotion, 10);
  EXPECT_EQ(Sparks(), 0);
  UpdateEnemy(blacker);   // 181: the fight, with its ring of sparks
  EXPECT_EQ(SlowMotion, 0);
  EXPECT_EQ(Sparks(), 8);
}

// In its fight blacker follows the target up and down a pixel a frame: up
// while the aim lies in 544..991 and it is below row 120, down while the aim
// lies in 32..479 and it is above row 360.
TEST_F(LotusForms, BlackerFollowsTheTargetUpAndDownBetweenRows120And360) {
  struct Case { int32_t aim, y, moved; };
  const Case cases[] = {
      {768, 240, -1}, {256, 240, 1},  {511, 240, 0}, {0, 240, 0},
      {544, 240, -1}, {543, 240, 0},  {991, 240, -1}, {992, 240, 0},
      {32, 240, 1},   {31, 240, 0},   {479, 240, 1},  {480, 240, 0},
      {768, 121, -1}, {768, 120, 0},  {256, 359, 1},  {256, 360, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "aim " << c.aim << " y " << c.y);
    SetUp();
    const int32_t player = PlacePlayer(0, 0, 0);
    // The player 400 pixels off, where the form's aim at it reads c.aim.
    bool placed = false;
    for (int step = 0; step < 8192 && !placed; ++step) {
      A[PLAYER_POS_X][player] = 480 + static_cast<int32_t>(std::lround(std::cos(step * PI / 4096) * 400));
      A[PLAYER_POS_Y][player] = c.y + static_cast<int32_t>(std::lround(std::sin(step * PI / 4096) * 400));
      placed = AimAtTargetPlayer(480, c.y) == c.aim;
    }
    ASSERT_TRUE(placed);
    const int blacker = Form(626, 480, c.y, 401);   // its fight, no volley at this age
    UpdateEnemy(blacker);
    EXPECT_EQ(A[ACTOR_POS_Y][blacker], c.y + c.moved);
    EXPECT_EQ(A[ACTOR_POS_X][blacker], 480);
  }
}

TEST_F(LotusForms, BlackerHealsThirtyTwoAWaveAndOneAnInvulnerablePlayerUpTo2400) {
  struct Case { int waves, safePlayers; int32_t hp, after; };
  const Case cases[] = {{1, 0, 1000, 1032}, {2, 0, 1000, 1064}, {1, 0, 2390, 2400},
                        {0, 1, 1000, 1001}, {0, 2, 1000, 1002}, {0, 1, 2400, 2400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.waves << " " << c.safePlayers << " " << c.hp);
    SetUp();
    for (int p = 0; p < 2; ++p) {
      const int32_t player = PlacePlayer(p, 100, 200 + 40 * p);
      if (p < c.safePlayers) A[PLAYER_INVULNERABLE][player] = 1;   // its last frame of it
    }
    const int blacker = Form(626, 480, 240, 401);
    A[ACTOR_HEADING][blacker] = 2;
    A[ACTOR_HP][blacker] = c.hp;
    for (int i = 0; i < c.waves; ++i) PlaceWave();
    UpdateEnemy(blacker);
    EXPECT_EQ(A[ACTOR_HP][blacker], c.after);
  }
}

TEST_F(LotusForms, BlackersPhasesFollowAbsoluteHitPointsBothWays) {
  struct Case { int32_t phase, hp; int waves; int32_t after; bool burst; };
  const Case cases[] = {
      {0, 3675, 0, 0, false}, {0, 1500, 0, 0, false}, {0, 1499, 0, 1, true}, {1, 999, 0, 2, true},
      {2, 990, 1, 1, true},   // healed back over 1000 by a wave: phase 1 again, with its burst
      {1, 499, 0, 1, false},  // below 500 the phase stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.phase << " " << c.hp);
    SetUp();
    PlacePlayer(0, 100, 240);
    const int blacker = Form(626, 480, 240, 401);
    A[ACTOR_HEADING][blacker] = c.phase;
    A[ACTOR_HP][blacker] = c.hp;
    for (int i = 0; i < c.waves; ++i) PlaceWave();
    UpdateEnemy(blacker);
    EXPECT_EQ(A[ACTOR_HEADING][blacker], c.after);
    EXPECT_EQ(Waves(), c.waves + (c.burst ? 1 : 0));
    EXPECT_EQ(ScreenShake, c.burst ? 8 : 0);
  }
}

TEST_F(LotusForms, BlackersVolleysEightFansWithOneSparkEachAndTheSpiralOnTheWidenedPi) {
  PlacePlayer(0, 100, 240);
  const int blacker = Form(626, 480, 240, 183);   // phase 0, a multiple of 3: theta 2379
  UpdateEnemy(blacker);
  const std::vector<int> shots = Bullets();
  ASSERT_EQ(shots.size(), 48u);
  EXPECT_EQ(B[BULLET_POS_X][shots[0]], 480 - 42);   // (x + c, y + s)
  EXPECT_EQ(B[BULLET_POS_Y][shots[0]], 240 + 86);
  EXPECT_EQ(B[BULLET_POS_X][shots[24]], 480 - 42);  // (x + c, y - c)
  EXPECT_EQ(B[BULLET_POS_Y][shots[24]], 240 + 42);
  // The ring of eight, then one a volley; the second at (x + c, y - s).
  const std::vector<int> sparks = SlotsOf(ShotPool, OBJ_SPARK);
  ASSERT_EQ(sparks.size(), 8u + 2u);
  EXPECT_EQ(S[SHOT_POS_X][sparks[8]], 480 - 42);
  EXPECT_EQ(S[SHOT_POS_Y][sparks[8]], 240 + 86);
  EXPECT_EQ(S[SHOT_POS_X][sparks[9]], 480 - 42);
  EXPECT_EQ(S[SHOT_POS_Y][sparks[9]], 240 - 86);

  ResetEnemyBullets();
  A[ACTOR_HEADING][blacker] = 2;
  A[ACTOR_HP][blacker] = 900;
  A[ACTOR_AGE][blacker] = 405;   // odd: the spiral alone
  A[ACTOR_SHOT_MIN_LEVEL][blacker] = 240;
  A[ACTOR_POS_Y][blacker] = 240;
  UpdateEnemy(blacker);
  const std::vector<int> spiral = Bullets();
  ASSERT_EQ(spiral.size(), 4u);
  EXPECT_EQ(B[BULLET_POS_X][spiral[0]], 480 - 119);   // cos(3 pi) a hair above -1; exact pi gives 120
  EXPECT_EQ(A[ACTOR_SHOT_MIN_LEVEL][blacker], 243);
}

TEST_F(LotusForms, BlackersCounterFansOfItsSecondPhaseComeOnlyBelow750WhichIsBelow500) {
  struct Case { int32_t hp; size_t bullets; };
  const Case cases[] = {{1200, 12}, {1000, 12}, {499, 24}, {749, 6}};   // at 749 it is already in phase 2
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hp);
    SetUp();
    PlacePlayer(0, 100, 240);
    const int blacker = Form(626, 480, 240, 404);
    A[ACTOR_HEADING][blacker] = 1;
    A[ACTOR_HP][blacker] = c.hp;
    UpdateEnemy(blacker);
    EXPECT_EQ(Bullets().size(), c.bullets);
  }
}

// --- the drawing ------------------------------------------------------------------------

TEST_F(LotusForms, TheSharedDrawingByTypeAndAge) {
  struct Case {
    int32_t type, age;
    int32_t body;
    double emblemScale;
    int veilAlpha;   // -1: no veil
    bool wings;
  };
  const Case cases[] = {
      {619, 64, 3081, 1.0, -1, false},  {620, 95, 3084, 1.0, -1, false}, {620, 10, 3082, 0.4, -1, false},
      {621, 127, 3084, 1.0, -1, false}, {622, 100, 3085, 1.0, 51, true}, {626, 130, 3092, 1.0, 104, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SetUp();
    PlacePlayer(0, 100, 240);
    const int form = Form(c.type, 480, 240, c.age);
    HeadlessTraceClear();
    DrawEnemy(form);
    const std::vector<TraceEntry> emblem = DrawnCell(3080);
    ASSERT_EQ(emblem.size(), 1u);
    EXPECT_EQ(emblem[0].blendMode, BLEND_ALPHA);
    EXPECT_DOUBLE_EQ(emblem[0].scale, c.emblemScale);
    EXPECT_DOUBLE_EQ(emblem[0].angle, c.age * PI / 256);
    const std::vector<TraceEntry> veil = DrawnCell(4079);
    ASSERT_EQ(veil.size(), c.veilAlpha < 0 ? 0u : 1u);
    if (!veil.empty()) {
      EXPECT_EQ(veil[0].blendMode, BLEND_ADD);
      EXPECT_EQ(veil[0].blendStrength, c.veilAlpha);
    }
    const int32_t bob = static_cast<int32_t>(std::sin(c.age * PI / 64) * 16);
    const std::vector<TraceEntry> right = DrawnCell(3089), left = DrawnCell(3090);
    ASSERT_EQ(right.size() + left.size(), c.wings ? 2u : 0u);
    if (c.wings) {
      EXPECT_EQ(right[0].coords[0], 480 + 64);
      EXPECT_EQ(right[0].coords[1], 240 + bob - 4);
      EXPECT_EQ(left[0].coords[0], 480 - 64);
      EXPECT_EQ(left[0].coords[1], 240 + bob);
    }
    int circles = 0;
    for (const TraceEntry& e : battletest::Drawn()) {
      if (e.op != TRACE_CIRCLE) continue;
      circles += 1;
      EXPECT_EQ(e.coords[2], 8 * (c.age % 64));
    }
    EXPECT_EQ(circles, 1);
    const std::vector<TraceEntry> body = DrawnCell(c.body);
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0].op, TRACE_GRAPH);   // the player on its left
    EXPECT_EQ(body[0].coords[0], 480 - 48);
    EXPECT_EQ(body[0].coords[1], 240 + bob - 72);
  }
}

TEST_F(LotusForms, PetalArrivesAs128ConvergingImagesAndFacesThePlayer) {
  PlacePlayer(0, 600, 240);   // on its right: mirrored
  const int petal = Form(619, 320, 240, 63);
  HeadlessTraceClear();
  DrawEnemy(petal);
  const std::vector<TraceEntry> images = DrawnCell(3081);
  ASSERT_EQ(images.size(), 128u);
  for (const TraceEntry& e : images) {
    EXPECT_EQ(e.op, TRACE_MIRRORED);
    EXPECT_EQ(e.blendMode, BLEND_ADD);
  }
  // r = 255 - 189; the odd images turn the other way.
  EXPECT_EQ(images[0].coords[0], 320 + CosLength(189, 66) - 48);
  EXPECT_EQ(images[0].coords[1], 240 + SinLength(189, 66) - 72);
  EXPECT_EQ(images[1].coords[0], 320 + CosLength(-197, 66) - 48);
  EXPECT_EQ(images[1].coords[1], 240 + SinLength(-197, 66) - 72);
  EXPECT_TRUE(DrawnCell(3080).empty());
  A[ACTOR_AGE][petal] = 64;
  HeadlessTraceClear();
  DrawEnemy(petal);
  EXPECT_EQ(DrawnCell(3081).size(), 1u);
  EXPECT_EQ(DrawnCell(3080).size(), 1u);
}

}  // namespace
