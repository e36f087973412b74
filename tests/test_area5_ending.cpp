// Area 5 of a new game played to its end through the real game loop by
// players who cannot be hurt and never press a button: the first director's
// forms, the watcher it becomes, the last boss's director and its forms
// (shot down in turn, or stand-ins removed as their time runs out), the
// hidden boss for players who earned it, the ending chosen by the players'
// characters, the players flying off, and the ending booking the clear. (The
// fluobits leave at once.)
#include <gtest/gtest.h>

#include <vector>

#include "battle/area/area_controller.h"
#include "battle/enemies/enemy_kinds.h"
#include "battle/game_loop.h"
#include "battle/game_start.h"
#include "battle/game_state.h"
#include "battle/pools.h"
#include "frontend/screens.h"
#include "program/startup.h"
#include "shell/config.h"
#include "shell/hiscore.h"
#include "shell/replay.h"
#include "support/game_folder.h"

namespace {

using namespace testgame;

// Stand-in fluobits: they leave the field at once, as the real ones leave it
// soon (they fly off or burst), so that the field can clear between the two
// directors while nobody shoots.
StepResult LeaveAtOnce(int slot, EnemyWork&) {
  FreeActor(slot);
  EnemyCount -= 1;
  return STEP_END_UPDATE;
}

// The last boss's forms in the order they came (each type once); with
// ShootFormsDown, each form is shot down at its age 300, once the director
// no longer shields it.
std::vector<int32_t> FormsMet;
bool ShootFormsDown = false;
void WatchForms() {
  for (int s = 0; s < ACTOR_SLOTS; ++s) {
    const int32_t type = ActorPool.field[ACTOR_TYPE][s];
    if ((type < 619 || type > 622) && type != 626) continue;
    if (FormsMet.empty() || FormsMet.back() != type) FormsMet.push_back(type);
    if (ShootFormsDown && ActorPool.field[ACTOR_AGE][s] >= 300) ActorPool.field[ACTOR_HP][s] = 0;
  }
}

// Whether a story picture step ever ran once the last boss's director came
// (AreaPhase 4): the script's story 5 follows it, but the watcher it turns
// into lets the time run out before the field is ever clear.
void (*ChainedObserver)() = nullptr;
bool StoryAfterLastBoss = false;
void WatchStories() {
  if (AreaPhase >= 4 && AreaControllerSlot > 0 && ActorPool.field[CTRL_STORY_STEP][AreaControllerSlot] > 0)
    StoryAfterLastBoss = true;
  WatchForms();
  if (ChainedObserver) ChainedObserver();
}

// Stand-in forms for the cases that are about the ending alone: no motion,
// no program (the clock is not started again), no drawing, so each form goes
// ten frames before the time over the one before it left.
StepResult StandStill(int, EnemyWork&) { return STEP_END_UPDATE; }
void StandInForms() {
  for (const int32_t type : {619, 620, 621, 622, 626})
    EnemyKindTable[type - OBJ_ENEMY_FIRST] = EnemyKind{type, StandStill, nullptr, nullptr};
}

std::vector<int> EndingPictures;
bool RecordEnding(int picture) {
  EndingPictures.push_back(picture);
  BookEnding();
  return true;
}

class AreaFiveEnding : public GameFolder {
 protected:
  void SetUp() override {
    GameFolder::SetUp();
    StartGame();
    ChainedObserver = GameFrameObserver;
    GameFrameObserver = WatchStories;
  }
  void TearDown() override {
    GameFrameObserver = ChainedObserver;
    InitEnemyKinds();
    PresetPlayers[0] = PresetPlayers[1] = PresetPlayer{0, 0};
    GameFolder::TearDown();
  }
};

TEST_F(AreaFiveEnding, TheLastBossLeadsToTheEndingWhichBooksTheClear) {
  const std::vector<int32_t> FORMS = {619, 620, 621, 622};
  const std::vector<int32_t> FORMS_AND_HIDDEN_BOSS = {619, 620, 621, 622, 626};
  const struct {
    PresetPlayer players[2];
    int32_t picture;
    int32_t clearedBits;
    bool earned;   // the hidden boss: no continue, PhaseLevel 11 or more, BreakCount + PhaseLevel 21 or more
    bool realForms;   // shot down one after the other; stand-ins go as their time runs out
  } cases[] = {
      {{{1, 0}, {0, 0}}, 1, 0b001, false, false},
      {{{3, 8}, {0, 0}}, 2, 0b100, true, true},
      {{{1, 0}, {3, 8}}, 0, 0b101, false, false},   // no picture: the credits and the booking all the same
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    InitEnemyKinds();
    EnemyKindTable[599 - OBJ_ENEMY_FIRST] = EnemyKind{599, LeaveAtOnce, nullptr, nullptr};
    if (!c.realForms) StandInForms();
    ShootFormsDown = c.realForms;
    UsePresetScreens();
    GameScreens.RunEnding = RecordEnding;
    EndingPictures.clear();
    ResetForChoice();
    PresetPlayers[0] = c.players[0];
    PresetPlayers[1] = c.players[1];
    Config.clearedCharacters = 0;
    Config.noContinueClears = 0;
    AreaNumber = 5;
    ASSERT_TRUE(StartNormalGame(0));
    const int32_t difficulty = Difficulty;
    const int32_t completed = Hiscore.missionComplete[difficulty];
    for (int32_t slot : PlayerSlots)
      if (HoldsPlayer(slot)) ActorPool.field[PLAYER_INVULNERABLE][slot] = 1 << 30;
    PhaseLevel = c.earned ? 15 : 8;   // a boss shot down at time over raises it by one
    BreakCount = c.earned ? 10 : 0;
    Config.breakFlags = 0;
    StoryAfterLastBoss = false;
    FormsMet.clear();
    ArmInput(nullptr, 60000);
    EXPECT_FALSE(RunGameLoop(0));   // the game ended by itself
    EXPECT_EQ(EndingPictures, std::vector<int>{c.picture});
    EXPECT_EQ(Config.clearedCharacters, c.clearedBits);
    EXPECT_EQ(Config.noContinueClears, 1);
    EXPECT_EQ(Hiscore.missionComplete[difficulty], completed + 1);
    EXPECT_EQ(AreaNumber, 6);
    EXPECT_EQ(CreditsLeft, 0);
    EXPECT_EQ(ReplayBuffer[RH_AREA_STATUS + 4], 0x1100 + BreakCount);   // area 5's summary, not its start mark
    EXPECT_FALSE(StoryAfterLastBoss);
    EXPECT_EQ(FormsMet, c.earned ? FORMS_AND_HIDDEN_BOSS : FORMS);
    EXPECT_EQ((Config.breakFlags & 0x400000) != 0, c.earned);
  }
}

}  // namespace
