// The front-end screens a game shows before its first frame and after its
// last. The front end lies above the battle, so the battle calls them
// through this table, which the program fills at start (FillGameScreens).
#pragma once

struct GameScreenTable {
  // Before a game; each false on cancel.
  bool (*RunEntryScreen)();
  bool (*RunMatrixSelect)(int player);
  bool (*RunRelicSelect)(int player);
  bool (*RunStageSelect)(int maxArea);
  // After a game.
  bool (*RunGameResult)();
  bool (*FinishMission)();
  bool (*RunEnding)(int picture);
};

extern GameScreenTable GameScreens;
