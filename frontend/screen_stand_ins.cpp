// Screens that have not joined the game yet. Each returns to its caller at
// once as a backed-out screen would; the game's end writes the replay's end
// record so every recorded stream stays complete. A screen's own module
// replaces its entry here.
#include "battle/game_state.h"
#include "battle/player.h"
#include "battle/pools.h"
#include "frontend/screens.h"
#include "shell/hiscore.h"
#include "shell/replay.h"

int32_t ChallengeCursor = 0;
int32_t ChallengeArea = 0;
bool ChallengeListMode = false;
bool LastReplayRecordable = false;
PresetPlayer PresetPlayers[2] = {};
int32_t PresetArea = 1;

namespace {

void PutEndRecord() {
  ScoreRecord record{};
  int weaponsShift = 0;
  for (int p = 0; p < 2; p++, weaponsShift += 4) {
    int32_t slot = PresentPlayerSlot(p);
    if (slot <= 0) continue;
    record.score += ActorPool.field[PLAYER_SCORE][slot];
    record.weapons |= (ActorPool.field[PLAYER_WEAPON][slot] + 1) << weaponsShift;
  }
  record.levels = Difficulty * 256 + PhaseLevel;
  record.lifeSetting = StartLives + (NoAutoBomb == 0 ? 16 : 0);
  if (GameFrames < 1) GameFrames = 1;
  SlowdownPercent = SlowFrames * 100 / GameFrames;
  record.slowdown = SlowdownPercent;
  record.maxCombo = MaxCombo;
  record.maxMultiplier = MaxMultiplier;
  record.progress = ContinuesUsed * 65536 + AreaNumber * 256 + BreakCount;
  PutReplayWord(REPLAY_END_MARKER);
  const int32_t* words = reinterpret_cast<const int32_t*>(&record);
  for (int i = 0; i < SCORE_RECORD_WORDS; i++) PutReplayWord(words[i]);
}

}  // namespace

bool RunEntryScreen() {
  // Only the players who join now take part: a slot left from the game
  // before must not stand for an absent player.
  PlayerSlots[0] = PlayerSlots[1] = 0;
  bool any = false;
  for (int p = 0; p < 2; p++) {
    int character = PresetPlayers[p].character;
    if (character < 1 || character > 3) continue;
    SpawnPlayer(p, character);
    any = true;
  }
  if (!any) PracticeMode = false;
  return any;
}

bool RunMatrixSelect(int player) {
  int32_t slot = PresentPlayerSlot(player);
  int32_t weapon = PresetPlayers[player & 1].weapon;
  if (slot > 0) ActorPool.field[PLAYER_WEAPON][slot] = (weapon >= 0 && weapon <= 5) ? weapon : 0;
  return true;
}

bool RunRelicSelect(int player) {
  int32_t slot = PresentPlayerSlot(player);
  int32_t weapon = PresetPlayers[player & 1].weapon;
  if (slot > 0) ActorPool.field[PLAYER_WEAPON][slot] = (weapon >= 7 && weapon <= 9) ? weapon : 7;
  return true;
}

bool RunStageSelect(int maxArea) {
  AreaNumber = (PresetArea >= 1 && PresetArea <= maxArea) ? PresetArea : 1;
  return true;
}

bool RunScoreRecords(int, int) { return false; }
bool RunConfigScreen() { return false; }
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

bool RunGameResult() {
  ResetActorsKeepPlayers();
  ResetObjectPools();
  PutEndRecord();
  return false;
}

bool FinishMission() {
  PutEndRecord();
  return false;
}

bool RunEnding(int) { return false; }
