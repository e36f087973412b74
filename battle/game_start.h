// Setting up a game before its loop runs: players, replay header,
// difficulty, lives, PhaseLevel and the first area.
#pragma once

// NEW GAME, CONTINUE, PRACTICE and their playback. False when a screen was
// cancelled or the replay header was refused.
bool StartNormalGame(int choice);
// A DEMONIC CHALLENGE mission (ModeCharacter and MissionNumber set by the caller).
bool StartDemonicChallenge(int choice);
// Eternal babel.
bool StartEternalBabel(int choice);
// The weapon choice of a new normal game; the last chooser's result.
bool ChooseWeaponsForNewGame();

// PhaseLevel at the start of a game of each difficulty.
constexpr int START_PHASE_LEVEL[4] = {1, 6, 11, 21};
