#include "battle/game_start.h"

#include "battle/area/area_controller.h"
#include "battle/area/bonus_puzzle.h"
#include "battle/area/hud.h"
#include "battle/bosses/boss_primrose.h"
#include "battle/game_screens.h"
#include "battle/game_state.h"
#include "battle/players/player.h"
#include "battle/pools.h"
#include "battle/replay_headers.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/hiscore.h"
#include "shell/replay.h"

namespace {

constexpr int32_t WEAPON_CHARACTER_2 = 6;

int CharacterOfWeapon(int32_t weapon) {
  if (weapon <= 5) return 1;
  if (weapon == WEAPON_CHARACTER_2) return 2;
  return 3;
}

int32_t ClampDifficulty(int32_t difficulty) { return ClampToRange(difficulty, 0, 3); }

// One play under the weapon and difficulty, and one credit.
void CountPlay(int32_t weapon) {
  CountOneMore(PlaysByWeapon(weapon, Difficulty));
  CountOneMore(Hiscore.totalCredits[ClampDifficulty(Difficulty)]);
}

void ClearGameCounters() {
  BombCount = 0;
  AutoBombCount = 0;
  TotalFrict = 0;
  MissCount = 0;
  GemsCollected = 0;
  MaxCombo = 0;
  MaxMultiplier = 0;
  BreakCount = 0;
  ShootDowns = 0;
  SlowdownPercent = 0;
  GameFrames = 0;
  SlowFrames = 0;
  for (int p = 0; p < 2; p++) {
    TallyBasicBonus[p] = 0;
    AreaMagnify[p] = 0;
    BonusRevision[p] = 0;
    PendingBonus[p] = 0;
    // The result page shows this game's activity only.
    ActivityCounter[p] = 0;
  }
}

void StartGameValues(int32_t gemValue, int32_t gemValueMax) {
  GemValue = gemValue;
  GemValueMax = gemValueMax;
  EndingPicture = 0;
  GameCleared = false;
  ImpactPause = 0;
  ClearGameCounters();
  ResetPuzzleState();   // nothing of the last game's puzzle reaches this one
  ClearBossCellGrid();  // nor of its cell grid
  // A practice game plays back by practice's rules.
  PracticeReplay = ReplayPlayback && GameMode == GAME_MODE_NORMAL && IsPracticeReplay();
  GameStartTime = GetTimeMilliseconds(0);
}

// The single player of a mission, in a slot of its own.
void SpawnMissionPlayer() {
  int slot = AllocActor();
  RespawnPlayerInSlot(0, ModeCharacter + 1, slot);
  if (slot > 0) ActorPool.field[PLAYER_WEAPON][slot] = 0;
  PlayerSlots[1] = 0;
}

}  // namespace

bool ChooseWeaponsForNewGame() {
  NoAutoBomb = Config.autoBombOff;
  Difficulty = ClampedDifficulty();
  StartLives = ClampedDefaultLives();
  bool result = true;
  for (int p = 0; p < 2; p++) {
    int32_t slot = PlayerSlots[p];
    if (slot <= 0 || slot >= ACTOR_SLOTS) continue;
    int32_t character = ActorPool.field[PLAYER_CHARACTER][slot];
    if (character == 1) {
      result = GameScreens.RunMatrixSelect(p);
    } else if (character == 2) {
      ActorPool.field[PLAYER_WEAPON][slot] = WEAPON_CHARACTER_2;
    } else if (character == 3) {
      result = GameScreens.RunRelicSelect(p);
    }
    if (character > 0 && result && !PracticeMode) CountPlay(ActorPool.field[PLAYER_WEAPON][slot]);
  }
  return result;
}

bool StartNormalGame(int /*choice*/) {
  AreaPhase = 1;
  if (ContinuesUsed != 0 && Config.continueCode > 0) {
    int32_t code = Config.continueCode;
    // Only the players named by the code take part: a slot left from an
    // earlier game must not stand for an absent player.
    PlayerSlots[0] = PlayerSlots[1] = 0;
    Difficulty = ClampDifficulty((code >> 12) & 15);
    for (int p = 0; p < 2; p++) {
      int32_t w = (code >> (4 + 4 * p)) & 15;
      if (w < 1 || w > 10) continue;
      int32_t weapon = w - 1;
      int slot = SpawnPlayer(p, CharacterOfWeapon(weapon));
      if (slot > 0) ActorPool.field[PLAYER_WEAPON][slot] = weapon;
      CountPlay(weapon);
    }
    NoAutoBomb = Config.autoBombOff;
    StartLives = ClampedDefaultLives();
  } else if (!ReplayPlayback) {
    if (!GameScreens.RunEntryScreen()) return false;
    if (!ChooseWeaponsForNewGame()) return false;
  }
  if (!SyncReplayGameHeader()) return false;
  if (PracticeMode) {
    if (!GameScreens.RunStageSelect(5)) return false;
    CountOneMore(Hiscore.practicePlays[ClampDifficulty(Difficulty)]);
  }
  PhaseLevel = START_PHASE_LEVEL[ClampDifficulty(Difficulty)];
  StartGameValues(0, 1000);
  if (ReplayPlayback) SeekReplayToArea(AreaNumber);
  StartArea();
  return true;
}

bool StartDemonicChallenge(int /*choice*/) {
  AreaPhase = 4;
  AreaNumber = 7;
  NoAutoBomb = 1;
  StartLives = 1;
  SpawnMissionPlayer();
  if (!SyncReplayGameHeader()) return false;
  // Set after the header, which carries the difficulty current before.
  PhaseLevel = 21;
  Difficulty = 3;
  StartGameValues(0, 9999);
  StartArea();
  return true;
}

bool StartEternalBabel(int /*choice*/) {
  AreaPhase = 1;
  AreaNumber = 8;
  NoAutoBomb = 1;
  StartLives = 3;
  PhaseLevel = 1;
  Difficulty = 1;
  SpawnMissionPlayer();
  if (!SyncReplayGameHeader()) return false;
  StartGameValues(1, 1);
  StartArea();
  return true;
}
