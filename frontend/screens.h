// Every screen outside a game. Each runs its own loop of frames and returns
// to its caller; a true result means the window is closing (or, for the
// configuration screen, that a restart is due) unless said otherwise.
#pragma once

#include <cstdint>

// Before a game.
bool RunEntryScreen();                // players, characters, difficulty; false on cancel (and on a closing window)
bool RunMatrixSelect(int player);     // stores weapon 0..5 in the player's slot; false on cancel
bool RunRelicSelect(int player);      // weapon 7..9; false on cancel
bool RunStageSelect(int maxArea);     // sets AreaNumber; false on cancel
// Title choices.
bool RunScoreRecords(int difficulty, int weapon);
bool RunReplayBrowser();
bool RunConfigScreen();
bool RunMissionMenu();                // sets GameMode 1, 2, or 0 to go back
bool RunChallengeSelect();            // sets MissionNumber, or GameMode 0 to go back
bool RunEternalBabelMenu();           // sets MissionNumber >= 0 to start, or GameMode 0 to go back
// After a game.
bool RunGameResult();
bool FinishMission();
bool RunEnding(int picture);

// Mission series state kept between the mission menus.
extern int32_t ChallengeCursor;
extern int32_t ChallengeArea;
extern bool ChallengeListMode;
extern bool LastReplayRecordable;

// Until the entry and selection screens join the game, a caller that starts
// a game without a person (the headless runner, tests) names the players
// here: character 1..3 (0 = absent) and weapon 0..9. With no player named
// the entry screen backs out at once.
struct PresetPlayer {
  int32_t character;
  int32_t weapon;
};
extern PresetPlayer PresetPlayers[2];
extern int32_t PresetArea;            // the stage select's choice, 1..5
