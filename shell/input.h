// Keyboard and joypad bits mapped to the game's logical buttons through the
// per-player key-assignment masks, and the live pad state kept per pad index
// for held and newly-pressed tests.
#pragma once

#include <cstdint>

// Logical buttons: a 16-bit set per player.
enum Button : int32_t {
  BTN_DOWN = 0x1,
  BTN_LEFT = 0x2,
  BTN_RIGHT = 0x4,
  BTN_UP = 0x8,
  BTN_SHOT = 0x10,          // also menu confirm
  BTN_MANA_ACTION = 0x20,   // also menu cancel
  BTN_BOMB = 0x40,
  BTN_FLIP_TURN = 0x80,
  BTN_SLOW_MOVE = 0x100,
  BTN_PAUSE = 0x1000,
};
constexpr int32_t BTN_DIRECTIONS = 0xF;
constexpr int PAD_INDEXES = 4;   // one input type per pad index

// Joypads found at start-up (the keyboard is not counted).
extern int32_t JoypadCount;
// Logical buttons of each pad index at the latest poll, and before it.
extern int32_t PadState[PAD_INDEXES];
extern int32_t PrevPadState[PAD_INDEXES];
// This frame's buttons: a game frame's two-player word, one player's half
// while that player updates, or a screen's menu input; and the previous one.
extern int32_t PadBits;
extern int32_t PrevPadBits;

// The logical buttons of a raw input word with player 1's masks (row < 1)
// or player 2's (row >= 1). Raw button bits never pass through unmapped.
int32_t MapPadToButtons(int32_t raw, int row);
// The raw input word of a pad index's device (0 for an index out of range).
int32_t ReadPadRaw(int padIndex);
// Refreshes PadState/PrevPadState of every pad index whose input type is not
// 0 (index 0 with player 1's masks, the others with player 2's).
void PollAllPads();
// 1 when the button is newly pressed on the pad (no button at all was held in
// both the previous and the latest poll), or held and held != 0; else 0.
uint8_t TestButton(int32_t mask, int padIndex, uint8_t held);
// Logical buttons of pad indexes 0 and 1 combined, read fresh.
int32_t ReadMenuInput();
// Raw input words of pad indexes 0 and 1 combined.
int32_t ReadRawMenuInput();
