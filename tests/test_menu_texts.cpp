// The rows of the shared text table that screens reach by group and offset.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/menu_texts.h"

namespace {

// Rows are reached as a group's first row plus an offset; some groups appear here only as numbers.
// EXPECT_STREQ compares contents, so a null row fails too.
TEST(MenuTexts, NamedRows) {
  struct Row {
    int row;
    const char* text;
  };
  const Row kRows[] = {
      {TEXT_TITLE_ITEMS + 0, "NEW GAME"},
      {TEXT_TITLE_ITEMS + 7, "QUIT GAME"},
      {TEXT_CONFIG_ROWS + 2, "FLUUSCREEN MODE"},
      {TEXT_CONFIG_ROWS + 10, "EXIT"},
      {TEXT_DIFFICULTY_NAMES + 3, "DEMONIC"},
      {TEXT_FRAME_CONTROLS + 2, "NONWAIT"},
      {31 + 1, "sylke dornwick"},
      {31 + 3, "ruen sevrin"},
      {31 + 7, "duet play"},
      {TEXT_LIFE_UP, "LIFE UP"},
      {TEXT_KEY_ACTIONS + 7, "DEFAULT SETTING"},
      {TEXT_TALLY_ROWS + 9, "TIME LEFT"},
      {TEXT_DIFFICULTY_SHORT + 5, "TOTAL"},
      {TEXT_TITLE_HELP, "最初からプレイ"},
      {TEXT_CONFIG_HELP + 10, "ひとつ前の画面に戻ります"},
      {TEXT_DIFFICULTY_HELP + 3, "ケポリトへようこそ!!地獄をみよ!!(PhaseLevel:21固定)"},
      {TEXT_RECORDS_HELP + 2, "\xE3\x80\x80Ｃ：各種記録詳細一覧"},
      {95 + 2, "\xE3\x80\x80重火力広範囲タイプ・初級者向け"},
      {TEXT_MISSION_MODES + 3, "bullet labyrinth"},
      {TEXT_MATRIX_HELP + 2, "Mind Over MAtter: 時間停止\xE3\x80\x80RELOAD:激遅"},
      {119 + 0 + 1, "MATRIX RUBY"},
      {119 + 9 + 1, "IKARUGA"},
      {TEXT_LOADING_LINES, "KESTRAVAN ver1.01"},
      {TEXT_LOADING_LINES + 5, "ゲーム起動開始..."},
      {TEXT_RECORDS_ROWS + 14, "PRACTICE"},
      {TEXT_CHAIN_POPUPS + 8, "MAXCHAIN"},
  };
  for (const Row& r : kRows) EXPECT_STREQ(MenuTexts[r.row], r.text) << "row " << r.row;
}

TEST(MenuTexts, EmptyAndNullRows) {
  // These rows hold empty strings, not null pointers.
  for (int row : {87, 91, 103, 110, 118, 119, 151}) EXPECT_STREQ(MenuTexts[row], "") << "row " << row;
  // The table is non-null below TEXT_NULL_ROWS and null from there up to MENU_TEXT_ROWS.
  for (int row = 0; row < TEXT_NULL_ROWS; row++) EXPECT_NE(MenuTexts[row], nullptr) << "row " << row;
  for (int row = TEXT_NULL_ROWS; row < MENU_TEXT_ROWS; row++) EXPECT_EQ(MenuTexts[row], nullptr) << "row " << row;
  // Row 150 repeats row 2's text; STREQ checks the text, not that both rows share one pointer.
  EXPECT_STREQ(MenuTexts[150], MenuTexts[2]);
}

// The weapon rows of the records grid are padded with '/' to one width.
TEST(MenuTexts, RecordsGridLabelsShareOneWidth) {
  // strlen counts bytes, so every row from 136 to 145 except 142 must be exactly 12 bytes long.
  for (int row = 136; row <= 145; row++) {
    if (row == 142) continue;  // "quistara" stands alone
    EXPECT_EQ(std::strlen(MenuTexts[row]), 12u) << MenuTexts[row];
  }
}

}  // namespace
