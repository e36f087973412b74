// Scenery objects: debris, bubbles and the sinking wreck, through the pool
// and the draw trace.
#include <gtest/gtest.h>

#include "battle/angles.h"
#include "battle/object_dispatch.h"
#include "support/battle_trace.h"

namespace {

using battletrace::BattleTrace;
using Scenery = BattleTrace;

// Runs the slot's update until the slot is freed; the number of updates run.
int UpdatesUntilFreed(void (*update)(int), int slot, int limit) {
  for (int n = 1; n <= limit; n++) {
    update(slot);
    if (SceneryPool.field[SCENERY_TYPE][slot] == 0) return n;
  }
  return -1;
}

TEST_F(Scenery, DebrisFromOffScreenLivesItsGraceThenLeaves) {
  // Spawned right of the screen flying further right: kept for 65 updates
  // (old ages 0..64), freed on the next.
  const int slot = SpawnDebris(704, 100, 0, 256, 2185, 1, 100, 0, 0, BLEND_ADD);
  ASSERT_GE(slot, POOL_FIRST_SLOT);
  EXPECT_EQ(SceneryPool.field[SCENERY_FIX_X][slot], 704 * 256);
  EXPECT_EQ(SceneryPool.field[SCENERY_VEL_X][slot], 256);
  EXPECT_EQ(SceneryPool.field[31][slot], 0);   // scenery takes no serial
  EXPECT_EQ(UpdatesUntilFreed(UpdateDebris, slot, 200), 66);

  // One entering from the right is on screen long before its grace ends.
  const int in = SpawnDebris(704, 100, 512, 2048, 2185, 1, 100, 0, 0, BLEND_ADD);
  for (int n = 0; n < 70; n++) UpdateDebris(in);
  EXPECT_EQ(SceneryPool.field[SCENERY_TYPE][in], OBJ_DEBRIS);
  EXPECT_EQ(SceneryPool.field[SCENERY_POS_X][in], 704 - 70 * 8);
}

TEST_F(Scenery, DebrisDrawsWithHalfTheVerticalScrollAndAnimates) {
  ScrollPosB = -101;
  const int slot = SpawnDebris(300, 200, 256, 512, 2185, 3, 100, 10, 256, BLEND_ALPHA);
  for (int n = 0; n < 17; n++) UpdateDebris(slot);
  HeadlessTraceClear();
  UpdateDebris(slot);   // old age 17: cell 17 / 8 mod 3 = 2
  auto drawn = Drawn(TRACE_ROTA, 2187);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].coords[0], 300);
  // 18 frames of 511/256 px (sin falls a hair short of 1), less ScrollPosB / 2.
  EXPECT_EQ(drawn[0].coords[1], (200 * 256 + 18 * 511) / 256 + 50);
  EXPECT_DOUBLE_EQ(drawn[0].scale, (100 + 18 * 10) * 0.01);
  EXPECT_DOUBLE_EQ(drawn[0].angle, 256 * PI / 512);
  EXPECT_EQ(drawn[0].blendMode, BLEND_ALPHA);
}

TEST_F(Scenery, BubblesByKind) {
  struct Case {
    const char* what;
    int32_t velY;
    int updates;          // until freed by age
    double scale;         // drawn at
    int alphaAtAge10;
    int drawsPerFrame;    // generator words per update
  };
  const Case cases[] = {
      {"still: never moves, scale 0", 0, 258, 0.0, 245, 0},
      {"sinking: turned half round", 1, 258, -0.1, 245, 0},
      {"rising: wobbles, short-lived", -2, 82, 0.2, 107, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    ScrollSpeed = 0;   // nothing carries it away; there is no right-hand bound
    const int slot = SpawnBubble(5000, 240, 77, c.velY, 807);
    ASSERT_GE(slot, POOL_FIRST_SLOT);
    for (int n = 0; n < 10; n++) UpdateBubble(slot);
    HeadlessTraceClear();
    UpdateBubble(slot);
    auto drawn = Drawn(TRACE_ROTA, 807);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_DOUBLE_EQ(drawn[0].scale, c.scale);
    EXPECT_EQ(drawn[0].blendMode, BLEND_ADD);
    EXPECT_EQ(drawn[0].blendStrength, c.alphaAtAge10);
    EXPECT_DOUBLE_EQ(drawn[0].angle, 10 * PI / 128);
    EXPECT_EQ(SceneryPool.field[SCENERY_POS_Y][slot], 240 + 11 * c.velY);
    EXPECT_EQ(DrawsSinceSeed(), 11 * c.drawsPerFrame);
    EXPECT_EQ(11 + UpdatesUntilFreed(UpdateBubble, slot, 400), c.updates);
  }
}

TEST_F(Scenery, StillBubbleIsCarriedOffByTheScroll) {
  ScrollSpeed = 20;
  const int slot = SpawnBubble(40, 100, 0, 0, 807);
  // Moved by its velocity first, then given -ScrollSpeed: x 40, 20, 0, -20, -40.
  EXPECT_EQ(UpdatesUntilFreed(UpdateBubble, slot, 50), 5);
}

class Wreck : public BattleTrace {
 protected:
  int controller = 0;
  int slot = 0;
  void SetUp() override {
    BattleTrace::SetUp();
    controller = AllocActor();
    ActorPool.field[CTRL_TYPE][controller] = OBJ_AREA_CONTROLLER;
    ActorPool.field[CTRL_TIME_LIMIT][controller] = 2400;
    ActorPool.field[CTRL_AREA_CLOCK][controller] = 100;
    AreaControllerSlot = controller;
    AreaTimer = 99;
    slot = AllocSceneryObject();
    WreckSlot = slot;
    auto& f = SceneryPool.field;
    f[SCENERY_TYPE][slot] = OBJ_WRECK;
    f[SCENERY_POS_X][slot] = 100;
    f[SCENERY_POS_Y][slot] = 300;
    f[SCENERY_VEL_X][slot] = 16;
    f[SCENERY_VEL_Y][slot] = 1;
  }
};

TEST_F(Wreck, DrawsItsVisibleTilesAndMoves) {
  UpdateWreck(slot);
  EXPECT_EQ(SceneryPool.field[SCENERY_POS_X][slot], 116);
  EXPECT_EQ(SceneryPool.field[SCENERY_POS_Y][slot], 301);
  int tiles = 0;
  for (const TraceEntry& e : Trace()) {
    if (e.op != TRACE_GRAPH) continue;
    EXPECT_EQ(e.coords[0], 116 + 64 * (e.handle - STRIPS_WRECK));
    EXPECT_LT(e.coords[0], 640);
    tiles++;
  }
  EXPECT_EQ(tiles, 9);   // x 116 .. 628
  EXPECT_EQ(DrawsSinceSeed(), 0);
}

TEST_F(Wreck, StandsStillWhileTimeStandsAndTurnsAwayAfterTimeOver) {
  struct Case { const char* what; int32_t timeStop; bool world; int32_t clock; int32_t x, velX; };
  const Case cases[] = {
      {"time stop", 5, true, 2500, 100, 16},
      {"world stopped", 0, false, 2500, 100, 16},
      {"after time over, left half: turns left", 0, true, 2401, 100 + 15, 15},
      {"before time over: keeps its course", 0, true, 2400, 116, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    TimeStop = c.timeStop;
    WorldRunning = c.world;
    ActorPool.field[CTRL_AREA_CLOCK][controller] = c.clock;
    UpdateWreck(slot);
    EXPECT_EQ(SceneryPool.field[SCENERY_POS_X][slot], c.x);
    EXPECT_EQ(SceneryPool.field[SCENERY_VEL_X][slot], c.velX);
  }
  // Right of the middle it speeds up rightward, to 16 at most.
  SetUp();
  ActorPool.field[CTRL_AREA_CLOCK][controller] = 2500;
  SceneryPool.field[SCENERY_POS_X][slot] = 400;
  SceneryPool.field[SCENERY_VEL_X][slot] = 15;
  UpdateWreck(slot);
  UpdateWreck(slot);
  EXPECT_EQ(SceneryPool.field[SCENERY_VEL_X][slot], 16);
}

TEST_F(Wreck, HitFlashTintsRedAndJitters) {
  SceneryPool.field[SCENERY_HIT_FLASH][slot] = 10;
  UpdateWreck(slot);
  EXPECT_EQ(SceneryPool.field[SCENERY_HIT_FLASH][slot], 9);
  auto tile = Drawn(TRACE_GRAPH, STRIPS_WRECK);
  ASSERT_EQ(tile.size(), 1u);
  EXPECT_EQ(tile[0].brightR, 255);
  EXPECT_EQ(tile[0].brightG, 255 - 36);
  EXPECT_EQ(tile[0].brightB, 255 - 36);
  EXPECT_NEAR(tile[0].coords[0], 116, 1);
  EXPECT_NEAR(tile[0].coords[1], 301, 1);
  EXPECT_EQ(DrawsSinceSeed(), 2);
}

TEST_F(Wreck, SinksWithSparksAndShakesTheScreenOnceBelow) {
  SceneryPool.field[SCENERY_STATE][slot] = 4;
  SceneryPool.field[SCENERY_VEL_X][slot] = 0;
  SceneryPool.field[SCENERY_VEL_Y][slot] = 4;
  // While the world stands the sinking wreck stays put but still throws
  // sparks: three draws for the spark and two for the shake.
  WorldRunning = false;
  UpdateWreck(slot);
  EXPECT_EQ(SceneryPool.field[SCENERY_POS_Y][slot], 300);
  EXPECT_EQ(DrawsSinceSeed(), 5);
  WorldRunning = true;
  // 300 + 4n passes 480 (jitter aside) after about 45 updates.
  const int n = UpdatesUntilFreed(UpdateWreck, slot, 100);
  EXPECT_GE(n, 45);
  EXPECT_LE(n, 47);
  EXPECT_EQ(ScreenShake, 60);
  EXPECT_EQ(ScreenFlash, 128);
}

TEST_F(Wreck, IsGoneOnceTheNextIntroBegins) {
  AreaTimer = -161;
  UpdateWreck(slot);
  EXPECT_EQ(SceneryPool.field[SCENERY_TYPE][slot], 0);
  EXPECT_EQ(HeldWreckSlot(), 0);   // the slot no longer holds a wreck
  const int reused = SpawnBubble(0, 0, 0, 0, 807);
  ASSERT_EQ(reused, slot);
  EXPECT_EQ(HeldWreckSlot(), 0);
}

TEST_F(Scenery, UpdateTableRunsTheSceneryKinds) {
  InitUpdateTable();
  EXPECT_EQ(UpdateFor(OBJ_DEBRIS), &UpdateDebris);
  EXPECT_EQ(UpdateFor(OBJ_BUBBLE), &UpdateBubble);
  EXPECT_EQ(UpdateFor(OBJ_WRECK), &UpdateWreck);
}

}  // namespace
