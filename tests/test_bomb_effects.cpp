#include <gtest/gtest.h>

#include <vector>

#include "battle/area/area_controller.h"
#include "battle/area/background.h"
#include "battle/enemies/enemy_bullets.h"
#include "battle/enemies/enemy_lasers.h"
#include "battle/gems.h"
#include "battle/players/bomb_effects.h"
#include "tests/support/battle_fixture.h"

namespace {

using battletest::BattleTest;
using battletest::DrawnCell;
using battletest::DrawsSinceSeed;
auto& A = ActorPool.field;
auto& S = ShotPool.field;
auto& P = PopupPool.field;
auto& B = BulletPool.field;

class BombEffects : public BattleTest {
 protected:
  static int StandingBullet(int32_t x, int32_t y) { return SpawnEnemyBullet(x, y, 0, 0, 768, 0, 0); }
  // The gems in slot order, as (kind, target) pairs.
  static std::vector<std::pair<int32_t, int32_t>> Gems() {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int s : SlotsOf(ShotPool, OBJ_GEM)) out.push_back({S[SHOT_GRAPHIC][s], S[SHOT_TARGET_PLAYER][s]});
    return out;
  }
};

// --- Bullet-cancel waves ------------------------------------------------------

TEST_F(BombEffects, EachWaveModeTurnsItsBulletsIntoItsGems) {
  struct Case {
    int32_t mode;
    bool ownedByPlayer;
    int updates;          // the update after which the wave is gone
    int32_t gemKind;
    bool targeted;
    int nearAt, farAt;    // the update that takes the bullet 20 / 200 pixels away (0: never)
  };
  // A circle grows 8 pixels a frame: 20 pixels away is within 8a at a = 3
  // (the 4th update), 200 pixels away at a = 26.
  const Case cases[] = {
      {WAVE_BOMB, true, 74, GEM_SMALL, true, 4, 27},
      {WAVE_AUTO_BOMB, true, 74, GEM_DOWN, true, 4, 27},
      {WAVE_FULL_SCREEN, false, 1, GEM_PLAIN, true, 1, 1},
      {WAVE_BREAK, true, 1, GEM_SMALL, true, 1, 1},
      {WAVE_DEATH_GEMS, true, 12, GEM_BREAK, true, 4, 0},
      {WAVE_DEATH, true, 12, GEM_SMALL, false, 4, 0},
      {WAVE_LASERS_ONLY, true, 74, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    SetUp();
    const int32_t p = PlacePlayer(0, 40, 40);
    const int32_t owner = c.ownedByPlayer ? p : 0;
    const int near = StandingBullet(340, 240);
    const int far = SpawnHarmlessBullet(320, 440, 0, 0, 768);   // harmless ones go too
    const int wave = SpawnBulletCancel(320, 240, c.mode, owner);
    ASSERT_GE(wave, 0);
    EXPECT_EQ(A[ACTOR_SERIAL][wave], SERIAL_AREA_START + 2);
    int nearGone = 0, farGone = 0, updates = 0;
    while (A[ACTOR_TYPE][wave] == OBJ_BULLET_CANCEL && updates < 200) {
      UpdateBulletCancel(wave);
      ++updates;
      if (!nearGone && B[BULLET_TYPE][near] == 0) nearGone = updates;
      if (!farGone && B[BULLET_TYPE][far] == 0) farGone = updates;
    }
    EXPECT_EQ(updates, c.updates);
    EXPECT_EQ(nearGone, c.nearAt);
    EXPECT_EQ(farGone, c.farAt);
    const int taken = (c.nearAt > 0) + (c.farAt > 0);
    ASSERT_EQ(static_cast<int>(Gems().size()), taken);
    for (const auto& [kind, target] : Gems()) {
      EXPECT_EQ(kind, c.gemKind);
      EXPECT_EQ(target, c.targeted ? owner : 0);
    }
    const std::vector<int> sparks = SlotsOf(ShotPool, OBJ_SPARK);
    EXPECT_EQ(static_cast<int>(sparks.size()), taken);
    for (int s : sparks) {
      EXPECT_EQ(S[SHOT_GRAPHIC][s], 1046);
      EXPECT_EQ(S[SHOT_SCALE][s], 32);
    }
  }
}

TEST_F(BombEffects, BombWaveDrainsTheGaugeForFiftyFramesNotBelowZero) {
  const int32_t p = PlacePlayer(0, 100, 100);
  const int32_t q = PlacePlayer(1, 100, 300);
  A[PLAYER_BOMB_GAUGE][p] = 150;
  A[PLAYER_BOMB_GAUGE][q] = 60;
  const int w1 = SpawnBulletCancel(320, 240, WAVE_BOMB, p);
  const int w2 = SpawnBulletCancel(320, 240, WAVE_AUTO_BOMB, q);
  for (int i = 0; i < 49; ++i) {
    UpdateBulletCancel(w1);
    UpdateBulletCancel(w2);
  }
  EXPECT_EQ(A[PLAYER_BOMB_GAUGE][p], 52);
  EXPECT_EQ(A[PLAYER_BOMB_GAUGE][q], 0);
  for (int i = 0; i < 10; ++i) UpdateBulletCancel(w1);
  EXPECT_EQ(A[PLAYER_BOMB_GAUGE][p], 50);
  // At 50 frames the wave has reached the corners from the centre.
  const int corner = StandingBullet(1, 1);
  UpdateBulletCancel(w1);
  EXPECT_EQ(B[BULLET_TYPE][corner], 0);
  // A wave whose owner slot was taken by an enemy leaves that enemy alone.
  FreeActor(q);
  const int e = AllocActor();
  ASSERT_EQ(e, q);
  A[ACTOR_TYPE][e] = 514;
  A[ACTOR_SCRIPT_START][e] = 7;   // the field a player keeps its gauge in
  UpdateBulletCancel(w2);
  EXPECT_EQ(A[ACTOR_SCRIPT_START][e], 7);
}

TEST_F(BombEffects, EveryWaveTurnsLasersIntoGemTrailsInItsFirstFrame) {
  const int32_t p = PlacePlayer(0, 40, 40);
  // Ten pixels a point to the right, three retracted at the origin: the
  // trail starts at the origin and has as many points as the ray has live.
  const int laser = SpawnEnemyLaser(100, 240, 0, 2560, 1046, 1000, 1024, 0);
  S[SHOT_AGE][laser] = 10;
  S[SHOT_TAIL_INDEX][laser] = 3;
  // One running off the field: the trail stops at its edge (610..670).
  const int edge = SpawnEnemyLaser(600, 300, 0, 2560, 1046, 1000, 1024, 0);
  S[SHOT_AGE][edge] = 20;
  const int wave = SpawnBulletCancel(320, 240, WAVE_LASERS_ONLY, p);
  UpdateBulletCancel(wave);
  EXPECT_EQ(LiveShots(OBJ_ENEMY_LASER), 0);
  std::vector<int32_t> xs;
  for (int s : SlotsOf(ShotPool, OBJ_GEM)) {
    xs.push_back(S[SHOT_POS_X][s]);
    EXPECT_EQ(S[SHOT_GRAPHIC][s], GEM_SMALL);
    EXPECT_EQ(S[SHOT_TARGET_PLAYER][s], 0);   // laser gems drift like dropped ones
  }
  EXPECT_EQ(xs, (std::vector<int32_t>{110, 120, 130, 140, 150, 160, 170, 610, 620, 630, 640, 650, 660, 670}));
  const std::vector<int> sparks = SlotsOf(ShotPool, OBJ_SPARK);
  EXPECT_EQ(sparks.size(), 14u);
  for (int s : sparks) {
    EXPECT_EQ(S[SHOT_GRAPHIC][s], 1046);
    EXPECT_EQ(S[SHOT_SCALE][s], 30);
  }
  // Only the first frame: a laser fired later stays.
  SpawnEnemyLaser(100, 240, 0, 2560, 1046, 1000, 1024, 0);
  UpdateBulletCancel(wave);
  EXPECT_EQ(LiveShots(OBJ_ENEMY_LASER), 1);
}

TEST_F(BombEffects, WaveOnlyDrawnWhileTheWorldStands) {
  const int32_t p = PlacePlayer(0, 40, 40);
  const int wave = SpawnBulletCancel(320, 240, WAVE_BOMB, p);
  for (int i = 0; i < 65; ++i) UpdateBulletCancel(wave);
  HeadlessTraceClear();
  UpdateBulletCancel(wave);   // a = 65: fading, drawn at size 55
  auto drawn = DrawnCell(3080);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].blendMode, BLEND_ADD);
  EXPECT_EQ(drawn[0].blendStrength, 78);
  EXPECT_DOUBLE_EQ(drawn[0].scale, 55 * 0.04);
  WorldRunning = false;
  const int bullet = StandingBullet(320, 250);
  HeadlessTraceClear();
  for (int i = 0; i < 20; ++i) UpdateBulletCancel(wave);
  EXPECT_EQ(A[ACTOR_AGE][wave], 66);
  EXPECT_EQ(B[BULLET_TYPE][bullet], OBJ_ENEMY_BULLET);
  drawn = DrawnCell(3080);
  ASSERT_EQ(drawn.size(), 20u);
  EXPECT_EQ(drawn[0].blendStrength, 128);
  EXPECT_DOUBLE_EQ(drawn[0].scale, 66 * 0.04);
}

// --- Homing strikes -----------------------------------------------------------

TEST_F(BombEffects, HomingStrikeFiresItsRayThroughTheTargetAtItsThirtySecondFrame) {
  PhaseLevel = 1;
  const int32_t p = PlacePlayer(0, 60, 400);
  const int e = PlaceEnemy(400, 240, 10, 4000);   // 63 pixels of reach
  const int behind = PlaceEnemy(600, 240, 2, 400);
  const int aside = PlaceEnemy(400, 320, 10, 4000);
  const int strike = SpawnHomingStrike(120, 240, e, p);
  ASSERT_GE(strike, 0);
  EXPECT_EQ(P[POPUP_TARGET_SERIAL][strike], A[ACTOR_SERIAL][e]);
  EXPECT_EQ(P[POPUP_SERIAL][strike], 0);
  for (int i = 0; i < 32; ++i) UpdateHomingStrike(strike);
  EXPECT_EQ(A[ACTOR_HP][e], 10);
  SeedRandom(5);
  UpdateHomingStrike(strike);
  // Steps of 32 from x = 120: 344, 376, 408 and 440 lie within reach of the
  // target, 600 on the enemy behind it (hit radius 20); the one aside is
  // missed.
  EXPECT_EQ(A[ACTOR_HP][e], 6);
  EXPECT_EQ(A[ACTOR_HP][behind], 1);
  EXPECT_EQ(A[ACTOR_HP][aside], 10);
  EXPECT_EQ(A[ACTOR_LAST_HITTER][e], p);
  EXPECT_EQ(A[ACTOR_HIT_FLASH][behind], 20);
  EXPECT_EQ(A[ACTOR_HIT_FLASH][aside], 0);
  EXPECT_EQ(A[PLAYER_SCORE][p], 5);
  EXPECT_EQ(A[PLAYER_COMBO][p], 5);
  EXPECT_EQ(A[PLAYER_COMBO_TIMER][p], 10);
  EXPECT_EQ(LiveShots(OBJ_GEM), 5);
  EXPECT_EQ(DrawsSinceSeed(5), 25);   // four sparks and a gem a blow
  // The visible ray: a blast at the origin and the ray sprite.
  EXPECT_EQ(LiveShots(OBJ_SPIN_SPRITE), 2);
  // It lives 65 frames in all.
  for (int i = 33; i < 65; ++i) UpdateHomingStrike(strike);
  EXPECT_EQ(P[POPUP_TYPE][strike], OBJ_HOMING_STRIKE);
  UpdateHomingStrike(strike);
  EXPECT_EQ(P[POPUP_TYPE][strike], 0);
}

TEST_F(BombEffects, HomingStrikeKillCountsAndLostTargetsEndIt) {
  const int32_t p = PlacePlayer(0, 60, 400);
  const int e = PlaceEnemy(400, 240, 2, 4000);
  const int strike = SpawnHomingStrike(120, 240, e, p);
  for (int i = 0; i < 33; ++i) UpdateHomingStrike(strike);
  EXPECT_EQ(A[ACTOR_HP][e], 0);   // struck four times: killed by the second
  EXPECT_EQ(AreaShootDowns, 1);
  EXPECT_EQ(A[PLAYER_COMBO][p], 5);   // four blows and the kill
  EXPECT_EQ(A[PLAYER_COMBO_TIMER][p], 68);

  struct Loss {
    const char* what;
    void (*lose)(int enemy);
  };
  const Loss losses[] = {
      {"freed", [](int enemy) { FreeActor(enemy); }},
      {"reused", [](int enemy) { A[ACTOR_SERIAL][enemy] += 1; }},
      {"at the origin", [](int enemy) { A[ACTOR_POS_X][enemy] = A[ACTOR_POS_Y][enemy] = 0; }},
  };
  for (const Loss& loss : losses) {
    SCOPED_TRACE(loss.what);
    const int target = PlaceEnemy(400, 240, 10, 4000);
    const int s = SpawnHomingStrike(120, 240, target, p);
    for (int i = 0; i < 10; ++i) UpdateHomingStrike(s);
    loss.lose(target);
    UpdateHomingStrike(s);
    EXPECT_EQ(P[POPUP_TYPE][s], 0);
    FreeActor(target);
  }
}

// --- Bomb beams -----------------------------------------------------------------

TEST_F(BombEffects, BombBeamStrikesTheHalfItFacesAtItsSixteenthFrame) {
  struct Case {
    int32_t angle, damage;
    std::vector<int32_t> hpAfter;   // enemies at x = 200, 320, 500, 700 and the armoured one at 500
  };
  const Case cases[] = {
      {0, 16, {20, 4, 4, 20, 200000}},
      {512, 48, {-28, -28, 20, 20, 200000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    SetUp();
    const int32_t p = PlacePlayer(0, 40, 40);
    std::vector<int> enemies;
    for (int32_t x : {200, 320, 500, 700}) enemies.push_back(PlaceEnemy(x, 50 + x / 2, 20, 0));
    enemies.push_back(PlaceEnemy(500, 300, 200000, 4000, 200000));
    const int beam = SpawnBombBeam(100, 240, c.angle, p, c.damage);
    ASSERT_GE(beam, 0);
    // cos of the single-precision half turn falls just short of -1.
    const int32_t v = c.angle == 0 ? 24 : -23;
    EXPECT_EQ(S[SHOT_VEL_X][beam], v);
    for (int i = 0; i < 16; ++i) UpdateBombBeam(beam);
    EXPECT_EQ(A[ACTOR_HP][enemies[1]], 20);
    UpdateBombBeam(beam);
    EXPECT_EQ(S[SHOT_POS_X][beam], 100 + 17 * v);
    EXPECT_EQ(S[SHOT_VEL_X][beam], -v);
    EXPECT_EQ(ScreenShake, 2);
    std::vector<int32_t> hp;
    for (int e : enemies) hp.push_back(A[ACTOR_HP][e]);
    EXPECT_EQ(hp, c.hpAfter);
    EXPECT_EQ(A[PLAYER_SCORE][p], 2);
    for (int i = 17; i < 33; ++i) UpdateBombBeam(beam);
    EXPECT_EQ(S[SHOT_TYPE][beam], OBJ_BOMB_BEAM);
    UpdateBombBeam(beam);
    EXPECT_EQ(S[SHOT_TYPE][beam], 0);
  }
}

// --- Satellites -------------------------------------------------------------------

TEST_F(BombEffects, SatelliteOrbitsItsOwnerAndTurnsSlowerAtHighLevels) {
  for (int32_t level : {1, 21}) {
    SCOPED_TRACE(level);
    SetUp();
    PhaseLevel = level;
    const int32_t p = PlacePlayer(0, 320, 240);
    const int sat = SpawnSatellite(320, 240, 256, p);
    ASSERT_GE(sat, 0);
    EXPECT_EQ(A[ACTOR_LIFE][sat], SATELLITE_LIFE);
    for (int i = 0; i < 100; ++i) UpdateSatellite(sat);
    const int32_t step = (28 - level) / 2;
    EXPECT_EQ(A[ACTOR_ORBIT_ANGLE][sat], (256 + 100 * step) % 1024);
    const int32_t before = (256 + 99 * step) % 1024;
    EXPECT_EQ(A[ACTOR_POS_X][sat], 320 + CosLength(before, 96));
    EXPECT_EQ(A[ACTOR_POS_Y][sat], 240 + SinLength(before, 96));
  }
}

TEST_F(BombEffects, SatelliteCatchesBulletsUntilItsLifeIsUsedUp) {
  PhaseLevel = 21;
  const int32_t p = PlacePlayer(0, 320, 240);
  const int sat = SpawnSatellite(320, 240, 0, p);
  UpdateSatellite(sat);   // at its owner's position, radius 0
  int caught = 0;
  while (A[ACTOR_TYPE][sat] == OBJ_SATELLITE && caught < 100) {
    const int b = StandingBullet(A[ACTOR_POS_X][sat] + 40, A[ACTOR_POS_Y][sat]);
    A[ACTOR_AGE][sat] = 0;   // holds the orbit at radius 0 and 1
    UpdateSatellite(sat);
    if (B[BULLET_TYPE][b] == 0) ++caught;
    FreeEnemyBullet(b);
  }
  EXPECT_EQ(caught, 13);
  EXPECT_EQ(LiveActors(OBJ_SATELLITE), 0);
  for (const auto& [kind, target] : Gems()) {
    EXPECT_EQ(kind, GEM_SMALL);
    EXPECT_EQ(target, p);
  }
}

TEST_F(BombEffects, SatelliteLivesTwelveHundredAndOneFrames) {
  const int32_t p = PlacePlayer(0, 320, 240);
  const int sat = SpawnSatellite(320, 240, 0, p);
  for (int i = 0; i < 1201; ++i) UpdateSatellite(sat);
  EXPECT_EQ(A[ACTOR_TYPE][sat], OBJ_SATELLITE);
  UpdateSatellite(sat);
  EXPECT_EQ(A[ACTOR_TYPE][sat], 0);
  EXPECT_EQ(LiveShots(OBJ_SPIN_SPRITE), 1);
}

TEST_F(BombEffects, WornSatelliteIsDrawnRedAndNotMended) {
  const int32_t p = PlacePlayer(0, 320, 240);
  const int sat = SpawnSatellite(320, 240, 0, p);
  for (int i = 0; i < 30; ++i) UpdateSatellite(sat);
  A[ACTOR_LIFE][sat] = 100;
  A[ACTOR_SHAKE_FRAMES][sat] = 5;
  HeadlessTraceClear();
  SeedRandom(3);
  UpdateSatellite(sat);
  EXPECT_EQ(A[ACTOR_LIFE][sat], 100);
  auto drawn = DrawnCell(2083);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].brightR, 255);
  EXPECT_EQ(drawn[0].brightG, 101);
  EXPECT_EQ(drawn[0].blendStrength, 60);
  EXPECT_EQ(DrawsSinceSeed(3), 2);   // the jitter
  // While the world stands it stays, drawn at its life; undrawn frames draw
  // no jitter.
  WorldRunning = false;
  const int32_t x = A[ACTOR_POS_X][sat];
  HeadlessTraceClear();
  UpdateSatellite(sat);
  EXPECT_EQ(A[ACTOR_POS_X][sat], x);
  drawn = DrawnCell(2083);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].brightG, 100);
  Config.frameRate = 1;
  OddFrame = 1;
  SeedRandom(3);
  HeadlessTraceClear();
  UpdateSatellite(sat);
  EXPECT_TRUE(DrawnCell(2083).empty());
  EXPECT_EQ(DrawsSinceSeed(3), 0);
}

}  // namespace
