// The player driven by injected buttons, frame by frame as the game runs
// its passes: speeds, every weapon's shots through the draw trace, the
// overheat and the bursts, hits with their countdown and invulnerability,
// the last life down to the continue, mana actions and familiars.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "battle/angles.h"
#include "battle/area/background.h"
#include "battle/area/hud.h"
#include "battle/enemies/enemy_bullets.h"
#include "battle/gems.h"
#include "battle/object_dispatch.h"
#include "battle/players/bombs.h"
#include "battle/players/familiars.h"
#include "battle/players/mana_actions.h"
#include "battle/players/player.h"
#include "battle/players/player_shots.h"
#include "battle/scoring.h"
#include "shell/config.h"
#include "shell/hiscore.h"
#include "shell/input.h"
#include "shell/replay.h"
#include "support/battle_fixture.h"

namespace {

using battletest::CONTROLLER_SLOT;
using battletest::CountedSoundEffect;
auto& A = ActorPool.field;
auto& S = ShotPool.field;

constexpr int32_t SHOT = BTN_SHOT, MANA = BTN_MANA_ACTION, BOMB = BTN_BOMB, FLIP = BTN_FLIP_TURN,
                  SLOW = BTN_SLOW_MOVE, RIGHT = BTN_RIGHT, LEFT = BTN_LEFT, UP = BTN_UP, DOWN = BTN_DOWN;

class Players : public battletest::BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    ReplayCursor = 1000;
    ReplayPlayback = false;
    AreaPhase = 1;
    AreaNumber = 1;
    PracticeMode = false;
    ImpactPause = DestructionHeat = 0;
    NoAutoBomb = 0;
    CreditsLeft = 2;
    ContinuesUsed = 0;
    ContinueCountdown[0] = ContinueCountdown[1] = 0;
    ActivityCounter[0] = ActivityCounter[1] = 0;
    RapidHeat = ChargeShot = 0;
    MissCount = AutoBombCount = BombCount = 0;
    Gravity = 0;
    Config.defaultLives = 3;
  }

  // A player of the character and weapon standing at (x, y): entered,
  // under control, past its tag and its start invulnerability.
  static int32_t Ready(int playerNo, int32_t character, int32_t weapon, int32_t x, int32_t y) {
    const int slot = SpawnPlayer(playerNo, character);
    A[PLAYER_WEAPON][slot] = weapon;
    A[PLAYER_POS_X][slot] = x;
    A[PLAYER_POS_Y][slot] = y;
    A[PLAYER_VEL_X][slot] = 0;
    A[PLAYER_INVULNERABLE][slot] = 0;
    A[PLAYER_AGE][slot] = 400;
    return slot;
  }

  // One game frame: this frame's buttons into the stream, then the
  // player-side actors, the players, shots, popups and bullets in the order
  // the game runs them.
  static void Frame(int32_t buttons0, int32_t buttons1 = 0) {
    AdvanceFrameCounter();
    ReplayCursor += 1;
    ReplayBuffer[ReplayCursor] =
        static_cast<int32_t>((static_cast<uint32_t>(buttons0) & 0xFFFFu) | (static_cast<uint32_t>(buttons1) << 16));
    for (int s = 0; s < ACTOR_SLOTS; ++s) {
      const int32_t t = A[ACTOR_TYPE][s];
      if (t == OBJ_FAMILIAR || t == OBJ_THROWN_WEAPON) UpdateFor(t)(s);
    }
    for (int p = 0; p < 2; ++p)
      if (HoldsPlayer(PlayerSlots[p])) UpdatePlayer(PlayerSlots[p]);
    RunAll(ShotPool);
    RunAll(PopupPool);
    RunAll(BulletPool);
  }
  template <int N>
  static void RunAll(ObjectPool<N>& pool) {
    for (int s = 0; s < N; ++s)
      if (UpdateOperation u = UpdateFor(pool.field[0][s])) u(s);
  }
  static std::vector<int> Shots() { return SlotsOf(ShotPool, OBJ_PLAYER_SHOT); }
};

TEST_F(Players, SpeedsByCharacterAndSlowMove) {
  for (int32_t character = 1; character <= 3; ++character) {
    SCOPED_TRACE(character);
    SetUp();
    const int32_t p = Ready(0, character, character == 3 ? 7 : 0, 600, 100);
    const int32_t full = character == 1 ? 6 : character == 2 ? 4 : 8;
    Frame(RIGHT | DOWN);  // diagonals are not normalised
    EXPECT_EQ(A[PLAYER_POS_X][p], 600 + full);
    EXPECT_EQ(A[PLAYER_POS_Y][p], 100 + full);
    EXPECT_EQ(ActivityCounter[0], 2);
    // Held SLOW MOVE: full speed for 19 frames, one less on the 20th and
    // every 5 frames after, down to 2.
    for (int n = 1; n <= 60; ++n) {
      const int32_t before = A[PLAYER_POS_X][p];
      Frame(SLOW | LEFT);
      const int32_t want = n < 20 ? full : std::max(full - (n - 15) / 5, 2);
      ASSERT_EQ(before - A[PLAYER_POS_X][p], want) << "frame " << n;
    }
    Frame(LEFT);
    EXPECT_EQ(A[PLAYER_SLOW_HOLD][p], 0);
  }
}

TEST_F(Players, BoundsAndTheEntryGlide) {
  const int32_t p = SpawnPlayer(0, 1);
  A[PLAYER_AGE][p] = 0;
  // Enters at x = -64 with 12 pixels a frame, slowing by one every 4th
  // frame, without control: held buttons are ignored meanwhile.
  int32_t x = -64, vx = 12;
  for (int age = 0; age < 44; ++age) {
    Frame(UP | SHOT);
    x += vx;
    if (age % 4 == 0 && vx > 0) vx -= 1;
    if (x < 4) x = 4;
    ASSERT_EQ(A[PLAYER_POS_X][p], x) << age;
  }
  EXPECT_EQ(A[PLAYER_POS_Y][p], 120);
  EXPECT_TRUE(Shots().empty());
  for (int i = 0; i < 100; ++i) Frame(UP | RIGHT);
  EXPECT_EQ(A[PLAYER_POS_X][p], 632);
  EXPECT_EQ(A[PLAYER_POS_Y][p], 4);
}

// Past the last phase the players fly off to the right, without control and
// with no right edge, in area 5, in practice (also in a practice replay's
// playback) and in the missions; elsewhere they stay within the field.
TEST_F(Players, FlyOffAtTheAreaExit) {
  struct Case {
    const char* what;
    int32_t area, phase;
    bool practice, practiceReplay;
    int32_t mode;
    bool fliesOff;
  };
  const Case cases[] = {
      {"area 1, last phase", 1, 5, false, false, GAME_MODE_NORMAL, false},
      {"area 4, last phase", 4, 5, false, false, GAME_MODE_NORMAL, false},
      {"area 5, last phase", 5, 5, false, false, GAME_MODE_NORMAL, true},
      {"practice, last phase", 4, 5, true, false, GAME_MODE_NORMAL, true},
      {"practice, the boss phase", 4, 4, true, false, GAME_MODE_NORMAL, false},
      {"a practice replay, last phase", 4, 5, false, true, GAME_MODE_NORMAL, true},
      {"a mission, past its phase", 7, 5, false, false, GAME_MODE_CHALLENGE, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    AreaNumber = c.area;
    AreaPhase = c.phase;
    PracticeMode = c.practice;
    PracticeReplay = c.practiceReplay;
    ReplayPlayback = c.practiceReplay;
    GameMode = c.mode;
    const int32_t p = Ready(0, 1, 0, 630, 240);
    A[PLAYER_AGE][p] = 1;
    Frame(RIGHT | UP);
    EXPECT_EQ(A[PLAYER_POS_X][p], c.fliesOff ? 638 : 632);
    EXPECT_EQ(A[PLAYER_POS_Y][p], c.fliesOff ? 240 : 234);
    // 8 pixels a frame until it is gone, at 681 or more: nothing moves it then.
    for (int i = 0; i < 9; ++i) Frame(0);
    EXPECT_EQ(A[PLAYER_POS_X][p], c.fliesOff ? 630 + 7 * 8 : 632);
    Frame(LEFT);
    EXPECT_EQ(A[PLAYER_POS_X][p], c.fliesOff ? 630 + 7 * 8 : 626);
  }
  PracticeReplay = false;
  GameMode = GAME_MODE_NORMAL;
}

// What holding SHOT for 24 frames from a cold gun makes, by weapon.
TEST_F(Players, ShotPatternPerWeapon) {
  struct Volley { int frame; int32_t kind, damage, speed, dx, dy; bool shortShot = false; };
  struct Case { int32_t weapon, character; std::vector<Volley> shots; };
  std::vector<Case> cases;
  for (int32_t w = 0; w <= 5; ++w) {
    // Every 8 frames: the cooldown of 7 counts down from the next frame on.
    cases.push_back({w, 1, {{1, 1054, 3, 4000, 48, 8}, {9, 1054, 3, 4000, 48, 0}, {17, 1054, 3, 4000, 48, 8}}});
  }
  Case quistara{6, 2, {}};
  for (int i = 0; i < 4; ++i) quistara.shots.push_back({1, 1054, 1, 3250 + 250 * i, 48, 0});
  for (int f : {18, 21, 24}) quistara.shots.push_back({f, 2055, 3, 4000, 32, 0});
  cases.push_back(quistara);
  for (int32_t w = 7; w <= 9; ++w) {
    Case ruen{w, 3, {}};
    for (int f = 1; f <= 24; f += 4) ruen.shots.push_back({f, 102, 8, 4000, 80, 0, true});
    cases.push_back(ruen);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon);
    SetUp();
    GameMode = GAME_MODE_CHALLENGE;  // no familiar: the player's own shots only
    const int32_t p = Ready(0, c.character, c.weapon, 200, 240);
    std::vector<Volley> seen;
    std::vector<int> known;
    for (int frame = 1; frame <= 24; ++frame) {
      Frame(SHOT);
      // New shots have flown once already: this frame's shot pass follows the player.
      for (int s : Shots()) {
        if (std::find(known.begin(), known.end(), s) != known.end()) continue;
        known.push_back(s);
        const int32_t x0 = (S[SHOT_FIX_X][s] - S[SHOT_VEL_X][s]) / 256;
        const int32_t y0 = S[SHOT_GRAPHIC][s] == SHOT_KIND_LANCE ? S[SHOT_POS_Y][s]
                                                                 : (S[SHOT_FIX_Y][s] - S[SHOT_VEL_Y][s]) / 256;
        seen.push_back({frame, S[SHOT_GRAPHIC][s], S[SHOT_DAMAGE][s], S[SHOT_SPEED][s], x0 - 200, y0 - 240,
                        S[SHOT_LIFE_LIMIT][s] == 1});
        EXPECT_EQ(S[SHOT_OWNER][s], p);
        EXPECT_EQ(S[SHOT_ANGLE][s], 0);
      }
    }
    ASSERT_EQ(seen.size(), c.shots.size());
    for (size_t i = 0; i < seen.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(seen[i].frame, c.shots[i].frame);
      EXPECT_EQ(seen[i].kind, c.shots[i].kind);
      EXPECT_EQ(seen[i].damage, c.shots[i].damage);
      EXPECT_EQ(seen[i].speed, c.shots[i].speed);
      EXPECT_EQ(seen[i].dx, c.shots[i].dx);
      EXPECT_EQ(seen[i].dy, c.shots[i].dy);
      EXPECT_EQ(seen[i].shortShot, c.shots[i].shortShot);
    }
    // Every flying shot draws one of its two cells at its place.
    HeadlessTraceClear();
    Frame(SHOT);
    for (int s : Shots()) {
      const int32_t kind = S[SHOT_GRAPHIC][s];
      int drawn = 0;
      for (const TraceEntry& e : battletest::Drawn()) {
        if (e.op == TRACE_ROTA && e.coords[0] == S[SHOT_POS_X][s] && e.coords[1] == S[SHOT_POS_Y][s] &&
            (e.handle == kind || e.handle == kind + 1)) {
          drawn += 1;
          EXPECT_EQ(e.blendMode, BLEND_ADD);
          EXPECT_EQ(e.blendStrength, kind == 2055 ? 255 : 127);
        }
      }
      EXPECT_GE(drawn, 1) << "shot in slot " << s;
    }
  }
}

TEST_F(Players, FacingLeftFiresLeft) {
  const int32_t p = Ready(0, 1, 0, 300, 240);
  Frame(FLIP);
  EXPECT_EQ(A[PLAYER_FACING][p], 1);
  Frame(SHOT);
  const auto shots = Shots();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(S[SHOT_ANGLE][shots[0]], 512);
  EXPECT_EQ(S[SHOT_FIX_X][shots[0]] - S[SHOT_VEL_X][shots[0]], (300 + 48 - 128) * 256);
  EXPECT_LT(S[SHOT_VEL_X][shots[0]], 0);
}

TEST_F(Players, TappingOverheatsCharacterOnesGun) {
  const int32_t p = Ready(0, 1, 0, 200, 240);
  A[PLAYER_SHOT_COOLDOWN][p] = 1;
  const int32_t level = PhaseLevel;
  // Tap every second frame: each tap adds 3; every 4th frame takes 1 off.
  int32_t charge = 0;
  bool overheated = false;
  for (int frame = 1; frame <= 200 && !overheated; ++frame) {
    const bool tap = frame % 2 == 1;
    Frame(tap ? SHOT : 0);
    if (tap) charge += 3;
    if (FrameMod4 == 0 && charge > 0) charge -= 1;
    overheated = charge > 99;
    if (!overheated) {
      ASSERT_EQ(A[PLAYER_CHARGE][p], charge) << frame;
    }
    ASSERT_EQ(A[PLAYER_MODE_TIMER][p] > 0, overheated) << frame;
  }
  ASSERT_TRUE(overheated);
  EXPECT_EQ(A[PLAYER_CHARGE][p], 0);
  EXPECT_EQ(A[PLAYER_MODE_TIMER][p], 299);  // 300, then this frame's count
  EXPECT_EQ(PhaseLevel, level + 2);
  EXPECT_GE(ScreenShake, 15);
  EXPECT_EQ(LiveBullets(), 17);  // 16 bursting out, one puff of smoke
  // For 300 frames the gun is silent, however SHOT is pressed, and smokes.
  const size_t shotsBefore = Shots().size();
  for (int frame = 0; frame < 299; ++frame) Frame(frame % 2 == 0 ? SHOT : 0);
  EXPECT_EQ(A[PLAYER_MODE_TIMER][p], 0);
  EXPECT_LE(Shots().size(), shotsBefore);
  Frame(0);
  Frame(SHOT);
  EXPECT_GT(Shots().size(), 0u);
}

TEST_F(Players, TapGivesBurstsSixFramesApartWhileTheHeatAllows) {
  const int32_t p = Ready(0, 2, 6, 200, 240);
  A[PLAYER_SHOT_COOLDOWN][p] = 10;
  std::vector<int> burstFrames;
  for (int frame = 1; frame <= 30; ++frame) {
    const int32_t heat = RapidHeat;
    Frame(frame == 1 ? SHOT : 0);
    if (RapidHeat > heat) burstFrames.push_back(frame);
  }
  EXPECT_EQ(burstFrames, (std::vector<int>{2, 8, 14}));  // the fourth finds the heat at 15
  int spread = 0;
  for (int s : Shots()) spread += S[SHOT_GRAPHIC][s] == SHOT_KIND_SPREAD;
  EXPECT_EQ(spread, 15);
  EXPECT_EQ(RapidHeat, 15);
  EXPECT_EQ(ChargeShot, 0);
  // Shots that end lower the heat: all gone off screen, it is back to 0.
  for (int frame = 0; frame < 80; ++frame) Frame(0);
  EXPECT_EQ(RapidHeat, 0);
}

TEST_F(Players, GemBonusSpendsAGemPerBoostedShot) {
  const int32_t p = Ready(0, 2, 6, 200, 240);
  A[PLAYER_SHOT_COOLDOWN][p] = 4;
  A[PLAYER_GEM_STOCK][p] = 8;
  SlowMotion = 5;
  Frame(SHOT);  // a lance with the bonus
  auto shots = Shots();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(S[SHOT_DAMAGE][shots[0]], 4);
  EXPECT_EQ(A[PLAYER_GEM_STOCK][p], 7);
  // A burst with the bonus: five spread shots of damage 2, a gem each.
  FreeShotObject(shots[0]);
  A[PLAYER_SHOT_COOLDOWN][p] = 10;
  ChargeShot = 1;
  Frame(SHOT);  // held, no tap
  shots = Shots();
  ASSERT_EQ(shots.size(), 5u);
  for (int s : shots) {
    EXPECT_EQ(S[SHOT_GRAPHIC][s], SHOT_KIND_SPREAD);
    EXPECT_EQ(S[SHOT_DAMAGE][s], 2);
  }
  EXPECT_EQ(A[PLAYER_GEM_STOCK][p], 2);
}

TEST_F(Players, HitCountdownInvulnerabilityAndLostLife) {
  NoAutoBomb = 1;
  const int32_t p = Ready(0, 1, 0, 300, 240);
  HitPlayer(p);
  EXPECT_EQ(A[PLAYER_VEL_X][p], -8);
  EXPECT_EQ(A[PLAYER_INVULNERABLE][p], 120);
  for (int frame = 1; frame <= 32; ++frame) {
    HeadlessTraceClear();
    Frame(frame <= 20 ? UP | SHOT : 0);
    if (frame == 20) {
      EXPECT_EQ(A[PLAYER_POS_Y][p], 240);  // no control while knocked back
      EXPECT_TRUE(Shots().empty());
    }
    ASSERT_EQ(A[PLAYER_HIT_COUNTDOWN][p], 32 - frame);
    ASSERT_EQ(A[PLAYER_LIFE][p], frame < 32 ? 3 : 2) << frame;
    EXPECT_EQ(battletest::DrawnCell(SPRITE_HIT_POSE + 1).size(), frame < 32 ? 1u : 0u) << frame;
  }
  EXPECT_EQ(MissCount, 1);
  EXPECT_EQ(A[PLAYER_INVULNERABLE][p], 120 - 32);
  EXPECT_LT(A[PLAYER_POS_X][p], 300 - 100);
  // Invulnerability runs out 120 frames after the hit.
  for (int frame = 0; frame < 88; ++frame) Frame(0);
  EXPECT_EQ(A[PLAYER_INVULNERABLE][p], 0);
}

TEST_F(Players, CounterBombWindowAndAutoBomb) {
  struct Case { int32_t level, pressFrame; bool counter; };
  const Case cases[] = {{21, 11, true}, {21, 12, false}, {1, 31, true}, {1, 32, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " frame " << c.pressFrame);
    SetUp();
    Difficulty = c.level == 21 ? 3 : 1;  // the hit lowers the level, except on DEMONIC
    PhaseLevel = c.level;
    const int32_t p = Ready(0, 1, 0, 300, 240);
    HitPlayer(p);
    for (int frame = 1; frame <= 32; ++frame) Frame(frame == c.pressFrame ? BOMB : 0);
    if (c.counter) {
      EXPECT_EQ(A[PLAYER_INVULNERABLE][p], 300 - (32 - c.pressFrame));
      EXPECT_EQ(A[PLAYER_LIFE][p], 3);
      EXPECT_EQ(AutoBombCount, 1);
      EXPECT_EQ(A[PLAYER_HIT_COUNTDOWN][p], 0);
    } else {
      // The gauge is full: the countdown ends in the auto bomb instead.
      EXPECT_EQ(A[PLAYER_LIFE][p], 3);
      EXPECT_EQ(AutoBombCount, 1);
      EXPECT_EQ(A[PLAYER_INVULNERABLE][p], 200);
      const auto waves = SlotsOf(ActorPool, OBJ_BULLET_CANCEL);
      ASSERT_EQ(waves.size(), 1u);
      EXPECT_EQ(A[ACTOR_CANCEL_MODE][waves[0]], 3);
      EXPECT_TRUE(SlotsOf(ActorPool, OBJ_BOMB).empty());  // the auto bomb is the wave alone
    }
  }
}

// A BOMB press under control: the bomb of the weapon's own kind, its wave
// (none for weapon 2, which clears the screen by itself), the invulnerability
// and the level it costs; nothing without a full gauge, for character 3 or
// after the area's last phase.
TEST_F(Players, BombPressLaunchesTheWeaponsBomb) {
  struct Case { int32_t character, weapon, gauge, areaPhase; bool launches; };
  const Case cases[] = {
      {1, 0, 100, 1, true}, {1, 1, 200, 4, true}, {1, 2, 100, 1, true}, {1, 5, 100, 1, true},
      {2, 6, 100, 1, true}, {1, 0, 99, 1, false},  {3, 7, 100, 1, false}, {1, 0, 100, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "character " << c.character << " weapon " << c.weapon << " gauge "
                                    << c.gauge << " phase " << c.areaPhase);
    SetUp();
    Difficulty = 1;
    PhaseLevel = 5;
    AreaPhase = c.areaPhase;
    const int32_t p = Ready(0, c.character, c.weapon, 300, 240);
    A[PLAYER_FACING][p] = 1;
    A[PLAYER_BOMB_GAUGE][p] = c.gauge;
    Frame(BOMB);
    const auto bombs = SlotsOf(ActorPool, OBJ_BOMB);
    const auto waves = SlotsOf(ActorPool, OBJ_BULLET_CANCEL);
    if (!c.launches) {
      EXPECT_TRUE(bombs.empty());
      EXPECT_TRUE(waves.empty());
      EXPECT_EQ(BombCount, 0);
      EXPECT_EQ(PhaseLevel, 5);
      continue;
    }
    ASSERT_EQ(bombs.size(), 1u);
    EXPECT_EQ(A[ACTOR_BOMB_KIND][bombs[0]], c.weapon);
    EXPECT_EQ(A[ACTOR_OWNER][bombs[0]], p);
    EXPECT_EQ(A[ACTOR_BOMB_FACING][bombs[0]], 1);
    EXPECT_EQ(A[ACTOR_COUNTER_BOMB][bombs[0]], 0);
    EXPECT_EQ(BombCount, 1);
    EXPECT_EQ(AutoBombCount, 0);
    EXPECT_EQ(PhaseLevel, 4);
    EXPECT_EQ(A[PLAYER_BOMB_GAUGE][p], c.gauge);  // paid later, by the wave's drain
    if (c.weapon == 2) {
      EXPECT_TRUE(waves.empty());
      EXPECT_EQ(A[PLAYER_INVULNERABLE][p], 0);
    } else {
      ASSERT_EQ(waves.size(), 1u);
      EXPECT_EQ(A[ACTOR_CANCEL_MODE][waves[0]], 0);
      EXPECT_EQ(A[ACTOR_CANCEL_OWNER][waves[0]], p);
      EXPECT_EQ(A[PLAYER_INVULNERABLE][p], 360);
    }
  }
}

// The counter bomb's gauge threshold is 69, or 34 for character 2; it
// launches the weapon's bomb flagged as a counter bomb and takes a point of
// the gauge at once.
TEST_F(Players, CounterBombGaugeThresholdByCharacter) {
  struct Case { int32_t character, weapon, gauge; bool counter; };
  const Case cases[] = {{1, 0, 70, true}, {1, 0, 69, false}, {1, 2, 70, true}, {2, 6, 35, true}, {2, 6, 34, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "character " << c.character << " weapon " << c.weapon << " gauge " << c.gauge);
    SetUp();
    NoAutoBomb = 1;
    Difficulty = 1;
    PhaseLevel = 1;
    const int32_t p = Ready(0, c.character, c.weapon, 300, 240);
    A[PLAYER_BOMB_GAUGE][p] = c.gauge;
    A[PLAYER_AGE][p] = 401;  // no gauge refill this frame for any weapon
    HitPlayer(p);
    Frame(BOMB);
    const auto bombs = SlotsOf(ActorPool, OBJ_BOMB);
    const auto waves = SlotsOf(ActorPool, OBJ_BULLET_CANCEL);
    if (!c.counter) {
      EXPECT_TRUE(bombs.empty());
      EXPECT_TRUE(waves.empty());
      EXPECT_EQ(A[PLAYER_HIT_COUNTDOWN][p], 31);
      EXPECT_EQ(A[PLAYER_BOMB_GAUGE][p], c.gauge);
      continue;
    }
    ASSERT_EQ(bombs.size(), 1u);
    EXPECT_EQ(A[ACTOR_BOMB_KIND][bombs[0]], c.weapon);
    EXPECT_EQ(A[ACTOR_COUNTER_BOMB][bombs[0]], 1);
    EXPECT_EQ(waves.size(), c.weapon == 2 ? 0u : 1u);
    EXPECT_EQ(A[PLAYER_BOMB_GAUGE][p], c.gauge - 1);
    EXPECT_EQ(A[PLAYER_HIT_COUNTDOWN][p], 0);
    EXPECT_EQ(A[PLAYER_INVULNERABLE][p], 300);
    EXPECT_EQ(PhaseLevel, 3);
    EXPECT_EQ(SlowMotion, 16);
    EXPECT_EQ(AutoBombCount, 1);
    EXPECT_EQ(BombCount, 0);
  }
}

TEST_F(Players, LastLifeFallsToTheContinueCountdown) {
  NoAutoBomb = 1;
  Hiscore.totalCredits[1] = 0;
  const int32_t p = Ready(0, 2, 6, 300, 240);
  A[PLAYER_LIFE][p] = 1;
  A[PLAYER_SCORE][p] = 777;
  HitPlayer(p);
  int frames = 0;
  while (A[PLAYER_POS_Y][p] < 561 && frames < 400) {
    Frame(0);
    DrawPlayerPanel(0);
    frames += 1;
  }
  EXPECT_EQ(A[PLAYER_LIFE][p], 0);
  EXPECT_GE(A[PLAYER_POS_Y][p], 561);
  // The panel counts the offer down; MANA ACTION skips to the next second.
  const int32_t before = ContinueCountdown[0];
  Frame(MANA);
  DrawPlayerPanel(0);
  EXPECT_EQ(ContinueCountdown[0] % 60, 0);
  EXPECT_GT(ContinueCountdown[0], before);
  Frame(0);
  Frame(SHOT);
  const int32_t fresh = PlayerSlots[0];
  ASSERT_NE(fresh, p);
  EXPECT_EQ(A[PLAYER_TYPE][p], 0);
  EXPECT_EQ(A[PLAYER_WEAPON][fresh], 6);
  EXPECT_EQ(A[PLAYER_CHARACTER][fresh], 2);
  EXPECT_EQ(A[PLAYER_SCORE][fresh], 0);
  EXPECT_EQ(A[PLAYER_LIFE][fresh], 3);
  EXPECT_EQ(CreditsLeft, 1);
  EXPECT_EQ(ContinuesUsed, 1);
  EXPECT_EQ(ContinueCountdown[0], 0);
  EXPECT_EQ(Hiscore.totalCredits[1], 1);
}

TEST_F(Players, ContinueRefusedOrWaitingForASlot) {
  struct Case { const char* what; int32_t difficulty, credits, mode; bool practice, playback; };
  const Case cases[] = {
      {"demonic", 3, 2, 0, false, false}, {"no credits", 1, 0, 0, false, false},
      {"mission", 1, 2, 1, false, false}, {"practice", 1, 2, 0, true, false},
      {"playback", 1, 2, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Difficulty = c.difficulty;
    CreditsLeft = c.credits;
    GameMode = c.mode;
    PracticeMode = c.practice;
    ReplayPlayback = c.playback;
    const int32_t p = Ready(0, 1, 0, 300, 600);
    A[PLAYER_LIFE][p] = 0;
    Frame(SHOT);
    EXPECT_EQ(ContinueCountdown[0], 600);
    EXPECT_EQ(PlayerSlots[0], p);
  }
  // A full actor pool leaves the press unanswered and the old player in place.
  SetUp();
  const int32_t p = Ready(0, 1, 0, 300, 600);
  A[PLAYER_LIFE][p] = 0;
  while (true) {
    const int s = AllocActor();
    if (s < 0) break;
    A[ACTOR_TYPE][s] = OBJ_BULLET_CANCEL;
  }
  Frame(SHOT);
  EXPECT_EQ(PlayerSlots[0], p);
  EXPECT_EQ(A[PLAYER_TYPE][p], OBJ_PLAYER);
  EXPECT_EQ(CreditsLeft, 2);
  // Once a slot is free, a new press continues.
  FreeActor(ACTOR_TOP);
  Frame(0);
  Frame(SHOT);
  EXPECT_EQ(PlayerSlots[0], ACTOR_TOP);
  EXPECT_EQ(CreditsLeft, 1);
}

TEST_F(Players, GaugesByWeaponAndMode) {
  struct Case { int32_t character, weapon, mode, start, frames, want; };
  const Case cases[] = {
      {1, 0, 0, 0, 90, 10},      // one point every 9 frames
      {1, 2, 0, 0, 100, 2},      // every 50
      {1, 1, 0, 150, 130, 160},  // weapon 1 fills on to 200
      {1, 0, 0, 100, 90, 100},   // the others stop at 100
      {1, 0, 1, 50, 10, 0},      // no gauge in a mission
      {3, 7, 0, 50, 10, 0},      // nor for character 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "weapon " << c.weapon << " mode " << c.mode);
    SetUp();
    GameMode = c.mode;
    const int32_t p = Ready(0, c.character, c.weapon, 300, 240);
    A[PLAYER_AGE][p] = 0;
    A[PLAYER_BOMB_GAUGE][p] = c.start;
    for (int i = 0; i < c.frames; ++i) Frame(0);
    EXPECT_EQ(A[PLAYER_BOMB_GAUGE][p], c.want);
  }
}

TEST_F(Players, ManaIsHeldWithinTheGauge) {
  const int32_t p = Ready(0, 1, 0, 300, 240);
  A[PLAYER_MANA][p] = 140;  // as many gems as that, collected in one frame
  Frame(0);
  EXPECT_EQ(A[PLAYER_MANA][p], 99);
}

// While the destruction heat is above 30, a point of mana on every 32nd age
// (the age before this frame's step), up to 99.
TEST_F(Players, HeatRefillsManaEvery32Frames) {
  struct Case { int32_t heat, age, mana, want; };
  const Case cases[] = {
      {31, 64, 50, 51}, {30, 64, 50, 50}, {31, 65, 50, 50}, {31, 63, 50, 50}, {31, 0, 98, 99}, {31, 32, 99, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "heat " << c.heat << " age " << c.age << " mana " << c.mana);
    SetUp();
    const int32_t p = Ready(0, 1, 0, 300, 240);
    DestructionHeat = c.heat;
    A[PLAYER_AGE][p] = c.age;
    A[PLAYER_MANA][p] = c.mana;
    Frame(0);
    EXPECT_EQ(A[PLAYER_MANA][p], c.want);
  }
  DestructionHeat = 0;
}

TEST_F(Players, ThrowCostsThirtyThreeMana) {
  struct Case { int32_t mana, cooldown; bool thrown; };
  const Case cases[] = {{33, 0, true}, {32, 0, false}, {99, 2, false}};  // the drain runs first
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mana);
    SetUp();
    const int32_t p = Ready(0, 1, 0, 300, 240);
    A[PLAYER_MANA][p] = c.mana;
    A[PLAYER_MANA_COOLDOWN][p] = c.cooldown;
    Frame(MANA);
    EXPECT_EQ(LiveActors(OBJ_THROWN_WEAPON), c.thrown ? 1 : 0);
    if (!c.thrown) continue;
    for (int i = 0; i < 40; ++i) Frame(0);
    EXPECT_EQ(A[PLAYER_MANA][p], 0);
  }
}

TEST_F(Players, ThrownWeaponGrindsThroughEnemies) {
  const int32_t p = Ready(0, 1, 0, 100, 240);
  const int32_t e = AllocActor();
  A[ACTOR_TYPE][e] = 530;
  A[ACTOR_POS_X][e] = 200;
  A[ACTOR_POS_Y][e] = 240;
  A[ACTOR_HP][e] = 1000;
  A[ACTOR_HIT_RADIUS][e] = 2000;
  const int w = SpawnThrownWeapon(100, 240, 1, p);
  A[PLAYER_COMBO][p] = 0;
  const CountedSoundEffect hitSound(2);
  int hits = 0, hitsOnEvenAges = 0;
  int32_t lastSpeed = 0;
  for (int i = 0; i < 60 && A[ACTOR_TYPE][w] == OBJ_THROWN_WEAPON; ++i) {
    const int32_t hp = A[ACTOR_HP][e];
    const int32_t age = A[ACTOR_AGE][w];
    const uint64_t plays = hitSound.Plays();
    lastSpeed = A[ACTOR_VEL_X][w];
    UpdateThrownWeapon(w);
    if (A[ACTOR_HP][e] < hp) {
      hits += 1;
      hitsOnEvenAges += age % 2 == 0;
      EXPECT_EQ(A[ACTOR_VEL_X][w], 768);  // slowed to 3 pixels a frame
      EXPECT_EQ(A[ACTOR_HIT_FLASH][e], 20);
      EXPECT_EQ(A[ACTOR_LAST_HITTER][e], p);
    }
    // The hit sound on even ages, the age before this frame's step.
    EXPECT_EQ(hitSound.Plays() - plays, A[ACTOR_HP][e] < hp && age % 2 == 0 ? 1u : 0u) << "age " << age;
  }
  EXPECT_GT(hitsOnEvenAges, 0);
  EXPECT_LT(hitsOnEvenAges, hits);
  EXPECT_GT(hits, 1);
  EXPECT_EQ(A[ACTOR_HP][e], 1000 - hits);
  EXPECT_EQ(A[PLAYER_SCORE][p], hits);
  EXPECT_EQ(A[PLAYER_COMBO][p], 4 * hits);  // four combo hits a strike in a 2400-frame phase
  EXPECT_LE(lastSpeed, 4096);
  // Armour stops it at once.
  A[ACTOR_HP][e] = 20000;
  const int w2 = SpawnThrownWeapon(150, 240, 1, p);
  for (int i = 0; i < 30 && A[ACTOR_TYPE][w2] == OBJ_THROWN_WEAPON; ++i) UpdateThrownWeapon(w2);
  EXPECT_EQ(A[ACTOR_TYPE][w2], 0);
  EXPECT_EQ(A[ACTOR_HP][e], 20000);
}

TEST_F(Players, AlterSwitchesSlowMotionAtAManaCost) {
  const int32_t p = Ready(0, 2, 6, 300, 240);
  A[PLAYER_MANA][p] = 15;
  Frame(MANA);
  EXPECT_EQ(A[PLAYER_MODE_TIMER][p], 0);  // 15 is not enough
  A[PLAYER_MANA][p] = 16;
  Frame(0);
  Frame(MANA);
  EXPECT_EQ(A[PLAYER_MODE_TIMER][p], 1);  // 16 is
  EXPECT_EQ(HitStop, 2);
  A[PLAYER_MANA][p] = 60;
  for (int i = 0; i < 20; ++i) Frame(SHOT);  // still firing while ALTER is on
  EXPECT_FALSE(Shots().empty());
  // 16 frames of drain plus one point every other frame.
  EXPECT_LE(A[PLAYER_MANA][p], 60 - 16 - 10);
  Frame(MANA);
  EXPECT_EQ(A[PLAYER_MODE_TIMER][p], 0);
  EXPECT_EQ(HitStop, 0);
  // It goes off by itself when the mana runs out.
  A[PLAYER_MANA][p] = 20;
  A[PLAYER_MANA_COOLDOWN][p] = 0;
  Frame(0);
  Frame(MANA);
  for (int i = 0; i < 40; ++i) Frame(0);
  EXPECT_EQ(A[PLAYER_MODE_TIMER][p], 0);
  EXPECT_EQ(A[PLAYER_MANA][p], 0);
}

// ALTER goes off by itself outside the clock's 0..limit (HitStop left to
// run out); inside it, it costs a point every other frame and raises HitStop.
TEST_F(Players, AlterGoesOffOutsideTheClock) {
  struct Case { int32_t areaTimer, mana; bool stays; };
  const Case cases[] = {
      {-1, 50, false}, {0, 50, true}, {PHASE_TIME_LIMIT, 50, true}, {PHASE_TIME_LIMIT + 1, 50, false}, {100, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "AreaTimer " << c.areaTimer << " mana " << c.mana);
    SetUp();
    const int32_t p = Ready(0, 2, 6, 300, 240);
    A[PLAYER_MODE_TIMER][p] = 1;
    A[PLAYER_MANA][p] = c.mana;
    HitStop = 10;
    AreaTimer = c.areaTimer;
    Frame(0);
    EXPECT_EQ(A[PLAYER_MODE_TIMER][p], c.stays ? 1 : 0);
    EXPECT_EQ(HitStop, c.stays ? 12 : 10);
    EXPECT_EQ(A[PLAYER_MANA][p], c.stays && OddFrame == 0 ? c.mana - 1 : c.mana);
  }
}

TEST_F(Players, DodgeAndItsRepeat) {
  const int32_t p = Ready(0, 3, 7, 300, 240);
  GameMode = GAME_MODE_CHALLENGE;  // no familiar
  A[PLAYER_MANA][p] = 99;
  Frame(MANA);
  EXPECT_EQ(A[PLAYER_FACING][p], 1);
  EXPECT_EQ(A[PLAYER_INVULNERABLE][p], 35);
  EXPECT_EQ(A[PLAYER_MANA_COOLDOWN][p], 25);
  for (int i = 0; i < 5; ++i) Frame(0);
  // Within 10 frames: turned again, no new invulnerability, still 25 mana.
  Frame(FLIP);
  EXPECT_EQ(A[PLAYER_FACING][p], 0);
  EXPECT_EQ(A[PLAYER_INVULNERABLE][p], 35 - 6);
  EXPECT_EQ(A[PLAYER_MANA_COOLDOWN][p], 25);
  // Outside the scripted part of the area the press is a plain turn.
  SetClock(-50, PHASE_TIME_LIMIT);
  A[PLAYER_MANA_COOLDOWN][p] = 0;
  A[PLAYER_INVULNERABLE][p] = 0;
  Frame(MANA);
  EXPECT_EQ(A[PLAYER_FACING][p], 1);
  EXPECT_EQ(A[PLAYER_INVULNERABLE][p], 0);
  EXPECT_EQ(A[PLAYER_MANA_COOLDOWN][p], 3);
}

TEST_F(Players, FamiliarTrailsTheMovementAndComesBackAfterAnyLoss) {
  const int32_t p = Ready(0, 3, 8, 300, 240);
  Frame(0);  // the player's frame spawns it
  auto familiars = SlotsOf(ActorPool, OBJ_FAMILIAR);
  ASSERT_EQ(familiars.size(), 1u);
  const int f = familiars[0];
  EXPECT_EQ(A[ACTOR_FAMILIAR_KIND][f], 2);
  EXPECT_EQ(A[FAMILIAR_SPRITE][f], 166);
  // Holding left swings it to the player's right, holding down above it.
  // The directions fall a unit short of the axes (pi is widened from single
  // precision, and the angle truncated).
  struct Case { int32_t held, angle; };
  for (const Case c : {Case{LEFT, 0}, Case{DOWN, 769}, Case{RIGHT, 511}, Case{UP, 255}}) {
    for (int i = 0; i < 60; ++i) Frame(c.held);
    Frame(0);
    // Settled, it alternates between the target and one unit past it.
    const int32_t angle = A[ACTOR_ANGLE][f];
    const int32_t wrapped = (angle % 1024 + 1024) % 1024;
    EXPECT_TRUE(wrapped == c.angle || wrapped == (c.angle + 1) % 1024) << c.held << ": " << angle;
    EXPECT_EQ(A[ACTOR_POS_X][f], A[PLAYER_POS_X][p] + CosLength(angle, 80));
    EXPECT_EQ(A[ACTOR_POS_Y][f], A[PLAYER_POS_Y][p] + SinLength(angle, 80));
  }
  // Two character-3 players share one familiar.
  const int32_t p2 = Ready(1, 3, 9, 300, 400);
  Frame(0);
  EXPECT_EQ(LiveActors(OBJ_FAMILIAR), 1);
  FreeActor(p2);
  PlayerSlots[1] = 0;
  // Lost (to a cleared pool, say), it is back on the player's next frame.
  FreeActor(f);
  Frame(0);
  familiars = SlotsOf(ActorPool, OBJ_FAMILIAR);
  ASSERT_EQ(familiars.size(), 1u);
  EXPECT_EQ(A[ACTOR_OWNER][familiars[0]], p);
  // It leaves with the owner's last life and is back once the owner has one.
  A[PLAYER_LIFE][p] = 0;
  Frame(0);
  Frame(0);
  EXPECT_EQ(LiveActors(OBJ_FAMILIAR), 0);
  A[PLAYER_LIFE][p] = 1;
  A[PLAYER_VEL_Y][p] = 0;
  Frame(0);
  EXPECT_EQ(LiveActors(OBJ_FAMILIAR), 1);
}

// Two character-3 players: the one with no life left keeps no familiar, so
// the living one has it.
TEST_F(Players, AFallenCharacter3LeavesTheFamiliarToTheOther) {
  const int32_t fallen = Ready(0, 3, 7, 300, 240);
  const int32_t living = Ready(1, 3, 9, 300, 400);
  A[PLAYER_LIFE][fallen] = 0;
  for (int i = 0; i < 3; ++i) Frame(0);
  const auto familiars = SlotsOf(ActorPool, OBJ_FAMILIAR);
  ASSERT_EQ(familiars.size(), 1u);
  EXPECT_EQ(A[ACTOR_OWNER][familiars[0]], living);
  EXPECT_EQ(A[ACTOR_FAMILIAR_KIND][familiars[0]], 3);
}

// A slot its player left (a continue) may hold an enemy by now: a familiar
// of that player goes, and a thrown weapon still strikes but scores nothing
// into the enemy's words.
TEST_F(Players, FamiliarsAndThrownWeaponsServeOnlyAPlayerStillInItsSlot) {
  const int32_t p = Ready(0, 3, 7, 300, 240);
  const int f = SpawnFamiliar(p, FAMILIAR_RAM);
  A[FAMILIAR_SPIN][f] = 30;                    // swinging hard
  const int32_t thrower = Ready(1, 1, 0, 100, 100);
  const int w = SpawnThrownWeapon(200, 400, 1, thrower);
  FreeActor(p);
  FreeActor(thrower);
  for (int32_t gone : {p, thrower}) {
    A[ACTOR_TYPE][gone] = 530;                 // an enemy took the slots
    A[ACTOR_HP][gone] = 50;
    A[ACTOR_MAX_HP][gone] = 50;                // where a player keeps its life
    A[ACTOR_SHOT_FLAGS][gone] = 0;             // and its score
    A[ACTOR_POS_X][gone] = 900;
  }
  const int32_t target = PlaceEnemy(200, 400, 20, 4000);
  UpdateFor(OBJ_FAMILIAR)(f);
  EXPECT_EQ(A[ACTOR_TYPE][f], 0);
  UpdateFor(OBJ_THROWN_WEAPON)(w);
  EXPECT_EQ(A[ACTOR_HP][target], 19);
  EXPECT_EQ(A[ACTOR_SHOT_FLAGS][p], 0);
  EXPECT_EQ(A[ACTOR_SHOT_FLAGS][thrower], 0);
  EXPECT_EQ(A[ACTOR_HP][p], 50);
}

// The shield familiar the player's frame spawns reflects a bullet only while
// it swings, and the reflection takes one from its swing and nothing from
// its other fields (its cell stays the shield's).
TEST_F(Players, ShieldFamiliarReflectsOnlyWhileItSwings) {
  const int32_t p = Ready(0, 3, 9, 300, 240);
  Frame(0);
  const int f = ShieldFamiliarSlot;
  ASSERT_GT(f, 0);
  ASSERT_EQ(A[ACTOR_TYPE][f], OBJ_FAMILIAR);
  for (int i = 0; i < 40; ++i) Frame(0);
  ASSERT_EQ(A[FAMILIAR_SPIN][f], 0);
  const int still = SpawnEnemyBullet(A[ACTOR_POS_X][f] + 2, A[ACTOR_POS_Y][f], 0, 0, 800, 0, 0);
  UpdateEnemyBullet(still);
  EXPECT_EQ(BulletPool.field[BULLET_TYPE][still], OBJ_ENEMY_BULLET);
  EXPECT_EQ(A[FAMILIAR_SPRITE][f], 167);
  FreeEnemyBullet(still);
  // Swung about, it sends the next bullet back as the player's shot.
  for (int i = 0; i < 12; ++i) Frame(i % 6 < 3 ? LEFT : RIGHT);
  const int32_t spin = A[FAMILIAR_SPIN][f];
  ASSERT_GT(spin, 0);
  const size_t shotsBefore = Shots().size();
  const int b = SpawnEnemyBullet(A[ACTOR_POS_X][f] + 2, A[ACTOR_POS_Y][f], 0, 0, 800, 0, 0);
  UpdateEnemyBullet(b);
  EXPECT_EQ(BulletPool.field[BULLET_TYPE][b], 0);
  EXPECT_EQ(A[FAMILIAR_SPIN][f], spin - 1);
  EXPECT_EQ(A[FAMILIAR_SPRITE][f], 167);
  const auto shots = Shots();
  ASSERT_EQ(shots.size(), shotsBefore + 1);
  EXPECT_EQ(S[SHOT_OWNER][shots.back()], p);
}

TEST_F(Players, FamiliarSpawnWithAFullPoolKeepsTheShieldSlot) {
  const int32_t p = Ready(0, 3, 9, 300, 240);
  EXPECT_GT(SpawnFamiliar(p, FAMILIAR_SHIELD), 0);
  const int32_t shield = ShieldFamiliarSlot;
  EXPECT_GT(shield, 0);
  while (true) {
    const int s = AllocActor();
    if (s < 0) break;
    A[ACTOR_TYPE][s] = OBJ_BULLET_CANCEL;
  }
  EXPECT_EQ(SpawnFamiliar(p, FAMILIAR_SHIELD), -1);
  EXPECT_EQ(ShieldFamiliarSlot, shield);
}

TEST_F(Players, RamPowerGrowsWithTheSwing) {
  const int32_t p = Ready(0, 3, 7, 300, 240);
  Frame(0);
  const int f = SlotsOf(ActorPool, OBJ_FAMILIAR)[0];
  const int32_t e = AllocActor();
  A[ACTOR_TYPE][e] = 530;
  A[ACTOR_HP][e] = 500;
  A[ACTOR_HIT_RADIUS][e] = 0;  // the ram reaches even these
  // Hanging still: no damage.
  for (int i = 0; i < 40; ++i) {
    A[ACTOR_POS_X][e] = A[ACTOR_POS_X][f];
    A[ACTOR_POS_Y][e] = A[ACTOR_POS_Y][f];
    Frame(0);
  }
  EXPECT_EQ(A[ACTOR_HP][e], 500);
  EXPECT_EQ(A[FAMILIAR_SPIN][f], 0);
  // Swinging it round builds the spin, up to power 7.
  A[ACTOR_POS_X][e] = -500;
  int32_t most = 0;
  for (int i = 0; i < 200; ++i) {
    Frame((i / 20) % 2 == 0 ? LEFT : RIGHT);
    most = std::max(most, A[FAMILIAR_SPIN][f]);
  }
  EXPECT_EQ(most / 4, 7);
  // Still swinging, it strikes what it sweeps through: the spin after this
  // frame's turn, divided by 4, off the hit points, and one off the spin.
  A[ACTOR_ANGLE][f] = 0;          // UP swings it a quarter turn away: 23 units this frame
  A[FAMILIAR_SPIN][f] = 27;       // 28 after the turn: power 7
  A[ACTOR_POS_X][e] = A[PLAYER_POS_X][p] + 80;
  A[ACTOR_POS_Y][e] = A[PLAYER_POS_Y][p];
  const int32_t score = A[PLAYER_SCORE][p];
  Frame(UP);
  EXPECT_EQ(std::abs(A[ACTOR_ANGLE][f]), 23);
  EXPECT_EQ(A[ACTOR_HP][e], 500 - 7);
  EXPECT_EQ(A[FAMILIAR_SPIN][f], 27);
  EXPECT_EQ(A[ACTOR_LAST_HITTER][e], p);
  EXPECT_EQ(A[PLAYER_SCORE][p], score + 1);
}

TEST_F(Players, ShotsStrikeOneEnemyAndSkipTheUnhittable) {
  const int32_t p = Ready(0, 1, 0, 100, 240);
  struct Enemy { int32_t x, hp, radius; };
  const Enemy enemies[] = {{300, 50, 0}, {300, 50, 4000}, {300, 50, 4000}, {400, 20000, 4000}};
  int32_t slots[4];
  for (int i = 0; i < 4; ++i) {
    slots[i] = AllocActor();
    A[ACTOR_TYPE][slots[i]] = 530;
    A[ACTOR_POS_X][slots[i]] = enemies[i].x;
    A[ACTOR_POS_Y][slots[i]] = 240;
    A[ACTOR_HP][slots[i]] = enemies[i].hp;
    A[ACTOR_HIT_RADIUS][slots[i]] = enemies[i].radius;
  }
  const int s = SpawnPlayerShot(280, 240, 0, 4000, SHOT_KIND_PLAIN, 3, p);
  RapidHeat = 3;
  UpdatePlayerShot(s);
  EXPECT_EQ(S[SHOT_TYPE][s], 0);
  EXPECT_EQ(A[ACTOR_HP][slots[0]], 50);  // radius 0: passed through
  EXPECT_EQ(A[ACTOR_HP][slots[1]], 47);  // the first hittable one in slot order
  EXPECT_EQ(A[ACTOR_HP][slots[2]], 50);
  EXPECT_EQ(A[ACTOR_HIT_FLASH][slots[1]], 20);
  EXPECT_EQ(A[ACTOR_LAST_HITTER][slots[1]], p);
  EXPECT_EQ(A[PLAYER_SCORE][p], 1);
  EXPECT_EQ(A[PLAYER_COMBO][p], 1);
  EXPECT_EQ(A[PLAYER_COMBO_TIMER][p], 3);
  EXPECT_EQ(RapidHeat, 2);
  // Armour: a spark, the shot used up, no damage; a lance stops and fades.
  const int plain = SpawnPlayerShot(380, 240, 0, 4000, SHOT_KIND_PLAIN, 3, p);
  UpdatePlayerShot(plain);
  EXPECT_EQ(S[SHOT_TYPE][plain], 0);
  const int lance = SpawnPlayerShot(380, 240, 0, 4000, SHOT_KIND_LANCE, 3, p);
  EXPECT_EQ(ShieldShots[0], lance);
  UpdatePlayerShot(lance);
  EXPECT_EQ(S[SHOT_TYPE][lance], OBJ_PLAYER_SHOT);
  EXPECT_EQ(S[SHOT_STOP_COUNT][lance], 1);
  EXPECT_EQ(ShieldShots[0], 0);
  EXPECT_EQ(A[ACTOR_HP][slots[3]], 20000);
  int frames = 0;
  while (S[SHOT_TYPE][lance] != 0 && frames < 40) {
    A[PLAYER_PREV_PAD][p] = SHOT;
    UpdatePlayerShot(lance);
    frames += 1;
  }
  EXPECT_EQ(frames, 16);  // a stopped shot is gone within 16 frames
}

TEST_F(Players, KillScoresTheComboAndShortShotsSlowTheGame) {
  const int32_t p = Ready(0, 3, 7, 100, 240);
  const int32_t e = AllocActor();
  A[ACTOR_TYPE][e] = 530;
  A[ACTOR_POS_X][e] = 300;
  A[ACTOR_POS_Y][e] = 240;
  A[ACTOR_HP][e] = 8;
  A[ACTOR_HIT_RADIUS][e] = 4000;
  const int blade = SpawnPlayerShotShort(290, 240, 0, 4000, SHOT_KIND_BLADE, 8, p);
  UpdatePlayerShot(blade);
  EXPECT_EQ(A[ACTOR_HP][e], 0);
  EXPECT_EQ(AreaShootDowns, 1);
  EXPECT_EQ(SlowMotion, 2);
  EXPECT_EQ(A[PLAYER_COMBO][p], 2);           // the kill, then the hit
  EXPECT_EQ(A[PLAYER_COMBO_TIMER][p], 68);    // 60 + 8
}

TEST_F(Players, BladesPassingAMasakadoBecomeLances) {
  const int32_t p = Ready(0, 3, 8, 100, 240);
  const int32_t f = SpawnFamiliar(p, FAMILIAR_LANCE);
  A[ACTOR_POS_X][f] = 200;
  A[ACTOR_POS_Y][f] = 240;
  const int blade = SpawnPlayerShotShort(180, 240, 0, 4000, SHOT_KIND_BLADE, 8, p);
  UpdatePlayerShot(blade);
  EXPECT_EQ(S[SHOT_GRAPHIC][blade], SHOT_KIND_LANCE);
  EXPECT_EQ(S[SHOT_DAMAGE][blade], 8);
  EXPECT_EQ(S[SHOT_PIERCE][blade], 8);
  EXPECT_EQ(S[SHOT_LIFE_LIMIT][blade], 256);
  EXPECT_EQ(ShieldShots[0], blade);
}

// A lance fades from the first frame its owner does not hold SHOT, 10 points
// of size a frame, and is gone on the tenth; held again, it fades on.
TEST_F(Players, LanceFadesOnceShotIsLetGo) {
  const int32_t p = Ready(0, 2, 6, 100, 240);
  A[PLAYER_SHOT_COOLDOWN][p] = 99;   // no shots of its own meanwhile
  const int lance = SpawnPlayerShot(300, 240, 0, 0, SHOT_KIND_LANCE, 3, p);
  for (int i = 0; i < 5; ++i) Frame(SHOT);
  EXPECT_EQ(S[SHOT_FADE][lance], 0);
  for (int fade = 1; fade <= 9; ++fade) {
    HeadlessTraceClear();
    Frame(fade == 5 ? SHOT : 0);
    ASSERT_EQ(S[SHOT_TYPE][lance], OBJ_PLAYER_SHOT) << fade;
    EXPECT_EQ(S[SHOT_FADE][lance], fade);
    const std::vector<TraceEntry> drawn = battletest::DrawnCell(SHOT_KIND_LANCE + FrameMod8 / 4);
    ASSERT_EQ(drawn.size(), 1u) << fade;
    EXPECT_DOUBLE_EQ(drawn[0].scale, (100 - 10 * fade) / 100.0);
  }
  Frame(0);
  EXPECT_EQ(S[SHOT_TYPE][lance], 0);
  EXPECT_EQ(ShieldShots[0], 0);
}

TEST_F(Players, SixtyFifthShieldShotIsNotListed) {
  const int32_t p = Ready(0, 2, 6, 100, 240);
  for (int i = 0; i < 65; ++i) SpawnPlayerShot(100, 100 + i, 0, 0, SHOT_KIND_LANCE, 3, p);
  const auto shots = Shots();
  ASSERT_EQ(shots.size(), 65u);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(ShieldShots[i], shots[i]);
  RemoveShieldShot(shots[10]);
  EXPECT_EQ(ShieldShots[10], 0);
  RemoveShieldShot(shots[64]);  // absent: nothing happens
}

TEST_F(Players, IntroHaloNeverTurnsNegative) {
  const int32_t p = SpawnPlayer(0, 2);
  A[PLAYER_AGE][p] = 0;
  int halos = 0;
  for (int32_t t = -200; t < -120; ++t) {
    AreaTimer = t;
    HeadlessTraceClear();
    Frame(0);
    for (const TraceEntry& e : battletest::DrawnCell(1096 + 25)) {
      halos += 1;
      EXPECT_GE(e.scale, 0.0) << t;
      // From -122 on the late fade takes either halo below 0: it stays at 0.
      if (t >= -122) {
        EXPECT_EQ(e.scale, 0.0) << t;
        EXPECT_EQ(e.blendStrength, 0) << t;
      }
    }
  }
  EXPECT_EQ(halos, 2 * 80);   // facing right: both halos, every intro frame
  EXPECT_GT(LiveShots(OBJ_SPIN_SPRITE), 0);
}


// What draws by its age draws the age the object had before this frame's
// step: on its first frame, age 0.
TEST_F(Players, DrawingsShowTheAgeBeforeTheFramesStep) {
  struct Case {
    const char* what;
    int32_t sprite;
    std::function<void()> firstFrame;
    double angle;                 // of the first drawing of the sprite
    int32_t strength;             // its blend strength
  };
  const Case cases[] = {
      {"the player's tag, fully opaque", 131,
       [] {
         SpawnPlayer(0, 1);
         Frame(0);
       },
       0.0, 255},
      {"a star, not yet grown", SHOT_KIND_STAR,
       [] {
         UpdatePlayerShot(SpawnPlayerShot(300, 200, 0, 0, SHOT_KIND_STAR, 3, Ready(0, 1, 3, 100, 100)));
       },
       0.0, 0},
      {"a thrown weapon, not yet turned", 1073,
       [] {
         UpdateFor(OBJ_THROWN_WEAPON)(SpawnThrownWeapon(300, 200, 1, Ready(0, 1, 0, 100, 100)));
       },
       0.0, 255},
      {"a gem, not yet turned", 106, [] { UpdateGem(SpawnGem(300, 200, 0, 0, 106)); }, 0.0, 255},
      {"a life-up item's halo, not yet turned", 1074, [] { UpdateLifeUpItem(SpawnGem(500, 200, 0, 0, 93)); }, 0.0,
       255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.firstFrame();
    const std::vector<TraceEntry> drawn = battletest::DrawnCell(c.sprite);
    ASSERT_FALSE(drawn.empty());
    EXPECT_DOUBLE_EQ(drawn[0].angle, c.angle);
    EXPECT_EQ(drawn[0].blendStrength, c.strength);
  }
  // The life-up item pulses from the middle of its swing: 28 x 0.05.
  SetUp();
  UpdateLifeUpItem(SpawnGem(500, 200, 0, 0, 93));
  ASSERT_EQ(battletest::DrawnCell(93).size(), 1u);
  EXPECT_DOUBLE_EQ(battletest::DrawnCell(93)[0].scale, 28 * 0.05);
}

}  // namespace
