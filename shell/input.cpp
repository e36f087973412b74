#include "shell/input.h"

#include "platform/platform.h"
#include "shell/config.h"

int32_t JoypadCount = 0;
int32_t PadState[PAD_INDEXES] = {};
int32_t PrevPadState[PAD_INDEXES] = {};
int32_t PadBits = 0;
int32_t PrevPadBits = 0;

namespace {

// Action buttons in the order of one player's six key masks.
constexpr int32_t ACTION_BUTTONS[6] = {
    BTN_SHOT, BTN_MANA_ACTION, BTN_BOMB, BTN_FLIP_TURN, BTN_SLOW_MOVE, BTN_PAUSE,
};

}  // namespace

int32_t MapPadToButtons(int32_t raw, int row) {
  int32_t buttons = raw & BTN_DIRECTIONS;
  const int32_t* masks = &Config.keyMasks[row < 1 ? 0 : 6];
  for (int i = 0; i < 6; ++i)
    if ((raw & masks[i]) != 0) buttons |= ACTION_BUTTONS[i];
  return buttons;
}

int32_t ReadPadRaw(int padIndex) {
  if (padIndex < 0 || padIndex >= PAD_INDEXES) return 0;
  const int32_t type = Config.inputTypes[padIndex];
  return type == 0 ? 0 : GetInputState(type);
}

// Every configured pad index is polled, also without any joypad: pad index 0
// reads the keyboard too, and pause, the quit combination and the
// demonstration skip rely on its live state.
void PollAllPads() {
  for (int i = 0; i < PAD_INDEXES; ++i) {
    if (Config.inputTypes[i] == 0) continue;
    PrevPadState[i] = PadState[i];
    PadState[i] = MapPadToButtons(GetInputState(Config.inputTypes[i]), i);
  }
}

uint8_t TestButton(int32_t mask, int padIndex, uint8_t held) {
  if (padIndex < 0 || padIndex >= PAD_INDEXES) return 0;
  const int32_t cur = PadState[padIndex];
  const int32_t prev = PrevPadState[padIndex];
  if ((cur & mask) == 0) return 0;
  if ((prev & cur) == 0) return 1;
  return held != 0 ? 1 : 0;
}

int32_t ReadMenuInput() {
  return MapPadToButtons(ReadPadRaw(0), 0) | MapPadToButtons(ReadPadRaw(1), 1);
}

int32_t ReadRawMenuInput() { return ReadPadRaw(0) | ReadPadRaw(1); }
