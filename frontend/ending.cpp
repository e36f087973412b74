// The ending of a cleared game: the ending picture, the credits and the
// completion page, each fading in and, after a SHOT press, out; then the
// clear is booked.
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
#include "shell/sound.h"

namespace {

constexpr int ENDING_TRACK = 9;
constexpr int PAGE_PICTURE = 0;
constexpr int PAGE_CREDITS = 1;
constexpr int PAGE_COMPLETE = 2;
constexpr int PAGES = 3;
constexpr int PAGE_LEAVE_FRAMES = 32;
constexpr int ENDING_PICTURE_BASE = 4005;   // picture n is sprite 4005 + n

void DrawPage(int page, int picture) {
  switch (page) {
    case PAGE_PICTURE: {
      const int id = ENDING_PICTURE_BASE + picture;
      if (picture > 0 && id < SPRITE_IDS) DrawGraph(0, 0, GraphHandles[id], 0);
      break;
    }
    case PAGE_CREDITS:
      DrawText(160, 160, "project VARGHEIM2");
      DrawText(320, 400, "staff  the kv team");
      break;
    case PAGE_COMPLETE:
    default:
      DrawText(200, 200, "MISSION COMPLETED");
      DrawText(200, 360, "thank you for playing");
      break;
  }
}

}  // namespace

void BookEnding() {
  for (int p = 0; p < 2; p++) {
    const int32_t slot = PresentPlayerSlot(p);
    if (slot <= 0) continue;
    const int32_t character = ActorPool.field[PLAYER_CHARACTER][slot];
    if (character >= 1 && character <= 3) Config.clearedCharacters |= 1 << (character - 1);
  }
  CountOneMore(Hiscore.missionComplete[ClampToRange(Difficulty, 0, 3)]);
  AreaNumber = 6;   // the result record counts the game as completed
  if (ContinuesUsed < 1) CountOneMore(Config.noContinueClears);
}

bool RunEnding(int picture) {
  FadeTrack = ENDING_TRACK;
  PlayMusic(ENDING_TRACK);
  SetSoundVolume(MusicVolume, MusicHandles[ENDING_TRACK]);

  // Without a picture for the pair of characters, the ending begins with
  // the credits.
  int page = picture > 0 ? PAGE_PICTURE : PAGE_CREDITS;
  int alpha = 0;
  int leave = 0;
  while (page < PAGES) {
    AdvanceFrameCounter();
    ReadScreenInput();
    SetBlend(BLEND_NONE, 255);
    DrawRectangle(0, 0, 640, 480, ColourBlack, 1);
    alpha += 8;
    if (alpha > 255) alpha = 255;
    if (alpha > 0) {
      SetBlend(BLEND_ALPHA, alpha);
      DrawPage(page, picture);
    } else {
      alpha = 0;
    }
    if (leave == 0 && MenuPressAllowed(PrevPadBits) && (PadBits & BTN_SHOT)) leave = 1;
    if (ProcessWindowMessages() == -1) return false;
    if (leave > 0) {
      FadeOutMusic(100);
      leave += 1;
      alpha -= 16;
      if (leave >= PAGE_LEAVE_FRAMES) {
        leave = 0;
        page += 1;
      }
    }
    FlipScreen();
    WaitFrame(16);
  }
  BookEnding();
  return true;
}
