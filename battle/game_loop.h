// The game frame, repeated from a game's start to its end, and what follows
// the game.
#pragma once

#include <cstdint>

#include "shell/loading_screen.h"

// Frames per second x 100 over the last 60 frames. Once a game runs, the
// loading screen's step counter is free and serves as this meter.
inline int32_t& FpsX100 = LoadingStep;

// Runs a started game to its end. True when the window is closing (the game
// is then dropped without its after-game steps); false after a game that
// ended normally.
bool RunGameLoop(int choice);

// Called once at the end of every game frame that runs to its end (the
// game's last frame included, not one cut short by a closing window): the
// headless runner takes its per-frame digests here. Unset in the game.
extern void (*GameFrameObserver)();
