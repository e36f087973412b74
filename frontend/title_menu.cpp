/*
 * Runs the title menu. Entering it resets actors and pools, restarts the title music, adds the
 * time elapsed since the last entry to the total time, recomputes credits and writes the hiscore
 * file. Each frame moves the cursor, draws, and on a press starts the shared exit fade. The choice
 * is remembered in LastTitleChoice and returned after the config is saved.
 */
#include "frontend/title_menu.h"

#include <cmath>

#include "battle/pools.h"
#include "frontend/screen_frame.h"
#include "platform/platform.h"
#include "shell/bitmap_font.h"
#include "shell/config.h"
#include "shell/file_io.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/hiscore.h"
#include "shell/input.h"
#include "shell/loading_screen.h"
#include "shell/menu_texts.h"
#include "shell/sound.h"

int32_t LastTitleChoice = 0;
int32_t TotalTimeClock = 0;

namespace {

constexpr double PI = 3.1415927410125732;
constexpr int32_t SECONDS_PER_CREDIT = 18000;   // one more continue per five hours of play
constexpr int32_t MAX_CREDITS = 99;

enum TitleSprite : int {
  SPRITE_TITLE_LOGO = 2048,
  SPRITE_EMBLEM = 3080,
  SPRITE_TITLE_BACKGROUND = 4095,
};

void EnterTitle() {
  ResetActors();
  ResetObjectPools();
  OpenScreen();
  BlendModeCache = 0;

  FadeTrack = 0;
  PlayMusic(0);
  SetSoundVolume(MusicVolume, MusicHandles[0]);

  int32_t now = GetTimeMilliseconds(0);
  // The difference is taken on unsigned values so that a wrapped millisecond clock still gives the
  // elapsed time; dividing by 1000 books whole seconds.
  AddToTimeCounter(Hiscore.totalTime,
                   static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(TotalTimeClock)) / 1000);
  TotalTimeClock = now;
  CreditsLeft = CreditsForPlayTime(Hiscore.playTime);
  WriteWholeFile(HISCORE_FILE_NAME, &Hiscore, HISCORE_FILE_BYTES);
}

void DrawTitle(int cursor, int choice) {
  SetBlendingMode(BLEND_NONE, 255);
  SetDrawBrightness(191, 191, 191);
  DrawGraph(0, 0, GraphHandles[SPRITE_TITLE_BACKGROUND], 1);
  SetDrawBrightness(255, 255, 255);
  if (choice != TITLE_ATTRACT_DEMO) {
    DrawStringDefaultFont(400, 448, MenuTexts[TEXT_TITLE_HELP + cursor], ColourWhite, EdgeColour);
  }
  SetBlendingMode(BLEND_ADD, 63);
  // The emblem turns PI/256 per frame, a full turn every 512 frames.
  DrawRotaGraph(320, 240, 1.0, FrameCounter * PI / 256, GraphHandles[SPRITE_EMBLEM], 1);
  SetBlendingMode(BLEND_ADD, 160);
  DrawRotaGraph(320, 200, 1.0, 0.0, GraphHandles[SPRITE_TITLE_LOGO], 1);
  SetBlendingMode(BLEND_NONE, 255);
  DrawStringDefaultFont(560, 272, "ver1.01", ColourWhite, 0);
  for (int item = 0; item < TITLE_ITEMS; item++) {
    SetBlendingMode(BLEND_ALPHA, item == cursor ? 255 : 63);
    DrawText(320 - 8 * item, 272 + 24 * item, MenuTexts[TEXT_TITLE_ITEMS + item]);
  }
}

// One step of the cursor; MISSION MODE is passed over until a character has
// cleared the game.
int MoveCursor(int cursor, int step) {
  cursor += step;
  if (Config.clearedCharacters < 1 && cursor == TITLE_MISSION_MODE) cursor += step;
  return cursor;
}

}  // namespace

int32_t CreditsForPlayTime(int32_t playSeconds) {
  // Zero play time gives 2 credits and 18000 seconds gives 3; from 1,746,000 seconds on, the count
  // is capped at 99.
  int32_t credits = playSeconds / SECONDS_PER_CREDIT + 2;
  return credits > MAX_CREDITS ? MAX_CREDITS : credits;
}

int RunTitleMenu() {
  EnterTitle();
  int cursor = LastTitleChoice;
  // A stored value outside the eight items, such as the attract demo's 8, falls back to NEW GAME.
  if (cursor < 0 || cursor >= TITLE_ITEMS) cursor = 0;
  int choice = cursor;
  int exitCounter = 0;

  while (exitCounter < SCREEN_EXIT_FRAMES) {
    AdvanceFrameCounter();
    FadeInMusic(100);
    ReadScreenInput();

    DrawTitle(cursor, choice);

    if (MenuPressAllowed(PrevPadBits) && exitCounter == 0) {
      if (PadBits & BTN_MANA_ACTION) {
        cursor = TITLE_QUIT_GAME;
        PlaySoundEffect(2);
      }
      if (PadBits & BTN_DOWN) {
        cursor = MoveCursor(cursor, 1);
        PlaySoundEffect(2);
      }
      if (PadBits & BTN_UP) {
        cursor = MoveCursor(cursor, -1);
        PlaySoundEffect(2);
      }
      // Wraps the cursor: up from 0 gives -1, which becomes 7; with no clears, down from 2 skips 3
      // and lands on 4.
      cursor = (cursor + TITLE_ITEMS) % TITLE_ITEMS;
    }

    SetBlendingMode(BLEND_NONE, 255);
    DrawText(4, 464, "CREDITS");
    DrawNumber(88, 464, CreditsLeft, 2);

    // A closing window leaves at once with the attract-demo value, without SaveConfig.
    if (ProcessWindowMessages() == -1) return TITLE_ATTRACT_DEMO;

    if (MenuPressAllowed(PrevPadBits) && exitCounter == 0 && (PadBits & BTN_SHOT)) {
      choice = cursor;
      LastTitleChoice = cursor;
      exitCounter = 1;
      if (choice < TITLE_RESULT) PlaySoundEffect(16);
    }

    DrawScreenFadeIn();

    // Nothing in this loop resets FrameCounter, so the demo starts 2000 frames after entry
    // whatever the input, even over a choice already fading out.
    if (FrameCounter > TITLE_IDLE_FRAMES) {
      choice = TITLE_ATTRACT_DEMO;
      exitCounter += 1;
    }
    if (exitCounter > 0 && choice == TITLE_QUIT_GAME) FadeOutMusic(100);
    StepScreenExitFade(exitCounter);

    FlipScreen();
    WaitFrame(16);
  }
  SaveConfig();
  return choice;
}
