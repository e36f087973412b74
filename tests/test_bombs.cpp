#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/area/area_controller.h"
#include "battle/area/background.h"
#include "battle/enemies/enemy_bullets.h"
#include "battle/gems.h"
#include "battle/players/bomb_effects.h"
#include "battle/players/bombs.h"
#include "tests/support/battle_fixture.h"

namespace {

using battletest::BattleTest;
using battletest::CountedSoundEffect;
using battletest::DrawnCell;
using battletest::DrawsSinceSeed;
auto& A = ActorPool.field;
auto& S = ShotPool.field;
auto& P = PopupPool.field;
auto& B = BulletPool.field;

class Bombs : public BattleTest {
 protected:
  // A player of the weapon at (x, y) with a full gauge.
  static int32_t Bomber(int32_t weapon, int32_t x = 200, int32_t y = 300) {
    const int32_t p = PlacePlayer(0, x, y);
    A[PLAYER_WEAPON][p] = weapon;
    A[PLAYER_CHARACTER][p] = weapon == 6 ? 2 : 1;
    A[PLAYER_BOMB_GAUGE][p] = 100;
    return p;
  }
  static int Launch(int32_t p, int32_t facing, int32_t counter = 0) {
    return SpawnBombObject(A[PLAYER_POS_X][p], A[PLAYER_POS_Y][p], facing, p, counter);
  }
  // n enemy bullets standing in a grid over the right of the screen.
  static void FillBullets(int n) {
    for (int i = 0; i < n; ++i) SpawnEnemyBullet(340 + (i % 30) * 10, 10 + (i / 30) * 16, 0, 0, 768, 0, 0);
  }
  // Runs the bomb's own update n times.
  static void Age(int bomb, int n) {
    for (int i = 0; i < n; ++i) UpdateBombObject(bomb);
  }
  // One frame of every kind a bomb sets loose, in the frame's pool order.
  static void Frame() {
    for (int s = 0; s < ACTOR_SLOTS; ++s) {
      const int32_t t = A[ACTOR_TYPE][s];
      if (t == OBJ_BOMB || t == OBJ_SATELLITE || t == OBJ_BULLET_CANCEL) UpdateFor(t)(s);
    }
    RunPool(ShotPool, OBJ_BOMB_BEAM);
    RunPool(PopupPool, OBJ_HOMING_STRIKE);
  }
};

TEST_F(Bombs, StartValuesByKind) {
  struct Case {
    int32_t weapon, facing, counter;
    int32_t x, y, vx, vy, duration;
  };
  const Case cases[] = {
      {0, 0, 0, 200, 300, 8, 0, 240},   {0, 1, 0, 200, 300, -8, 0, 240},  {1, 0, 0, 0, 240, 11, 0, 200},
      {1, 1, 1, 640, 240, -11, 0, 200}, {2, 1, 0, 320, 480, 0, -10, 160}, {3, 0, 0, 200, 300, 8, 0, 196},
      {4, 0, 0, 0, 240, 10, 0, 200},    {4, 1, 1, 640, 240, -10, 0, 200}, {5, 0, 0, 200, 300, 8, 0, 80},
      {5, 0, 1, 200, 300, -8, 0, 200},  {5, 1, 1, 200, 300, 8, 0, 200},   {6, 0, 0, 200, 300, 0, 0, 240},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "weapon " << c.weapon << " facing " << c.facing << " counter " << c.counter);
    SetUp();
    const int32_t p = Bomber(c.weapon);
    const int bomb = Launch(p, c.facing, c.counter);
    ASSERT_EQ(bomb, p + 1);
    EXPECT_EQ(A[ACTOR_TYPE][bomb], OBJ_BOMB);
    EXPECT_EQ(A[ACTOR_BOMB_KIND][bomb], c.weapon);
    EXPECT_EQ(A[ACTOR_POS_X][bomb], c.x);
    EXPECT_EQ(A[ACTOR_POS_Y][bomb], c.y);
    EXPECT_EQ(A[ACTOR_VEL_X][bomb], c.vx);
    EXPECT_EQ(A[ACTOR_VEL_Y][bomb], c.vy);
    EXPECT_EQ(A[ACTOR_BOMB_DURATION][bomb], c.duration);
    EXPECT_EQ(A[ACTOR_COUNTER_BOMB][bomb], c.counter);
    EXPECT_EQ(A[ACTOR_BOMB_FACING][bomb], c.facing);
    EXPECT_EQ(A[ACTOR_OWNER][bomb], p);
    EXPECT_EQ(A[ACTOR_SERIAL][bomb], SERIAL_AREA_START);
  }
  // Character 3's relics carry no bomb.
  SetUp();
  EXPECT_EQ(Launch(Bomber(7), 0), -1);
}

TEST_F(Bombs, OneHomingStrikeBombAtATime) {
  const int32_t p = Bomber(1);
  const int first = Launch(p, 0);
  ASSERT_GE(first, 0);
  const int32_t count = ActorCount;
  const int32_t serial = SerialCounter;
  EXPECT_EQ(Launch(p, 0), -1);
  EXPECT_EQ(Launch(p, 1, 1), -1);
  EXPECT_EQ(ActorCount, count);
  EXPECT_EQ(SerialCounter, serial);
  EXPECT_EQ(LiveActors(OBJ_BOMB), 1);
  // Other kinds overlap.
  A[PLAYER_WEAPON][p] = 0;
  EXPECT_GE(Launch(p, 0), 0);
  EXPECT_GE(Launch(p, 0), 0);
}

TEST_F(Bombs, LifeSpanByKind) {
  struct Case {
    int32_t weapon, counter;
    bool ownerFallen;
    int updates;   // the update that frees it
  };
  // Full strength until the duration, then fading 8 a frame from 255: freed
  // at age duration + 32. The sweep ends itself at age 121; a time stop
  // whose owner has fallen skips ahead to age 121.
  const Case cases[] = {
      {0, 0, false, 273}, {1, 0, false, 233}, {2, 0, false, 193}, {3, 0, false, 229}, {4, 0, false, 233},
      {5, 0, false, 113}, {5, 1, false, 233}, {6, 0, false, 122}, {2, 0, true, 73},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "weapon " << c.weapon << " counter " << c.counter);
    SetUp();
    const int32_t p = Bomber(c.weapon);
    if (c.ownerFallen) A[PLAYER_LIFE][p] = 0;
    const int bomb = Launch(p, 0, c.counter);
    int updates = 0;
    while (A[ACTOR_TYPE][bomb] == OBJ_BOMB && updates < 1000) {
      UpdateBombObject(bomb);
      ++updates;
    }
    EXPECT_EQ(updates, c.updates);
  }
}

// The charging bombs sound effect 11 once, at age 32 (the age before the
// update that plays it); the ordinary satellite bomb sounds 12 as it lets
// its satellites go at that age.
TEST_F(Bombs, ChargingBombsSoundOnceAtAge32) {
  struct Case { int32_t weapon, counter; int effect; };
  const Case cases[] = {{0, 0, 11}, {3, 0, 11}, {5, 1, 11}, {5, 0, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "weapon " << c.weapon << " counter " << c.counter);
    SetUp();
    const CountedSoundEffect sound(c.effect);
    const int bomb = Launch(Bomber(c.weapon), 0, c.counter);
    std::vector<int32_t> ages;
    for (int i = 0; i < 400 && A[ACTOR_TYPE][bomb] == OBJ_BOMB; ++i) {
      const int32_t age = A[ACTOR_AGE][bomb];
      const uint64_t plays = sound.Plays();
      UpdateBombObject(bomb);
      if (sound.Plays() > plays) ages.push_back(age);
    }
    EXPECT_EQ(A[ACTOR_TYPE][bomb], 0);
    EXPECT_EQ(ages, std::vector<int32_t>{32});
  }
}

TEST_F(Bombs, BombsDriftBackWhileTheyFade) {
  const int32_t p = Bomber(3);
  const int bomb = Launch(p, 1);
  Age(bomb, 197);   // to age 196, its duration
  EXPECT_EQ(A[ACTOR_VEL_X][bomb], 0);
  UpdateBombObject(bomb);
  EXPECT_EQ(A[ACTOR_VEL_X][bomb], 4);
}

TEST_F(Bombs, TimeStopConvertsEveryBulletAndRefundsTheGauge) {
  struct Case {
    int bullets;
    int32_t timeLimit;
    int32_t gauge, bonus, gemKind;
  };
  PhaseLevel = 10;
  // One gauge point per three bullets, at most 90 (68 with a longer time
  // limit: after a break or in a mission), the rest paid as area bonus.
  const Case cases[] = {
      {0, PHASE_TIME_LIMIT, 10, 0, 0},
      {33, PHASE_TIME_LIMIT, 11, 330, GEM_SMALL},
      {300, PHASE_TIME_LIMIT, 90, 3000 + 800 + 10 * 10 * 10, GEM_SMALL},
      {300, MISSION_TIME_LIMIT, 68, 3000 + 800 + 32 * 10 * 10, GEM_BREAK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bullets);
    SetUp();
    PhaseLevel = 10;
    SetClock(100, c.timeLimit);
    const int32_t p = Bomber(2);
    A[PLAYER_BOMB_GAUGE][p] = 250;   // drained by 2 a frame for 120 frames
    const int shootable = PlaceEnemy(500, 100, 1000, 4000);
    const int unshootable = PlaceEnemy(500, 200, 1000, 0);
    const int director = PlaceEnemy(500, 300, 9999999, 0, 9999999);
    FillBullets(c.bullets);
    const int bomb = Launch(p, 0);
    Age(bomb, 40);
    EXPECT_EQ(TimeStop, 0);
    UpdateBombObject(bomb);   // age 40
    EXPECT_EQ(TimeStop, 120);
    EXPECT_EQ(A[PLAYER_INVULNERABLE][p], 182);
    const int lasersWave = SlotsOf(ActorPool, OBJ_BULLET_CANCEL).at(0);
    EXPECT_EQ(A[ACTOR_CANCEL_MODE][lasersWave], WAVE_LASERS_ONLY);
    EXPECT_EQ(A[ACTOR_CANCEL_OWNER][lasersWave], bomb);
    Age(bomb, 79);
    EXPECT_EQ(LiveBullets(), c.bullets);
    UpdateBombObject(bomb);   // age 120: the conversion
    EXPECT_EQ(LiveBullets(), 0);
    EXPECT_EQ(A[PLAYER_BOMB_GAUGE][p], c.gauge);
    EXPECT_EQ(AreaBonus, c.bonus);
    EXPECT_EQ(LiveShots(OBJ_GEM), c.bullets);
    EXPECT_EQ(LiveShots(OBJ_SPARK), c.bullets);
    for (int g : SlotsOf(ShotPool, OBJ_GEM)) {
      EXPECT_EQ(S[SHOT_GRAPHIC][g], c.gemKind);
      EXPECT_EQ(S[SHOT_TARGET_PLAYER][g], p);
    }
    // Enemies that shots cannot hit lose a point for every bullet.
    EXPECT_EQ(A[ACTOR_HP][shootable], 1000);
    EXPECT_EQ(A[ACTOR_HP][unshootable], 1000 - c.bullets);
    EXPECT_EQ(A[ACTOR_HP][director], 9999999);
    // The chain: "x2" .. "x16" over the bullets after the first.
    const auto popups = SlotsOf(PopupPool, OBJ_SPRITE_POPUP);
    EXPECT_EQ(static_cast<int>(popups.size()), c.bullets > 0 ? c.bullets - 1 : 0);
    if (c.bullets >= 30) {
      EXPECT_EQ(P[POPUP_CONTENT][popups[0]], 144);
      EXPECT_EQ(P[POPUP_CONTENT][popups[28]], 158);
      // The owner scores PhaseLevel times the chain after its step: 2, 3 .. 16, 16 ..
      EXPECT_EQ(A[PLAYER_SCORE][p], c.bullets == 33 ? 4230 : 46950);
    }
  }
}

TEST_F(Bombs, TimeStopOfAFallenOwnerConvertsNothing) {
  const int32_t p = Bomber(2);
  FillBullets(10);
  const int bomb = Launch(p, 0);
  Age(bomb, 60);
  A[PLAYER_LIFE][p] = 0;
  UpdateBombObject(bomb);
  EXPECT_EQ(A[ACTOR_AGE][bomb], 121);
  Age(bomb, 60);
  EXPECT_EQ(LiveBullets(), 10);
  EXPECT_EQ(LiveShots(OBJ_GEM), 0);
}

TEST_F(Bombs, BeamRushAndTheCounterBombsPrice) {
  struct Case {
    const char* owner;
    int32_t counter, damage, lifeAfter;
  };
  const Case cases[] = {
      {"playing", 0, 16, 3},
      {"playing", 1, 48, 2},
      {"on its last frame", 1, 48, 0},
      {"gone", 1, 48, 0},
      {"replaced by an enemy", 1, 48, 4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.owner << " counter " << c.counter);
    SetUp();
    const int32_t p = Bomber(4);
    const int bomb = Launch(p, 1, c.counter);
    const std::string owner = c.owner;
    if (owner == "on its last frame") A[PLAYER_LIFE][p] = 0;
    if (owner == "gone" || owner == "replaced by an enemy") FreeActor(p);
    if (owner == "replaced by an enemy") {
      A[ACTOR_TYPE][p] = 514;
      A[ACTOR_MAX_HP][p] = 4000;   // the field a player keeps its life in
    }
    Age(bomb, 40);
    // Undrawn, so that the flashes draw nothing: the beam's two draws alone.
    Config.frameRate = 1;
    OddFrame = 1;
    SeedRandom(9);
    UpdateBombObject(bomb);   // age 40: the first beam
    Config.frameRate = 0;
    const auto beams = SlotsOf(ShotPool, OBJ_BOMB_BEAM);
    ASSERT_EQ(beams.size(), 1u);
    SeedRandom(9);
    const int32_t r1 = GetRandomInt(320);
    const int32_t r2 = GetRandomInt(160);
    EXPECT_EQ(S[SHOT_POS_X][beams[0]], 800 - 160 + r2);
    EXPECT_EQ(S[SHOT_POS_Y][beams[0]], 80 + r1);
    EXPECT_EQ(S[SHOT_BEAM_ANGLE][beams[0]], 512);
    EXPECT_EQ(S[SHOT_BEAM_DAMAGE][beams[0]], c.damage);
    Age(bomb, 120);   // to age 160
    EXPECT_EQ(LiveShots(OBJ_BOMB_BEAM), 15);   // ages 40, 48 .. 152
    EXPECT_EQ(A[PLAYER_LIFE][p], c.lifeAfter);
    EXPECT_EQ(LiveShots(OBJ_SPIN_SPRITE_SUB), c.counter);
  }
}

TEST_F(Bombs, SatellitesAndTheCounterBombsSlashes) {
  const int32_t p = Bomber(5);
  const int bomb = Launch(p, 0);
  Age(bomb, 33);
  const auto sats = SlotsOf(ActorPool, OBJ_SATELLITE);
  ASSERT_EQ(sats.size(), 5u);
  for (size_t i = 0; i < sats.size(); ++i) {
    EXPECT_EQ(A[ACTOR_ORBIT_ANGLE][sats[i]], 205 * static_cast<int32_t>(i));
    EXPECT_EQ(A[ACTOR_OWNER][sats[i]], p);
  }
  // The counter bomb flies backward and slashes every enemy on the screen
  // within 128 pixels of its height, every 8 frames from age 72 to 152.
  SetUp();
  const int32_t q = Bomber(5, 300, 240);
  const int counter = Launch(q, 0, 1);
  const int within = PlaceEnemy(400, 240 + 127, 1000, 0);
  const int above = PlaceEnemy(400, 240 - 128, 1000, 4000);
  const int offScreen = PlaceEnemy(640, 240, 1000, 4000);
  const int weak = PlaceEnemy(100, 240, 20, 4000);
  Age(counter, 72);
  EXPECT_EQ(A[ACTOR_HP][within], 1000);
  EXPECT_LT(A[ACTOR_POS_X][counter], 300);
  UpdateBombObject(counter);   // age 72
  EXPECT_EQ(A[ACTOR_HP][within], 984);
  EXPECT_EQ(A[ACTOR_HP][above], 1000);
  EXPECT_EQ(A[ACTOR_HP][offScreen], 1000);
  EXPECT_EQ(A[ACTOR_LAST_HITTER][within], q);
  EXPECT_EQ(LiveShots(OBJ_SPARK), 32);
  Age(counter, 120);
  EXPECT_EQ(A[ACTOR_HP][within], 1000 - 11 * 16);
  EXPECT_EQ(A[ACTOR_HP][weak], -12);
  EXPECT_EQ(AreaShootDowns, 1);
  EXPECT_EQ(LiveActors(OBJ_SATELLITE), 0);
}

TEST_F(Bombs, CannonAndStarFountainFireTheirShots) {
  const int32_t p = Bomber(0);
  const int cannon = Launch(p, 1);
  Age(cannon, 64);
  EXPECT_EQ(LiveShots(OBJ_PLAYER_SHOT), 0);
  UpdateBombObject(cannon);   // age 64: recoil and the first shot
  EXPECT_EQ(A[ACTOR_VEL_X][cannon], 8);
  const auto shots = SlotsOf(ShotPool, OBJ_PLAYER_SHOT);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(S[SHOT_ANGLE][shots[0]], 512);
  EXPECT_EQ(S[SHOT_GRAPHIC][shots[0]], 2052);
  EXPECT_EQ(S[SHOT_DAMAGE][shots[0]], 7);
  EXPECT_EQ(S[SHOT_POS_X][shots[0]], A[ACTOR_POS_X][cannon] - 32);
  Age(cannon, 100);
  EXPECT_EQ(LiveShots(OBJ_PLAYER_SHOT), 24);   // every 4th age, 64 .. 156

  SetUp();
  const int32_t q = Bomber(3);
  const int fountain = Launch(q, 0);
  Age(fountain, 64);
  SeedRandom(4);
  UpdateBombObject(fountain);   // age 64: the first burst of five
  // Each star draws its own direction, in shot order, a fifth of a turn on
  // from the one before.
  EXPECT_EQ(DrawsSinceSeed(4), 5);
  SeedRandom(4);
  std::vector<int32_t> want;
  for (int32_t i = 0; i < 5; ++i) {
    const int32_t r = GetRandomInt(1023);
    want.push_back(r + 205 * i);
  }
  std::vector<int32_t> angles;
  for (int s : SlotsOf(ShotPool, OBJ_PLAYER_SHOT)) angles.push_back(S[SHOT_ANGLE][s]);
  EXPECT_EQ(angles, want);
  Age(fountain, 100);
  EXPECT_EQ(LiveShots(OBJ_PLAYER_SHOT), 200);   // even ages 64 .. 142
}

TEST_F(Bombs, HomingStrikesGoEnemyAfterEnemyOrAtTheOwner) {
  const int32_t p = Bomber(1);
  const int bomb = Launch(p, 1);
  Age(bomb, 192);
  // No enemy: a strike at the owner every 8 frames, from the right portals.
  auto strikes = SlotsOf(PopupPool, OBJ_HOMING_STRIKE);
  ASSERT_EQ(strikes.size(), 24u);
  for (int s : strikes) {
    EXPECT_EQ(P[POPUP_TARGET_SLOT][s], p);
    EXPECT_EQ(P[POPUP_POS_X][s], 480);
  }
  EXPECT_EQ(P[POPUP_POS_Y][strikes[1]], 320);

  SetUp();
  const int32_t q = Bomber(1);
  const int e1 = PlaceEnemy(400, 100, 10, 4000);
  PlaceEnemy(400, 200, 10, 0);   // shots cannot hit it: never a target
  const int e2 = PlaceEnemy(400, 300, 10, 4000);
  const int strikeBomb = Launch(q, 0);
  Age(strikeBomb, 13);
  std::vector<int32_t> targets;
  for (int s : SlotsOf(PopupPool, OBJ_HOMING_STRIKE)) targets.push_back(P[POPUP_TARGET_SLOT][s]);
  EXPECT_EQ(targets, (std::vector<int32_t>{e1, e2, e1, e2}));
  EXPECT_EQ(A[ACTOR_STRIKE_CURSOR][strikeBomb], e2 + 1);
}

TEST_F(Bombs, SweepWearsDownEveryShootableEnemyNearItsCentre) {
  const int32_t p = Bomber(6);
  const int bomb = Launch(p, 0);
  const int weak = PlaceEnemy(320, 240, 5, 4000);
  const int unshootable = PlaceEnemy(320, 240, 5, 0);
  const int far = PlaceEnemy(620, 20, 500, 4000);
  Age(bomb, 121);
  EXPECT_EQ(A[ACTOR_TYPE][bomb], OBJ_BOMB);
  EXPECT_EQ(A[ACTOR_HP][weak], 0);
  EXPECT_EQ(A[ACTOR_HP][unshootable], 5);
  EXPECT_LT(A[ACTOR_HP][far], 500);
  EXPECT_GT(A[ACTOR_HP][far], 500 - 121);
  EXPECT_EQ(ScreenShake, 20);
  UpdateBombObject(bomb);
  EXPECT_EQ(A[ACTOR_TYPE][bomb], 0);
}

TEST_F(Bombs, FlickerAndFlashesDrawRandomNumbersOnlyOnDrawnFrames) {
  struct Case {
    int32_t weapon, counter, age, sprite, draws;
  };
  // Ages away from the kinds' other random work.
  const Case cases[] = {
      {5, 1, 70, 2089, 1},   // the counter bomb's body flickers between 2089 and 2090
      {4, 0, 70, 2080, 8},   // four flashes, each drawing q then r
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon);
    for (const bool drawn : {true, false}) {
      SetUp();
      const int32_t p = Bomber(c.weapon);
      const int bomb = Launch(p, 0, c.counter);
      Age(bomb, c.age);
      Config.frameRate = drawn ? 0 : 1;
      OddFrame = 1;
      HeadlessTraceClear();
      SeedRandom(2);
      UpdateBombObject(bomb);
      EXPECT_EQ(DrawsSinceSeed(2), drawn ? c.draws : 0);
      if (drawn) {
        // The body faces its way: mirrored when launched facing right.
        int bodies = 0;
        for (const TraceEntry& e : battletest::Drawn()) {
          if (e.handle != c.sprite && e.handle != c.sprite + 1) continue;
          EXPECT_EQ(e.op, TRACE_MIRRORED);
          ++bodies;
        }
        EXPECT_EQ(bodies, 1);
      } else {
        EXPECT_EQ(HeadlessTraceCount(), 0);
      }
    }
  }
}

TEST_F(Bombs, EveryKindClearsTheScreenThroughThePools) {
  // A bomb with the wave the player's launch adds (kind 2 makes its own),
  // run frame by frame with all it sets loose until nothing is left.
  for (int32_t weapon = 0; weapon <= 6; ++weapon) {
    SCOPED_TRACE(weapon);
    SetUp();
    PhaseLevel = 1;
    const int32_t p = Bomber(weapon, 320, 240);
    A[PLAYER_BOMB_GAUGE][p] = 100;
    const int target = PlaceEnemy(480, 240, 20000, 4000, 20000);
    FillBullets(120);
    Launch(p, 0);
    if (weapon != 2) SpawnBulletCancel(320, 240, WAVE_BOMB, p);
    for (int f = 0; f < 400; ++f) Frame();
    EXPECT_EQ(LiveBullets(), 0);
    EXPECT_EQ(LiveActors(OBJ_BOMB) + LiveActors(OBJ_BULLET_CANCEL), 0);
    EXPECT_EQ(LiveShots(OBJ_BOMB_BEAM) + LivePopups(OBJ_HOMING_STRIKE), 0);
    // (The cannon's and the fountain's weapons are player shots, not run here.)
    const bool strikes = weapon == 1 || weapon == 4 || weapon == 6;
    EXPECT_EQ(A[ACTOR_HP][target] < 20000, strikes);
    EXPECT_EQ(A[PLAYER_BOMB_GAUGE][p], weapon == 2 ? 40 : 0);
  }
}

}  // namespace
