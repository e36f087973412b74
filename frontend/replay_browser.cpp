// REPLAY: every saved replay file page by page with a one-line summary, the
// results by area of the one under the cursor, and the file loaded for
// playback. Files the replay loader would refuse are counted as errors.
#include "frontend/replay_browser.h"

#include <cerrno>
#include <cstdio>

#include "battle/game_state.h"
#include "battle/pools.h"
#include "frontend/mission_menus.h"
#include "frontend/screen_frame.h"
#include "frontend/screens.h"
#include "platform/platform.h"
#include "shell/bitmap_font.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/loading_screen.h"
#include "shell/menu_texts.h"
#include "shell/replay.h"
#include "shell/sound.h"

namespace {

constexpr int SPRITE_CHALLENGE_LABEL = 170;
constexpr int FONT_CELL_QUESTION = '?' - FONT_FIRST_CODE;
constexpr int DIFFICULTY_SHORT_NAMES = 5;   // NOV .. IMP
constexpr int LIST_X = 64;
constexpr int DETAIL_X = 320;
constexpr int AREA_CURSOR_MISSION = 6;      // area 7

struct BrowserPage {
  ReplayEntry entries[REPLAY_PAGE_ENTRIES];
  int count = 0;
  int errors = 0;
  int firstNumber = 1;    // where the next fill starts
  int lastNumber = 0;     // the last listed file of the page
  bool fill = true;
  bool noData = false;
};

bool IsMission(const ReplayEntry& e) { return ReplayResultArea(e) == REPLAY_RESULT_MISSION; }

// Fills the page from its first number on.
void FillPage(BrowserPage& page) {
  page.count = 0;
  page.errors = 0;
  const int start = page.firstNumber;
  for (int n = start; n <= REPLAY_FILE_COUNT && page.count < REPLAY_PAGE_ENTRIES; n++) {
    ReplayEntry entry;
    const ReplayFileCheck check = ReadReplayEntry(n, entry);
    if (check == REPLAY_FILE_LISTED) {
      page.entries[page.count++] = entry;
      page.lastNumber = n;
    } else if (check == REPLAY_FILE_DAMAGED) {
      page.errors += 1;
    }
  }
  const bool ranToTheEnd = page.count < REPLAY_PAGE_ENTRIES;
  if (ranToTheEnd && start == 1 && page.count == 0) {
    page.noData = true;
    return;
  }
  if (!ranToTheEnd || page.count > 0) {
    page.fill = false;
  } else {
    page.firstNumber = 1;   // after the last page comes the first, filled next frame
  }
}

void DrawEntryRow(const ReplayEntry& e, int y, int alpha) {
  SetBlendingMode(BLEND_ALPHA, alpha);
  char name[16];
  std::snprintf(name, sizeof name, "Rep%03d", e.number);
  DrawStringDefaultFont(16, y, name, ColourWhite, EdgeColour);
  const int32_t* r = e.result;
  const int32_t continues = r[7] / 65536;
  DrawNumberWithIcon(LIST_X, y, r[0], 10, continues >= 0 && continues <= 9 ? continues : FONT_CELL_QUESTION);
  const int32_t area = ReplayResultArea(e);
  if (area == REPLAY_RESULT_ALL_AREAS) {
    DrawText(LIST_X + 336, y, "all");
  } else if (area == REPLAY_RESULT_MISSION) {
    DrawGraph(LIST_X + 168, y, GraphHandles[SPRITE_CHALLENGE_LABEL], 1);
    const int32_t mission = e.areaStatus[0];
    DrawText(LIST_X + 280, y, mission >= 0 && mission < MISSION_NAME_ROWS ? MissionNames[mission] : "?");
  } else {
    DrawText(LIST_X + 336, y, "AR");
    DrawNumber(LIST_X + 360, y, area, 1);
  }
  DrawWeaponCode(LIST_X + 132, y, r[1] & 15);
  if (area == REPLAY_RESULT_MISSION) return;
  DrawWeaponCode(LIST_X + 148, y, (r[1] >> 4) & 15);
  const int32_t difficulty = r[2] / 256;
  DrawText(LIST_X + 168, y,
           difficulty >= 0 && difficulty < DIFFICULTY_SHORT_NAMES ? MenuTexts[TEXT_DIFFICULTY_SHORT + difficulty] : "?");
  DrawNumber(LIST_X + 200, y, r[2] & 255, 2);
  const int32_t lives = r[3] & 15;
  for (int k = 0; k < lives; k++) DrawGraph(LIST_X + 232 + 3 * k, y, GraphHandles[SPRITE_LIFE_ICON], 1);
  DrawNumber(LIST_X + 246, y, lives, 1);
  if (r[3] / 16 > 0) DrawGraph(LIST_X + 264, y, GraphHandles[SPRITE_AUTO_BOMB_ICON], 1);
  DrawNumber(LIST_X + 282, y, r[4], 3);
  DrawGraph(LIST_X + 322, y, GraphHandles[SPRITE_PERCENT], 1);
  DrawNumber(LIST_X + 376, y, r[7] & 255, 2);
  DrawText(LIST_X + 404, y, "BK");
}

// The results by area of the entry under the cursor (or "replay" for a
// mission), with the area cursor while the area focus is on.
void DrawEntryDetail(const ReplayEntry& e, bool areaFocus, int& areaCursor) {
  if (IsMission(e)) {
    SetBlendingMode(BLEND_ALPHA, areaFocus ? 255 : 63);
    DrawText(DETAIL_X, 40, "replay");
    if (areaFocus) DrawText(300, 40, ">");
    areaCursor = AREA_CURSOR_MISSION;
    return;
  }
  for (int k = 0; k < REPLAY_SUMMARY_AREAS; k++) {
    const int y = 40 + 16 * k;
    SetBlendingMode(BLEND_ALPHA, e.areaStatus[k] > 0 ? 255 : 63);
    DrawText(DETAIL_X, y, "AREA");
    DrawNumber(368, y, k + 1, 1);
    if (e.areaScores[k] > 0) {
      DrawNumberWithIcon(400, y, e.areaScores[k], 10, 0);
      const int32_t before = k > 0 ? (e.areaStatus[k - 1] & 255) : 0;
      DrawNumber(528, y, (e.areaStatus[k] & 255) - before, 2);
      DrawText(560, y, "BREAK");
    } else {
      SetBlendingMode(BLEND_ALPHA, 63);
      DrawText(404, y, "??????????");
    }
  }
  if (areaFocus) {
    SetBlendingMode(BLEND_ALPHA, 255);
    DrawText(300, 40 + 16 * areaCursor, ">");
  }
}

void DrawBrowser(const BrowserPage& page, int cursor, bool areaFocus, int& areaCursor) {
  SetDrawBrightness(95, 95, 47);
  SetBlendingMode(BLEND_NONE, 255);
  DrawGraph(0, 0, GraphHandles[SPRITE_TITLE_BACKGROUND], 1);
  SetDrawBrightness(255, 255, 255);
  DrawWavyText(16, 16, "rEPLAY mODE");
  if (page.noData) {
    SetBlendingMode(BLEND_ALPHA, 127);
    DrawText(48, 48, "NO DATA");
    SetBlendingMode(BLEND_NONE, 255);
    return;
  }
  if (page.errors > 0) {
    SetBlendingMode(BLEND_ALPHA, 127);
    DrawNumber(440, 16, page.errors, 3);
    DrawText(480, 16, "ERROR FILES");
  }
  for (int j = 0; j < page.count; j++) DrawEntryRow(page.entries[j], 160 + 16 * j, j == cursor ? 255 : 63);
  if (cursor >= 0 && cursor < page.count) DrawEntryDetail(page.entries[cursor], areaFocus, areaCursor);
  SetBlendingMode(BLEND_NONE, 255);
  DrawText(480, 448, ">NEXT PAGE");
}

// The entry's file goes into the stream for playback; the caller starts it.
void LoadForPlayback(const ReplayEntry& e, int areaCursor) {
  char name[sizeof PathBuffer];
  ReplayFileName(e.number, name, sizeof name);
  const bool mission = IsMission(e);
  // The file may have changed since the page was filled: it is checked again.
  if (LoadReplayFile(name, mission) < 0) return;
  ReplayPlayback = true;
  AreaNumber = areaCursor + 1;
  if (AreaNumber == REPLAY_RESULT_MISSION) {
    MissionNumber = e.areaStatus[0];
    MissionCharacter = e.areaScores[0];
  }
}

// The first area the replay played (5 when none says so).
int FirstPlayedArea(const ReplayEntry& e) {
  for (int k = 0; k < REPLAY_SUMMARY_AREAS; k++)
    if (e.areaStatus[k] > 0) return k;
  return REPLAY_SUMMARY_AREAS - 1;
}

}  // namespace

int32_t ReplayResultArea(const ReplayEntry& entry) {
  return static_cast<int32_t>((static_cast<uint32_t>(entry.result[7]) >> 8) & 0xFFu);
}

ReplayFileCheck ReadReplayEntry(int number, ReplayEntry& entry) {
  entry = ReplayEntry{};
  entry.number = number;
  char name[sizeof PathBuffer];
  ReplayFileName(number, name, sizeof name);
  // A named pipe or a folder at a replay's name counts as a damaged file;
  // opening it never waits.
  std::FILE* probe = OpenRegularFile(name);
  if (probe == nullptr) return errno == ENODEV || errno == EISDIR ? REPLAY_FILE_DAMAGED : REPLAY_FILE_MISSING;
  std::fclose(probe);
  const int words = LoadReplayFile(name, false);
  if (words < 0) return REPLAY_FILE_DAMAGED;
  for (int k = 0; k < REPLAY_SUMMARY_AREAS; k++) {
    entry.areaScores[k] = ReplayBuffer[RH_AREA_SCORES + k];
    entry.areaStatus[k] = ReplayBuffer[RH_AREA_STATUS + k];
  }
  for (int i = 0; i < words; i++) {
    if (ReplayBuffer[i] != REPLAY_END_MARKER) continue;
    for (int k = 0; k < 8 && i + 1 + k < words; k++) entry.result[k] = ReplayBuffer[i + 1 + k];
    break;
  }
  // A mission replay names its mission: it must be one that exists.
  if (IsMission(entry) && !ValidateReplayStream(words, true)) return REPLAY_FILE_DAMAGED;
  return REPLAY_FILE_LISTED;
}

bool RunReplayBrowser() {
  ReplayPlayback = false;
  ResetActors();
  ResetObjectPools();
  OpenScreen();
  BrowserPage page;
  int cursor = 0;
  bool areaFocus = false;
  int areaCursor = 0;
  int exitCounter = 0;

  while (exitCounter < SCREEN_EXIT_FRAMES) {
    if (page.fill && !page.noData) {
      FillPage(page);
      cursor = 0;
    }
    AdvanceFrameCounter();
    ReadScreenInput();
    DrawBrowser(page, cursor, areaFocus, areaCursor);

    if (ProcessWindowMessages() == -1) return true;

    if (exitCounter == 0 && MenuPressAllowed(PrevPadBits)) {
      if (areaFocus) {
        if (PadBits & BTN_SHOT) {
          if (cursor < page.count) LoadForPlayback(page.entries[cursor], areaCursor);
          PlaySoundEffect(SOUND_CONFIRM);
          exitCounter = 1;
        } else if (PadBits & BTN_MANA_ACTION) {
          areaFocus = false;
          PlaySoundEffect(SOUND_CONFIRM);
        }
      } else {
        // An empty list (the frame before the first page comes back) has
        // nothing to move over or choose.
        if (!page.noData && page.count > 0) {
          if (PadBits & BTN_DOWN) {
            cursor = (cursor + 1) % page.count;
            PlaySoundEffect(SOUND_CURSOR);
          }
          if (PadBits & BTN_UP) {
            cursor = (cursor - 1 + page.count) % page.count;
            PlaySoundEffect(SOUND_CURSOR);
          }
        }
        if (!page.noData && !page.fill && (PadBits & BTN_RIGHT)) {
          page.firstNumber = page.lastNumber + 1;
          page.fill = true;
          PlaySoundEffect(SOUND_CURSOR);
        }
        if (!page.noData && page.count > 0 && cursor < page.count && (PadBits & BTN_SHOT)) {
          const ReplayEntry& e = page.entries[cursor];
          areaFocus = true;
          areaCursor = IsMission(e) ? AREA_CURSOR_MISSION : FirstPlayedArea(e);
          PlaySoundEffect(SOUND_CONFIRM);
        }
        if (PadBits & BTN_MANA_ACTION) {
          PlaySoundEffect(SOUND_CONFIRM);
          exitCounter = 1;
        }
      }
    }

    StepScreenExitFade(exitCounter);
    FlipScreen();
    WaitFrame(16);
  }
  return false;
}
