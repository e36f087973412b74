// The title menu: the eight choices, help lines, credits and the attract rule.
#pragma once

#include <cstdint>

#include "battle/game_state.h"  // CreditsLeft, set here from the play time

enum TitleChoice : int {
  TITLE_NEW_GAME = 0,
  TITLE_CONTINUE = 1,
  TITLE_PRACTICE = 2,
  TITLE_MISSION_MODE = 3,
  TITLE_RESULT = 4,
  TITLE_REPLAY = 5,
  TITLE_CONFIG = 6,
  TITLE_QUIT_GAME = 7,
  TITLE_ATTRACT_DEMO = 8,
  TITLE_ITEMS = 8,
};

// Frames the menu waits, untouched or not, before it starts a demonstration.
constexpr int32_t TITLE_IDLE_FRAMES = 2000;

extern int32_t LastTitleChoice;
extern int32_t TotalTimeClock;

// The choice; 8 (attract demonstration) also when the window is closing.
int RunTitleMenu();
// Continues of the next normal game for a play time in seconds.
int32_t CreditsForPlayTime(int32_t playSeconds);
