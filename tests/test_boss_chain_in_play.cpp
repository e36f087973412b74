// The boss chains of area 4's last phase in whole games: the rival's three
// forms in turn, the director's bit, and the watcher that ends the area, or
// the clock when a form outlives the phase.
#include <gtest/gtest.h>

#include <set>

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/game_state.h"
#include "battle/pools.h"
#include "shell/config.h"
#include "tests/support/game_folder.h"

namespace {

using testgame::GameFolder;
auto& A = ActorPool.field;

struct Watch {
  std::set<int32_t> forms;
  bool watcher = false;
  int32_t timeBonus = 0;   // as the phase ended
  int32_t lastArea = 0;
  int32_t spare = 0;       // a form type left unharmed, to see the time over (0: none)
};

// Plays through phases 1 to 3 by their clocks, keeps the players out of
// harm, and wears every open target of the chain but the spared form down by
// 2 hit points a frame.
void Steer(Watch& watch) {
  for (int32_t p : PlayerSlots)
    if (HoldsPlayer(p)) A[PLAYER_INVULNERABLE][p] = 1000;
  watch.lastArea = AreaNumber;
  const int32_t ctrl = AreaControllerSlot;
  if (AreaNumber != 4 || ctrl <= 0 || ctrl >= ACTOR_SLOTS) return;
  int32_t& clock = A[CTRL_AREA_CLOCK][ctrl];
  const int32_t limit = A[CTRL_TIME_LIMIT][ctrl];
  if (AreaPhase < 4) {
    if (clock >= 0 && clock < limit - 1) clock = limit - 1;
    return;
  }
  if (AreaPhase > 4) return;
  if (TimeBonus > 0) watch.timeBonus = TimeBonus;
  for (int s = 0; s < ACTOR_SLOTS; ++s) {
    const int32_t type = A[ACTOR_TYPE][s];
    if (type == 611) watch.watcher = true;
    if (type < 602 || type > 627 || type == 611) continue;
    if (type <= 610) watch.forms.insert(type);
    if (type == watch.spare) {
      // At the time over it is heading for the centre, against the drift
      // that follows: the form and its director part on their way out.
      if (clock == limit) A[ACTOR_VEL_X][s] = A[ACTOR_POS_X][s] < 320 ? 4 : -4;
      continue;
    }
    if (A[ACTOR_HIT_RADIUS][s] > 0 && !IsOffScreen(A[ACTOR_POS_X][s], A[ACTOR_POS_Y][s])) A[ACTOR_HP][s] -= 2;
  }
}

class BossChainInPlay : public GameFolder {};

TEST_F(BossChainInPlay, EachChainEndsAreaFourThroughItsWatcherOrItsClock) {
  const struct Case {
    const char* what;
    PresetPlayer player;
    bool practice;
    std::set<int32_t> forms;
    int32_t bit;     // -1: none
    int32_t spare;   // the form left to the time over (0: none)
  } cases[] = {
      {"RUEN in a new game", {1, 0}, false, {602, 603, 604}, 18, 0},
      {"RUEN in practice", {2, 6}, true, {602, 603, 604}, 18, 0},
      {"SYLKE in a new game", {3, 0}, false, {605, 606, 607}, 19, 0},
      {"SYLKE in practice", {3, 9}, true, {605, 606, 607}, 19, 0},
      {"QUISTARA in a new game", {3, 8}, false, {608, 609, 610}, 20, 0},
      {"QUISTARA in practice", {3, 8}, true, {608, 609, 610}, 20, 0},
      // A form left unharmed outlives the phase: no further form, no
      // watcher, no rival's bit; the clock ends the phase and the practice game.
      {"RUEN's last form timing out", {1, 0}, true, {602, 603, 604}, -1, 604},
      {"SYLKE's last form timing out", {3, 7}, true, {605, 606, 607}, -1, 607},
      {"QUISTARA's last form timing out", {3, 8}, true, {608, 609, 610}, -1, 610},
      {"SYLKE's second form timing out", {3, 9}, true, {605, 606}, -1, 606},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartGame();
    Config.breakFlags = 0;
    Config.storyDemoOff = 1;
    Watch watch;
    watch.spare = c.spare;
    session.onFrame = [&watch](const headless_session::FrameDigest&) {
      Steer(watch);
      if (AreaNumber == 5) HeadlessRequestClose();   // a new game flew on to area 5
    };
    session.stopAfterFrame = 20000;
    const PresetPlayer players[2] = {c.player, {0, 0}};
    const bool ended = headless_session::RecordGame(session, players, 4, c.practice);
    EXPECT_EQ(watch.forms, c.forms);
    EXPECT_EQ(watch.watcher, c.bit >= 0);
    if (c.bit >= 0) EXPECT_GE(watch.timeBonus, 1);   // the watcher ended the phase, not its clock
    else EXPECT_EQ(watch.timeBonus, 0);
    EXPECT_EQ(Config.breakFlags, c.bit >= 0 ? 1 << c.bit : 0);
    // A new game leaves for area 5; a practice game ends in its area.
    EXPECT_EQ(watch.lastArea, c.practice ? 4 : 5);
    EXPECT_EQ(ended, c.practice);
    EXPECT_LT(session.frameCount, 20000u);
    StopGame();
  }
}

}  // namespace
