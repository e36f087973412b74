// Before a game: the entry screen, where each player joins on their own pad
// and picks a character and together they pick the difficulty, and the two
// weapon rings (the matrix orders of character 1, the relics of character
// 3). These screens read each player's pad by itself instead of the
// combined menu input.
#include "battle/angles.h"
#include "battle/game_state.h"
#include "battle/players/familiars.h"
#include "battle/players/player.h"
#include "battle/pools.h"
#include "frontend/mission_menus.h"
#include "frontend/screen_frame.h"
#include "frontend/screens.h"
#include "frontend/title_menu.h"
#include "platform/platform.h"
#include "shell/bitmap_font.h"
#include "shell/config.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/loading_screen.h"
#include "shell/menu_texts.h"
#include "shell/sound.h"

namespace {

constexpr int SPRITE_PORTRAITS = 4069;     // + character
constexpr int SPRITE_EMBLEM = 3080;
constexpr int SPRITE_RELIC_DISC = 4080;
constexpr int SPRITE_RELIC_STRIPS = 3632;  // ten strips across the screen
constexpr int SPRITE_RELICS = 165;         // + relic

constexpr int PLAYER_COLUMN = 368;         // x offset of player 2's half
constexpr int PORTRAIT_CENTRE = 136;
constexpr int PORTRAIT_HALF_WIDTH = 96;
constexpr int ENTRY_DELAY = 10;            // quiet frames after a join before the difficulty can be chosen
constexpr int DIFFICULTIES = 4;

// The logical buttons of one player's own pad, with that player's masks.
int32_t ReadPlayerButtons(int player) { return MapPadToButtons(ReadPadRaw(ClampedPadIndex(player)), player); }

// A player's buttons this frame and the frame before.
struct PlayerPad {
  int32_t now = 0;
  int32_t before = 0;
  void Read(int player) {
    before = now;
    now = ReadPlayerButtons(player);
  }
  bool NewlyPressed(int32_t button) const { return (before & button) == 0 && (now & button) != 0; }
};

int32_t CharacterOf(int player) {
  const int32_t slot = PresentPlayerSlot(player);
  return slot > 0 ? ActorPool.field[PLAYER_CHARACTER][slot] : 0;
}

void DrawMenuBackdrop() {
  SetBlendingMode(BLEND_NONE, 255);
  DrawGraph(0, 0, GraphHandles[SPRITE_MENU_BACKGROUND], 1);
  SetBlendingMode(BLEND_ADD, 63);
  DrawRotaGraph(320, 240, 1.0, FrameCounter * PI / 256, GraphHandles[SPRITE_EMBLEM], 1);
  SetBlendingMode(BLEND_NONE, 255);
}

void DrawSelectionBar(int alpha) {
  SetBlendingMode(BLEND_ALPHA, alpha);
  DrawExtendGraph(0, 444, 640, 464, GraphHandles[SPRITE_SELECTION_BAR], 1);
  SetBlendingMode(BLEND_NONE, 255);
}

// A player who has not joined yet: SHOT on a released pad joins with the
// character of that seat, or the next one when the other player has it.
void TryJoin(int j, const PlayerPad& pad, int& entryDelay) {
  DrawWavyText(24 + PLAYER_COLUMN * j, 120, MenuTexts[TEXT_PUSH_ENTRY]);
  if (pad.before != 0 || (pad.now & BTN_SHOT) == 0) return;
  int character = j + 1;
  if (CharacterOf(1 - j) == character) {
    character = j + 2;
    if (character > SelectableCharacters()) character = 1;
  }
  SpawnPlayer(j, character);
  PlaySoundEffect(SOUND_CONFIRM);
  entryDelay = ENTRY_DELAY;
  if (!PracticeMode) CreditsLeft -= 1;
}

// A player who has joined: the portrait opening up, the character help and
// LEFT / RIGHT through the characters the other player does not hold.
void RunJoinedPlayer(int j, const PlayerPad& pad, int& portraitWidth, bool leaving) {
  const int32_t slot = PresentPlayerSlot(j);
  if (slot <= 0) return;
  int32_t character = ActorPool.field[PLAYER_CHARACTER][slot];
  portraitWidth += 2;
  if (portraitWidth > PORTRAIT_HALF_WIDTH) portraitWidth = PORTRAIT_HALF_WIDTH;
  const int centre = PORTRAIT_CENTRE + PLAYER_COLUMN * j;
  const int shown = ClampToRange(character, 1, 3);
  DrawExtendGraph(centre - portraitWidth, 0, centre + portraitWidth, 480, GraphHandles[SPRITE_PORTRAITS + shown], 1);
  DrawWavyText(24 + PLAYER_COLUMN * j, 240, "<");
  DrawWavyText(232 + PLAYER_COLUMN * j, 240, ">");
  DrawStringDefaultFont(18 + PLAYER_COLUMN * j, 96, MenuTexts[TEXT_CHARACTER_HELP - 1 + shown], ColourWhite,
                        EdgeColour);
  if (!leaving) {
    if (pad.NewlyPressed(BTN_RIGHT)) {
      character += 1;
      portraitWidth = 0;
      PlaySoundEffect(SOUND_CURSOR);
    }
    if (pad.NewlyPressed(BTN_LEFT)) {
      character -= 1;
      portraitWidth = 0;
      PlaySoundEffect(SOUND_CURSOR);
    }
  }
  const int count = SelectableCharacters();
  character = ((character + count - 1) % count + count) % count + 1;
  const int32_t other = CharacterOf(1 - j);
  for (int step = 0; step < count && character == other; step++) character = (character + count) % count + 1;
  ActorPool.field[PLAYER_CHARACTER][slot] = character;
}

// ---------------------------------------------------------------------------
// Weapon rings
// ---------------------------------------------------------------------------

struct WeaponRing {
  int items;
  int spacing;             // angle units between items (the ring is not closed exactly)
  int32_t* remembered;
  int32_t firstWeapon;
  int discSprite;
  int nameRow;             // MenuTexts row of item 0's name
  int nameOffsetX;
  int helpRow;             // MenuTexts row of item 0's help line
  const char* title;
  void (*drawBackground)();
  void (*drawItem)(int k, int x, int y);
};

constexpr int RING_FRONT_ANGLE = 272;   // the chosen item rests here, at the front just left of the bottom
constexpr int RING_TURN_STEPS = 16;     // angle units the ring turns per frame

void DrawMatrixBackground() { DrawGraph(0, 0, GraphHandles[SPRITE_MENU_BACKGROUND], 1); }

void DrawRelicBackground() {
  for (int i = 0; i < 10; i++) DrawGraph(64 * i, 0, GraphHandles[SPRITE_RELIC_STRIPS + i], 1);
}

void DrawCentred(int id, int x, int y) { DrawRotaGraph(x, y, 1.0, 0.0, GraphHandles[id], 1); }

// The six matrix orders, each shown as it looks in play.
void DrawMatrixItem(int k, int x, int y) {
  const int32_t t = FrameCounter;
  switch (k) {
    case 0:
      DrawCentred(2049, x, y);
      break;
    case 1:
      DrawCentred(2071 + (t / 10) % 4, x, y);
      break;
    case 2: {
      const int top = y - 32;
      const int32_t p = GetPingPongFrame(t, 12);
      DrawGraph(x - 8, top + 24, GraphHandles[2060], 1);
      DrawGraph(x, top + 32, GraphHandles[2060], 1);
      SetBlendingMode(BLEND_ALPHA, 127);
      DrawGraph(x - 44, top + 8, GraphHandles[2062 + p], 1);
      SetBlendingMode(BLEND_ALPHA, 255);
      DrawGraph(x - 28, top - 64, GraphHandles[2057 + p], 1);
      break;
    }
    case 3:
      DrawCentred(2065 + (t / 10) % 4, x, y);
      break;
    case 4:
      DrawCentred(2079 + GetPingPongFrame(t, 10), x, y);
      break;
    default:
      DrawCentred(2089, x - 32, y);
      DrawCentred(2086, x + 32, y);
      break;
  }
}

void DrawRelicItem(int k, int x, int y) { DrawCentred(SPRITE_RELICS + k, x, y); }

void DrawRingItems(const WeaponRing& ring, int choice, int ringAngle) {
  for (int k = 0; k < ring.items; k++) {
    const int32_t a = (ringAngle + RING_FRONT_ANGLE - k * ring.spacing) % ANGLE_UNITS;
    const int x = 320 + CosLength(a, 200);
    const int y = 240 + SinLength(a, 144);
    const bool chosen = k == choice;
    if (chosen) {
      SetBlendingMode(BLEND_ALPHA, 128);
      DrawRotaGraph(x, y, 0.4, FrameCounter * PI / 256, GraphHandles[ring.discSprite], 1);
      const int shade = y / 2 + 55;
      SetDrawBrightness(shade, shade, shade);
    } else {
      SetDrawBrightness(15, 15, 15);
    }
    SetBlendingMode(BLEND_ALPHA, 255);
    ring.drawItem(k, x, y);
    SetDrawBrightness(255, 255, 255);
    SetBlendingMode(BLEND_ALPHA, chosen ? 255 : 127);
    DrawText(x - ring.nameOffsetX, y + 32, MenuTexts[ring.nameRow + k]);
  }
}

// One ring of weapons for one player: LEFT and RIGHT turn it, SHOT takes the
// weapon at the front, MANA ACTION backs out (and still takes it).
bool RunWeaponRing(int player, const WeaponRing& ring) {
  int choice = ClampToRange(*ring.remembered, 0, ring.items - 1);
  int ringAngle = choice * ring.spacing;
  int direction = 0;
  bool result = false;
  int exitCounter = 0;
  PlayerPad pad;
  while (exitCounter < SCREEN_EXIT_FRAMES) {
    AdvanceFrameCounter();
    pad.Read(player);
    SetBlendingMode(BLEND_NONE, 255);
    SetDrawBrightness(95, 63, 127);
    ring.drawBackground();
    SetDrawBrightness(127, 63, 255);
    SetBlendingMode(BLEND_ADD, 127);
    DrawRotaGraph(320, 240, 1.0, (511 - FrameCounter % 512) * PI / 256, GraphHandles[ring.discSprite], 1);
    SetDrawBrightness(255, 255, 255);
    SetBlendingMode(BLEND_NONE, 255);

    // The ring turns one unit a step toward the choice, the way it was last moved.
    for (int step = 0; step < RING_TURN_STEPS; step++) {
      if (ringAngle != choice * ring.spacing) ringAngle = (ringAngle + direction + ANGLE_UNITS) % ANGLE_UNITS;
    }
    DrawRingItems(ring, choice, ringAngle);

    SetBlendingMode(BLEND_NONE, 255);
    DrawWavyText(32 + 360 * player, 32, ring.title);
    DrawSelectionBar(95);
    DrawStringDefaultFont(32, 448, MenuTexts[ring.helpRow + choice], ColourWhite, EdgeColour);

    if (exitCounter == 0) {
      if (pad.NewlyPressed(BTN_RIGHT)) {
        choice += 1;
        direction = 1;
        PlaySoundEffect(SOUND_CURSOR);
      }
      if (pad.NewlyPressed(BTN_LEFT)) {
        choice -= 1;
        direction = -1;
        PlaySoundEffect(SOUND_CURSOR);
      }
      choice = (choice % ring.items + ring.items) % ring.items;
      // SHOT and MANA ACTION together: MANA ACTION has the last word (the
      // player backs out), both sounds play, and the exit fade starts a
      // step further on, as in the stage select.
      const int32_t slot = PresentPlayerSlot(player);
      if (pad.now & BTN_SHOT) {
        if (slot > 0) ActorPool.field[PLAYER_WEAPON][slot] = ring.firstWeapon + choice;
        PlaySoundEffect(SOUND_START);
        result = true;
        exitCounter += 1;
      }
      if (pad.now & BTN_MANA_ACTION) {
        if (slot > 0) ActorPool.field[PLAYER_WEAPON][slot] = ring.firstWeapon + choice;
        PlaySoundEffect(SOUND_CONFIRM);
        result = false;
        exitCounter += 1;
      }
    }
    if (ProcessWindowMessages() == -1) return false;
    if (exitCounter > 0 && result) FadeOutMusic(100);
    StepScreenExitFade(exitCounter);
    FlipScreen();
    WaitFrame(16);
  }
  *ring.remembered = choice;
  return result;
}

}  // namespace

bool RunEntryScreen() {
  bool result = false;
  bool fadeMusic = true;
  OpenScreen();
  // The players who join now take part; the objects of a game before (a
  // practice game repeated) are cleared so that no stale player stays in
  // the pool.
  ResetActors();
  PlayerSlots[0] = PlayerSlots[1] = 0;
  PlayerPad pads[2];
  int portraitWidth[2] = {0, 0};
  ShieldFamiliarSlot = 0;
  int cursor = ClampedDifficulty();
  int entryDelay = 0;
  int exitCounter = 0;
  FadeTrack = 0;
  PlayMusic(0);
  SetSoundVolume(MusicVolume, MusicHandles[0]);

  while (exitCounter < SCREEN_EXIT_FRAMES) {
    AdvanceFrameCounter();
    FadeInMusic(100);
    DrawMenuBackdrop();
    if (ContinuesUsed > 0) {
      DrawWavyText(272, 280, "continue");
    } else if (PracticeMode) {
      DrawWavyText(272, 280, "practice");
    }

    bool entered[2] = {false, false};
    for (int j = 0; j < 2; j++) {
      pads[j].Read(j);
      if (PlayerSlots[j] < 1) {
        TryJoin(j, pads[j], entryDelay);
      } else {
        RunJoinedPlayer(j, pads[j], portraitWidth[j], exitCounter > 0);
        entered[j] = true;
      }
    }
    const bool anyEntered = entered[0] || entered[1];

    for (int r = 0; r < DIFFICULTIES; r++) {
      SetBlendingMode(BLEND_ALPHA, (r == cursor && anyEntered) ? 255 : 63);
      DrawText(268, 336 + 24 * r, MenuTexts[TEXT_DIFFICULTY_NAMES + r]);
    }
    DrawSelectionBar(127);
    DrawStringDefaultFont(200, 448, MenuTexts[TEXT_DIFFICULTY_HELP + cursor], ColourWhite, EdgeColour);
    if (!PracticeMode) {
      DrawText(4, 464, "CREDITS");
      DrawNumber(88, 464, CreditsLeft, 2);
    }

    // The joined players' buttons together; each quiet joined player counts
    // the delay after a join down by one.
    PrevPadBits = 0;
    PadBits = 0;
    for (int j = 0; j < 2; j++) {
      if (!entered[j]) continue;
      PrevPadBits |= pads[j].before;
      PadBits |= pads[j].now;
      if (PadBits == 0 && entryDelay > 0) entryDelay -= 1;
    }
    if (exitCounter == 0 && MenuPressAllowed(PrevPadBits) && anyEntered && entryDelay < 1) {
      if (PadBits & BTN_DOWN) {
        cursor += 1;
        PlaySoundEffect(SOUND_CURSOR);
      }
      if (PadBits & BTN_UP) {
        cursor -= 1;
        PlaySoundEffect(SOUND_CURSOR);
      }
      cursor = (cursor + DIFFICULTIES) % DIFFICULTIES;
      if (PadBits & BTN_SHOT) {
        Config.difficulty = cursor;
        PlaySoundEffect(SOUND_START);
        result = true;
        exitCounter = 1;
        // A weapon ring follows with the same music.
        for (int j = 0; j < 2; j++) {
          const int32_t character = CharacterOf(j);
          if (character == 1 || character == 3) fadeMusic = false;
        }
      }
    }
    if (ProcessWindowMessages() == -1) return false;

    // MANA ACTION held on either pad, joined or not, backs out.
    if (exitCounter == 0 && ((pads[0].now | pads[1].now) & BTN_MANA_ACTION)) {
      result = false;
      PracticeMode = false;
      PlaySoundEffect(SOUND_CONFIRM);
      exitCounter = 1;
    }
    if (exitCounter > 0 && result && fadeMusic) FadeOutMusic(100);
    StepScreenExitFade(exitCounter);
    FlipScreen();
    WaitFrame(16);
  }
  return result;
}

bool RunMatrixSelect(int player) {
  static const WeaponRing ring = {
      6, 171, &Config.lastMatrix, 0, SPRITE_EMBLEM, TEXT_WEAPON_NAMES, 72, TEXT_MATRIX_HELP,
      "select matrix orders", DrawMatrixBackground, DrawMatrixItem,
  };
  return RunWeaponRing(player, ring);
}

bool RunRelicSelect(int player) {
  static const WeaponRing ring = {
      3, 341, &Config.lastRelic, 7, SPRITE_RELIC_DISC, TEXT_WEAPON_NAMES + 7, 48, TEXT_RELIC_HELP,
      "select relics", DrawRelicBackground, DrawRelicItem,
  };
  return RunWeaponRing(player, ring);
}
