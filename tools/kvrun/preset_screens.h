// Games played without anyone at the screens: the headless runner and the
// tests of the battle name the players, their weapons and the practice area
// beforehand, and a game's end is booked (records, the replay's end block)
// without the pages that would wait for a person. UsePresetScreens puts
// these in the battle's table of screens in place of the front end's;
// FillGameScreens puts the front end's back.
#pragma once

#include <cstdint>

#include "battle/game_screens.h"
#include "battle/players/familiars.h"
#include "battle/game_state.h"
#include "battle/players/player.h"
#include "battle/pools.h"
#include "frontend/game_result.h"
#include "frontend/screens.h"
#include "shell/sound.h"

// Character 1..3 (0 = absent) and weapon 0..9 of each player.
struct PresetPlayer {
  int32_t character;
  int32_t weapon;
};
inline PresetPlayer PresetPlayers[2] = {};
inline int32_t PresetArea = 1;   // the stage select's choice, 1..5

namespace preset_screens {

// The players named join; with nobody named the entry is backed out of.
inline bool Entry() {
  // As the entry screen: the objects of a game before are cleared.
  ResetActors();
  PlayerSlots[0] = PlayerSlots[1] = 0;
  ShieldFamiliarSlot = 0;
  bool any = false;
  for (int p = 0; p < 2; p++) {
    const int32_t character = PresetPlayers[p].character;
    if (character < 1 || character > 3) continue;
    SpawnPlayer(p, character);
    any = true;
  }
  if (!any) PracticeMode = false;
  return any;
}

inline bool TakeWeapon(int player, int32_t first, int32_t last) {
  const int32_t slot = PresentPlayerSlot(player);
  const int32_t weapon = PresetPlayers[player & 1].weapon;
  if (slot > 0) ActorPool.field[PLAYER_WEAPON][slot] = (weapon >= first && weapon <= last) ? weapon : first;
  return true;
}
inline bool Matrix(int player) { return TakeWeapon(player, 0, 5); }
inline bool Relic(int player) { return TakeWeapon(player, 7, 9); }

inline bool Stage(int maxArea) {
  AreaNumber = (PresetArea >= 1 && PresetArea <= maxArea) ? PresetArea : 1;
  return true;
}

inline bool Result() {
  BookGameResult();
  return false;
}

inline bool Mission() {
  BookMissionResult();
  LastReplayRecordable = true;
  StopAllMusic();
  return false;
}

inline bool Ending(int) {
  BookEnding();
  return true;
}

}  // namespace preset_screens

inline void UsePresetScreens() {
  GameScreens = GameScreenTable{
      .RunEntryScreen = preset_screens::Entry,
      .RunMatrixSelect = preset_screens::Matrix,
      .RunRelicSelect = preset_screens::Relic,
      .RunStageSelect = preset_screens::Stage,
      .RunGameResult = preset_screens::Result,
      .FinishMission = preset_screens::Mission,
      .RunEnding = preset_screens::Ending,
  };
}
