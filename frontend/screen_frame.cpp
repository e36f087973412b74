/*
 * Shared frame helpers for the menu screens: opening resets the frame counter, each frame keeps
 * the previous pad bits so presses can be told from holds, and a full-screen black cover drives
 * both the fade in and the exit fade.
 */
#include "frontend/screen_frame.h"

#include "platform/platform.h"
#include "shell/bitmap_font.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/loading_screen.h"

void OpenScreen() {
  FrameCounter = 0;
  AdvanceFrameCounter();
}

void ReadScreenInput() {
  PrevPadBits = PadBits;
  PadBits = ReadMenuInput();
}

void DrawScreenCover(uint32_t colour, int alpha) {
  if (alpha <= 0) return;
  SetBlendingMode(BLEND_ALPHA, alpha > 255 ? 255 : alpha);
  DrawRectangle(0, 0, 640, 480, colour, 1);
  SetBlendingMode(BLEND_NONE, 255);
}

void DrawScreenFadeIn() {
  if (FrameCounter < SCREEN_FADE_IN_FRAMES) DrawScreenCover(ColourBlack, 255 - 8 * FrameCounter);
}

void StepScreenExitFade(int& exitCounter) {
  if (exitCounter <= 0) return;
  exitCounter += 1;
  // The counter is raised before drawing, so the first exit frame draws alpha 16 and counter 31
  // draws 248; DrawScreenCover clamps anything over 255.
  DrawScreenCover(ColourBlack, 8 * exitCounter);
}

void DrawWeaponCode(int x, int y, int32_t code) {
  if (code <= 0) return;
  if (code <= WEAPON_CODES) {
    DrawGraph(x, y, GraphHandles[SPRITE_WEAPON_ICONS + code], 1);
  } else {
    DrawText(x, y, "?");
  }
}
