#include "shell/loading_screen.h"

#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/menu_texts.h"
#include "shell/sprite_rects.h"

uint32_t ColourWhite = 0;
uint32_t EdgeColour = 0;
uint32_t ColourBlack = 0;
int32_t LoadingStep = 0;

void DrawLoadingScreen() {
  // Once a quit has been asked for, the loading shows nothing more: each
  // frame would wait for its flip while the program should be ending.
  if (QuitRequested()) return;
  DrawRectangle(0, 0, 640, 480, ColourBlack, 1);
  if (GraphHandles[SPRITE_LOADING_PICTURE] != 0) DrawGraph(220, 168, GraphHandles[SPRITE_LOADING_PICTURE], 1);

  // One tick more every frame: the bar shows how far the loaders have come.
  FrameCounter += 1;
  for (int32_t i = 0; i < FrameCounter; i++) {
    DrawRectangle(2 * i + 8, 464, 2 * i + 11, 479, EdgeColour, 1);
    DrawRectangle(2 * i + 9, 465, 2 * i + 10, 478, ColourWhite, 1);
  }

  // The newest line sits at y 450; older lines climb 14 pixels per step. Only
  // the start-up rows are ever shown, whatever the step says.
  for (int32_t i = 0; i <= LoadingStep + 1; i++) {
    const int row = TEXT_LOADING_LINES + i;
    if (row >= TEXT_RECORDS_ROWS) break;
    DrawStringDefaultFont(4, 436 - 14 * LoadingStep + 14 * i, MenuTexts[row], ColourWhite, EdgeColour);
  }
  FlipScreen();
}
