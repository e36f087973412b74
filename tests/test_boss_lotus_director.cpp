// The last boss's director: the last music, the four forms in turn (stand-in
// forms here: no step, no drawing, no program), the entry shield, the clock
// hold, the cancel wave at the form's age 56, the hidden boss for players
// who earned it, the ending choice; and the lotus bits in their four modes.
#include <gtest/gtest.h>

#include <vector>

#include "battle/bosses/boss_lotus_director.h"
#include "battle/contacts.h"
#include "battle/enemies/enemy_bullets.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/enemies/enemy_kinds.h"
#include "shell/config.h"
#include "shell/replay.h"
#include "shell/sound.h"
#include "tests/support/battle_fixture.h"

namespace {

using battletest::BattleTest;
using battletest::CONTROLLER_SLOT;
using battletest::DrawnCell;
using battletest::DrawsSinceSeed;
// Short aliases for the field arrays of the actor, bullet, shot and scenery pools, each read as
// [field][slot].
auto& A = ActorPool.field;
auto& B = BulletPool.field;
auto& S = ShotPool.field;
auto& W = SceneryPool.field;

// An actor type that is neither a form nor the controller, used to make a slot hold something
// else.
constexpr int32_t FILLER = OBJ_FAMILIAR;
// The four forms in the order the director sends them (619 through 622), then the hidden boss
// (626); SetUp gives all five empty kind entries.
constexpr int32_t FORMS[] = {619, 620, 621, 622, 626};

// A plain search of FORMS, used by RunActors to pick the slots to idle.
bool IsForm(int32_t type) {
  for (int32_t f : FORMS)
    if (f == type) return true;
  return false;
}

class LotusDirectorTest : public BattleTest {
 protected:
  void SetUp() override {
    // Each looped test calls SetUp again per case, so every global the director or the ending
    // reads is put back here.
    BattleTest::SetUp();
    InitEnemyKinds();
    // Stand-in forms: whatever the forms do, the director's work is its own.
    for (int32_t type : FORMS) EnemyKindTable[type - OBJ_ENEMY_FIRST] = EnemyKind{type, nullptr, nullptr, nullptr};
    // BreakCount, ContinuesUsed and PhaseLevel decide HiddenBossEarned; CreditsLeft starts at 5 so
    // a test can see the director drop it to 0.
    BreakCount = 0;
    ContinuesUsed = 0;
    CreditsLeft = 5;
    EndingPicture = 0;
    GameCleared = false;
    AreaPhase = 1;
    ReplayPlayback = false;
    Config.breakFlags = 0;
  }
  // ReplayPlayback is cleared before the base teardown so a replay case cannot carry over into the
  // next test.
  void TearDown() override {
    ReplayPlayback = false;
    BattleTest::TearDown();
  }
  // The area clock lives in a field of the controller's slot, so it reads as whatever that slot
  // holds.
  static int32_t Clock() { return A[CTRL_AREA_CLOCK][CONTROLLER_SLOT]; }

  // The actor pass with stand-in forms: each form stands still under its program's END.
  static void RunActors(int n = 1) {
    // Slots run in ascending order each pass, so an actor spawned into a higher slot during a pass
    // is updated in that same pass.
    for (int i = 0; i < n; ++i) {
      for (int s = 0; s < ACTOR_SLOTS; ++s) {
        const int32_t type = A[ACTOR_TYPE][s];
        // Idle is applied again before every update, so a form never runs a program of its own,
        // even one just sent.
        if (IsForm(type)) Idle(s);
        if (IsEnemyTypeCode(type)) UpdateEnemy(s);
        else if (type == OBJ_BULLET_CANCEL) UpdateBulletCancel(s);
      }
    }
  }
  // A director past its first update, running a stand-in form of the type.
  static int DirectorWithForm(int32_t type, int32_t sent, int& form) {
    // Age 500 skips the director's first-update work; REL_X holds the running form's type, REL_Y
    // its slot, and STATE the form's index (0 for 619 up to 3 for 622).
    const int director = SpawnEnemy(623, 480, 320);
    A[ACTOR_AGE][director] = 500;
    form = SpawnEnemy(type, 300, 200);
    Idle(form);
    // Age 300 puts the form past its 240-update shield and its age-56 cancel wave.
    A[ACTOR_AGE][form] = 300;
    A[ACTOR_REL_X][director] = type;
    A[ACTOR_REL_Y][director] = form;
    A[ACTOR_STATE][director] = sent;
    return director;
  }
  // Bubbles live in the scenery pool, not in the shot pool.
  static int Bubbles() { return CountLive(SceneryPool.field[SCENERY_TYPE], SCENERY_SLOTS, OBJ_BUBBLE); }
};

// --- the director ---------------------------------------------------------------------------

TEST_F(LotusDirectorTest, TheFirstUpdateStartsTheMusicSendsTheFirstFormAndTendsIt) {
  PlacePlayer(0, 100, 240);
  const int director = SpawnEnemy(623, 480, 320);
  SeedRandom(9);
  // This first update starts the music and sets AreaPhase 4, then sends form 619 at x 480 with y
  // 240, not at the director's 320.
  UpdateEnemy(director);
  EXPECT_EQ(FadeTrack, 8);
  EXPECT_EQ(AreaPhase, 4);
  const int form = Only(619);
  EXPECT_EQ(A[ACTOR_POS_X][form], 480);
  EXPECT_EQ(A[ACTOR_POS_Y][form], 240);
  EXPECT_EQ(A[ACTOR_REL_X][form], 0);
  EXPECT_EQ(A[ACTOR_REL_Y][form], 0);
  EXPECT_EQ(A[ACTOR_REL_X][director], 619);
  EXPECT_EQ(A[ACTOR_REL_Y][director], form);
  EXPECT_EQ(A[ACTOR_STATE][director], 0);
  // The rest of the update ran too: it rides on the form, the form's age 0
  // brings a spinning emblem, and a bubble rises.
  EXPECT_EQ(A[ACTOR_POS_X][director], 480);
  EXPECT_EQ(A[ACTOR_POS_Y][director], 240);
  EXPECT_EQ(LiveShots(OBJ_SPIN_SPRITE), 1);
  EXPECT_EQ(Bubbles(), 1);
  // Five draws for the emblem (turn, size, angle, y, x) and two for the first bubble (speed, x),
  // in the order TheEmblemsAndTheBubblesDrawInTheirOrder replays them.
  EXPECT_EQ(DrawsSinceSeed(9), 5 + 2);
}

TEST_F(LotusDirectorTest, TheFormsComeInTurnWhereTheLastOneWasThenTheEndingIsChosen) {
  PlacePlayer(0, 100, 240);
  const int director = SpawnEnemy(623, 480, 320);
  RunActors();
  for (int32_t next : {620, 621, 622}) {
    SCOPED_TRACE(next);
    // Each round finds the running form through the director's REL_Y, which the director rewrites
    // whenever it sends the next form.
    const int form = A[ACTOR_REL_Y][director];
    A[ACTOR_POS_X][form] = 200 + next % 10;   // it moved
    RunActors();   // the director rides on it
    A[ACTOR_AGE][form] = 300;   // past its shield
    A[ACTOR_HP][form] = 0;
    // Two passes give the dying form and then the director an update each, whatever their slot
    // order.
    RunActors(2);
    const int sent = Only(next);
    EXPECT_EQ(A[ACTOR_POS_X][sent], 200 + next % 10);
    // STATE counts the forms sent: 620 gives 1, 621 gives 2, 622 gives 3.
    EXPECT_EQ(A[ACTOR_STATE][director], next - 619);
  }
  const int last = A[ACTOR_REL_Y][director];
  A[ACTOR_AGE][last] = 300;
  A[ACTOR_HP][last] = 0;
  // With BreakCount 0 from SetUp the hidden boss is not earned, so the last form's end turns the
  // director into type 611 and chooses the ending at once.
  RunActors(2);
  EXPECT_EQ(A[ACTOR_TYPE][director], 611);
  EXPECT_TRUE(GameCleared);
  EXPECT_EQ(EndingPicture, 1);
  EXPECT_EQ(CreditsLeft, 0);
  EXPECT_EQ(LiveActors(626), 0);
}

TEST_F(LotusDirectorTest, AFullPoolDelaysTheFormAndTheHiddenBossWithNothingElseDone) {
  PlacePlayer(0, 100, 240);
  const int director = SpawnEnemy(623, 480, 320);
  std::vector<int> filler = FillActorPool();
  // With every slot taken the director sends nothing and leaves REL_X at 0, so it tries again on
  // each later update.
  RunActors(2);
  EXPECT_EQ(LiveActors(619), 0);
  EXPECT_EQ(A[ACTOR_REL_X][director], 0);
  FreeActor(filler.back());
  RunActors();
  EXPECT_EQ(A[ACTOR_REL_Y][director], Only(619));

  // The hidden boss: earned, but no room.
  SetUp();
  // Level 15 plus 10 breaks is 25, at least 21, with a level above 10 and no continue, so the
  // hidden boss is earned.
  PhaseLevel = 15;
  BreakCount = 10;
  int form;
  const int hidden = DirectorWithForm(622, 3, form);
  // Freeing the slot and lowering EnemyCount by hand takes the form away without its death path,
  // so PhaseLevel does not rise.
  FreeActor(form);
  EnemyCount -= 1;
  filler = FillActorPool();
  // Without room the director does nothing else this update: STATE stays 3, no credits are taken,
  // no unlock flag is set and the game is not cleared.
  UpdateEnemy(hidden);
  EXPECT_EQ(A[ACTOR_STATE][hidden], 3);
  EXPECT_EQ(A[ACTOR_TYPE][hidden], 623);
  EXPECT_EQ(CreditsLeft, 5);
  EXPECT_EQ(Config.breakFlags, 0);
  EXPECT_FALSE(GameCleared);
  FreeActor(filler.back());
  UpdateEnemy(hidden);
  EXPECT_EQ(A[ACTOR_STATE][hidden], 4);
  EXPECT_EQ(A[ACTOR_REL_Y][hidden], Only(626));
  EXPECT_EQ(CreditsLeft, 0);
}

TEST_F(LotusDirectorTest, TheClockStandsWhileTheFormIsHitButNotLateAndNeverBelowOne) {
  struct Case { const char* what; int32_t flash, age, clock, after; bool controllerGone = false; };
  // The clock drops by one only when the form's hit flash is 20 and the director is younger than
  // 14400; a clock of 0 stays 0. Only the director runs here, so the hold shows as that drop.
  const Case cases[] = {
      {"hit", 20, 500, 700, 699},
      {"not hit since its last drawing", 19, 500, 700, 700},
      {"the director's age 14399", 20, 14399, 700, 699},
      {"the director's age 14400", 20, 14400, 700, 700},
      {"clock 1", 20, 500, 1, 0},
      {"clock 0", 20, 500, 0, 0},
      {"the controller's slot holds another object", 20, 500, 700, 700, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    int form;
    const int director = DirectorWithForm(619, 0, form);
    A[ACTOR_AGE][director] = c.age;
    A[ACTOR_HIT_FLASH][form] = c.flash;
    SetClock(c.clock, PHASE_TIME_LIMIT);
    // With the controller's slot holding another type, the director leaves that slot's clock field
    // alone.
    if (c.controllerGone) A[ACTOR_TYPE][CONTROLLER_SLOT] = FILLER;
    UpdateEnemy(director);
    EXPECT_EQ(Clock(), c.after);
  }
}

TEST_F(LotusDirectorTest, TheFormIsShieldedForItsFirst240UpdatesAndCancelsTheFieldAt56) {
  struct Case { int32_t age; bool healed; int waves, sparks; };
  // Below age 240 the form is healed to full HP each update; only age 56 brings one cancel wave,
  // 128 sparks and a screen shake of 8.
  const Case cases[] = {{55, true, 0, 0}, {56, true, 1, 128}, {239, true, 0, 0}, {240, false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    SetUp();
    int form;
    const int director = DirectorWithForm(620, 1, form);
    A[ACTOR_AGE][form] = c.age;
    // HP 100 is below the form's maximum, so a heal shows as a change.
    A[ACTOR_HP][form] = 100;
    UpdateEnemy(director);
    EXPECT_EQ(A[ACTOR_HP][form], c.healed ? A[ACTOR_MAX_HP][form] : 100);
    EXPECT_EQ(LiveActors(OBJ_BULLET_CANCEL), c.waves);
    EXPECT_EQ(LiveShots(OBJ_SPARK), c.sparks);
    EXPECT_EQ(ScreenShake, c.sparks > 0 ? 8 : 0);
    if (c.sparks == 0) continue;
    // The two speeds interleave, angle by angle, from the form's position.
    const std::vector<int> sparks = SlotsOf(ShotPool, OBJ_SPARK);
    // Two sparks per angle and angles 16 apart give 64 angles from 8 to 1016; for example k = 3
    // reads angle 16 * 1 + 8 = 24 at speed 8000.
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(S[SHOT_ANGLE][sparks[k]], 16 * (k / 2) + 8) << k;
      EXPECT_EQ(S[SHOT_SPEED][sparks[k]], k % 2 ? 8000 : 4000) << k;
      EXPECT_EQ(S[SHOT_POS_X][sparks[k]], 300) << k;
    }
  }
}

TEST_F(LotusDirectorTest, TheEmblemsAndTheBubblesDrawInTheirOrder) {
  int form;
  const int director = DirectorWithForm(622, 3, form);
  A[ACTOR_AGE][form] = 4;
  A[ACTOR_POS_X][form] = 250;
  // The director draws from the seeded generator; reseeding with the same seed and drawing in the
  // same order replays every value it drew.
  SeedRandom(21);
  UpdateEnemy(director);
  SeedRandom(21);
  // The emblem's draws come in this order: turn t, size s, angle a, then y before x.
  const int32_t t = GetRandomInt(32), s = GetRandomInt(20), a = GetRandomInt(1024);
  const int32_t py = GetRandomInt(480), px = GetRandomInt(640);
  const int emblem = SlotsOf(ShotPool, OBJ_SPIN_SPRITE).at(0);
  EXPECT_EQ(S[SHOT_POS_X][emblem], px);
  EXPECT_EQ(S[SHOT_POS_Y][emblem], py);
  EXPECT_EQ(S[SHOT_ANGLE][emblem], a);
  // Size runs 30 through 49, and the turn per update t - 16 runs -16 through 15.
  EXPECT_EQ(S[SHOT_SCALE][emblem], 30 + s);
  EXPECT_EQ(S[SHOT_ANGLE_DELTA][emblem], t - 16);
  EXPECT_EQ(S[SHOT_GRAPHIC][emblem], 3080);
  // The bubbles under the form: the speed before the place, then from the
  // fourth form on three more, each graphic, speed, place.
  const std::vector<int> bubbles = SlotsOf(SceneryPool, OBJ_BUBBLE);
  // Form 622 is the fourth, so one bubble plus three more.
  ASSERT_EQ(bubbles.size(), 4u);
  const int32_t v = -4 - GetRandomInt(4);
  // Each bubble's x lies within 210 through 369 around the form's x of 250, and it starts at y
  // 512.
  const int32_t x = 250 - 40 + GetRandomInt(160);
  EXPECT_EQ(W[SCENERY_VEL_Y][bubbles[0]], v);
  EXPECT_EQ(W[SCENERY_POS_X][bubbles[0]], x);
  EXPECT_EQ(W[SCENERY_POS_Y][bubbles[0]], 512);
  EXPECT_EQ(W[SCENERY_GRAPHIC][bubbles[0]], 811);
  for (int i = 1; i < 4; ++i) {
    // The extra bubbles draw their graphic, 828 through 830, before their speed and place.
    const int32_t g = 828 + GetRandomInt(3);
    const int32_t vi = -4 - GetRandomInt(4);
    const int32_t xi = 250 - 40 + GetRandomInt(160);
    EXPECT_EQ(W[SCENERY_GRAPHIC][bubbles[i]], g) << i;
    EXPECT_EQ(W[SCENERY_VEL_Y][bubbles[i]], vi) << i;
    EXPECT_EQ(W[SCENERY_POS_X][bubbles[i]], xi) << i;
  }
}

TEST_F(LotusDirectorTest, TenFramesBeforeTimeOverTheFormGoesWithoutScoreAndTheNextComesAtOnce) {
  const int32_t player = PlacePlayer(0, 100, 240);
  int form;
  const int director = DirectorWithForm(620, 1, form);
  A[ACTOR_LAST_HITTER][form] = player;
  A[ACTOR_AGE][form] = 1000;
  // Nine updates short of the limit is inside the last ten, so the running form is taken away at
  // once.
  SetClock(PHASE_TIME_LIMIT - 9, PHASE_TIME_LIMIT);
  UpdateEnemy(director);
  // No shoot-down and no score, though the player is set as the form's last hitter.
  EXPECT_EQ(ShootDowns, 0);
  EXPECT_EQ(A[PLAYER_SCORE][player], 0);
  EXPECT_EQ(A[ACTOR_REL_X][director], 621);
  EXPECT_EQ(A[ACTOR_TYPE][A[ACTOR_REL_Y][director]], 621);
  EXPECT_EQ(A[ACTOR_STATE][director], 2);
  // The director and the newly sent 621.
  EXPECT_EQ(EnemyCount, 2);
}

TEST_F(LotusDirectorTest, TheHiddenBossComesOnlyWhenEarned) {
  struct Case { const char* what; int32_t breaks, level, continues; bool replay, comes; };
  // Read from the cases, the hidden boss needs a level above 10, breaks plus level of at least 21
  // and no continue; a replay still brings it.
  const Case cases[] = {
      {"breaks + level 21, level 11, no continue", 10, 11, 0, false, true},
      {"breaks + level 20", 9, 11, 0, false, false},
      {"level 10", 20, 10, 0, false, false},
      {"level 21 alone", 0, 21, 0, false, true},
      {"one continue", 10, 11, 1, false, false},
      {"earned in a replay: no unlock", 10, 11, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    PlacePlayer(0, 100, 240);
    BreakCount = c.breaks;
    PhaseLevel = c.level;
    ContinuesUsed = c.continues;
    ReplayPlayback = c.replay;
    // The rule is checked directly, then through the director after the fourth form is gone.
    EXPECT_EQ(HiddenBossEarned(), c.comes);
    int form;
    const int director = DirectorWithForm(622, 3, form);
    FreeActor(form);   // gone without raising PhaseLevel
    EnemyCount -= 1;
    UpdateEnemy(director);
    // Credits go to 0 whether or not the hidden boss comes.
    EXPECT_EQ(CreditsLeft, 0);
    if (!c.comes) {
      EXPECT_EQ(A[ACTOR_TYPE][director], 611);
      EXPECT_TRUE(GameCleared);
      EXPECT_EQ(LiveActors(626), 0);
      continue;
    }
    const int boss = Only(626);
    EXPECT_EQ(A[ACTOR_POS_X][boss], 480);   // the director's stored position
    EXPECT_EQ(A[ACTOR_REL_X][boss], 0);
    EXPECT_EQ(A[ACTOR_STATE][director], 4);
    EXPECT_EQ(A[ACTOR_TYPE][director], 623);
    EXPECT_FALSE(GameCleared);
    // The unlock bit is written to Config only outside replay playback.
    EXPECT_EQ(Config.breakFlags, c.replay ? 0 : 0x400000);
    // When the hidden boss is gone, the ending.
    A[ACTOR_HP][boss] = 0;
    UpdateEnemy(boss);
    UpdateEnemy(director);
    EXPECT_EQ(A[ACTOR_TYPE][director], 611);
    EXPECT_TRUE(GameCleared);
  }
}

TEST_F(LotusDirectorTest, TheEndingPictureByThePlayersCharacters) {
  struct Case { int32_t first, second; int32_t picture; };
  const Case cases[] = {
      {1, 0, 1}, {2, 0, 1}, {3, 0, 2}, {0, 3, 2}, {0, 2, 1},
      {1, 2, 1}, {2, 1, 1}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {1, 3, 0}, {3, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << "+" << c.second);
    SetUp();
    // A character of 0 here means no player is placed in that entry.
    if (c.first) A[PLAYER_CHARACTER][PlacePlayer(0, 100, 200)] = c.first;
    if (c.second) A[PLAYER_CHARACTER][PlacePlayer(1, 100, 280)] = c.second;
    int form;
    const int director = DirectorWithForm(622, 3, form);
    FreeActor(form);
    EnemyCount -= 1;
    UpdateEnemy(director);
    EXPECT_TRUE(GameCleared);
    EXPECT_EQ(EndingPicture, c.picture);
  }
  // A player entry whose slot holds something else reads as character 0.
  SetUp();
  const int32_t gone = PlacePlayer(1, 100, 280);
  A[PLAYER_CHARACTER][gone] = 3;
  A[ACTOR_TYPE][gone] = FILLER;
  EXPECT_EQ(ChooseEndingPicture(), 0);
}

// --- the lotus bits -------------------------------------------------------------------------------

TEST_F(LotusDirectorTest, ABitMadeWithANegativeAgeWaitsHiddenWhereItWasMade) {
  PlacePlayer(0, 100, 240);
  const int blossom = SpawnEnemy(620, 300, 200);
  Idle(blossom);
  // Type 625 is a lotus bit; STATE picks its mode (1 ring, 2 launched, 3 orb, 4 spiral), REL_X and
  // REL_Y its offset from the parent form.
  const int bit = SpawnEnemy(625, 0, 0);
  A[ACTOR_PARENT][bit] = blossom;
  A[ACTOR_STATE][bit] = 1;
  A[ACTOR_REL_X][bit] = 64;
  A[ACTOR_REL_Y][bit] = 0;
  // A negative age holds the bit hidden and unmoved, one update per unit, here for eight updates.
  A[ACTOR_AGE][bit] = -8;
  for (int i = 0; i < 8; ++i) {
    HeadlessTraceClear();
    UpdateEnemy(bit);
    DrawEnemy(bit);   // as a frozen frame draws it: nothing up to age 0
    EXPECT_EQ(A[ACTOR_POS_X][bit], 0) << i;
    EXPECT_EQ(A[ACTOR_POS_Y][bit], 0) << i;
    EXPECT_TRUE(DrawnCell(2259).empty()) << i;
    EXPECT_TRUE(DrawnCell(3077).empty()) << i;
  }
  EXPECT_EQ(A[ACTOR_AGE][bit], 0);
  HeadlessTraceClear();
  UpdateEnemy(bit);
  // The parent's x of 300 plus the offset 64, and the parent's y.
  EXPECT_EQ(A[ACTOR_POS_X][bit], 364);
  EXPECT_EQ(A[ACTOR_POS_Y][bit], 200);
  ASSERT_EQ(DrawnCell(2259).size(), 1u);
  EXPECT_DOUBLE_EQ(DrawnCell(2259)[0].scale, 0.04);   // age 1: min(4, 100) / 100
  EXPECT_EQ(DrawnCell(3077).size(), 1u);               // its entry flash
}

TEST_F(LotusDirectorTest, BitsOfTheRingsTurnAndFireOnlyPastAge31AndGoWithTheirForm) {
  struct Case { int32_t age, pairs; int bullets; };
  // ANIM holds the bit's pairs: two pairs raise one bullet to four.
  const Case cases[] = {{22, 0, 0}, {31, 0, 0}, {44, 0, 1}, {45, 0, 0}, {44, 2, 4}};   // level 10: every 22 updates
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.age << " " << c.pairs);
    SetUp();
    PlacePlayer(0, 100, 240);
    const int blossom = SpawnEnemy(620, 300, 200);
    Idle(blossom);
    const int bit = SpawnEnemy(625, 64, 0);
    Idle(bit);
    A[ACTOR_PARENT][bit] = blossom;
    A[ACTOR_STATE][bit] = 1;
    A[ACTOR_ANIM][bit] = c.pairs;
    A[ACTOR_AGE][bit] = c.age;
    A[ACTOR_HEADING][bit] = 0;
    UpdateEnemy(bit);
    EXPECT_EQ(LiveBullets(), c.bullets);
    EXPECT_EQ(A[ACTOR_HEADING][bit], c.age > 31 ? 8 : 0);   // eight units toward the player behind it
  }
  // Its form gone (the slot holds something else): it goes, one counted enemy less.
  const int bit = SlotsOf(ActorPool, 625).at(0);
  const int blossom = A[ACTOR_PARENT][bit];
  // Changing the parent's type makes its slot hold something else, which the bit treats as its
  // form gone.
  A[ACTOR_TYPE][blossom] = 621;
  const int32_t count = EnemyCount;
  UpdateEnemy(bit);
  EXPECT_EQ(A[ACTOR_TYPE][bit], 0);
  EXPECT_EQ(EnemyCount, count - 1);
}

TEST_F(LotusDirectorTest, LaunchedBitsAimOnlyBefore40AndSpeedUpAlongTheirHeading) {
  // The player straight to the left (angle 512).
  struct Case { int32_t age, heading; int bullets; int32_t speed, headingAfter; };
  // Before age 40 the bit fires one aimed bullet and turns its heading up to 8 units toward the
  // player, so 500 becomes 508; from 40 on neither happens.
  const Case cases[] = {{3, 512, 1, 1, 512}, {39, 500, 1, 8, 508}, {43, 512, 0, 8, 512}, {40, 500, 0, 8, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    SetUp();
    PlacePlayer(0, 100, 240);
    const int bit = SpawnEnemy(625, 300, 240);
    Idle(bit);
    A[ACTOR_STATE][bit] = 2;
    // Spawn level 6 makes the bullet's speed 512 + 6 * age: 530 at age 3, 746 at age 39.
    A[ACTOR_SPAWN_LEVEL][bit] = 6;
    A[ACTOR_AGE][bit] = c.age;
    A[ACTOR_HEADING][bit] = c.heading;
    UpdateEnemy(bit);
    EXPECT_EQ(LiveBullets(), c.bullets);
    if (c.bullets) {
      EXPECT_EQ(B[BULLET_SPEED][SlotsOf(BulletPool, OBJ_ENEMY_BULLET)[0]], 512 + 6 * c.age);
    }
    EXPECT_EQ(A[ACTOR_HEADING][bit], c.headingAfter);
    // At 512 the widened pi makes cos a hair above -1.
    EXPECT_EQ(A[ACTOR_VEL_X][bit], CosLength(c.headingAfter, c.speed));
    EXPECT_EQ(A[ACTOR_POS_X][bit], 300 + CosLength(c.headingAfter, c.speed));
  }
}

TEST_F(LotusDirectorTest, OrbsPointUpWhateverTheirHeadingAndGoWithTheirForm) {
  PlacePlayer(0, 100, 240);
  const int vale = SpawnEnemy(621, 300, 200);
  Idle(vale);
  const int orb = SpawnEnemy(625, 96, 0);
  Idle(orb);
  A[ACTOR_PARENT][orb] = vale;
  A[ACTOR_STATE][orb] = 3;
  // Heading 100 still moves the orb; only its drawing points up.
  A[ACTOR_HEADING][orb] = 100;
  A[ACTOR_SPAWN_LEVEL][orb] = 11;
  A[ACTOR_AGE][orb] = 32;   // 32 mod 64 > 31 - 11: it moves, and at 32 a fan of 12
  HeadlessTraceClear();
  UpdateEnemy(orb);
  EXPECT_EQ(LiveBullets(), 12);
  EXPECT_EQ(A[ACTOR_VEL_X][orb], CosLength(100, 6));
  const std::vector<TraceEntry> drawn = DrawnCell(2259);
  ASSERT_EQ(drawn.size(), 1u);
  // The drawn angle is 768 in 1024-unit angles, converted to radians.
  EXPECT_DOUBLE_EQ(drawn[0].angle, 768 * PI / 512);
  A[ACTOR_AGE][orb] = 21;   // 21 mod 64 > 20: it moves
  UpdateEnemy(orb);
  EXPECT_EQ(A[ACTOR_VEL_X][orb], CosLength(100, 6));
  A[ACTOR_AGE][orb] = 20;   // 20 mod 64 <= 20: it rests
  UpdateEnemy(orb);
  EXPECT_EQ(A[ACTOR_VEL_X][orb], 0);
  // With its parent freed, the orb goes on its next update.
  FreeActor(vale);
  UpdateEnemy(orb);
  EXPECT_EQ(A[ACTOR_TYPE][orb], 0);
}

TEST_F(LotusDirectorTest, SpiralBitsTurnForTheirFirst128UpdatesAndFireRings) {
  struct Case { int32_t level, age; int32_t heading; int bullets; };
  const Case cases[] = {
      {6, 29, 103, 4}, {6, 30, 103, 0}, {21, 24, 108, 8}, {6, 127, 103, 0}, {6, 128, 100, 0}, {6, 150, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << " " << c.age);
    SetUp();
    PlacePlayer(0, 100, 240);
    const int bit = SpawnEnemy(625, 300, 240);
    Idle(bit);
    A[ACTOR_STATE][bit] = 4;
    A[ACTOR_SPAWN_LEVEL][bit] = c.level;
    A[ACTOR_AGE][bit] = c.age;
    A[ACTOR_HEADING][bit] = 100;
    HeadlessTraceClear();
    UpdateEnemy(bit);
    EXPECT_EQ(A[ACTOR_HEADING][bit], c.heading);
    // Speed grows one unit every eight updates up to 4: age 29 gives 3, age 150 gives 4.
    EXPECT_EQ(A[ACTOR_VEL_X][bit], CosLength(c.heading, std::min(c.age / 8, 4)));
    EXPECT_EQ(LiveBullets(), c.bullets);
    // Each update draws the spiral bit's cell once, whether or not it fires.
    EXPECT_EQ(DrawnCell(2260).size(), 1u);
  }
}

}  // namespace
