// The shared table of interface texts: menu items, option values, help lines,
// tally labels, popup words and the start-up lines. Screens pick a row by a
// group's first row plus an offset, so the row order is fixed. UTF-8.
#pragma once

constexpr int MENU_TEXT_ROWS = 168;        // rows 160..167 are null
extern const char* const MenuTexts[MENU_TEXT_ROWS];

enum MenuTextRow : int {
  TEXT_TITLE_ITEMS = 0,          // title item 0..7
  TEXT_CONFIG_ROWS = 8,          // configuration row 0..10 (18 also EXIT of key assign)
  TEXT_DIFFICULTY_NAMES = 19,    // difficulty 0..3
  TEXT_ON_OFF = 23,              // 0 ON, 1 OFF
  TEXT_FRAME_RATES = 25,
  TEXT_COLOUR_BITS = 27,
  TEXT_FRAME_CONTROLS = 29,
  TEXT_CHARACTER_NAMES = 32,     // reached as 31 + character 1..3; 31 + 7 = duet play
  TEXT_PUSH_ENTRY = 35,
  TEXT_PLAYER_LABELS = 36,       // player 0..1
  TEXT_DUET_PLAY = 38,
  TEXT_LIFE_UP = 39,
  TEXT_KEY_ACTIONS = 40,         // action 0..5, then 47
  TEXT_TALLY_ROWS = 48,          // tally row 0..9
  TEXT_DIFFICULTY_SHORT = 58,    // difficulty 0..4, then TOTAL
  TEXT_TITLE_HELP = 64,
  TEXT_CONFIG_HELP = 72,
  TEXT_DIFFICULTY_HELP = 83,
  TEXT_RECORDS_HELP = 88,
  TEXT_RELIC_HELP = 93,
  TEXT_CHARACTER_HELP = 96,      // reached as 95 + character 1..3
  TEXT_MISSION_MODES = 99,
  TEXT_KEY_HELP = 104,
  TEXT_MATRIX_HELP = 112,
  TEXT_WEAPON_NAMES = 120,       // reached as 119 + weapon + 1
  TEXT_LOADING_LINES = 130,
  TEXT_RECORDS_ROWS = 136,
  TEXT_CHAIN_POPUPS = 151,       // chain level 0..8
  TEXT_NULL_ROWS = 160,
};
