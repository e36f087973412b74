// What every screen outside a game shares: opening, menu input with its
// press rule, the fades and the end of a frame.
#pragma once

#include <cstdint>

// Frames of the exit fade: a screen left by a press ends after the frame in
// which its exit counter reached this.
constexpr int SCREEN_EXIT_FRAMES = 31;
constexpr int SCREEN_FADE_IN_FRAMES = 32;

// FrameCounter = 0, then one AdvanceFrameCounter.
void OpenScreen();
// PrevPadBits = PadBits; PadBits = ReadMenuInput().
void ReadScreenInput();
// A menu press counts only when no button at all was held in the previous frame.
inline bool MenuPressAllowed(int32_t prevPadBits) { return prevPadBits == 0; }
// Black over the whole screen at 255 - 8 x FrameCounter while FrameCounter < 32.
void DrawScreenFadeIn();
// While exitCounter > 0: exitCounter + 1, black over the screen at 8 x exitCounter (at most 255).
void StepScreenExitFade(int& exitCounter);
// Black (or any colour) over the whole 640x480 screen with the library's alpha blend.
void DrawScreenCover(uint32_t colour, int alpha);

// Sound effects of the screens: a cursor move, a game about to start, a
// confirm or a back-out.
enum ScreenSound : int { SOUND_CURSOR = 2, SOUND_START = 13, SOUND_CONFIRM = 16 };

// A record's weapon code (weapon + 1: 1..10) as its icon at (x, y): nothing
// for 0 or less, "?" for a code no weapon has (the records and replay files
// may hold any word).
constexpr int WEAPON_CODES = 10;
void DrawWeaponCode(int x, int y, int32_t code);

// Pictures shared by the screens.
enum ScreenSprite : int {
  SPRITE_PERCENT = 11,
  SPRITE_LIFE_ICON = 84,
  SPRITE_WEAPON_ICONS = 132,        // + weapon + 1
  SPRITE_AUTO_BOMB_ICON = 143,
  SPRITE_MENU_BACKGROUND = 4093,
  SPRITE_SELECTION_BAR = 4094,
  SPRITE_TITLE_BACKGROUND = 4095,
};
