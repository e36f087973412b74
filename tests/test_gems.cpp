// Gems, life-up items, the BREAK and the hit combo: drift, homing,
// collection with its score and gem-value arithmetic, the break quota, and
// the life-up rules by difficulty.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/angles.h"
#include "battle/area/background.h"
#include "battle/gems.h"
#include "battle/object_dispatch.h"
#include "battle/players/bomb_effects.h"
#include "battle/scoring.h"
#include "shell/config.h"
#include "shell/replay.h"
#include "support/battle_fixture.h"

namespace {

using battletest::CONTROLLER_SLOT;
// Drives gem and life-up objects through UpdateGem and UpdateLifeUpItem on shot slots made by
// SpawnGem, then reads what they leave on player actors and on shared globals such as GemValue,
// GemsCollected, BreakCount, AreaBonus and the area controller's quota and flags. Each test places
// players with PlacePlayer, builds a gem, runs one or more updates and reads pool fields back
// through the S and A shorthands, which index a pool as [field][slot]. All of this state is
// global, so SetUp resets it and the table-driven tests call SetUp again for every case. Tests
// that seed the random generator seed it again afterwards, so that they can replay the same draws
// and predict the values the update picked.
auto& S = ShotPool.field;
auto& A = ActorPool.field;

class Gems : public battletest::BattleTest {
 protected:
  // Resets every global the gem code reads or writes. GemValueMax of 10 is the cap the "break gem
  // at the top" case relies on, and breakFlags starts at 0 so a BREAK's unlock bit can be seen on
  // its own.
  void SetUp() override {
    BattleTest::SetUp();
    GemValue = 0;
    GemValueMax = 10;
    GemsCollected = BreakCount = MaxCombo = 0;
    AreaMaxCombo[0] = AreaMaxCombo[1] = 0;
    TimeBonus = 0;
    AreaNumber = 1;
    ReplayPlayback = false;
    Config.breakFlags = 0;
  }
  // A gem already past its free flight (age 17), still.
  static int GemAt(int32_t x, int32_t y, int32_t kind) {
    // Zero velocity keeps the gem where it is placed, so its distance to a player is exactly the
    // one the test picked. Age 17 is the first age at which the drift test sees the leftward pull
    // act.
    const int g = SpawnGem(x, y, 0, 0, kind);
    S[SHOT_AGE][g] = 17;
    return g;
  }
};

TEST_F(Gems, SpawnFillsTheObjectAndTakesASerial) {
  // Each spawn takes the counter's current value and advances it by one: 500 for the gem, 501 for
  // the item, leaving 502.
  SerialCounter = 500;
  const int g = SpawnGem(100, 50, 256, 1024, GEM_BREAK);
  const int item = SpawnGem(100, 50, 0, 1000, GEM_LIFE_UP);
  EXPECT_EQ(S[SHOT_TYPE][g], OBJ_GEM);
  EXPECT_EQ(S[SHOT_TYPE][item], OBJ_LIFE_UP);
  // Positions are kept in fixed point, 256 units to a pixel, so x 100 is stored as 25600.
  EXPECT_EQ(S[SHOT_FIX_X][g], 100 * 256);
  EXPECT_EQ(S[SHOT_VEL_Y][g], SinLength(256, 1024));
  EXPECT_EQ(S[SHOT_GRAPHIC][g], GEM_BREAK);
  EXPECT_EQ(S[SHOT_SERIAL][g], 500);
  EXPECT_EQ(S[SHOT_SERIAL][item], 501);
  EXPECT_EQ(SerialCounter, 502);
}

TEST_F(Gems, DriftsLeftAfterItsFreeFlightUpToSixteenPixels) {
  const int g = SpawnGem(300, 100, 0, 1024, GEM_SMALL);
  // The loop predicts the gem step by step: the position gains the velocity, then past age 16 the
  // velocity loses 256 each frame until it reaches -4096, which is 16 pixels a frame. From 1024
  // that takes 20 frames, so the floor is reached at age 36 and then held.
  int32_t fx = 300 * 256, vx = 1024;
  for (int age = 0; age < 40; ++age) {
    SCOPED_TRACE(age);
    fx += vx;
    UpdateGem(g);
    if (age > 16 && vx > -4096) vx -= 256;
    EXPECT_EQ(S[SHOT_FIX_X][g], fx);
    EXPECT_EQ(S[SHOT_VEL_X][g], vx);
  }
  EXPECT_EQ(vx, -4096);
  // Gone once past x = -32.
  int frames = 0;
  // The 200-frame cap ends the loop even if the gem is never freed, so a failure shows up as an
  // expectation rather than a hang.
  while (S[SHOT_TYPE][g] == OBJ_GEM && frames < 200) {
    UpdateGem(g);
    frames += 1;
  }
  EXPECT_EQ(S[SHOT_TYPE][g], 0);
  // No other edge frees a gem: one flying up off the top lives on.
  const int up = SpawnGem(300, 100, 768, 4096, GEM_SMALL);
  // Sixteen updates stay inside the free flight, so no leftward pull begins and only the vertical
  // motion takes the gem past y = -32.
  for (int i = 0; i < 16; ++i) UpdateGem(up);
  EXPECT_LT(S[SHOT_POS_Y][up], -32);
  EXPECT_EQ(S[SHOT_TYPE][up], OBJ_GEM);
}

TEST_F(Gems, MagnetRadiusByCharacterAndHomingEasesTowardThePlayer) {
  const int32_t p1 = PlacePlayer(0, 400, 100);
  const int32_t p2 = PlacePlayer(1, 400, 400);
  // PLAYER_CHARACTER is left as PlacePlayer set it for p1, which the comment below counts as
  // character 1 with a radius of 160.
  A[PLAYER_CHARACTER][p2] = 2;
  // 150 pixels from each: within character 1's 160, beyond character 2's 120.
  const int a = GemAt(250, 100, GEM_SMALL);
  const int b = GemAt(250, 400, GEM_SMALL);
  UpdateGem(a);
  UpdateGem(b);
  EXPECT_EQ(S[SHOT_TARGET_PLAYER][a], p1);
  // A target of 0 means the gem is following no player.
  EXPECT_EQ(S[SHOT_TARGET_PLAYER][b], 0);
  // With a target: the velocity moves one eighth of the way to 32 pixels a
  // frame at the player, each division truncating.
  const int32_t vx0 = S[SHOT_VEL_X][a];
  const int32_t vy0 = S[SHOT_VEL_Y][a];
  UpdateGem(a);
  const int32_t x = S[SHOT_POS_X][a], y = S[SHOT_POS_Y][a];
  const int32_t angle = GetAngleTo(x, y, 400, 100);
  // C++ integer division truncates toward zero. For example, with a previous vx of 0 and the
  // player straight to the right, the new vx is (0 + 8192) / 8 = 1024, which is 4 pixels a frame.
  EXPECT_EQ(S[SHOT_VEL_X][a], (7 * vx0 + CosLength(angle, 8192)) / 8);
  EXPECT_EQ(S[SHOT_VEL_Y][a], (7 * vy0 + SinLength(angle, 8192)) / 8);
  // A target slot that no longer holds a player is let go; the velocity is
  // kept that frame.
  FreeActor(p1);
  const int32_t vx1 = S[SHOT_VEL_X][a];
  UpdateGem(a);
  EXPECT_EQ(S[SHOT_TARGET_PLAYER][a], 0);
  EXPECT_EQ(S[SHOT_VEL_X][a], vx1);
  (void)p2;
}

TEST_F(Gems, CollectedStrictlyWithinSixtyFourPixels) {
  const int32_t p = PlacePlayer(0, 300, 300);
  // Exactly 64 pixels away must not be collected; 63 must be, so the test is a strict less-than on
  // the distance.
  const int far = GemAt(300 - 64, 300, GEM_SMALL);
  UpdateGem(far);
  EXPECT_EQ(S[SHOT_TYPE][far], OBJ_GEM);
  EXPECT_EQ(A[PLAYER_SCORE][p], 0);
  const int near = GemAt(300 - 63, 300, GEM_SMALL);
  UpdateGem(near);
  EXPECT_EQ(S[SHOT_TYPE][near], 0);
  // GemValue is 0 from SetUp, yet the pick-up still scores 1.
  EXPECT_EQ(A[PLAYER_SCORE][p], 1);
}

TEST_F(Gems, CollectionScoresTheGemValue) {
  struct Case {
    const char* what;
    int32_t kind, value, slow;
    int32_t wantScore, wantValue, wantMana, wantBonus;
    bool highlighted;
  };
  const Case cases[] = {
      {"value 0 still scores 1", GEM_SMALL, 0, 0, 1, 0, 51, 0, false},
      {"break gem raises the value", GEM_BREAK, 5, 0, 6, 6, 51, 0, false},
      {"break gem at the top keeps it", GEM_BREAK, 10, 0, 10, 10, 51, 0, true},
      {"down gem lowers it", GEM_DOWN, 5, 0, 4, 4, 51, 0, false},
      {"down gem stops at 0", GEM_DOWN, 0, 0, 1, 0, 51, 0, false},
      {"slow motion pays area bonus", GEM_PLAIN, 3, 4, 3, 3, 50, 70, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    PhaseLevel = 7;
    AreaBonus = 0;
    SlowMotion = c.slow;
    GemValue = c.value;
    const int32_t p = PlacePlayer(0, 300, 300);
    A[PLAYER_MANA][p] = 50;
    A[PLAYER_SCORE][p] = 1000;
    const int g = GemAt(290, 300, c.kind);
    UpdateGem(g);
    EXPECT_EQ(S[SHOT_TYPE][g], 0);
    EXPECT_EQ(A[PLAYER_SCORE][p], 1000 + c.wantScore);
    EXPECT_EQ(GemValue, c.wantValue);
    EXPECT_EQ(A[PLAYER_MANA][p], c.wantMana);
    EXPECT_EQ(AreaBonus, c.wantBonus);
    EXPECT_EQ(A[PLAYER_GEM_STOCK][p], 1);
    EXPECT_EQ(GemsCollected, 1);
    const auto popups = SlotsOf(PopupPool, OBJ_NUMBER_POPUP);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(PopupPool.field[POPUP_CONTENT][popups[0]], c.wantScore);
    EXPECT_EQ(PopupPool.field[POPUP_NUMBER_STYLE][popups[0]], 5);
    EXPECT_EQ(PopupPool.field[POPUP_HIGHLIGHT][popups[0]], c.highlighted ? 1 : 0);
    // The score popup sits 24 pixels left of and 64 above the gem, with number style 5.
    EXPECT_EQ(PopupPool.field[POPUP_POS_X][popups[0]], 290 - 24);
    EXPECT_EQ(PopupPool.field[POPUP_POS_Y][popups[0]], 300 - 64);
  }
}

TEST_F(Gems, BothPlayersCollectTheSameGemInOneFrame) {
  const int32_t p1 = PlacePlayer(0, 300, 300);
  const int32_t p2 = PlacePlayer(1, 300, 320);
  GemValue = 4;
  // The gem is 10 pixels from each player, so both are within the 64-pixel pick-up range on the
  // same update.
  const int g = GemAt(300, 310, GEM_BREAK);
  const int32_t count = ShotCount;
  UpdateGem(g);
  // Player 1 collects first: the break gem takes GemValue from 4 to 5, and player 1 scores 5.
  // Player 2 then collects the same gem again, from 5 to 6, and scores 6.
  EXPECT_EQ(A[PLAYER_SCORE][p1], 5);
  EXPECT_EQ(A[PLAYER_SCORE][p2], 6);
  EXPECT_EQ(GemValue, 6);
  EXPECT_EQ(GemsCollected, 2);
  EXPECT_EQ(ShotCount, count - 2);  // freed twice
}

TEST_F(Gems, SecondPlayersMagnetLeavesAStaleTargetInTheFreedSlot) {
  PlacePlayer(0, 300, 300);
  // Player 1 stands on the gem and collects it, which frees the slot. Player 2, 100 pixels away,
  // is inside the magnet radius, so its check still records itself as the target in that slot.
  const int32_t p2 = PlacePlayer(1, 300, 400);  // 100 away: magnet, not pick-up
  const int g = GemAt(300, 300, GEM_SMALL);
  UpdateGem(g);
  EXPECT_EQ(S[SHOT_TYPE][g], 0);
  EXPECT_EQ(S[SHOT_TARGET_PLAYER][g], p2);
  // The next gem in that slot starts with that target.
  ShotCursor = g;
  EXPECT_EQ(SpawnGem(10, 10, 0, 0, GEM_SMALL), g);
  EXPECT_EQ(S[SHOT_TARGET_PLAYER][g], p2);
}

TEST_F(Gems, BreakQuotaCountsOnlyInTime) {
  // SetClock leaves AreaTimer one below the clock given, as the "at the limit" row notes. The
  // quota only drops while AreaTimer is under the time limit and TimeBonus is 0. From 3 it never
  // reaches 0 here, so no BREAK fires.
  struct Case { const char* what; int32_t clock, timeBonus, quotaLeft; };
  const Case cases[] = {
      {"in time", 100, 0, 2},
      {"after time over", 2401, 0, 3},
      {"at the limit", 2400, 0, 2},  // AreaTimer 2399 is still below it
      {"boss time bonus set", 100, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    SetClock(c.clock, PHASE_TIME_LIMIT);
    TimeBonus = c.timeBonus;
    A[CTRL_BREAK_QUOTA][CONTROLLER_SLOT] = 3;
    PlacePlayer(0, 300, 300);
    UpdateGem(GemAt(300, 300, GEM_BREAK));
    EXPECT_EQ(A[CTRL_BREAK_QUOTA][CONTROLLER_SLOT], c.quotaLeft);
    EXPECT_EQ(BreakCount, 0);
  }
}

TEST_F(Gems, BreakRewards) {
  struct Case {
    const char* what;
    int32_t difficulty, character, life, level;
    int32_t wantLife, wantLevel;
  };
  const Case cases[] = {
      {"standard, full life: the level rises twice", 1, 1, 3, 9, 3, 11},
      {"standard, a life short: one life and one level", 1, 2, 2, 9, 3, 10},
      {"novice refills every life", 0, 1, 1, 5, 3, 6},
      {"character 3 from 9: up to 10 and back", 1, 3, 3, 9, 3, 9},
      {"character 3 from 10: on to 12", 1, 3, 3, 10, 3, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Difficulty = c.difficulty;
    PhaseLevel = c.level;
    AreaNumber = 2;
    SetClock(1201, PHASE_TIME_LIMIT);  // AreaTimer 1200: 20 seconds
    // A quota of 1 makes this gem the one that brings it to 0 and fires the BREAK. The quota bit
    // of 5 chooses which bit of Config.breakFlags is set.
    A[CTRL_BREAK_QUOTA][CONTROLLER_SLOT] = 1;
    A[CTRL_QUOTA_BIT][CONTROLLER_SLOT] = 5;
    const int32_t p = PlacePlayer(0, 300, 300);
    A[PLAYER_CHARACTER][p] = c.character;
    A[PLAYER_LIFE][p] = c.life;
    AreaBonus = 0;
    const int g = GemAt(310, 300, GEM_BREAK);
    UpdateGem(g);
    EXPECT_EQ(A[CTRL_BREAK_QUOTA][CONTROLLER_SLOT], 0);
    EXPECT_EQ(BreakCount, 1);
    EXPECT_EQ(A[PLAYER_LIFE][p], c.wantLife);
    EXPECT_EQ(PhaseLevel, c.wantLevel);
    // The BREAK extends the time limit by 600 frames, starts the flash at 128, gives 60 frames of
    // invulnerability and a screen shake of 30.
    EXPECT_EQ(A[CTRL_TIME_LIMIT][CONTROLLER_SLOT], PHASE_TIME_LIMIT + 600);
    EXPECT_EQ(A[CTRL_BREAK_FLASH][CONTROLLER_SLOT], 128);
    EXPECT_EQ(A[PLAYER_INVULNERABLE][p], 60);
    EXPECT_EQ(Config.breakFlags, 1 << 5);
    EXPECT_EQ(ScreenShake, 30);
    // The level the bonus saw is the one before the rewards.
    EXPECT_EQ(AreaBonus, 20 * c.level * 2 * 10);
    EXPECT_EQ(LiveShots(OBJ_SPARK), 32);
    EXPECT_EQ(LiveShots(OBJ_SPIN_SPRITE), 8);
    const auto waves = SlotsOf(ActorPool, OBJ_BULLET_CANCEL);
    ASSERT_EQ(waves.size(), 1u);
    // The BREAK also leaves exactly one bullet-cancel wave, in mode 2 and owned by the collecting
    // player.
    EXPECT_EQ(A[ACTOR_CANCEL_MODE][waves[0]], 2);
    EXPECT_EQ(A[ACTOR_CANCEL_OWNER][waves[0]], p);
  }
}

TEST_F(Gems, BreakSparksRingThePlayerAndFlaresDrawInOrder) {
  A[CTRL_BREAK_QUOTA][CONTROLLER_SLOT] = 1;
  const int32_t p = PlacePlayer(0, 300, 300);
  (void)p;
  SeedRandom(11);
  UpdateGem(GemAt(320, 300, GEM_BREAK));
  // Reseeding with the same value replays the random sequence. The loop below matches it against
  // the flares in slot order, which holds only because the flares make the first draws of that
  // update.
  SeedRandom(11);
  const auto sparks = SlotsOf(ShotPool, OBJ_SPARK);
  ASSERT_EQ(sparks.size(), 32u);
  // The nth spark in slot order has angle 16 * n, from 0 up to 496.
  for (size_t n = 0; n < sparks.size(); ++n) EXPECT_EQ(S[SHOT_ANGLE][sparks[n]], 16 * static_cast<int32_t>(n));
  const auto flares = SlotsOf(ShotPool, OBJ_SPIN_SPRITE);
  ASSERT_EQ(flares.size(), 8u);
  for (int f : flares) {
    const int32_t step = GetRandomInt(10) + 10;
    const int32_t scale = GetRandomInt(100) + 200;
    const int32_t angle = GetRandomInt(1024);
    EXPECT_EQ(S[SHOT_SCALE_DELTA][f], step);
    EXPECT_EQ(S[SHOT_SCALE][f], scale);
    EXPECT_EQ(S[SHOT_ANGLE][f], angle);
    // The flares are centred on the gem's x of 320, not on the player's 300.
    EXPECT_EQ(S[SHOT_POS_X][f], 320);
  }
}

TEST_F(Gems, NoUnlockBitInPlayback) {
  ReplayPlayback = true;
  A[CTRL_BREAK_QUOTA][CONTROLLER_SLOT] = 1;
  PlacePlayer(0, 300, 300);
  UpdateGem(GemAt(300, 300, GEM_BREAK));
  // In playback the BREAK still counts but leaves the unlock flags untouched. The flag is put back
  // afterwards because it is global.
  EXPECT_EQ(BreakCount, 1);
  EXPECT_EQ(Config.breakFlags, 0);
  ReplayPlayback = false;
}

TEST_F(Gems, StoppedWorldHoldsGemsButDrawsThem) {
  const int g = SpawnGem(200, 200, 0, 1024, GEM_BREAK);
  GemValue = 3;
  WorldRunning = false;
  // Clearing the draw trace leaves only this update's drawing to be counted below.
  HeadlessTraceClear();
  UpdateGem(g);
  EXPECT_EQ(S[SHOT_FIX_X][g], 200 * 256);
  EXPECT_EQ(S[SHOT_AGE][g], 0);
  const auto drawn = battletest::DrawnCell(GEM_BREAK);
  ASSERT_EQ(drawn.size(), 1u);
  // The exact double comparison checks the drawn scale for GemValue 3.
  EXPECT_EQ(drawn[0].scale, 15003 * 0.0001);
  WorldRunning = true;
}

TEST_F(Gems, LifeUpItem) {
  struct Case {
    const char* what;
    int32_t difficulty, life;
    int32_t wantLife;
    bool scoreBonus;
  };
  const Case cases[] = {
      {"novice refills", 0, 1, 3, false},
      {"standard adds one", 1, 1, 2, false},
      {"standard at full life: a bonus", 1, 3, 3, true},
      {"advanced: always a bonus", 2, 1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Difficulty = c.difficulty;
    const int32_t p = PlacePlayer(0, 400, 300);
    A[PLAYER_LIFE][p] = c.life;
    A[PLAYER_MANA][p] = 10;
    // The item is 20 pixels from the player, inside pick-up range, and age 17 puts it past its
    // free flight.
    const int item = SpawnGem(420, 300, 0, 0, GEM_LIFE_UP);
    S[SHOT_AGE][item] = 17;
    SeedRandom(4);
    UpdateLifeUpItem(item);
    SeedRandom(4);
    EXPECT_EQ(S[SHOT_TYPE][item], 0);
    EXPECT_EQ(A[PLAYER_LIFE][p], c.wantLife);
    if (c.scoreBonus) {
      // The bonus is 10 times a power of two picked at random, from 10 * 2^0 = 10 up to 10 * 2^11
      // = 20480, replayed through the same seed.
      const int32_t bonus = 10 * (1 << GetRandomInt(12));
      EXPECT_EQ(A[PLAYER_SCORE][p], bonus);
      EXPECT_EQ(A[PLAYER_MANA][p], 99);
      const auto popups = SlotsOf(PopupPool, OBJ_NUMBER_POPUP);
      ASSERT_EQ(popups.size(), 1u);
      EXPECT_EQ(PopupPool.field[POPUP_NUMBER_STYLE][popups[0]], 6);
      EXPECT_EQ(PopupPool.field[POPUP_POS_X][popups[0]], 420 - 24);
      EXPECT_EQ(PopupPool.field[POPUP_POS_Y][popups[0]], 300 - 64);
    } else {
      EXPECT_EQ(A[PLAYER_SCORE][p], 0);
      EXPECT_EQ(A[PLAYER_MANA][p], 10);
      const auto popups = SlotsOf(PopupPool, OBJ_TEXT_POPUP);
      ASSERT_EQ(popups.size(), 1u);
      // The text popup sits 32 pixels left of and 32 above the item, unlike the number popup's
      // offsets of 24 and 64.
      EXPECT_EQ(PopupPool.field[POPUP_CONTENT][popups[0]], 39);   // LIFE UP
      EXPECT_EQ(PopupPool.field[POPUP_POS_X][popups[0]], 420 - 32);
      EXPECT_EQ(PopupPool.field[POPUP_POS_Y][popups[0]], 300 - 32);
    }
  }
}

TEST_F(Gems, LifeUpItemBouncesInTheRightPartUntilItTires) {
  const int item = SpawnGem(250, 240, 512, 2048, GEM_LIFE_UP);  // 8 pixels a frame to the left
  int bounces = 0;
  for (int i = 0; i < 40; ++i) {
    const int32_t before = S[SHOT_VEL_X][item];
    UpdateLifeUpItem(item);
    // A bounce is counted as any frame on which the horizontal velocity changes. Exactly one
    // reversal is expected in 40 frames, ending with the item moving right.
    if (S[SHOT_VEL_X][item] != before) bounces += 1;
  }
  EXPECT_EQ(bounces, 1);
  EXPECT_GT(S[SHOT_VEL_X][item], 0);
  // Past 1200 frames the bounce is no longer kept: it leaves the screen.
  S[SHOT_AGE][item] = 1200;
  S[SHOT_VEL_X][item] = -2048;
  // The item restarts at x 235 moving left at 8 pixels a frame. At age 1200 or more it crosses the
  // edge it bounced off before and is freed within 40 frames.
  S[SHOT_FIX_X][item] = 235 * 256;
  for (int i = 0; i < 40 && S[SHOT_TYPE][item] != 0; ++i) UpdateLifeUpItem(item);
  EXPECT_EQ(S[SHOT_TYPE][item], 0);
}

TEST_F(Gems, HitCombo) {
  const int32_t p = PlacePlayer(1, 100, 100);
  // Each call adds its frames to the combo timer (60 + 60 = 120) and adds one to the combo. The
  // area's best is kept under the player number, 1 here.
  AddHitCombo(p, 60);
  AddHitCombo(p, 60);
  EXPECT_EQ(A[PLAYER_COMBO_TIMER][p], 120);
  EXPECT_EQ(A[PLAYER_COMBO][p], 2);
  EXPECT_EQ(AreaMaxCombo[1], 2);
  EXPECT_EQ(MaxCombo, 2);
  // A new area's best below the game's best leaves the game's alone.
  MaxCombo = 5;
  AreaMaxCombo[1] = 0;
  A[PLAYER_COMBO][p] = 0;
  AddHitCombo(p, 2);
  EXPECT_EQ(AreaMaxCombo[1], 1);
  EXPECT_EQ(MaxCombo, 5);
  // Slots that hold no player, or a player number out of range, are left alone.
  const int32_t other = AllocActor();
  A[ACTOR_TYPE][other] = OBJ_FAMILIAR;
  // For a slot that holds no player, the call returns the slot it was given and leaves its fields
  // untouched.
  EXPECT_EQ(AddHitCombo(other, 60), other);
  EXPECT_EQ(A[PLAYER_COMBO][other], 0);
  A[PLAYER_PLAYER_NO][p] = 2;
  // With a player number of 2, the combo stays at 1 from the previous call.
  AddHitCombo(p, 60);
  EXPECT_EQ(A[PLAYER_COMBO][p], 1);
  EXPECT_EQ(AddHitCombo(0, 60), 0);
}

// Points go to a player only: a slot its player left (a continue), free or
// taken by an enemy since, keeps the word a player holds its score in.
TEST_F(Gems, ScoreGoesOnlyToAPlayer) {
  const int32_t p = PlacePlayer(0, 100, 100);
  A[PLAYER_SCORE][p] = INT32_MAX;
  AddScore(p, 5);
  // INT32_MAX + 5 wraps through the 32-bit range to INT32_MIN + 4 rather than stopping at the top.
  EXPECT_EQ(A[PLAYER_SCORE][p], INT32_MIN + 4);   // wrapping in 32 bits
  const int32_t left = AllocActor();
  // Type 0 is a free slot and 514 is taken by something other than a player; in both the score
  // word keeps its 7.
  for (int32_t type : {0, 514}) {
    A[ACTOR_TYPE][left] = type;
    A[PLAYER_SCORE][left] = 7;
    AddScore(left, 100);
    EXPECT_EQ(A[PLAYER_SCORE][left], 7) << type;
  }
}

}  // namespace
