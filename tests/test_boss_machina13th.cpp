// machina13th and its drones: the drone list by field (a field whose slot no
// longer holds a drone is skipped, and k is the field's index), the looks
// shuffle that writes nothing but drones, the drones placed from the boss's
// stored position, the last drone destroyed when fewer than two are left,
// its drift and its missiles; the drone's touch, speed, sprays from the walls
// and laser.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "battle/area/boss_director.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/enemies/enemy_kinds.h"
#include "battle/game_state.h"
#include "tests/support/battle_fixture.h"

namespace {

using battletest::BattleTest;
using battletest::DrawsSinceSeed;
auto& A = ActorPool.field;
auto& S = ShotPool.field;

constexpr int32_t MACHINA13TH = 593;
constexpr int DRONE_FIELDS[4] = {ACTOR_SHOT_GFX, ACTOR_SHOT_ANGLE, ACTOR_SHOT_FLAGS, ACTOR_SHOT_SPEED_PER_LEVEL};
constexpr int32_t ATTACK = 192;

class Machina13th : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    InitEnemyKinds();
    AreaNumber = 4;
    AreaPhase = 3;
    player = PlacePlayer(0, 100, 240);
    A[PLAYER_WEAPON][player] = 2;   // meets machina13th in phase 3
    A[PLAYER_INVULNERABLE][player] = 1 << 30;
    const int director = SpawnEnemy(591, 320, 240);
    UpdateEnemy(director);
    boss = A[ACTOR_REL_X][director];
    ASSERT_EQ(A[ACTOR_TYPE][boss], MACHINA13TH);
    for (int k = 0; k < 4; ++k) drones[k] = A[DRONE_FIELDS[k]][boss];
  }
  void TearDown() override {
    AreaNumber = 1;
    AreaPhase = 1;
  }
  // The boss's next update sees this age, at this stored place and velocity.
  void Boss(int32_t age, int32_t x = 320, int32_t y = 240) {
    A[ACTOR_AGE][boss] = age;
    A[ACTOR_POS_X][boss] = x;
    A[ACTOR_POS_Y][boss] = y;
    A[ACTOR_VEL_X][boss] = A[ACTOR_VEL_Y][boss] = 0;
  }
  // Drone k's slot no longer holds a drone.
  void Gone(int k) {
    FreeActor(drones[k]);
    EnemyCount -= 1;
  }
  int32_t player = 0;
  int boss = -1;
  int drones[4] = {};
};

// Eight pairs of fields drawn at random trade their slots' looks, and a pick
// whose slot no longer holds a drone still takes part with that slot's field:
// the drones' looks follow that sequence, but nothing is written into a slot
// that holds no drone (a missile's field 24 is its homing count). The dead
// drone's slot may hold a missile, be free, hold another drone, or be slot 0
// when the drone's spawn failed (two failed spawns share slot 0's field).
TEST_F(Machina13th, TheLooksShuffleFollowsItsSequenceAndWritesOnlyDrones) {
  enum Slot3 { FREE, FAILED, ANOTHER_DRONE, BOTH_FAILED };
  struct Case { const char* what; Slot3 third; };
  const Case cases[] = {
      {"drone 3's slot free, drone 4's a missile", FREE},
      {"drone 3's spawn failed, drone 4's slot a missile", FAILED},
      {"drone 3's slot holds another drone, drone 4's a missile", ANOTHER_DRONE},
      {"the spawns of drones 3 and 4 failed", BOTH_FAILED},
  };
  for (const Case& c : cases) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(seed);
      SetUp();
      for (int k = 0; k < 4; ++k) A[ACTOR_STATE][drones[k]] = k + 1;   // as the director leaves them
      Gone(3);
      Gone(2);
      if (c.third == BOTH_FAILED) {
        A[DRONE_FIELDS[2]][boss] = A[DRONE_FIELDS[3]][boss] = 0;
      } else {
        const int missile = SpawnEnemyMoving(OBJ_ENEMY_MISSILE, 300, 300, 0, 1000);
        ASSERT_EQ(missile, drones[2]);   // the first free slot
        A[DRONE_FIELDS[3]][boss] = missile;
        A[ACTOR_STATE][missile] = 17;
        if (c.third == FAILED) A[DRONE_FIELDS[2]][boss] = 0;
        if (c.third == FREE) A[DRONE_FIELDS[2]][boss] = drones[3];
        if (c.third == ANOTHER_DRONE) {
          const int other = SpawnEnemy(OBJ_BOSS_DRONE, 600, 400);
          A[ACTOR_STATE][other] = 9;
          A[DRONE_FIELDS[2]][boss] = other;
        }
      }
      int fields[4];
      for (int k = 0; k < 4; ++k) fields[k] = A[DRONE_FIELDS[k]][boss];
      std::vector<int32_t> before(A[ACTOR_STATE], A[ACTOR_STATE] + ACTOR_SLOTS);
      // The sequence: p, q drawn in that order, the fields' slots swapped.
      std::vector<int32_t> want = before;
      SeedRandom(seed);
      for (int i = 0; i < 8; ++i) {
        const int32_t p = GetRandomInt(3);
        const int32_t q = GetRandomInt(3);
        std::swap(want[fields[p]], want[fields[q]]);
      }
      Boss(3 * ATTACK + 63);
      SeedRandom(seed);
      UpdateEnemy(boss);
      EXPECT_EQ(DrawsSinceSeed(seed), 16);
      for (int s = 0; s < ACTOR_SLOTS; ++s) {
        const bool drone = A[ACTOR_TYPE][s] == OBJ_BOSS_DRONE;
        EXPECT_EQ(A[ACTOR_STATE][s], drone ? want[s] : before[s]) << "slot " << s;
      }
      // Only the looks: the orbit's targets stand.
      EXPECT_EQ(A[ACTOR_REL_X][drones[0]], 320 + CosLength(8 * (3 * ATTACK + 63), 200));
    }
  }
}

// Drone k of the rules is the field's index, whoever else is gone: the
// columns stand at 45 + 130 k, the orbit at 256 k.
TEST_F(Machina13th, DroneKIsItsFieldsIndex) {
  Gone(0);
  Boss(2 * ATTACK, 200, 240);   // the columns, t = 0
  UpdateEnemy(boss);
  EXPECT_EQ(A[ACTOR_TYPE][drones[0]], 0);
  for (int k = 1; k < 4; ++k) {
    EXPECT_EQ(A[ACTOR_REL_X][drones[k]], 200 - 80) << k;   // on the left half: beside it to the left
    EXPECT_EQ(A[ACTOR_REL_Y][drones[k]], 45 + 130 * k) << k;
  }
  const int32_t age = 3 * ATTACK + 10;   // the orbit
  Boss(age);
  UpdateEnemy(boss);
  for (int k = 1; k < 4; ++k) {
    EXPECT_EQ(A[ACTOR_REL_X][drones[k]], 320 + CosLength(256 * k + 8 * age, 200)) << k;
    EXPECT_EQ(A[ACTOR_REL_Y][drones[k]], 240 + SinLength(256 * k + 8 * age, 200)) << k;
    EXPECT_EQ(A[ACTOR_ANIM][drones[k]], 3 * age) << k;
  }
}

// Drones 3 and 4 are placed from the boss's stored position: its x as this
// frame's drift left it, its y as the last frame left it, while drones 1 and
// 2 follow this frame's bob.
TEST_F(Machina13th, PlacedDronesFollowTheStoredPosition) {
  Boss(ATTACK, 560, 300);   // beyond the right bound; t = 0 of the walls attack
  UpdateEnemy(boss);
  // The player is to the left: the left-hand places.
  EXPECT_EQ(A[ACTOR_REL_X][drones[0]], 520 + 20);
  EXPECT_EQ(A[ACTOR_REL_Y][drones[0]], 300 - 6 + 12);
  EXPECT_EQ(A[ACTOR_REL_X][drones[1]], 520 - 64);
  EXPECT_EQ(A[ACTOR_REL_Y][drones[1]], 300 - 6);
  EXPECT_EQ(A[ACTOR_REL_X][drones[2]], 520 + 16);
  EXPECT_EQ(A[ACTOR_REL_Y][drones[2]], 300 + 48);
  EXPECT_EQ(A[ACTOR_REL_X][drones[3]], 520 + 28);
  EXPECT_EQ(A[ACTOR_REL_Y][drones[3]], 300 + 40);
  EXPECT_EQ(A[ACTOR_POS_Y][boss], 300 - 6);
}

// With two drones the attacks follow the age; with one, the boss destroys it
// at once and fights alone for good.
TEST_F(Machina13th, FewerThanTwoDronesLeftTheLastIsDestroyed) {
  Gone(0);
  Gone(2);
  Boss(100);
  UpdateEnemy(boss);
  EXPECT_GT(A[ACTOR_HP][drones[1]], 0);
  EXPECT_GT(A[ACTOR_HP][drones[3]], 0);
  EXPECT_EQ(A[ACTOR_REL_X][drones[3]], 320 + 28);   // placed beside the boss
  Gone(1);
  Boss(101);
  UpdateEnemy(boss);
  EXPECT_EQ(A[ACTOR_HP][drones[3]], 0);
  RunEnemies();
  EXPECT_EQ(LiveActors(OBJ_BOSS_DRONE), 0);
}

// It backs away from the target player, one unit a frame up to 8, held
// within 120..520 (held there with its speed 0); not after time over. The
// program stands idle, so the speed is the step's alone.
TEST_F(Machina13th, ItsDriftByTheNumbers) {
  struct Case { const char* what; int32_t playerX, x, vx; bool timeOver; int32_t wantX, wantVx; };
  const Case cases[] = {
      {"player to the left: speeding up to the right", 100, 300, 7, false, 308, 8},
      {"player to the left: at most 8", 100, 300, 8, false, 308, 8},
      {"player to the right: speeding up to the left", 600, 300, -7, false, 292, -8},
      {"player to the right: at most 8 to the left", 600, 300, -8, false, 292, -8},
      {"left of 120: held at 120", 600, 119, 3, false, 120, 0},
      {"at 120: free", 600, 120, 3, false, 122, 2},
      {"right of 520: held at 520", 100, 521, -3, false, 520, 0},
      {"at 520: free", 100, 520, -3, false, 518, -2},
      {"after time over: no drift, no hold", 100, 119, 3, true, 122, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    A[PLAYER_POS_X][player] = c.playerX;
    Idle(boss);
    Boss(10, c.x, 240);
    A[ACTOR_VEL_X][boss] = c.vx;
    if (c.timeOver) SetClock(PHASE_TIME_LIMIT, PHASE_TIME_LIMIT);   // its drift starts a frame later
    UpdateEnemy(boss);
    EXPECT_EQ(A[ACTOR_POS_X][boss], c.wantX);
    EXPECT_EQ(A[ACTOR_VEL_X][boss], c.wantVx);
  }
}

// The missiles of attack 2: from t 64 on, every twelfth age, one at 1200
// from the boss up and away from its half, at 768 - 2t on the left half
// (x below 320), 768 + 2t on the right.
TEST_F(Machina13th, ItsMissilesByTheNumbers) {
  struct Case { int32_t t, x; int missiles; int32_t angle; };
  const Case cases[] = {
      {60, 200, 0, 0},   // t below 64
      {72, 200, 1, 768 - 2 * 72},
      {72, 400, 1, 768 + 2 * 72},
      {73, 200, 0, 0},   // not a twelfth age
      {180, 319, 1, 768 - 2 * 180},
      {180, 320, 1, 768 + 2 * 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "t " << c.t << " at x " << c.x);
    SetUp();
    Idle(boss);
    Boss(2 * ATTACK + c.t, c.x, 240);
    UpdateEnemy(boss);
    const std::vector<int> missiles = SlotsOf(ActorPool, OBJ_ENEMY_MISSILE);
    ASSERT_EQ(missiles.size(), static_cast<size_t>(c.missiles));
    if (missiles.empty()) continue;
    const int m = missiles[0];
    EXPECT_EQ(A[ACTOR_POS_X][m], c.x);
    EXPECT_EQ(A[ACTOR_HEADING][m], c.angle);
    EXPECT_EQ(A[ACTOR_MOVE_SPEED][m], 1200);
    EXPECT_EQ(A[ACTOR_VEL_X][m], CosLength(c.angle, 1200));
    EXPECT_EQ(A[ACTOR_VEL_Y][m], SinLength(c.angle, 1200));
  }
}

class Manabit : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    InitEnemyKinds();
  }
  // A drone standing at (x, y) with its target there.
  static int Drone(int32_t x, int32_t y, int32_t age = 1) {
    const int d = SpawnEnemy(OBJ_BOSS_DRONE, x, y);
    EXPECT_GE(d, 0);
    A[ACTOR_AGE][d] = age;
    return d;
  }
};

TEST_F(Manabit, ItHurtsAPlayerWhoComesCloserThanSixtyThreePixels) {
  struct Case { int32_t dx, dy, invulnerable; bool hit; };
  const Case cases[] = {{63, 0, 0, true}, {64, 0, 0, false}, {44, 44, 0, true}, {45, 45, 0, false}, {0, 0, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    SetUp();
    const int32_t p = PlacePlayer(0, 300 + c.dx, 200 + c.dy);
    A[PLAYER_INVULNERABLE][p] = c.invulnerable;
    UpdateEnemy(Drone(300, 200));
    EXPECT_EQ(A[PLAYER_INVULNERABLE][p], c.hit ? 120 : c.invulnerable);
    EXPECT_EQ(PhaseLevel, c.hit ? 9 : 10);
  }
}

// It sprays toward the centre only at a wall (x < 33 or x > 607), every eighth
// frame, with a fan into the wall above level 8.
TEST_F(Manabit, ItSpraysOnlyFromTheWalls) {
  struct Case { int32_t x, level, age, bullets; };
  const Case cases[] = {
      {32, 8, 16, 32}, {33, 8, 16, 0}, {608, 9, 16, 52}, {607, 9, 16, 0}, {32, 8, 17, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    SetUp();
    PlacePlayer(0, 320, 400);
    PhaseLevel = c.level;
    UpdateEnemy(Drone(c.x, 240, c.age));
    EXPECT_EQ(LiveBullets(), c.bullets);
  }
}

// It flies lvl / 2 + 8 pixels a frame toward its target, on both axes at
// once; not after time over.
TEST_F(Manabit, ItsSpeedIsHalfItsLevelPlusEight) {
  struct Case { int32_t level; bool timeOver; int32_t steps; };
  const Case cases[] = {{1, false, 8}, {10, false, 13}, {11, false, 13}, {21, false, 18}, {10, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << (c.timeOver ? " after time over" : ""));
    SetUp();
    PlacePlayer(0, 600, 400);
    PhaseLevel = c.level;
    const int d = Drone(100, 100);
    A[ACTOR_REL_X][d] = 300;
    A[ACTOR_REL_Y][d] = 400;
    if (c.timeOver) SetClock(PHASE_TIME_LIMIT, PHASE_TIME_LIMIT);   // its drift starts a frame later
    UpdateEnemy(d);
    EXPECT_EQ(A[ACTOR_POS_X][d], 100 + c.steps);
    EXPECT_EQ(A[ACTOR_POS_Y][d], 100 + c.steps);
  }
}

// At m = age mod 768 = 400 it fires a laser across the screen, away from the
// half its target lies in: angle 0 for a target x up to 320, else 512; speed
// 2400, held 160 frames, squared radius 1000, itself the owner.
TEST_F(Manabit, ItsLaserComesAtFourHundred) {
  struct Case { int32_t age, tx; int lasers; int32_t angle; };
  const Case cases[] = {
      {400, 320, 1, 0}, {400, 321, 1, 512}, {768 + 400, 100, 1, 0}, {399, 320, 0, 0}, {401, 320, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "age " << c.age << ", target x " << c.tx);
    SetUp();
    PlacePlayer(0, 600, 400);
    const int d = Drone(320, 240, c.age);
    A[ACTOR_REL_X][d] = c.tx;
    A[ACTOR_REL_Y][d] = 240;
    UpdateEnemy(d);
    const std::vector<int> lasers = SlotsOf(ShotPool, OBJ_ENEMY_LASER);
    ASSERT_EQ(lasers.size(), static_cast<size_t>(c.lasers));
    if (lasers.empty()) continue;
    const int l = lasers[0];
    EXPECT_EQ(S[SHOT_POS_X][l], A[ACTOR_POS_X][d]);
    EXPECT_EQ(S[SHOT_POS_Y][l], 240);
    EXPECT_EQ(S[SHOT_ANGLE][l], c.angle);
    EXPECT_EQ(S[SHOT_SPEED][l], 2400);
    EXPECT_EQ(S[SHOT_GRAPHIC][l], 1046);
    EXPECT_EQ(S[SHOT_LASER_TIME][l], 160);
    EXPECT_EQ(S[SHOT_HIT_RADIUS][l], 1000);
    EXPECT_EQ(S[SHOT_OWNER_SLOT][l], d);
  }
}

}  // namespace
