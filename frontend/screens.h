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
bool RunScoreRecords(int difficulty, int weapon);   // filters: difficulty + 1 (0 all), table (0 all)
bool RunRecordsDetail();
bool RunReplayBrowser();
bool RunConfigScreen();
bool RunMissionMenu();                // sets GameMode 1, 2, or 0 to go back
bool RunChallengeSelect();            // sets MissionNumber, or GameMode 0 to go back
bool RunEternalBabelMenu();           // sets MissionNumber >= 0 to start, or GameMode 0 to go back
// After a game.
bool RunGameResult();                 // true only when the window is closing
bool FinishMission();                 // always false
bool RunEnding(int picture);          // picture 1.. (0: none); false when the window is closing

// What the screens after a game book, without showing anything: a game
// played without anyone at the screens (the headless runner) books the same.
// The game result's booking is in frontend/game_result.h.
void BookMissionResult();             // all of the mission end but its silent wait
void BookEnding();                    // the clear: characters, completion count, no-continue clears

// The running time and the play time, as the records screens show them.
void DrawPlayTimes(int x, int y);

// Mission series state kept between the mission menus.
extern int32_t ChallengeCursor;
extern int32_t ChallengeArea;
extern bool ChallengeListMode;
extern bool LastReplayRecordable;
