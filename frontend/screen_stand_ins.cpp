// Screens that have not joined the game yet. Each returns to its caller at
// once as a backed-out screen would. A screen's own module replaces its
// entry here.
#include "battle/game_state.h"
#include "frontend/screens.h"
#include "shell/replay.h"

int32_t ChallengeCursor = 0;
int32_t ChallengeArea = 0;
bool ChallengeListMode = false;
bool LastReplayRecordable = false;

bool RunReplayBrowser() {
  ReplayPlayback = false;
  return false;
}
bool RunMissionMenu() {
  GameMode = 0;
  return false;
}
bool RunChallengeSelect() {
  GameMode = 0;
  return false;
}
bool RunEternalBabelMenu() {
  GameMode = 0;
  return false;
}
