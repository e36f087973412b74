// The records: the best results of the score tables, filtered by difficulty
// and weapon and sliding in row by row, and the detail grid of play counts
// and running totals. Every word comes from the records file, so each one
// that picks a text or a sprite is held to its range first, and sums are
// taken in 64 bits before they are capped to what is shown.
#include <climits>

#include "battle/pools.h"
#include "frontend/screen_frame.h"
#include "frontend/screens.h"
#include "frontend/title_menu.h"
#include "platform/platform.h"
#include "shell/bitmap_font.h"
#include "shell/config.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/hiscore.h"
#include "shell/input.h"
#include "shell/loading_screen.h"
#include "shell/menu_texts.h"
#include "shell/sound.h"

namespace {

constexpr int SPRITE_ZERO = 0;

// Rows start at y 48 and step 24 per drawn row, so the fifteenth row at most sits at 48 + 14 × 24
// = 384.
constexpr int SHOWN_ROWS = 15;
constexpr int ROWS_TOP = 48;
constexpr int ROWS_BOTTOM = 440;
constexpr int ROW_HEIGHT = 24;

// Difficulty filter d: 0 is all, 1..4 the four difficulties, 5 imperial, which is offered only
// once it is unlocked.
constexpr int DIFFICULTY_FILTERS = 5;      // all, then the four difficulties
constexpr int DIFFICULTY_IMPERIAL = 5;
// Weapon filter w: 0 is all, 1..6 the first character's weapons, 7 the second character, 8..10 the
// third character's weapons, 11 both players together.
constexpr int WEAPON_FILTERS = 12;         // all, weapons 0..9, two players
constexpr int WEAPON_FILTER_LAST_MATRIX = 6;
constexpr int WEAPON_FILTER_CHARACTER_2 = 7;
constexpr int WEAPON_FILTER_FIRST_RELIC = 8;
constexpr int WEAPON_FILTER_LAST_RELIC = 10;

// Grid cells show five digits and totals nine, so larger sums are held at these ceilings instead
// of overflowing the field.
constexpr int32_t MAX_GRID_VALUE = 99999;
constexpr int32_t MAX_TOTAL_VALUE = 999999999;
constexpr int GRID_WEAPON_ROWS = 10;
constexpr int GRID_TOTAL_ROW = 10;
constexpr int GRID_LAST_ROW = 14;
constexpr int GRID_COLUMNS = 6;            // NOV STD ADV DEM IMP, then the row's total
constexpr int GRID_IMPERIAL_COLUMN = 4;
constexpr int GRID_SUM_COLUMN = 5;

// Clamps from above only, so a negative value passes through unchanged; for example, Cap(123456,
// 99999) gives 99999.
int32_t Cap(int64_t value, int32_t most) { return value > most ? most : static_cast<int32_t>(value); }

// Ids outside the sprite table are skipped, so a bad id draws nothing.
void DrawSprite(int x, int y, int id) {
  if (id >= 0 && id < SPRITE_IDS) DrawGraph(x, y, GraphHandles[id], 1);
}

void DrawDimBackground() {
  // Dims the menu background to a dark red tint, and full brightness is restored for everything
  // drawn after it.
  SetDrawBrightness(95, 63, 63);
  SetBlend(BLEND_NONE, 255);
  DrawGraph(0, 0, GraphHandles[SPRITE_MENU_BACKGROUND], 1);
  SetDrawBrightness(255, 255, 255);
}

bool ThirdCharacterOpen() { return Config.noContinueClears >= 1; }
bool ImperialOpen() { return Config.imperialUnlocked >= 1; }

// ---------------------------------------------------------------------------
// Score records
// ---------------------------------------------------------------------------

void DrawHeading(int d, int w) {
  // Filters 1..4 index the difficulty names from their first entry, so d = 1 picks
  // TEXT_DIFFICULTY_NAMES itself.
  const char* heading = d == 0 ? "ALL MODE"
                        : d == DIFFICULTY_IMPERIAL ? "IMPERIAL"
                                                   : MenuTexts[TEXT_DIFFICULTY_NAMES - 1 + d];
  DrawText(8, 24, heading);
  if (w <= 0) return;
  // Filter 11, the two-player table, falls through to the duet text; filters 1..10 map onto
  // characters 1, 2 and 3 as laid out above.
  int character = 7;   // "duet play"
  if (w <= WEAPON_FILTER_LAST_MATRIX) character = 1;
  else if (w == WEAPON_FILTER_CHARACTER_2) character = 2;
  else if (w <= WEAPON_FILTER_LAST_RELIC) character = 3;
  DrawText(140, 24, MenuTexts[TEXT_CHARACTER_NAMES - 1 + character]);
  // Only filters 1..6 and 8..10 name a weapon, because the second character and the two-player
  // table have no single weapon.
  if (w != WEAPON_FILTER_CHARACTER_2 && w <= WEAPON_FILTER_LAST_RELIC) {
    DrawText(320, 24, MenuTexts[TEXT_WEAPON_NAMES - 1 + w]);
  }
}

void DrawRecordRow(const ScoreRecord& r, int x, int y) {
  // The progress word packs the continue icon above bit 16, the area reached in bits 8..15 (6
  // meaning all areas) and the break count in the low byte; it is read unsigned so the shifts
  // cannot carry in a sign.
  const uint32_t progress = static_cast<uint32_t>(r.progress);
  DrawNumberWithIcon(x, y, r.score, 10, ClampToRange(r.progress / 65536, 0, 9));
  DrawWeaponCode(x + 132, y, r.weapons & 15);
  DrawWeaponCode(x + 148, y, (r.weapons >> 4) & 15);
  // Levels holds the difficulty in its high byte and the level in its low byte; lifeSetting holds
  // lives in its low nibble and an auto-bomb flag above it.
  DrawText(x + 168, y, MenuTexts[TEXT_DIFFICULTY_SHORT + ClampToRange(r.levels / 256, 0, 4)]);
  DrawNumber(x + 200, y, r.levels & 255, 2);
  DrawSprite(x + 232, y, SPRITE_LIFE_ICON);
  DrawNumber(x + 246, y, r.lifeSetting & 15, 1);
  if (r.lifeSetting / 16 > 0) DrawSprite(x + 264, y, SPRITE_AUTO_BOMB_ICON);
  DrawNumber(x + 282, y, r.slowdown, 3);
  DrawSprite(x + 322, y, SPRITE_PERCENT);
  DrawNumber(x + 336, y, r.maxCombo, 5);
  DrawText(x + 401, y, "HITS");
  const int32_t area = static_cast<int32_t>((progress >> 8) & 255);
  if (area == 6) {
    DrawText(x + 460, y, " all");
  } else {
    DrawText(x + 460, y, "AREA");
    DrawNumber(x + 505, y, area, 1);
  }
  DrawNumber(x + 524, y, static_cast<int32_t>(progress & 255), 2);
  DrawText(x + 553, y, "BREAK");
}

// The gathered rows sliding in from the right, each one 32 pixels behind
// the one above. Whether any row was drawn.
bool DrawRecordRows(int gathered) {
  bool any = false;
  int y = ROWS_TOP;
  for (int k = 0; k < SHOWN_ROWS && k < gathered; k++) {
    const ScoreRecord& r = reinterpret_cast<const ScoreRecord*>(RecordSortBuffer)[k];
    // Each row slides in at 16 pixels per frame, starting 32 pixels further right than the row
    // above; at frame 10, row 0 sits at x 480 and row 2 at 544, and every row stops at x 8.
    int x = 640 - 16 * FrameCounter + 32 * k;
    if (x < 8) x = 8;
    // Opacity grows as the row moves left; x 480 gives a negative value that is raised to the
    // floor of 32, and x 8 gives 312.
    const int alpha = 320 - x;
    SetBlend(BLEND_ALPHA, alpha < 32 ? 32 : alpha);
    // An empty record leaves y where it is, so the next record with a score fills its slot.
    if (r.score <= 0 || y >= ROWS_BOTTOM) continue;
    DrawRecordRow(r, x, y);
    y += ROW_HEIGHT;
    any = true;
  }
  SetBlend(BLEND_NONE, 255);
  return any;
}

// Keeps the result in 0..count-1 for negative input too; Wrap(-1, 5) gives 4.
int Wrap(int value, int count) { return ((value % count) + count) % count; }

// ---------------------------------------------------------------------------
// Records detail
// ---------------------------------------------------------------------------

bool GridRowShown(int s) {
  // The header row (s = -1) and weapon rows 0..6 always show; rows 7..9 wait for the third
  // character; the total and statistics rows (10..14) always show.
  return ThirdCharacterOpen() || s < WEAPON_FILTER_FIRST_RELIC - 1 || s >= GRID_WEAPON_ROWS;
}
bool GridColumnShown(int c) { return ImperialOpen() || c != GRID_IMPERIAL_COLUMN; }

// Word c of a per-difficulty statistics row (rows 11..14).
int32_t StatisticsWord(int s, int c) {
  switch (s) {
    case 11: return Hiscore.maxAlterBreak[c];
    case 12: return Hiscore.totalCredits[c];
    case 13: return Hiscore.missionComplete[c];
    default: return Hiscore.practicePlays[c];
  }
}

// The uncapped value of grid row s (0..14), column c (0..5).
int64_t GridValue(int s, int c) {
  if (c == GRID_SUM_COLUMN) {
    int64_t sum = 0;
    for (int k = 0; k < GRID_SUM_COLUMN; k++)
      if (GridColumnShown(k)) sum += GridValue(s, k);
    return sum;
  }
  if (s < GRID_WEAPON_ROWS) return PlaysByWeapon(s, c);
  if (s == GRID_TOTAL_ROW) {
    int64_t sum = 0;
    for (int k = 0; k < GRID_WEAPON_ROWS; k++)
      if (GridRowShown(k)) sum += GridValue(k, c);
    return sum;
  }
  return StatisticsWord(s, c);
}

void DrawGrid() {
  int y = 40;
  for (int s = -1; s <= GRID_LAST_ROW; s++) {
    if (!GridRowShown(s)) continue;
    // Leaves an 8-pixel gap above the total row; columns sit 64 pixels apart starting at x 216.
    if (s == GRID_TOTAL_ROW) y += 8;
    if (s >= 0) {
      DrawText(40, y, MenuTexts[TEXT_RECORDS_ROWS + s]);
      if (s < GRID_WEAPON_ROWS) DrawSprite(24, y, SPRITE_WEAPON_ICONS + 1 + s);
    }
    int x = 216;
    for (int c = 0; c < GRID_COLUMNS; c++) {
      if (!GridColumnShown(c)) continue;
      if (s < 0) {
        DrawText(x + 16, y, MenuTexts[TEXT_DIFFICULTY_SHORT + c]);
      } else {
        DrawNumber(x, y, Cap(GridValue(s, c), MAX_GRID_VALUE), 5);
      }
      x += 64;
    }
    y += 20;
  }
}

// The score is split across two words: a nonzero high part is drawn first, then the low part
// zero-padded to nine digits, then a trailing zero sprite.
void DrawTotals() {
  const int32_t high = Cap(Hiscore.totalScore[0], MAX_TOTAL_VALUE);
  const int32_t low = Cap(Hiscore.totalScore[1], MAX_TOTAL_VALUE);
  DrawText(32, 416, "FLUU TOTAL SKORE");
  if (high > 0) {
    DrawNumber(228, 416, high, 9);
    DrawNumberZeroPadded(336, 416, low, 9);
    DrawSprite(448, 416, SPRITE_ZERO);
  } else {
    DrawNumber(224, 416, low, 9);
    DrawSprite(336, 416, SPRITE_ZERO);
  }
  // When the wider split score is shown, the other two totals move right so they align with it.
  const int valueX = high > 0 ? 348 : 236;
  DrawText(32, 384, "TOTAL SHOOT DOWN");
  DrawNumber(valueX, 384, Cap(Hiscore.totalShootDowns, MAX_TOTAL_VALUE), 9);
  DrawText(32, 400, "TOTAL GET GEMS");
  DrawNumber(valueX, 400, Cap(Hiscore.totalGems, MAX_TOTAL_VALUE), 9);
}

}  // namespace

void DrawPlayTimes(int x, int y) {
  const int32_t now = GetTimeMilliseconds(0);
  // The unsigned subtraction gives the milliseconds since TotalTimeClock even if the millisecond
  // counter wrapped in between.
  const int32_t unbooked = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(TotalTimeClock));
  DrawText(x, y, "TOTALTIME");
  // The time not yet booked is added in whole seconds, in 64 bits, and capped so a long session
  // cannot overflow the display.
  DrawDuration(x + 120, y, Cap(static_cast<int64_t>(Hiscore.totalTime) + unbooked / 1000, INT32_MAX));
  DrawText(x, y + 16, "PLAY TIME");
  DrawDuration(x + 120, y + 16, Hiscore.playTime);
}

// Returns true only when the window is closing; any of shot, mana action or bomb returns false,
// with no exit fade, back to the score records.
bool RunRecordsDetail() {
  ResetActors();
  ResetObjectPools();
  OpenScreen();
  for (;;) {
    AdvanceFrameCounter();
    ReadScreenInput();
    DrawDimBackground();
    DrawText(8, 24, "RECORDZ DETAIL");
    DrawGrid();
    DrawTotals();
    DrawStringDefaultFont(8, 448, MenuTexts[TEXT_RECORDS_HELP + 3], ColourWhite, EdgeColour);
    DrawStringDefaultFont(8, 464, MenuTexts[TEXT_RECORDS_HELP + 4], ColourWhite, EdgeColour);
    DrawPlayTimes(360, 440);
    if (ProcessWindowMessages() == -1) return true;
    if (MenuPressAllowed(PrevPadBits) && (PadBits & (BTN_SHOT | BTN_MANA_ACTION | BTN_BOMB))) return false;
    FlipScreen();
    WaitFrame(16);
  }
}

bool RunScoreRecords(int difficulty, int weapon) {
  ResetActors();
  ResetObjectPools();
  OpenScreen();
  int d = ClampToRange(difficulty, 0, DIFFICULTY_IMPERIAL);
  int w = ClampToRange(weapon, 0, WEAPON_FILTERS - 1);
  bool reload = true;
  int gathered = 0;
  int exitCounter = 0;
  while (exitCounter < SCREEN_EXIT_FRAMES) {
    if (reload) {
      gathered = GatherRecords(d, w);
      // Resetting the frame counter makes the newly gathered rows slide in from the right again.
      FrameCounter = 0;
      reload = false;
    }
    AdvanceFrameCounter();
    ReadScreenInput();
    DrawDimBackground();
    DrawHeading(d, w);
    if (DrawRecordRows(gathered)) {
      for (int i = 0; i < 3; i++)
        DrawStringDefaultFont(8, 432 + 16 * i, MenuTexts[TEXT_RECORDS_HELP + i], ColourWhite, EdgeColour);
    } else {
      DrawText(8, ROWS_TOP, "no score data");
    }
    DrawPlayTimes(360, 440);
    if (ProcessWindowMessages() == -1) return true;

    // Once the exit has begun (exitCounter is nonzero), input is ignored and the loop ends when
    // the counter reaches SCREEN_EXIT_FRAMES.
    if (exitCounter == 0 && MenuPressAllowed(PrevPadBits)) {
      bool moved = false;
      if (PadBits & BTN_LEFT) d -= 1, moved = true;
      if (PadBits & BTN_RIGHT) d += 1, moved = true;
      if (PadBits & BTN_UP) {
        w -= 1;
        // Without the third character, moving up from the two-player table (11) skips filters
        // 10..8 and lands on 7; moving down from 7 jumps to the two-player table.
        if (!ThirdCharacterOpen() && w == WEAPON_FILTER_LAST_RELIC) w = WEAPON_FILTER_CHARACTER_2;
        moved = true;
      }
      if (PadBits & BTN_DOWN) {
        w += 1;
        if (!ThirdCharacterOpen() && w == WEAPON_FILTER_FIRST_RELIC) w = SCORE_TABLE_TWO_PLAYERS;
        moved = true;
      }
      if (moved) {
        // Without imperial the difficulty wraps over 0..4, so moving right from 4 gives 0.
        d = Wrap(d, ImperialOpen() ? DIFFICULTY_FILTERS + 1 : DIFFICULTY_FILTERS);
        w = Wrap(w, WEAPON_FILTERS);
        reload = true;
        PlaySoundEffect(SOUND_CURSOR);
      }
      if (PadBits & (BTN_SHOT | BTN_MANA_ACTION)) {
        exitCounter = 1;
        PlaySoundEffect(SOUND_CONFIRM);
      }
      // A window close inside the detail screen is passed straight up; otherwise this screen
      // carries on with its filters unchanged.
      if ((PadBits & BTN_BOMB) && RunRecordsDetail()) return true;
    }
    StepScreenExitFade(exitCounter);
    FlipScreen();
    WaitFrame(16);
  }
  return false;
}
