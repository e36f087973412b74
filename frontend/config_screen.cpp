// CONFIG: eleven rows that edit the settings in place, the key assignment,
// and on leaving the save and the restart a display change needs.
#include "frontend/config_screen.h"

#include "battle/pools.h"
#include "frontend/screen_frame.h"
#include "frontend/screens.h"
#include "platform/platform.h"
#include "shell/bitmap_font.h"
#include "shell/config.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/loading_screen.h"
#include "shell/menu_texts.h"
#include "shell/sound.h"

// Indexed by row. Text rows draw options 0..max, so row 3's maximum of 1 reads two texts. KEY
// ASSIGN and EXIT have 0, so LEFT and RIGHT leave them at 0.
const int32_t ConfigRowMax[CONFIG_ROWS] = {5, 1, 1, 1, 2, 1, 1, 100, 100, 0, 0};

namespace {

constexpr int SPRITE_VOLUME_GAUGE = 112;
constexpr int ROW_TOP = 64;
constexpr int ROW_HEIGHT = 32;
constexpr int LABEL_X = 120;
constexpr int VALUE_X = 320;
constexpr int VALUE_SPACING = 80;
constexpr int SAMPLE_GAP_FRAMES = 8;   // the SE VOLUME sample plays at most this often
constexpr int SAMPLE_SOUND = 13;

// Raw input bits the key assignment reads (keyboard keys and pad buttons
// alike): the directions and the first button, and the buttons that reset
// the masks.
constexpr int32_t RAW_DOWN = 0x1;
constexpr int32_t RAW_LEFT = 0x2;
constexpr int32_t RAW_RIGHT = 0x4;
constexpr int32_t RAW_UP = 0x8;
constexpr int32_t RAW_FIRST_BUTTON = 0x10;
// Bits 0x10 through 0x800: the first eight button masks GetPadButtonNumber knows; 0x1000 and
// 0x2000 do not reset the masks.
constexpr int32_t RAW_RESET_BUTTONS = 0xFF0;

// The masks DEFAULT SETTING gives both players (FLIP TURN differs from the
// settings file's first default).
constexpr int32_t DEFAULT_KEY_MASKS[6] = {0x10, 0x20, 0x40, 0x80, 0x10, 0x1000};

// Only DEFAULT LIVES has a floor of 1; ConfigRowValue and ChangeRow both use this, so showing and
// editing agree.
int32_t RowLowest(int row) { return row == CONFIG_ROW_DEFAULT_LIVES ? 1 : 0; }
int RowY(int row) { return ROW_TOP + ROW_HEIGHT * row; }

// Where each row's option texts begin in MenuTexts (rows with texts only).
int OptionTextRow(int row) {
  // Option k of a row is MenuTexts[first + k]; rows that return -1 draw a number, icons or nothing
  // instead.
  switch (row) {
    case 1: case 2: case 6: return TEXT_ON_OFF;
    case 3: return TEXT_FRAME_RATES;
    case 4: return TEXT_FRAME_CONTROLS;
    case 5: return TEXT_COLOUR_BITS;
    default: return -1;
  }
}

void DrawRowValue(int row, int y) {
  const int32_t v = ConfigRowValue(row);
  const int texts = OptionTextRow(row);
  if (texts >= 0) {
    for (int k = 0; k <= ConfigRowMax[row]; k++) {
      SetBlendingMode(BLEND_ALPHA, k == v ? 255 : 127);
      DrawText(VALUE_X + VALUE_SPACING * k, y, MenuTexts[texts + k]);
    }
    return;
  }
  SetBlendingMode(BLEND_ALPHA, 255);
  if (row == CONFIG_ROW_DEFAULT_LIVES) {
    // DEFAULT LIVES draws v life icons 16 pixels apart: v = 3 puts them at x 320, 336 and 352.
    for (int k = 0; k < v; k++) DrawGraph(VALUE_X + 16 * k, y, GraphHandles[SPRITE_LIFE_ICON], 1);
  } else if (row == CONFIG_ROW_BGM_VOLUME || row == CONFIG_ROW_SE_VOLUME) {
    DrawNumber(VALUE_X, y, v, 3);
    // The black frame is one pixel wider than the gauge on each side, and the gauge is v pixels
    // wide, so a volume of 100 fills x 400..500.
    DrawRectangle(399, y + 3, 501, y + 11, ColourBlack, 1);
    DrawExtendGraph(400, y + 4, 400 + v, y + 10, GraphHandles[SPRITE_VOLUME_GAUGE], 1);
  }
}

// The bars under the cursor's row and the help line.
void DrawBars(int alpha, int barTop, int barBottom) {
  SetBlendingMode(BLEND_ALPHA, alpha);
  DrawExtendGraph(0, barTop, 640, barBottom, GraphHandles[SPRITE_SELECTION_BAR], 1);
  DrawExtendGraph(0, 444, 640, 464, GraphHandles[SPRITE_SELECTION_BAR], 1);
  SetBlendingMode(BLEND_NONE, 255);
}

void DrawConfigScreen(int cursor) {
  SetBlendingMode(BLEND_NONE, 255);
  DrawGraph(0, 0, GraphHandles[SPRITE_MENU_BACKGROUND], 1);
  // The bar pulses between 48 and 95 over 96 frames.
  int pulse = FrameCounter % 96;
  // Folding at 47 makes a triangle wave: frame 60 gives 95 - 60 = 35, an alpha of 83.
  if (pulse > 47) pulse = 95 - pulse;
  // The bar spans y 62..82, around the row's text at 64 + 32 times the cursor.
  DrawBars(pulse + 48, 62 + ROW_HEIGHT * cursor, 82 + ROW_HEIGHT * cursor);
  DrawStringDefaultFont(LABEL_X, 448, MenuTexts[TEXT_CONFIG_HELP + cursor], ColourWhite, EdgeColour);
  for (int row = 0; row < CONFIG_ROWS; row++) {
    const int y = RowY(row);
    SetBlendingMode(BLEND_ALPHA, row == cursor ? 255 : 127);
    DrawText(LABEL_X, y, MenuTexts[TEXT_CONFIG_ROWS + row]);
    DrawRowValue(row, y);
  }
  SetBlendingMode(BLEND_NONE, 255);
}

// One RIGHT (step 1) or LEFT (step -1) on a row: the value moves within the
// row's range, is stored, and takes effect.
void ChangeRow(int row, int step, int& sampleTimer) {
  int32_t v = ConfigRowValue(row);
  if (step > 0 && v < ConfigRowMax[row]) v += 1;
  if (step < 0 && v > RowLowest(row)) v -= 1;
  // Row r's word is CFG_DEFAULT_LIVES + r; the clamped value is written back even when it did not
  // move, so a press also repairs a stored value outside the range.
  ConfigWords()[CFG_DEFAULT_LIVES + row] = v;
  if (row == CONFIG_ROW_STORY_DEMO) {
    if (step > 0) {
      StopAllMusic();
    } else if (CurrentTrack >= 0 && CurrentTrack < MUSIC_TRACKS) {
      RestartMusic(CurrentTrack);
    }
  } else if (row == CONFIG_ROW_BGM_VOLUME) {
    ApplyMusicVolumes();
  } else if (row == CONFIG_ROW_SE_VOLUME) {
    ApplySoundEffectVolumes();
    // sampleTimer is counted down once a frame by RunConfigScreen, so presses within 8 frames of
    // the last sample change the volume without a new one.
    if (sampleTimer < 1) {
      PlaySoundEffect(SAMPLE_SOUND);
      sampleTimer = SAMPLE_GAP_FRAMES;
    }
  }
  // The cursor sound plays on every step, even at a row's limit and on rows with no value.
  PlaySoundEffect(SOUND_CURSOR);
}

void HandleConfigPresses(int& cursor, int& sampleTimer) {
  if (PadBits & BTN_DOWN) {
    cursor += 1;
    PlaySoundEffect(SOUND_CURSOR);
  }
  if (PadBits & BTN_UP) {
    cursor -= 1;
    PlaySoundEffect(SOUND_CURSOR);
  }
  if (PadBits & BTN_MANA_ACTION) {
    cursor = CONFIG_ROW_EXIT;
    PlaySoundEffect(SOUND_CURSOR);
  }
  // Wraps both ways: UP on row 0 gives (-1 + 11) % 11 = 10, EXIT. Done before RIGHT and LEFT so a
  // change lands on the row the cursor now shows.
  cursor = (cursor + CONFIG_ROWS) % CONFIG_ROWS;
  if (PadBits & BTN_RIGHT) ChangeRow(cursor, 1, sampleTimer);
  if (PadBits & BTN_LEFT) ChangeRow(cursor, -1, sampleTimer);
}

// --- key assignment ----------------------------------------------------------

const char* KeyRowLabel(int row) {
  // Rows 0..5 use action texts 0..5, DEFAULT SETTING uses action text 7, and EXIT borrows the
  // configuration screen's label; the unused row gets no label and is not drawn.
  if (row < KEY_ROW_UNUSED) return MenuTexts[TEXT_KEY_ACTIONS + row];
  if (row == KEY_ROW_DEFAULTS) return MenuTexts[TEXT_KEY_ACTIONS + 7];
  if (row == KEY_ROW_EXIT) return MenuTexts[TEXT_CONFIG_ROWS + CONFIG_ROW_EXIT];
  return nullptr;
}

void DrawKeyAssign(int row, int column) {
  SetBlendingMode(BLEND_NONE, 255);
  DrawGraph(0, 0, GraphHandles[SPRITE_MENU_BACKGROUND], 1);
  DrawBars(127, 60 + ROW_HEIGHT * row, 84 + ROW_HEIGHT * row);
  const int help = row == KEY_ROW_EXIT ? TEXT_CONFIG_HELP + CONFIG_ROW_EXIT : TEXT_KEY_HELP + row;
  DrawStringDefaultFont(LABEL_X, 448, MenuTexts[help], ColourWhite, EdgeColour);
  for (int r = 0; r < KEY_ROWS; r++) {
    const char* label = KeyRowLabel(r);
    if (label == nullptr) continue;
    const int y = RowY(r);
    SetBlendingMode(BLEND_ALPHA, r == row ? 255 : 127);
    DrawText(LABEL_X, y, label);
    if (r >= KEY_ROW_UNUSED) continue;
    for (int p = 0; p < 2; p++) {
      SetBlendingMode(BLEND_ALPHA, p == column ? 255 : 127);
      // Player p's six masks are keyMasks[6p..6p+5]: row 2 of player 2 is keyMasks[8].
      DrawNumber(360 + 120 * p, y, GetPadButtonNumber(Config.keyMasks[r + 6 * p]), 2);
    }
  }
  for (int p = 0; p < 2; p++) {
    SetBlendingMode(BLEND_ALPHA, p == column ? 255 : 127);
    DrawText(320 + 120 * p, 32, MenuTexts[TEXT_PLAYER_LABELS + p]);
  }
  SetBlendingMode(BLEND_NONE, 255);
}

void HandleKeyPresses(int& row, int& column) {
  const int32_t raw = PadBits;
  if (raw & RAW_DOWN) {
    row += 1;
    // The unused row is stepped over in both directions, so DOWN from row 5 lands on DEFAULT
    // SETTING.
    if (row == KEY_ROW_UNUSED) row += 1;
    PlaySoundEffect(SOUND_CURSOR);
  }
  if (raw & RAW_UP) {
    row -= 1;
    if (row == KEY_ROW_UNUSED) row -= 1;
    PlaySoundEffect(SOUND_CURSOR);
  }
  // UP on row 0 gives -1, which wraps to 8, EXIT.
  row = (row + KEY_ROWS) % KEY_ROWS;
  if (row < KEY_ROW_UNUSED) {
    // LEFT and RIGHT both toggle the column between the two players.
    if (raw & (RAW_RIGHT | RAW_LEFT)) {
      column = 1 - column;
      PlaySoundEffect(SOUND_CURSOR);
    }
    // Only a word that is a single button, nothing else held, is taken.
    if (GetPadButtonNumber(raw) > 0) {
      // The direction bits lie below 0x10, so they never pass the test above and can never be
      // assigned.
      Config.keyMasks[row + 6 * column] = raw;
      PlaySoundEffect(SOUND_CURSOR);
    }
  } else if (row == KEY_ROW_DEFAULTS && (raw & RAW_RESET_BUTTONS)) {
    for (int p = 0; p < 2; p++)
      for (int k = 0; k < 6; k++) Config.keyMasks[6 * p + k] = DEFAULT_KEY_MASKS[k];
    // Player 1 goes back to pad 0 and player 2 to pad 1.
    Config.padIndex[0] = 0;
    Config.padIndex[1] = 1;
    PlaySoundEffect(SOUND_CURSOR);
  }
}

}  // namespace

int32_t ConfigRowValue(int row) {
  if (row < 0 || row >= CONFIG_ROWS) return 0;
  // A stored 7 on DEFAULT LIVES shows as 5, and a stored 0 shows as 1.
  return ClampToRange(ConfigWords()[CFG_DEFAULT_LIVES + row], RowLowest(row), ConfigRowMax[row]);
}

int GetPadButtonNumber(int32_t mask) {
  switch (mask) {
    case 0x10: return 1;
    case 0x20: return 2;
    case 0x40: return 3;
    case 0x80: return 4;
    case 0x100: return 5;
    case 0x200: return 6;
    case 0x400: return 8;
    case 0x800: return 7;
    case 0x1000: return 9;
    case 0x2000: return 10;
    default: return 0;
  }
}

// Reads raw input with ReadRawMenuInput instead of ReadScreenInput, so it tests RAW_ bits rather
// than BTN_ actions.
bool RunKeyAssign() {
  int exitCounter = 0;
  int row = 0;
  int column = 0;
  while (exitCounter < SCREEN_EXIT_FRAMES) {
    AdvanceFrameCounter();
    // The previous word is kept before the new read so MenuPressAllowed can look at the frame
    // before.
    PrevPadBits = PadBits;
    PadBits = ReadRawMenuInput();
    DrawKeyAssign(row, column);
    // No press is handled once the exit fade has started.
    if (exitCounter == 0 && MenuPressAllowed(PrevPadBits)) HandleKeyPresses(row, column);
    if (ProcessWindowMessages() == -1) return true;
    // Leaving needs no press edge: the first button held on EXIT is enough.
    if (exitCounter == 0 && row == KEY_ROW_EXIT && (PadBits & RAW_FIRST_BUTTON)) {
      PlaySoundEffect(SOUND_CONFIRM);
      exitCounter = 1;
    }
    DrawScreenFadeIn();
    StepScreenExitFade(exitCounter);
    FlipScreen();
    WaitFrame(16);
  }
  return true;
}

bool RunConfigScreen() {
  // Kept to tell on leaving whether a change needs the display reset or a restart.
  const int32_t windowedAtEntry = Config.windowed;
  const int32_t frameControlAtEntry = Config.frameControl;
  const int32_t colourModeAtEntry = Config.colourMode;
  ResetActors();
  ResetObjectPools();
  OpenScreen();
  int exitCounter = 0;
  int cursor = 0;
  int sampleTimer = 0;
  BlendModeCache = 0;

  while (exitCounter < SCREEN_EXIT_FRAMES) {
    AdvanceFrameCounter();
    if (sampleTimer > 0) sampleTimer -= 1;
    ReadScreenInput();
    DrawConfigScreen(cursor);
    if (exitCounter == 0 && MenuPressAllowed(PrevPadBits)) HandleConfigPresses(cursor, sampleTimer);
    if (ProcessWindowMessages() == -1) return true;
    // On KEY ASSIGN the nested loop runs to its end inside this frame, after which this screen
    // goes on.
    if (exitCounter == 0 && MenuPressAllowed(PrevPadBits) && (PadBits & BTN_SHOT)) {
      if (cursor == CONFIG_ROW_EXIT) {
        PlaySoundEffect(SOUND_CONFIRM);
        exitCounter = 1;
      } else if (cursor == CONFIG_ROW_KEY_ASSIGN) {
        PlaySoundEffect(SOUND_CONFIRM);
        RunKeyAssign();
      }
    }
    DrawScreenFadeIn();
    StepScreenExitFade(exitCounter);
    FlipScreen();
    WaitFrame(16);
  }

  // Saved on every exit, key masks from RunKeyAssign included.
  SaveConfig();
  // A frame-control change takes effect at once through the flip's vsync wait.
  if (Config.frameControl != frameControlAtEntry) SetFlipWaitsForVSync(Config.frameControl == FRAME_VSYNC ? 1 : 0);
  // A change of window mode or colour depth is applied only by a restart, which the true return
  // asks for.
  if (Config.windowed != windowedAtEntry || Config.colourMode != colourModeAtEntry) {
    RestartRequested = true;
    return true;
  }
  return false;
}
