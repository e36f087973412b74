// The configuration screen (RunConfigScreen, declared with the other
// screens) and the key assignment nested in it.
#pragma once

#include <cstdint>

// Rows of the configuration screen: row r edits Config word 34 + r.
constexpr int CONFIG_ROWS = 11;
constexpr int CONFIG_ROW_DEFAULT_LIVES = 0;
constexpr int CONFIG_ROW_STORY_DEMO = 6;
constexpr int CONFIG_ROW_BGM_VOLUME = 7;
constexpr int CONFIG_ROW_SE_VOLUME = 8;
constexpr int CONFIG_ROW_KEY_ASSIGN = 9;
constexpr int CONFIG_ROW_EXIT = 10;

// The largest value of each row; every row stops at 0 below, DEFAULT LIVES
// at 1. KEY ASSIGN and EXIT keep no value.
extern const int32_t ConfigRowMax[CONFIG_ROWS];

// A row's setting as the screen shows and edits it: the word held to the
// row's range, so that a damaged settings file never picks a text or an
// icon count outside the row's own.
int32_t ConfigRowValue(int row);

// Rows of the key-assignment screen: the six actions, the unused row of
// "SEMI AUTO RAPID", DEFAULT SETTING and EXIT.
constexpr int KEY_ROWS = 9;
constexpr int KEY_ROW_UNUSED = 6;
constexpr int KEY_ROW_DEFAULTS = 7;
constexpr int KEY_ROW_EXIT = 8;

// The button number shown for a raw key mask: 1..10 for the ten masks
// 0x10..0x2000 (0x400 shows 8 and 0x800 shows 7), 0 for anything else.
int GetPadButtonNumber(int32_t mask);

// Edits Config.keyMasks and Config.padIndex in memory (the configuration
// screen saves them). True when the window is closing, and when left.
bool RunKeyAssign();
