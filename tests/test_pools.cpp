/*
 * Checks the pools that hold game objects as field-by-slot arrays. Shot, enemy bullet and scenery
 * pools hand out slots by a search that starts at a cursor and wraps; actors instead take the
 * lowest free slot; freeing zeroes a slot's fields. The fixture resets actors, enemy bullets and
 * the other object pools before each test, so cursors start at slot 4 and counts at zero. Tests
 * mark slots as taken by writing the type field directly. The closing tests cover serial checks on
 * stale references, enemy-type classification and player spawning.
 */
#include <gtest/gtest.h>

#include "battle/game_state.h"
#include "battle/players/player.h"
#include "battle/pools.h"
#include "shell/config.h"

namespace {

class Pools : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetActors();
    ResetEnemyBullets();
    ResetObjectPools();
  }
  // Takes every usable ShotPool slot directly, as if spawned earlier.
  static void FillShots() {
    // Only the type field is written, which is enough for a search to treat the slot as taken;
    // ShotCount and ShotCursor are left as they were, so tests that care set the cursor
    // themselves.
    for (int s = POOL_FIRST_SLOT; s <= SHOT_TOP; ++s) ShotPool.field[SHOT_TYPE][s] = OBJ_SPARK;
  }
};

TEST_F(Pools, RoundRobinHandsOutInOrderAndWraps) {
  // The cursor stays on the slot handed out; the next search passes over it.
  for (int expected = 4; expected <= SHOT_TOP; ++expected) {
    // From the reset cursor each call returns the next slot up, so slots 4 through SHOT_TOP come
    // out in order.
    int slot = AllocShotObject();
    ASSERT_EQ(slot, expected);
    // Marking the slot is the caller's job; left free, the cursor slot would be handed out again
    // by the next call.
    ShotPool.field[SHOT_TYPE][slot] = OBJ_SPARK;
  }
  // One per allocation: the SHOT_TOP - 3 slots from 4 to SHOT_TOP.
  EXPECT_EQ(ShotCount, SHOT_TOP - 3);
  FreeShotObject(10);
  FreeShotObject(5);
  // From the top the search wraps to 4 and finds 5 before 10.
  EXPECT_EQ(AllocShotObject(), 5);
  // The cursor is left on the slot just handed out.
  EXPECT_EQ(ShotCursor, 5);
}

TEST_F(Pools, FullPoolLeavesCursorJustBelowItsStart) {
  struct Case { int start; int cursorAfter; };
  // Each case fills the pool and starts the search from a given cursor; the failed search leaves
  // the cursor one below its start, e.g. 100 ends at 99, except that a start at 4 stays at 4.
  for (Case c : {Case{4, 4}, Case{5, 4}, Case{100, 99}, Case{SHOT_TOP, SHOT_TOP - 1}}) {
    FillShots();
    ShotCursor = c.start;
    EXPECT_EQ(AllocShotObject(), -1) << "start " << c.start;
    EXPECT_EQ(ShotCursor, c.cursorAfter) << "start " << c.start;
  }
}

// A failed search from 100 ends with the cursor on 99, the one slot it did not examine, so the
// free slot there is found only by the next call; the failed call leaves ShotCount alone.
TEST_F(Pools, SlotJustBelowTheCursorIsNotExaminedUntilTheNextSearch) {
  FillShots();
  FreeShotObject(99);
  ShotCursor = 100;
  const int count = ShotCount;
  EXPECT_EQ(AllocShotObject(), -1);
  EXPECT_EQ(ShotCursor, 99);
  EXPECT_EQ(ShotCount, count);
  EXPECT_EQ(AllocShotObject(), 99);
  EXPECT_EQ(ShotCount, count + 1);
}

TEST_F(Pools, CursorStaysOnASlotFreedInTheSameFrame) {
  // The search examines the cursor slot itself, so a bullet freed right after being handed out
  // gives the same slot back, and only once that slot is taken again does the next call move on to
  // 5.
  const int first = AllocEnemyBullet();
  ASSERT_EQ(first, 4);
  BulletPool.field[BULLET_TYPE][first] = OBJ_ENEMY_BULLET;
  FreeEnemyBullet(first);             // the object ends at once
  EXPECT_EQ(AllocEnemyBullet(), 4);   // handed out again
  BulletPool.field[BULLET_TYPE][4] = OBJ_ENEMY_BULLET;
  EXPECT_EQ(AllocEnemyBullet(), 5);
}

TEST_F(Pools, ScenerySearchStopsAtItsOwnTop) {
  // The scenery search runs only up to SCENERY_TOP: even from cursor 4 it ends there, and slot 254
  // of the field array stays untouched.
  for (int s = POOL_FIRST_SLOT; s <= SCENERY_TOP; ++s) SceneryPool.field[SCENERY_TYPE][s] = OBJ_BUBBLE;
  EXPECT_EQ(AllocSceneryObject(), -1);
  FreeSceneryObject(SCENERY_TOP);
  SceneryCursor = 4;
  EXPECT_EQ(AllocSceneryObject(), SCENERY_TOP);
  EXPECT_EQ(SceneryPool.field[SCENERY_TYPE][254], 0);   // never handed out
}

TEST_F(Pools, ActorsTakeTheLowestFreeSlotAndStopAt124) {
  // Unlike the cursor pools, freeing 17 and then 9 makes the next actor go to 9, the lowest free
  // slot; with every slot up to ACTOR_TOP taken the call returns -1.
  for (int expected = 4; expected <= ACTOR_TOP; ++expected) {
    int slot = AllocActor();
    ASSERT_EQ(slot, expected);
    ActorPool.field[ACTOR_TYPE][slot] = 530;
  }
  EXPECT_EQ(AllocActor(), -1);
  FreeActor(17);
  FreeActor(9);
  EXPECT_EQ(AllocActor(), 9);
}

TEST_F(Pools, FreeClearsEveryFieldAndAlwaysLowersTheCount) {
  // FreePopupObject returns 0 for a taken slot, after zeroing all POOL_FIELDS fields, and -1 for a
  // slot already free or outside the pool.
  const int slot = AllocPopupObject();
  // Values k + 1 make every field nonzero, so the check below sees each one cleared.
  for (int k = 0; k < POOL_FIELDS; ++k) PopupPool.field[k][slot] = k + 1;
  EXPECT_EQ(FreePopupObject(slot), 0);
  for (int k = 0; k < POOL_FIELDS; ++k) EXPECT_EQ(PopupPool.field[k][slot], 0);
  EXPECT_EQ(FreePopupObject(slot), -1);   // freeing a free slot only lowers the count
  EXPECT_EQ(FreePopupObject(POPUP_SLOTS), -1);   // outside the pool: ignored
}

TEST_F(Pools, ResetActorsKeepPlayersKeepsPlayersWordForWord) {
  // ResetActorsKeepPlayers zeroes other actors and resets count and cursor, yet copies every field
  // of a player slot through unchanged; the count drops to 0 even with the player still held.
  const int player = SpawnPlayer(0, 2);
  const int enemy = AllocActor();
  ActorPool.field[ACTOR_TYPE][enemy] = 530;
  ActorPool.field[ACTOR_HP][enemy] = 40;
  // Field 0 is skipped so the slot keeps its player type; the rest get distinct values that any
  // reinitialisation would overwrite.
  for (int k = 1; k < POOL_FIELDS; ++k) ActorPool.field[k][player] = 1000 + k;
  int32_t before[POOL_FIELDS];
  for (int k = 0; k < POOL_FIELDS; ++k) before[k] = ActorPool.field[k][player];

  ResetActorsKeepPlayers();
  for (int k = 0; k < POOL_FIELDS; ++k) EXPECT_EQ(ActorPool.field[k][player], before[k]) << "field " << k;
  for (int k = 0; k < POOL_FIELDS; ++k) EXPECT_EQ(ActorPool.field[k][enemy], 0);
  EXPECT_EQ(ActorCount, 0);
  EXPECT_EQ(ActorCursor, 4);
  // The enemy's old slot is again the lowest free one, since the player still holds its own.
  EXPECT_EQ(AllocActor(), enemy);

  ResetActors();
  EXPECT_EQ(ActorPool.field[ACTOR_TYPE][player], 0);
}

TEST_F(Pools, StaleReferenceFailsItsSerialCheck) {
  // A reference keeps a slot and a serial; IsActorAlive holds only while that slot still carries
  // that serial, so a new actor in the reused slot with a fresh serial makes the kept pair fail,
  // as do slots -1 and ACTOR_SLOTS.
  SerialCounter = SERIAL_AREA_START;
  int target = AllocActor();
  ActorPool.field[ACTOR_TYPE][target] = 530;
  ActorPool.field[ACTOR_SERIAL][target] = TakeSerial();
  const int32_t kept = ActorPool.field[ACTOR_SERIAL][target];
  // Setting SerialCounter to SERIAL_AREA_START makes the first serial taken 12345.
  EXPECT_EQ(kept, 12345);
  EXPECT_TRUE(IsActorAlive(target, kept));

  FreeActor(target);
  const int reused = AllocActor();   // a new enemy in the same slot
  ASSERT_EQ(reused, target);
  ActorPool.field[ACTOR_TYPE][reused] = 531;
  ActorPool.field[ACTOR_SERIAL][reused] = TakeSerial();
  EXPECT_FALSE(IsActorAlive(target, kept));
  EXPECT_FALSE(IsActorAlive(-1, kept));
  EXPECT_FALSE(IsActorAlive(ACTOR_SLOTS, kept));
}

TEST_F(Pools, ResetObjectPoolsClearsShieldListAndHeat) {
  ShieldShots[0] = 12;
  ShieldShots[63] = 40;
  RapidHeat = 7;
  // These two allocations raise ShotCursor and ShotCount, which the reset must put back to 4 and
  // 0.
  AllocShotObject();
  AllocShotObject();
  ResetObjectPools();
  EXPECT_EQ(ShieldShots[0], 0);
  EXPECT_EQ(ShieldShots[63], 0);
  EXPECT_EQ(RapidHeat, 0);
  EXPECT_EQ(ShotCursor, 4);
  EXPECT_EQ(ShotCount, 0);
}

TEST(ObjectTypes, EnemyClassBitBelongsToEnemyTypesAmongActors) {
  // Every type from OBJ_ENEMY_FIRST to OBJ_ENEMY_LAST counts as an enemy; the listed player,
  // weapon and helper types do not.
  for (int t = OBJ_ENEMY_FIRST; t <= OBJ_ENEMY_LAST; ++t) EXPECT_TRUE(IsEnemyType(t)) << t;
  for (int t : {OBJ_AREA_CONTROLLER, OBJ_PLAYER, OBJ_THROWN_WEAPON, OBJ_FAMILIAR, OBJ_BOMB, OBJ_SATELLITE,
                OBJ_BULLET_CANCEL})
    EXPECT_FALSE(IsEnemyType(t)) << t;
}

TEST(Players, SpawnAndRespawnFillTheStartingFields) {
  ResetActors();
  Config.defaultLives = 3;
  // SpawnPlayer takes the lowest free actor slot, records it in PlayerSlots and fills the starting
  // fields, with lives from Config.defaultLives.
  const int slot = SpawnPlayer(1, 3);
  ASSERT_EQ(slot, 4);
  EXPECT_EQ(PlayerSlots[1], 4);
  auto& f = ActorPool.field;
  EXPECT_EQ(f[PLAYER_TYPE][slot], OBJ_PLAYER);
  EXPECT_EQ(f[PLAYER_POS_X][slot], -64);
  EXPECT_EQ(f[PLAYER_POS_Y][slot], 240);
  EXPECT_EQ(f[PLAYER_VEL_X][slot], 12);
  EXPECT_EQ(f[PLAYER_LIFE][slot], 3);
  EXPECT_EQ(f[PLAYER_MAX_LIFE][slot], 3);
  EXPECT_EQ(f[PLAYER_MANA][slot], 99);
  EXPECT_EQ(f[PLAYER_BOMB_GAUGE][slot], 0);   // character 3 has no bomb gauge
  EXPECT_EQ(f[PLAYER_INVULNERABLE][slot], 120);
  EXPECT_EQ(f[PLAYER_CHARACTER][slot], 3);
  EXPECT_EQ(f[PLAYER_PLAYER_NO][slot], 1);
  EXPECT_EQ(f[PLAYER_SERIAL][slot], 12004);

  StartLives = 1;
  f[PLAYER_SCORE][20] = 777;   // respawn leaves the other fields alone
  // RespawnPlayerInSlot writes into the slot it is given, takes lives from StartLives, leaves
  // fields such as score alone and returns -1 for a slot outside the pool.
  EXPECT_EQ(RespawnPlayerInSlot(0, 1, 20), 20);
  EXPECT_EQ(PlayerSlots[0], 20);
  EXPECT_EQ(f[PLAYER_LIFE][20], 1);
  // Character 1 starts with a full gauge of 100, unlike character 3 above.
  EXPECT_EQ(f[PLAYER_BOMB_GAUGE][20], 100);
  EXPECT_EQ(f[PLAYER_SCORE][20], 777);
  EXPECT_EQ(RespawnPlayerInSlot(0, 1, ACTOR_SLOTS), -1);
}

}  // namespace
