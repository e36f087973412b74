/*
 * Tests how raw keyboard and joypad bits become logical buttons through the global Config masks,
 * how TestButton reads presses from PadState and PrevPadState, and how polling fills those states
 * on a headless platform. Each test sets Config itself with SetDefaultInputSettings, because all
 * tests share the same globals. The LivePads fixture starts the headless platform and StartDxLib
 * before any polling and ends them in TearDown. Each PollAllPads call turns the current state into
 * the previous one, so the number and order of polls decides what TestButton reports.
 */
#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/input.h"

namespace {

// Raw keyboard bits.
constexpr int32_t KEY_Z = 0x10, KEY_X = 0x20, KEY_A = 0x80, KEY_W = 0x800, KEY_ESC = 0x1000, KEY_SPACE = 0x2000;
// Arrow directions take the low four bits, so the raw value 0xF in DefaultMasks holds all four and
// maps to the four direction buttons.
constexpr int32_t ARROW_DOWN = 0x1, ARROW_LEFT = 0x2;

void SetDefaultInputSettings() {
  // Each player's row holds six key masks. Repeating this table with i % 6 gives players 1 and 2
  // (entries 0..5 and 6..11) the same keys. Entries 0 and 4 both hold 0x10, which is why Z maps to
  // two buttons.
  const int32_t masks[6] = {0x10, 0x20, 0x40, 0x800, 0x10, 0x1000};
  for (int i = 0; i < 12; ++i) Config.keyMasks[i] = masks[i % 6];
  Config.inputTypes[0] = 0x1001;
  Config.inputTypes[1] = 2;
  // Pad indexes 2 and 3 get input type 0, and LivePads expects their state to stay 0.
  Config.inputTypes[2] = 0;
  Config.inputTypes[3] = 0;
  Config.padIndex[0] = 0;
  Config.padIndex[1] = 1;
}

TEST(InputMapping, DefaultMasks) {
  SetDefaultInputSettings();
  struct Case { int32_t raw; int32_t buttons; };
  const Case cases[] = {
      {KEY_Z, BTN_SHOT | BTN_SLOW_MOVE},   // SLOW MOVE shares SHOT's key
      {KEY_X, BTN_MANA_ACTION},
      {KEY_W, BTN_FLIP_TURN},
      {KEY_A, 0},
      {KEY_SPACE, 0},
      {KEY_ESC | ARROW_LEFT, BTN_PAUSE | BTN_LEFT},
      {0xF, BTN_DOWN | BTN_LEFT | BTN_RIGHT | BTN_UP},
      {-1, 0x11FF},                      // no bit outside the logical set
  };
  for (const Case& c : cases) {
    // Both rows must agree, because the defaults give both players the same masks.
    EXPECT_EQ(MapPadToButtons(c.raw, 0), c.buttons) << std::hex << c.raw;
    EXPECT_EQ(MapPadToButtons(c.raw, 1), c.buttons) << std::hex << c.raw;
  }
}

TEST(InputMapping, RowsChooseThePlayersMasksAndZeroNeverMatches) {
  SetDefaultInputSettings();
  // Player 2's masks start at entry 6, so 6 + KEY_SHOT is player 2's shot key.
  Config.keyMasks[6 + KEY_SHOT] = KEY_A;   // player 2 shoots with A
  Config.keyMasks[KEY_BOMB] = 0;           // player 1 has no bomb key
  EXPECT_EQ(MapPadToButtons(KEY_A, 0), 0);
  EXPECT_EQ(MapPadToButtons(KEY_A, 1), BTN_SHOT);
  EXPECT_EQ(MapPadToButtons(KEY_A, 3), BTN_SHOT);   // every row from 1 up is player 2
  EXPECT_EQ(MapPadToButtons(-1, 0) & BTN_BOMB, 0);
  // A negative row maps nothing, even for a bit that row 0 would map.
  EXPECT_EQ(MapPadToButtons(0x40, -1), 0);
}

// Without the held flag, the cases show that a press counts only when the mask is down now and no
// bit is down in both polls. Previous DOWN with current DOWN|PAUSE gives 0, while previous DOWN
// with current PAUSE gives 1. With held set, only the current state matters.
TEST(InputMapping, TestButtonSeesPressesOnlyAfterAnEmptyPoll) {
  struct Case { int32_t prev, cur, mask; uint8_t held; uint8_t result; };
  const Case cases[] = {
      {0, BTN_PAUSE, BTN_PAUSE, 0, 1},                       // first poll with Esc down
      {BTN_PAUSE, BTN_PAUSE, BTN_PAUSE, 0, 0},               // still down
      {BTN_DOWN, BTN_DOWN | BTN_PAUSE, BTN_PAUSE, 0, 0},     // a direction held through both polls
      {BTN_DOWN, BTN_PAUSE, BTN_PAUSE, 0, 1},                // released in between
      {BTN_SHOT, BTN_SHOT, BTN_SHOT, 1, 1},                  // held test
      {0, BTN_SHOT, BTN_PAUSE, 1, 0},
  };
  for (const Case& c : cases) {
    PrevPadState[0] = c.prev;
    PadState[0] = c.cur;
    EXPECT_EQ(TestButton(c.mask, 0, c.held), c.result) << std::hex << c.prev << " -> " << c.cur;
  }
  // Pad indexes 4 and -1 give 0 even with held set.
  EXPECT_EQ(TestButton(BTN_SHOT, 4, 1), 0);
  EXPECT_EQ(TestButton(BTN_SHOT, -1, 1), 0);
}

class LivePads : public ::testing::Test {
 protected:
  // Brings up the headless platform, without rendering and with the given number of joypads,
  // before StartDxLib. It then resets the settings and clears every pad's states so that globals
  // from earlier tests don't carry over.
  void Start(int joypads) {
    HeadlessOptions options;
    options.render = false;
    options.joypadCount = joypads;
    HeadlessStart(options);
    ASSERT_EQ(StartDxLib(), 0);
    SetDefaultInputSettings();
    for (int i = 0; i < PAD_INDEXES; ++i) PadState[i] = PrevPadState[i] = 0;
  }
  void TearDown() override { EndDxLib(); }
};

TEST_F(LivePads, KeyboardIsPolledWithoutAnyJoypad) {
  Start(0);
  JoypadCount = GetJoypadCount();
  ASSERT_EQ(JoypadCount, 0);
  // This first poll, with nothing down, leaves a zero state that becomes the previous one, so the
  // Esc press on the next poll counts as new.
  PollAllPads();
  HeadlessSetRawInput(0, KEY_ESC);
  PollAllPads();
  EXPECT_EQ(PadState[0], BTN_PAUSE);
  EXPECT_EQ(TestButton(BTN_PAUSE, 0, 0), 1);
  // A third poll with Esc still down makes the previous and current states equal, so only the held
  // test still reports Esc.
  PollAllPads();
  EXPECT_EQ(TestButton(BTN_PAUSE, 0, 0), 0);
  EXPECT_EQ(TestButton(BTN_PAUSE, 0, 1), 1);
  // Pad indexes with input type 0 read nothing and are left alone.
  EXPECT_EQ(PadState[2], 0);
  EXPECT_EQ(PadState[3], 0);
}

TEST_F(LivePads, JoypadButtonZeroEqualsZ) {
  Start(2);
  HeadlessSetRawInput(0, KEY_Z);
  PollAllPads();
  const int32_t fromKeyboard = PadState[0];
  HeadlessSetRawInput(0, 0);
  // Raw bit 0x10 of joypad 1 is its button 0 and equals KEY_Z's bit, so pad index 0 ends with the
  // same buttons from either source.
  HeadlessSetRawInput(1, 0x10);   // button 0 of joypad 1
  PollAllPads();
  EXPECT_EQ(PadState[0], fromKeyboard);
  EXPECT_EQ(PadState[0], BTN_SHOT | BTN_SLOW_MOVE);
  EXPECT_EQ(PadState[1], 0);      // pad index 1 is joypad 2

  HeadlessSetRawInput(2, 0x20 | ARROW_DOWN);
  // Joypad 1's 0x10 is still set, so the menu read combines it with joypad 2's 0x20 and down arrow
  // before mapping them.
  EXPECT_EQ(ReadMenuInput(), BTN_SHOT | BTN_SLOW_MOVE | BTN_MANA_ACTION | BTN_DOWN);
  EXPECT_EQ(ReadRawMenuInput(), 0x10 | 0x20 | ARROW_DOWN);
  EXPECT_EQ(PadState[1], 0);      // the menu read leaves the live state alone
}

}  // namespace
