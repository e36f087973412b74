// The playtest player's view of the field (tools/playtest/playtest_field.h) against
// the game itself: where it expects a bullet in the coming frames is where
// the game's update takes it, for every motion pattern, from any age, and
// through a time stop.
#include <gtest/gtest.h>

#include <cstdio>

#include "battle/enemies/enemy_bullets.h"
#include "tests/support/battle_fixture.h"
#include "tools/playtest/playtest_field.h"

namespace {

using battletest::BattleTest;
auto& B = BulletPool.field;
auto& A = ActorPool.field;

class PlaytestField : public BattleTest {
 protected:
  // The bullet's own hazard (its offspring come first when it splits).
  static const playtest_player::Hazard* Parent(const playtest_player::Field& f) {
    for (const playtest_player::Hazard& h : f.hazards)
      if (h.from == 0) return &h;
    return nullptr;
  }
};

TEST_F(PlaytestField, BulletsGoWhereTheGameMovesThem) {
  PhaseLevel = 14;
  // Ages to look ahead from: before and across the turns of the patterns
  // (16, 32, 40, 48, 60, 90, the 160-frame weaves).
  const int32_t starts[] = {0, 10, 26, 38, 52, 85, 150};
  for (int32_t pattern = 0; pattern <= 29; ++pattern) {
    for (int32_t level : {4, 12}) {
      for (int32_t start : starts) {
        for (int32_t timeStop : {0, 4}) {
          char what[96];
          std::snprintf(what, sizeof what, "pattern %d, level %d, from age %d, time stop %d", pattern, level, start,
                        timeStop);
          SCOPED_TRACE(what);
          ResetActors();
          ASSERT_EQ(AllocActor(), battletest::CONTROLLER_SLOT);
          A[CTRL_TYPE][battletest::CONTROLLER_SLOT] = OBJ_AREA_CONTROLLER;
          SetClock(100, PHASE_TIME_LIMIT);
          PlacePlayer(0, 120, 300);
          ResetEnemyBullets();
          const int owner = AllocActor();
          A[ACTOR_TYPE][owner] = 514;
          A[ACTOR_SPAWN_LEVEL][owner] = level;
          A[ACTOR_SERIAL][owner] = 999;
          TimeStop = 0;
          const int b = SpawnEnemyBullet(320, 200, 300, 900, 800, pattern, owner);
          ASSERT_GE(b, 0);
          for (int i = 0; i < start && B[BULLET_TYPE][b] == OBJ_ENEMY_BULLET; ++i) UpdateEnemyBullet(b);
          if (B[BULLET_TYPE][b] != OBJ_ENEMY_BULLET) continue;   // split or burst already

          TimeStop = timeStop;
          playtest_player::Field field;
          playtest_player::FrameMemory memory;
          playtest_player::ReadField(0, field, memory);
          const playtest_player::Hazard* h = Parent(field);
          ASSERT_NE(h, nullptr);
          const int32_t serial = B[BULLET_SERIAL][b];
          for (int t = 1; t <= playtest_player::LOOKAHEAD; ++t) {
            // As the frame loop: the time stop counts down before the pools.
            if (TimeStop > 0) TimeStop -= 1;
            UpdateEnemyBullet(b);
            const bool alive = B[BULLET_TYPE][b] == OBJ_ENEMY_BULLET && B[BULLET_SERIAL][b] == serial;
            // Off the screen it soon ends, which the view need not know.
            if (alive && IsOffScreen(B[BULLET_POS_X][b], B[BULLET_POS_Y][b])) break;
            ASSERT_EQ(alive, t <= h->to) << "frame " << t;
            if (!alive) break;
            EXPECT_FLOAT_EQ(h->x[t], static_cast<float>(B[BULLET_FIX_X][b] / 256.0)) << "frame " << t;
            EXPECT_FLOAT_EQ(h->y[t], static_cast<float>(B[BULLET_FIX_Y][b] / 256.0)) << "frame " << t;
          }
        }
      }
    }
  }
}

// A bullet that splits leaves its offspring in the view, from the frame of
// the split, where the game spawns them.
TEST_F(PlaytestField, SplitsLeaveTheirOffspringInView) {
  struct Case {
    int32_t pattern, level;
    size_t offspring;
  };
  const Case cases[] = {{14, 4, 2}, {15, 4, 2}, {16, 12, 2}, {29, 4, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    ResetActors();
    ASSERT_EQ(AllocActor(), battletest::CONTROLLER_SLOT);
    A[CTRL_TYPE][battletest::CONTROLLER_SLOT] = OBJ_AREA_CONTROLLER;
    SetClock(100, PHASE_TIME_LIMIT);
    PlacePlayer(0, 120, 300);
    ResetEnemyBullets();
    const int owner = AllocActor();
    A[ACTOR_TYPE][owner] = 514;
    A[ACTOR_SPAWN_LEVEL][owner] = c.level;
    A[ACTOR_SERIAL][owner] = 999;
    const int b = SpawnEnemyBullet(320, 200, 300, 900, 800, c.pattern, owner);
    ASSERT_GE(b, 0);
    for (int i = 0; i < 34; ++i) UpdateEnemyBullet(b);
    playtest_player::Field field;
    playtest_player::FrameMemory memory;
    playtest_player::ReadField(0, field, memory);
    // The split comes with the update of age 40, the seventh on.
    ASSERT_EQ(field.hazards.size(), c.offspring + 1);
    for (int i = 0; i < 7; ++i) UpdateEnemyBullet(b);
    ASSERT_NE(B[BULLET_TYPE][b], OBJ_ENEMY_BULLET);
    std::vector<std::pair<float, float>> spawned;
    for (int s = 0; s < BULLET_SLOTS; ++s)
      if (B[BULLET_TYPE][s] == OBJ_ENEMY_BULLET) spawned.push_back({static_cast<float>(B[BULLET_FIX_X][s] / 256.0),
                                                                     static_cast<float>(B[BULLET_FIX_Y][s] / 256.0)});
    ASSERT_EQ(spawned.size(), c.offspring);
    for (const playtest_player::Hazard& h : field.hazards) {
      if (h.from == 0) continue;
      EXPECT_EQ(h.from, 7);
      EXPECT_FLOAT_EQ(h.x[7], spawned[0].first);
      EXPECT_FLOAT_EQ(h.y[7], spawned[0].second);
    }
  }
}

}  // namespace
