// The loading screen shown while the game starts: the loading picture, a
// progress bar that grows one tick per frame drawn, and the start-up lines.
#pragma once

#include <cstdint>

extern uint32_t ColourWhite;   // (255, 255, 255), set once the library runs
extern uint32_t EdgeColour;    // (63, 0, 127), the edge of default-font texts
extern uint32_t ColourBlack;   // 0
// Start-up lines shown beyond the first two. Once a game runs the same word
// serves as the frame-rate meter and every area start resets it.
extern int32_t LoadingStep;

// Draws and presents one frame of the loading screen.
void DrawLoadingScreen();
