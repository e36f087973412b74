// PRACTICE's choice of area, over a live preview of the area's background,
// with the practice bests; the difficulty may change here too.
#include "battle/area/area_controller.h"
#include "battle/area/background.h"
#include "battle/area/background_state.h"
#include "battle/area/hud.h"
#include "battle/game_state.h"
#include "battle/pools.h"
#include "frontend/screen_frame.h"
#include "frontend/screens.h"
#include "platform/platform.h"
#include "shell/bitmap_font.h"
#include "shell/config.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/hiscore.h"
#include "shell/input.h"
#include "shell/loading_screen.h"
#include "shell/menu_texts.h"
#include "shell/replay.h"
#include "shell/sound.h"

namespace {

constexpr int SPRITE_AREA_PICTURES = 4085;   // + area - 1
constexpr int MAX_OFFERED_AREAS = 5;
constexpr int DIFFICULTIES = 4;

int RowY(int j) { return 80 + 72 * j; }

// The practice best of an area at the difficulty, on the rows below its entry.
void DrawBest(const ScoreRecord& best, int y, int alpha) {
  if (best.score < 1) {
    SetBlend(BLEND_ALPHA, 128);
    DrawText(480, y + 32, "NO DATA");
    return;
  }
  SetBlend(BLEND_ALPHA, alpha);
  DrawNumberWithIcon(480, y + 32, best.score, 10, 0);
  DrawWeaponCode(440, y + 48, best.weapons & 15);
  DrawWeaponCode(456, y + 48, (best.weapons >> 4) & 15);
  DrawText(476, y + 48, "LV");
  DrawNumber(496, y + 48, best.levels & 255, 2);
  DrawGraph(528, y + 48, GraphHandles[SPRITE_LIFE_ICON], 1);
  DrawNumber(538, y + 48, best.lifeSetting & 15, 1);
  if (best.lifeSetting / 16 > 0) DrawGraph(556, y + 48, GraphHandles[SPRITE_AUTO_BOMB_ICON], 1);
  DrawNumber(440, y + 64, best.maxCombo, 5);
  DrawText(505, y + 64, "HT");
  DrawNumber(565, y + 64, best.progress & 255, 2);
  DrawText(593, y + 64, "BR");
}

void DrawStageSelect(int cursor, int count) {
  DrawBackground(cursor + 1);
  SetBlend(BLEND_ALPHA, 95);
  DrawRectangle(0, 0, 640, 480, ColourBlack, 1);
  SetBlend(BLEND_NONE, 255);
  for (int j = 0; j < count && j < MAX_OFFERED_AREAS; j++) {
    const int y = RowY(j);
    const int alpha = j == cursor ? 255 : 63;
    SetBlend(BLEND_ADD, alpha);
    DrawGraph(40, y, GraphHandles[SPRITE_AREA_PICTURES + j], 1);
    SetBlend(BLEND_ALPHA, alpha);
    DrawText(24, y, "stage");
    DrawNumber(84, y, j + 1, 1);
    DrawBest(*AreaBest(j + 1, Difficulty), y, alpha);
  }
  SetBlend(BLEND_NONE, 255);
  for (int p = 0; p < 2; p++) {
    if (PlayerSlots[p] > 0) DrawPlayerPanel(p);
  }
  SetBlend(BLEND_NONE, 255);
  DrawWavyText(250, 440, "stage select");
  DrawText(440, 56, "hiscore");
  DrawText(520, 72, MenuTexts[TEXT_DIFFICULTY_NAMES + ClampToRange(Difficulty, 0, DIFFICULTIES - 1)]);
}

// The preview starts again with its intro.
void RestartPreview(int cursor) {
  ResetAreaScroll(cursor + 1);
  AreaTimer = PHASE_INTRO_CLOCK;
}

// The music follows the cursor: the playing area's fades out, the next
// starts once it is silent.
void FollowMusic(int cursor, int& musicArea) {
  if (cursor != musicArea) {
    FadeOutMusic(200);
    if (MusicVolume < 1) {
      musicArea = cursor;
      StartAreaMusic(cursor + 1);
    }
  } else {
    FadeInMusic(200);
  }
}

}  // namespace

bool RunStageSelect(int maxArea) {
  bool result = false;
  int cursor = 0;
  int musicArea = 0;
  int count = GetMaxPracticeArea(maxArea);
  ResetAreaScroll(1);
  StartAreaMusic(1);
  int exitCounter = 0;

  while (exitCounter < SCREEN_EXIT_FRAMES) {
    AdvanceFrameCounter();
    AreaTimer += 1;
    ReadScreenInput();
    DrawStageSelect(cursor, count);
    FollowMusic(cursor, musicArea);

    if (exitCounter == 0 && MenuPressAllowed(PrevPadBits)) {
      if (PadBits & BTN_DOWN) {
        cursor = (cursor + 1) % count;
        PlaySoundEffect(SOUND_CURSOR);
        RestartPreview(cursor);
      }
      if (PadBits & BTN_UP) {
        cursor = (cursor - 1 + count) % count;
        PlaySoundEffect(SOUND_CURSOR);
        RestartPreview(cursor);
      }
      if (PadBits & (BTN_RIGHT | BTN_LEFT)) {
        if (PadBits & BTN_RIGHT) {
          PlaySoundEffect(SOUND_CURSOR);
          Difficulty = (Difficulty + 1) % DIFFICULTIES;
        }
        if (PadBits & BTN_LEFT) {
          PlaySoundEffect(SOUND_CURSOR);
          Difficulty = (Difficulty + DIFFICULTIES - 1) % DIFFICULTIES;
        }
        count = GetMaxPracticeArea(maxArea);
        if (cursor >= count) {
          cursor = count - 1;
          RestartPreview(cursor);
        }
      }
      // SHOT and MANA ACTION together: MANA ACTION has the last word, and
      // the exit fade starts a step further on.
      if (PadBits & BTN_SHOT) {
        PlaySoundEffect(SOUND_START);
        result = true;
        exitCounter += 1;
      }
      if (PadBits & BTN_MANA_ACTION) {
        PlaySoundEffect(SOUND_CONFIRM);
        result = false;
        PracticeMode = false;
        exitCounter += 1;
      }
    }

    if (ProcessWindowMessages() == -1) return false;

    if (exitCounter > 0) FadeOutMusic(400);
    StepScreenExitFade(exitCounter);
    FlipScreen();
    WaitFrame(16);
  }

  AreaNumber = cursor + 1;
  StopAllMusic();
  // The game header went into the stream before this screen; it must carry
  // the difficulty the practice game is played at, or the replay would
  // play back at another.
  if (result && !ReplayPlayback) PutReplayWordAt(RH_DIFFICULTY, Difficulty);
  return result;
}
