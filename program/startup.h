// The program's entry point: start-up, the title loop that runs each chosen
// mode to its end, and shut-down.
#pragma once

#include <cstdint>

// Which stored demonstration plays next (0..5).
extern int32_t DemoCounter;

constexpr int DEMO_FILES = 6;

// Where each stored demonstration starts: area 7 is a DEMONIC CHALLENGE
// mission, of the mission number and character given (-1: a normal game).
struct DemoStart {
  int32_t area;
  int32_t mission;
  int32_t character;
};
inline constexpr DemoStart DEMO_STARTS[DEMO_FILES] = {
    {1, -1, 0}, {7, 7, 0}, {2, -1, 0}, {1, -1, 0}, {7, 17, 1}, {4, -1, 0},
};

// -1 when another game runs in this folder (said on standard error and in
// a box), the settings or records cannot be loaded or the library cannot
// start; 0 otherwise.
int WinMain();
// Puts the front end's screens into the battle's table of them.
void FillGameScreens();
// Starts the library and loads every resource: 0, or -1.
int InitSystem();
// The per-game flags the title loop resets before every choice.
void ResetForChoice();
// Runs the title menu and its choices until one ends the program. Returns
// with the library still running.
void RunTitleLoop();
// Starts the game of the stream loaded for playback as the replay browser
// and the demonstrations do: area 7 is a DEMONIC CHALLENGE mission (its
// MissionNumber and MissionCharacter set by the loader). False when the
// start was refused.
bool StartReplayedGame();
// Plays the next stored demonstration (the title's attract choice): the
// result of its game loop, false when the file is missing or refused.
bool RunAttractDemo();
