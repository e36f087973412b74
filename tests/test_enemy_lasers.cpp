#include <gtest/gtest.h>

#include "battle/enemies/enemy_bullets.h"
#include "battle/enemies/enemy_lasers.h"
#include "battle/players/player_shots.h"
#include "tests/support/battle_fixture.h"

namespace {

using battletest::BattleTest;
auto& S = ShotPool.field;
auto& P = PopupPool.field;
auto& A = ActorPool.field;

// 10 pixels a point to the right.
constexpr int32_t STEP = 2560;

class EnemyLasers : public BattleTest {
 protected:
  static int PlaceEnemy(int32_t x, int32_t y, int32_t serial) {
    const int slot = AllocActor();
    A[ACTOR_TYPE][slot] = 514;
    A[ACTOR_POS_X][slot] = x;
    A[ACTOR_POS_Y][slot] = y;
    A[ACTOR_SERIAL][slot] = serial;
    return slot;
  }
  // A ray from (320, 240) with n points already grown (points at x = 330,
  // 340, ...), owned by nobody and far from its time.
  static int GrownLaser(int32_t n) {
    const int slot = SpawnEnemyLaser(320, 240, 0, STEP, 1046, 1000, 1024, 0);
    S[SHOT_AGE][slot] = n;
    return slot;
  }
  // A shield shot standing at (x, y) with pierce p, owned by player slot owner.
  static int ShieldShotAt(int32_t x, int32_t y, int32_t pierce, int32_t owner) {
    const int s = SpawnPlayerShot(x, y, 0, 0, 2055, pierce, owner);
    return s;
  }
  static int UpdatesUntilFreed(int slot, int32_t type, int limit) {
    for (int n = 1; n <= limit; ++n) {
      UpdateFor(type)(slot);
      if (ShotPool.field[0][slot] != type && type == OBJ_ENEMY_LASER) return n;
      if (type != OBJ_ENEMY_LASER && PopupPool.field[0][slot] != type) return n;
    }
    return -1;
  }
};

TEST_F(EnemyLasers, GrowsFromItsOwnerAndFollowsIt) {
  const int owner = PlaceEnemy(320, 240, 900);
  const int l = SpawnEnemyLaser(320, 240, 0, STEP, 1046, 106, 1024, owner);
  ASSERT_GE(l, 0);
  EXPECT_EQ(S[SHOT_TYPE][l], OBJ_ENEMY_LASER);
  EXPECT_EQ(S[SHOT_VEL_X][l], STEP);
  EXPECT_EQ(S[SHOT_OWNER_SERIAL][l], 900);
  EXPECT_EQ(S[SHOT_LASER_TIME][l], 106);
  for (int i = 0; i < 5; ++i) UpdateEnemyLaser(l);
  EXPECT_EQ(S[SHOT_AGE][l], 5);
  EXPECT_EQ(S[SHOT_TAIL_INDEX][l], 0);
  A[ACTOR_POS_Y][owner] = 200;
  UpdateEnemyLaser(l);
  EXPECT_EQ(S[SHOT_POS_Y][l], 200);
  // Frozen: it stays as long as it is.
  TimeStop = 3;
  UpdateEnemyLaser(l);
  EXPECT_EQ(S[SHOT_AGE][l], 6);
}

TEST_F(EnemyLasers, RetractsFromItsLastOriginOnceItsOwnerIsGone) {
  const int owner = PlaceEnemy(320, 240, 900);
  const int l = SpawnEnemyLaser(320, 240, 0, STEP, 1046, 1000, 1024, owner);
  for (int i = 0; i < 10; ++i) UpdateEnemyLaser(l);
  FreeActor(owner);
  PlaceEnemy(0, 0, 901);   // a new enemy in the owner's slot is not the owner
  // The origin stays; the tail retracts a point per update while the tip
  // grows until it reaches the edge (points 0..34 lie on the field), so the
  // last point goes in the 36th update.
  EXPECT_EQ(UpdatesUntilFreed(l, OBJ_ENEMY_LASER, 100), 36);
}

TEST_F(EnemyLasers, LetsGoOfItsOwnerWhenItsTimeRunsOut) {
  const int owner = PlaceEnemy(320, 240, 900);
  const int l = SpawnEnemyLaser(320, 240, 0, STEP, 1046, 3, 1024, owner);
  for (int i = 0; i < 4; ++i) UpdateEnemyLaser(l);   // time 3, 2, 1, 0
  EXPECT_EQ(S[SHOT_OWNER_SERIAL][l], -1);
  EXPECT_EQ(S[SHOT_TAIL_INDEX][l], 1);
  A[ACTOR_POS_X][owner] = 100;
  UpdateEnemyLaser(l);
  EXPECT_EQ(S[SHOT_POS_X][l], 320);
  EXPECT_GT(UpdatesUntilFreed(l, OBJ_ENEMY_LASER, 100), 0);
}

TEST_F(EnemyLasers, AStandingPlayerGrazesOncePerPointThenWaits) {
  const int32_t p = PlacePlayer(0, 360, 300);   // within 89 px of points 330..420
  const int l = GrownLaser(10);
  UpdateEnemyLaser(l);
  EXPECT_EQ(TotalFrict, 10);
  EXPECT_EQ(A[PLAYER_FRICT][p], 10);
  EXPECT_EQ(AreaBonus, 10 * PhaseLevel);
  EXPECT_EQ(A[PLAYER_MANA][p], 10);
  EXPECT_EQ(LiveShots(OBJ_SPARK), 20);
  EXPECT_EQ(S[SHOT_GRAZE_COOLDOWN][l], 30);
  EXPECT_EQ(A[PLAYER_HIT_COUNTDOWN][p], 0);   // 3600 and more: outside the hit radius
  for (int i = 0; i < 30; ++i) UpdateEnemyLaser(l);
  EXPECT_EQ(TotalFrict, 10);
  UpdateEnemyLaser(l);
  EXPECT_GT(TotalFrict, 10);
}

TEST_F(EnemyLasers, HitsAPlayerOnTheRayAndGoesOn) {
  const int32_t p = PlacePlayer(0, 390, 240);
  const int l = GrownLaser(10);
  UpdateEnemyLaser(l);
  // Points 330 to 350 graze; 360 (900 < 1024) grazes and hits; the later
  // points find the player already hit.
  EXPECT_EQ(TotalFrict, 4);
  EXPECT_EQ(A[PLAYER_HIT_COUNTDOWN][p], 32);
  EXPECT_EQ(S[SHOT_TYPE][l], OBJ_ENEMY_LASER);
}

TEST_F(EnemyLasers, ShieldShots) {
  struct Case {
    const char* what;
    int32_t shotX, pierce, tail, age;
    int32_t wantAge, wantPierce, wantFade, wantStops;
    bool listed, laserLives;
  };
  const Case cases[] = {
      // Point 4 (x 370) of 10: cut at once by twice the pierce; the shot is used up.
      {"in the middle", 370, 3, 0, 10, 10 + 1 - 6, 3, 1, 0, false, true},
      // The tip (x 420): it wears the shot down, and shrinks by one with the growth.
      {"at the tip", 420, 3, 0, 10, 10 + 1 - 2, 2, 0, 1, true, true},
      {"at the tip, last pierce", 420, 1, 0, 10, 10 + 1 - 2, 0, 1, 1, false, true},
      // The tip is the only live point left: the laser is gone.
      {"at the tip that is the last live point", 420, 3, 9, 10, 0, 2, 0, 1, true, false},
      {"beside the ray: out of reach", 375, 3, 0, 10, 11, 3, 0, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const int32_t player = PlacePlayer(0, 100, 100);   // slot 5: the shot reaches 4 x 5 squared pixels
    ASSERT_EQ(player, 5);
    const int l = GrownLaser(c.age);
    S[SHOT_TAIL_INDEX][l] = c.tail;
    const int s = ShieldShotAt(c.shotX, 240, c.pierce, player);
    ASSERT_EQ(ShieldShots[0], s);
    UpdateEnemyLaser(l);
    EXPECT_EQ(S[SHOT_TYPE][l] == OBJ_ENEMY_LASER, c.laserLives);
    if (c.laserLives) {
      EXPECT_EQ(S[SHOT_AGE][l], c.wantAge);
    }
    EXPECT_EQ(S[SHOT_PIERCE][s], c.wantPierce);
    EXPECT_EQ(S[SHOT_FADE][s], c.wantFade);
    EXPECT_EQ(S[SHOT_STOP_COUNT][s], c.wantStops);
    EXPECT_EQ(ShieldShots[0] == s, c.listed);
    EXPECT_EQ(LiveShots(OBJ_SPARK), c.wantStops * 8);
  }
}

TEST_F(EnemyLasers, AFadingOrUnlistedShotDoesNotBlock) {
  const int32_t player = PlacePlayer(0, 100, 100);
  const int l = GrownLaser(10);
  const int s = ShieldShotAt(370, 240, 3, player);
  S[SHOT_FADE][s] = 1;
  UpdateEnemyLaser(l);
  EXPECT_EQ(S[SHOT_AGE][l], 11);
  S[SHOT_FADE][s] = 0;
  RemoveShieldShot(s);
  UpdateEnemyLaser(l);
  EXPECT_EQ(S[SHOT_AGE][l], 12);
}

TEST_F(EnemyLasers, DrawsHalfItsPointsWithRandomTurns) {
  const int l = GrownLaser(6);
  SeedRandom(9);
  HeadlessTraceClear();
  UpdateEnemyLaser(l);
  // Points 2 and 4 (x 350 and 370): i > t and i of the parity of n0 = 6.
  std::vector<TraceEntry> trace = Trace();
  ASSERT_EQ(trace.size(), 2u);
  SeedRandom(9);
  const int32_t r2 = GetRandomInt(1024);
  const int32_t r4 = GetRandomInt(1024);
  EXPECT_EQ(trace[0].coords[0], 350);
  EXPECT_EQ(trace[0].handle, 1046 + 2);
  EXPECT_EQ(trace[0].angle, static_cast<double>(r2));
  EXPECT_EQ(trace[0].scale, 4.0);
  EXPECT_EQ(trace[0].blendMode, BLEND_ADD);
  EXPECT_EQ(trace[1].coords[0], 370);
  EXPECT_EQ(trace[1].handle, 1046);
  EXPECT_EQ(trace[1].angle, static_cast<double>(r4));
  // The next frame draws the other half: 1, 3, 5.
  HeadlessTraceClear();
  UpdateEnemyLaser(l);
  EXPECT_EQ(HeadlessTraceCount(), 3);
  // Undrawn frames draw no numbers and spawn no spark.
  Config.frameRate = 1;
  OddFrame = 1;
  S[SHOT_TAIL_INDEX][l] = 2;
  const uint64_t before = RandomStateDigest();
  HeadlessTraceClear();
  UpdateEnemyLaser(l);
  EXPECT_EQ(HeadlessTraceCount(), 0);
  EXPECT_EQ(RandomStateDigest(), before);
  EXPECT_EQ(LiveShots(OBJ_SPARK), 0);
  // Drawn again: a spark marks the retracting end.
  OddFrame = 0;
  UpdateEnemyLaser(l);
  EXPECT_EQ(LiveShots(OBJ_SPARK), 1);
}

TEST_F(EnemyLasers, GravityWellPullsAndSwallowsBullets) {
  const int w = SpawnGravityWell(300, 240, 0, 0);
  const int far = SpawnEnemyBullet(400, 240, 0, 0, 800, 0, 0);
  const int near = SpawnEnemyBullet(320, 240, 0, 0, 800, 0, 0);
  UpdateGravityWell(w);
  // Straight left is a shade under 512: three one-unit turns the short way.
  EXPECT_EQ(BulletPool.field[BULLET_ANGLE][far], 3);
  EXPECT_EQ(BulletPool.field[BULLET_SPEED][far], 2);
  EXPECT_EQ(BulletPool.field[BULLET_VEL_X][far], 1);
  EXPECT_EQ(BulletPool.field[BULLET_TYPE][near], 0);
  // Frozen: nothing is pulled.
  TimeStop = 1;
  UpdateGravityWell(w);
  EXPECT_EQ(BulletPool.field[BULLET_SPEED][far], 2);
  EXPECT_EQ(P[POPUP_AGE][w], 1);
}

TEST_F(EnemyLasers, GravityWellGrowsDriftsAndLeaves) {
  const int32_t p = PlacePlayer(0, 350, 240);   // 50 px away
  const int w = SpawnGravityWell(300, 240, 0, 512);
  int hitAt = 0;
  for (int n = 1; n <= 40 && hitAt == 0; ++n) {
    UpdateGravityWell(w);
    if (A[PLAYER_HIT_COUNTDOWN][p] > 0) hitAt = n;
  }
  EXPECT_EQ(hitAt, 27);   // radius 2 x 26 = 52 > 50
  for (int n = 27; n < 34; ++n) UpdateGravityWell(w);
  EXPECT_EQ(P[POPUP_POS_X][w], 300);
  UpdateGravityWell(w);   // age 34: drifts
  EXPECT_EQ(P[POPUP_POS_X][w], 302);
  // An invulnerable player is never hurt.
  SetUp();
  const int32_t q = PlacePlayer(0, 300, 240);
  A[PLAYER_INVULNERABLE][q] = 1000;
  const int v = SpawnGravityWell(300, 240, 0, 0);
  for (int n = 0; n < 50; ++n) UpdateGravityWell(v);
  EXPECT_EQ(A[PLAYER_HIT_COUNTDOWN][q], 0);
  // Off the field for more than 32 updates: gone.
  const int off = SpawnGravityWell(700, 240, 0, 0);
  EXPECT_EQ(UpdatesUntilFreed(off, OBJ_GRAVITY_WELL, 100), 34);
}

TEST_F(EnemyLasers, GravityWellDrawing) {
  const int w = SpawnGravityWell(300, 240, 0, 0);
  for (int n = 0; n < 10; ++n) UpdateGravityWell(w);
  HeadlessTraceClear();
  UpdateGravityWell(w);   // a0 = 10: g = 30
  std::vector<TraceEntry> trace = Trace();
  ASSERT_EQ(trace.size(), 2u);
  EXPECT_EQ(trace[0].handle, 104);
  EXPECT_EQ(trace[0].blendMode, BLEND_SUB);
  EXPECT_EQ(trace[0].blendStrength, 30);
  EXPECT_DOUBLE_EQ(trace[0].scale, 30 * 0.04);
  EXPECT_DOUBLE_EQ(trace[0].angle, 10 * PI / 32);
  EXPECT_EQ(trace[1].handle, 3077);
  EXPECT_EQ(trace[1].blendMode, BLEND_ADD);
  EXPECT_EQ(trace[1].blendStrength, 200 - 80);
  EXPECT_DOUBLE_EQ(trace[1].scale, 60 * 0.01);
  for (int n = 11; n < 25; ++n) UpdateGravityWell(w);
  HeadlessTraceClear();
  UpdateGravityWell(w);   // a0 = 25: the flash is over
  EXPECT_EQ(HeadlessTraceCount(), 1);
}

TEST_F(EnemyLasers, RollingBombRollsToTheFarSideAndBursts) {
  const int owner = PlaceEnemy(320, 100, 555);
  EXPECT_EQ(P[POPUP_DIRECTION][SpawnRollingBomb(320, 300, STEP, owner)], 0);
  EXPECT_EQ(P[POPUP_DIRECTION][SpawnRollingBomb(321, 300, STEP, owner)], 512);
  ResetObjectPools();
  const int b = SpawnRollingBomb(321, 300, STEP, owner);   // rolls left, 10 px an update
  EXPECT_EQ(P[POPUP_OWNER_SERIAL][b], 555);
  for (int n = 0; n < 10; ++n) UpdateRollingBomb(b);
  EXPECT_EQ(P[POPUP_POS_X][b], 321);   // resting until touched
  P[POPUP_TOUCHES][b] = 1;
  for (int n = 0; n < 31; ++n) UpdateRollingBomb(b);
  EXPECT_EQ(P[POPUP_POS_X][b], 321);   // 30 more updates of waiting
  for (int n = 0; n < 20; ++n) UpdateRollingBomb(b);
  EXPECT_EQ(P[POPUP_POS_X][b], 121);
  UpdateRollingBomb(b);   // x 111: below 120
  EXPECT_EQ(P[POPUP_TYPE][b], 0);
  const std::vector<int> bullets = SlotsOf(BulletPool, OBJ_ENEMY_BULLET);
  ASSERT_EQ(bullets.size(), 32u);
  for (int s : bullets) {
    EXPECT_EQ(BulletPool.field[BULLET_FLAGS][s], 24);
    EXPECT_EQ(BulletPool.field[BULLET_OWNER_SLOT][s], owner);
    EXPECT_GE(BulletPool.field[BULLET_SPEED][s], 512);
    EXPECT_LE(BulletPool.field[BULLET_SPEED][s], 768);
  }
}

TEST_F(EnemyLasers, RollingBombHopsOverABulletAndGoesWithItsOwner) {
  const int owner = PlaceEnemy(320, 100, 555);
  const int b = SpawnRollingBomb(100, 300, 256 * 2, owner);
  P[POPUP_TOUCHES][b] = 1;
  P[POPUP_ROLL_TIME][b] = 31;
  P[POPUP_HOP_X][b] = -100;
  SpawnEnemyBullet(97, 310, 0, 0, 824, 0, 0);   // 5 px left of the bomb after its roll, lower
  UpdateRollingBomb(b);
  EXPECT_EQ(P[POPUP_POS_X][b], 102);
  EXPECT_EQ(P[POPUP_HOP_TIME][b], 13);
  EXPECT_EQ(P[POPUP_VEL_Y][b], 1536);
  EXPECT_EQ(P[POPUP_HOP_X][b], 102);
  for (int n = 0; n < 13; ++n) UpdateRollingBomb(b);
  EXPECT_EQ(P[POPUP_POS_Y][b], 300 + 13 * 6);
  EXPECT_EQ(P[POPUP_POS_X][b], 102);
  EXPECT_EQ(P[POPUP_HOP_TIME][b], 0);
  // The owner gone: removed without a burst.
  A[ACTOR_SERIAL][owner] = 556;
  UpdateRollingBomb(b);
  EXPECT_EQ(P[POPUP_TYPE][b], 0);
  EXPECT_EQ(LiveBullets(), 1);
  // After time over too.
  A[ACTOR_SERIAL][owner] = 555;
  const int c = SpawnRollingBomb(100, 300, 512, owner);
  SetClock(PHASE_TIME_LIMIT + 1, PHASE_TIME_LIMIT);
  UpdateRollingBomb(c);
  EXPECT_EQ(P[POPUP_TYPE][c], 0);
}


// A time stop (or a world standing still, or no touch yet) holds a rolling
// bomb where it is, though it ages; its removal (its owner gone, or past the
// time over) comes first, also in a time stop.
TEST_F(EnemyLasers, RollingBombStandsInATimeStopAndGoesFirst) {
  struct Case {
    const char* what;
    int32_t timeStop;
    bool worldRunning;
    int32_t touches, clock, ownerSerial;
    bool moves, kept;
  };
  const Case cases[] = {
      {"rolling", 0, true, 1, 100, 555, true, true},
      {"in a time stop", 5, true, 1, 100, 555, false, true},
      {"the world standing still", 0, false, 1, 100, 555, false, true},
      {"not touched yet", 0, true, 0, 100, 555, false, true},
      {"at the time over", 0, true, 1, PHASE_TIME_LIMIT, 555, true, true},
      {"past the time over, in a time stop", 5, true, 1, PHASE_TIME_LIMIT + 1, 555, false, false},
      {"its owner gone, in a time stop", 5, true, 1, 100, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const int owner = PlaceEnemy(320, 100, 555);
    const int b = SpawnRollingBomb(300, 300, STEP, owner);   // rolls right, 10 px an update
    P[POPUP_TOUCHES][b] = c.touches;
    P[POPUP_ROLL_TIME][b] = 40;
    P[POPUP_AGE][b] = 7;
    A[ACTOR_SERIAL][owner] = c.ownerSerial;
    TimeStop = c.timeStop;
    WorldRunning = c.worldRunning;
    SetClock(c.clock, PHASE_TIME_LIMIT);
    UpdateRollingBomb(b);
    WorldRunning = true;
    ASSERT_EQ(P[POPUP_TYPE][b], c.kept ? OBJ_ROLLING_BOMB : 0);
    if (!c.kept) {
      EXPECT_EQ(LiveBullets(), 0);   // no burst
      continue;
    }
    EXPECT_EQ(P[POPUP_AGE][b], 8);
    EXPECT_EQ(P[POPUP_POS_X][b], c.moves ? 310 : 300);
    EXPECT_EQ(P[POPUP_ROLL_TIME][b], c.moves ? 41 : 40);
  }
}

}  // namespace
