/*
 * Draws the in-game overlay each drawn frame and works out the area-end tally while it is on
 * screen. DrawGameHud reads the area controller's clock and time limit to draw the tally, frame
 * rate, phase level, mode labels, time bar, boss gauge, break flash and intro picture.
 * DrawPlayerPanel draws one player's panel and runs the continue countdown. The tally's per-row
 * arithmetic writes TallyBasicBonus, AreaMagnify, BonusRevision and PendingBonus for the
 * controller to pay. Boss gauge entries are filled by AddBossGauge and freed by the gauge drawing
 * itself once their enemy's max HP reads zero or below.
 */
#include "battle/area/hud.h"

#include <cstddef>

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/enemies/enemy_types.h"
#include "battle/game_loop.h"
#include "battle/game_state.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "platform/platform.h"
#include "shell/bitmap_font.h"
#include "shell/config.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/menu_texts.h"
#include "shell/replay.h"
#include "shell/sound.h"

int32_t BossGaugeSlots[BOSS_GAUGE_ENTRIES] = {};
int32_t BossGaugeNames[BOSS_GAUGE_ENTRIES] = {};
int32_t BossGaugeDisplay = 0;
int32_t AreaMagnify[2] = {};
int32_t BonusRevision[2] = {};

namespace {

// Sprites of the overlay.
constexpr int32_t SPRITE_PHASE_LEVEL_LABEL = 81;
constexpr int32_t SPRITE_AREA_LABEL = 82;
constexpr int32_t SPRITE_MATRIX_MARK = 83;
constexpr int32_t SPRITE_LIFE = 84;
constexpr int32_t SPRITE_LIFE_EMPTY = 85;
constexpr int32_t SPRITE_WEAPON_MARKS = 86;     // + weapon
constexpr int32_t SPRITE_FPS_LABEL = 96;
constexpr int32_t SPRITE_GAUGE_CAP = 97;
constexpr int32_t SPRITE_BREAK = 107;
constexpr int32_t SPRITE_GAUGE_RED = 109;
constexpr int32_t SPRITE_GAUGE_YELLOW = 110;
constexpr int32_t SPRITE_GAUGE_BLUE = 111;
constexpr int32_t SPRITE_GAUGE_GREEN = 112;
constexpr int32_t SPRITE_COMBO_DIGITS = 113;     // + digit
constexpr int32_t SPRITE_COMBO_LABEL = 123;
constexpr int32_t SPRITE_AREA_NAMES = 123;       // + area
constexpr int32_t SPRITE_BOMB_MARK = 129;
constexpr int32_t SPRITE_AREA_BONUS_LABEL = 160;
constexpr int32_t SPRITE_LONG_GAUGE_MARK = 168;
constexpr int32_t SPRITE_LONG_GAUGE_CAP = 169;
constexpr int32_t SPRITE_CHALLENGE_LABEL = 170;
constexpr int32_t SPRITE_TIME_BAR = 1075;
constexpr int32_t SPRITE_TIME_BAR_LONG = 1095;
constexpr int32_t SPRITE_TIME_MARKERS = 1088;    // six frames
constexpr int32_t SPRITE_AREA_PICTURES = 4084;   // + area
constexpr int32_t FONT_CELL_PERCENT = 11;        // the cell after the digits and the colon

constexpr int32_t SCREEN_RIGHT = 640;
constexpr int32_t PORTRAITS[4] = {0, 80, 130, 163};
// Mana below this shows the low bar, by character.
constexpr int32_t MANA_LOW[4] = {0, 33, 16, 20};
constexpr int32_t MANA_SHOWN_MAX = 99;

constexpr int SOUND_CONTINUE_TICK = 2;
constexpr int SOUND_TALLY_ROW = 18;
constexpr int SOUND_BREAK = 32;

constexpr int32_t TALLY_ROWS = 9;
constexpr int32_t TALLY_ROW_Y[TALLY_ROWS] = {80, 112, 144, 192, 224, 256, 288, 320, 368};
constexpr int32_t TALLY_FRAMES = 200;
constexpr int32_t UNGAUGED_HP = 1000000;   // enemies this tough show no gauge

// Out-of-range slots, including 0 for "none", read as 0, so HUD values read harmlessly when the
// controller is absent.
int32_t Field(int k, int32_t slot) { return slot > 0 && slot < ACTOR_SLOTS ? ActorPool.field[k][slot] : 0; }
int32_t Controller(int k) { return Field(k, AreaControllerSlot); }
// True only when AreaControllerSlot is in range and still holds an area controller, not another
// actor reusing the slot.
bool HasController() {
  const int32_t slot = AreaControllerSlot;
  return slot > 0 && slot < ACTOR_SLOTS && ActorPool.field[CTRL_TYPE][slot] == OBJ_AREA_CONTROLLER;
}

void DrawSprite(int32_t x, int32_t y, int32_t id) { DrawGraph(x, y, SpriteHandle(id), 1); }
void DrawBar(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t id) {
  DrawExtendGraph(x1, y1, x2, y2, SpriteHandle(id), 1);
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }
// Integer arithmetic of the tally, wrapping in 32 bits.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

// --- the area-end tally ----------------------------------------------------

int32_t ShootDownRate() { return Wrap(static_cast<int64_t>(AreaShootDowns) * 100 / AreaSpawns); }

// Row i's value for player p (whose slot holds a living player); the rows
// that are stored store it here.
int32_t TallyValue(int row, int p, int32_t slot) {
  const auto& f = ActorPool.field;
  switch (row) {
    case 0:
      SlowWaitFlag = false;
      // Rows 0 and 2 switch from the shoot-down rate to TimeBonus on different tests: row 0 also
      // takes TimeBonus from area 4 on, row 2 only from phase 4.
      return AreaPhase < 4 && AreaNumber < 4 ? ShootDownRate() : TimeBonus;
    case 1:
      return PhaseLevel;
    case 2: {
      // Example: rate 80, PhaseLevel 5, Difficulty 1 gives 80 * 5 * 2 / 8 = 100 stored and 1000
      // shown.
      const int64_t basic = AreaPhase < 4 ? static_cast<int64_t>(ShootDownRate()) * PhaseLevel * (Difficulty + 1) / 8
                                          : static_cast<int64_t>(TimeBonus) * PhaseLevel * (Difficulty + 1) / 4;
      TallyBasicBonus[p] = Wrap(basic);
      return Wrap(static_cast<int64_t>(TallyBasicBonus[p]) * 10);
    }
    case 3:
      return f[PLAYER_FRICT][slot];
    case 4:
      return AreaMaxCombo[p];
    case 5:
      return f[PLAYER_GEM_STOCK][slot];
    case 6:
      // The multiplier is the sum of friction, best combo and gem stock, e.g. 3 + 7 + 2 = 12.
      // MaxMultiplier keeps the largest seen.
      AreaMagnify[p] = Wrap(static_cast<int64_t>(f[PLAYER_FRICT][slot]) + AreaMaxCombo[p] + f[PLAYER_GEM_STOCK][slot]);
      if (AreaMagnify[p] > MaxMultiplier) MaxMultiplier = AreaMagnify[p];
      return AreaMagnify[p];
    case 7:
      // StartLives 3 gives 100, i.e. no change; each life fewer adds 25 percent.
      BonusRevision[p] = 175 - 25 * StartLives;
      return BonusRevision[p];
    default:
      // The revision is applied before the magnify. Example: 100 * 100 / 100 * 12 = 1200.
      PendingBonus[p] = Wrap(static_cast<int64_t>(TallyBasicBonus[p]) * BonusRevision[p] / 100 * AreaMagnify[p]);
      return PendingBonus[p];
  }
}

void DrawTally(int32_t T, int32_t L) {
  // t counts frames since the time limit passed; DrawGameHud only calls this while t is 1..199.
  const int32_t t = T - L;
  // A new row appears every 16 frames, e.g. t = 40 shows rows 0 and 1.
  int32_t rows = t / 16;
  if (rows > TALLY_ROWS) rows = TALLY_ROWS;
  // Plays once as each row appears, at t = 16, 32 ... 144.
  if (t / 16 <= TALLY_ROWS && t % 16 == 0) PlaySoundEffect(SOUND_TALLY_ROW);

  if (AreaPhase == 4 && AreaBonusValid) {
    if (t == 8) PlaySoundEffect(SOUND_BREAK);
    SetBlend(BLEND_NONE, 255);
    DrawText(172, 400, GameMode == GAME_MODE_CHALLENGE ? "ALTER BONUS" : "FLUU BREAK BONUS");
    DrawNumberWithIcon(368, 400, AreaBonus, 8, 0);
  }
  if (GameMode != GAME_MODE_CHALLENGE) {
    // The label slides left 4 px per frame from x 500 and stops at 400 once t reaches 25.
    int32_t x = 500 - 4 * t;
    if (x < 400) x = 400;
    DrawWavyText(x, 420, "GEMPOINT MAXUP");
    DrawNumberWithIcon(x + 40, 436, GemValueMax, 8, 0);
  }

  for (int row = 0; row < rows; row++) {
    const int32_t y = TALLY_ROW_Y[row];
    SetBlend(BLEND_ALPHA, 63);
    DrawRectangle(112, y - 2, 528, y + 18, GetColorValue(0, 0, 0), 1);
    SetBlend(BLEND_NONE, 255);
    // In phases past 3 or in area 4 the first row's label switches to the time text.
    const bool timeLeft = row == 0 && (AreaPhase > 3 || AreaNumber == 4);
    DrawText(240, y, MenuTexts[timeLeft ? TEXT_TALLY_ROWS + 9 : TEXT_TALLY_ROWS + row]);
    for (int p = 0; p < 2; p++) {
      const int32_t slot = PlayerSlots[p];
      if (!IsLivingPlayer(slot)) continue;
      // Keeps ShootDownRate from dividing by zero when nothing spawned this area.
      if (AreaSpawns < 1) AreaSpawns = 1;
      const int32_t v = TallyValue(row, p, slot);
      const int32_t x = 292 * p + 120;
      if (row < 8) {
        DrawNumber(x, y, v, 8);
      } else {
        DrawNumberWithIcon(x, y, v, 8, 0);
      }
      // Draws the percent cell after the shoot-down rate and the bonus revision.
      if (row == 0 || row == 7) DrawSprite(292 * p + 220, y, FONT_CELL_PERCENT);
    }
  }
}

// --- the boss gauge ---------------------------------------------------------

int32_t EaseToward(int32_t shown, int32_t target, int32_t step) {
  // Moves at most step toward target without passing it, e.g. shown 100, target 90, step 4 gives
  // 96.
  if (shown < target) return shown + step < target ? shown + step : target;
  if (shown > target) return shown - step > target ? shown - step : target;
  return shown;
}

const char* BossName(int32_t index) {
  // An out-of-range name index gives an empty name rather than reading outside BossNames.
  return index >= 0 && index < ENEMY_TYPE_COUNT ? BossNames[static_cast<size_t>(index)] : "";
}

void DrawBossGauge() {
  // Walks from the last entry down and draws only the first live one found. All entries share
  // BossGaugeDisplay, so a new boss's bar eases from the previous length.
  for (int i = BOSS_GAUGE_ENTRIES - 1; i >= 0; i--) {
    const int32_t slot = BossGaugeSlots[i];
    if (slot <= 0 || slot >= ACTOR_SLOTS) continue;
    const auto& f = ActorPool.field;
    const int32_t hp = f[ACTOR_HP][slot], maxHp = f[ACTOR_MAX_HP][slot];
    // Very tough enemies are passed over without freeing their entry, so a lower entry can show
    // instead.
    if (hp >= UNGAUGED_HP) continue;
    if (maxHp <= 0) {   // the enemy is gone
      BossGaugeSlots[i] = 0;
      continue;
    }
    const int32_t type = f[ACTOR_TYPE][slot];
    if (type == 621 || type == 622) {
      // Type 621 scales its whole HP to a 560 px bar. Type 622 shows HP in 1200-point chunks: the
      // bar holds the remainder and each full chunk is a mark. Example: HP 3000 draws 2 marks and
      // a 280 px bar.
      int32_t target = type == 621 ? Wrap(static_cast<int64_t>(hp) * 560 / maxHp) : (hp % 1200) * 560 / 1200;
      if (target > 560) target = 560;
      if (type == 622) {
        const int32_t n = hp / 1200;
        // The marks stack upward from y 432, 8 px apart.
        for (int32_t k = 0; k < n; k++) DrawSprite(0, 432 - 8 * n + 8 * k, SPRITE_LONG_GAUGE_MARK);
      }
      BossGaugeDisplay = EaseToward(BossGaugeDisplay, target, 8);
      DrawBar(64, 437, BossGaugeDisplay + 65, 444, SPRITE_GAUGE_RED);
      DrawSprite(0, 432, SPRITE_LONG_GAUGE_CAP);
      DrawText(32, 416, BossName(BossGaugeNames[i]));
    } else {
      // The 64-bit product keeps HP times 200 from overflowing before the division.
      int32_t target = Wrap(static_cast<int64_t>(hp) * 200 / maxHp);
      if (target > 200) target = 200;
      BossGaugeDisplay = EaseToward(BossGaugeDisplay, target, 4);
      DrawBar(240, 437, BossGaugeDisplay + 240, 444, SPRITE_GAUGE_RED);
      DrawSprite(192, 432, SPRITE_GAUGE_CAP);
      DrawText(192, 416, BossName(BossGaugeNames[i]));
    }
    return;
  }
}

void DrawBreakFlash() {
  // The flash's remaining frames live on the controller and count down here, once per drawn HUD
  // frame.
  const int32_t b = Controller(CTRL_BREAK_FLASH);
  if (b <= 0 || !HasController()) return;
  ActorPool.field[CTRL_BREAK_FLASH][AreaControllerSlot] = b - 1;
  // Alpha rises as b falls from 160 and is capped at 255. Below 32 it fades out as 8 * b instead.
  int32_t alpha = (160 - b) * 8;
  if (alpha > 255) alpha = 255;
  if (b < 32) alpha = 8 * b;
  if (b == 64) PlaySoundEffect(SOUND_BREAK);
  // While b is 68 or more the sprite shrinks and spins toward normal size. Example: b = 100 gives
  // scale 1.32 and angle pi / 2. Below that it is drawn plain.
  double scale = (b + 32) / 100.0;
  double angle = (8 * b % 128) * PI / 64;
  if (b + 32 < 100) {
    scale = 1.0;
    angle = 0.0;
  }
  SetBlend(BLEND_ALPHA, alpha);
  DrawRotaGraph(320, 432, scale, angle, SpriteHandle(SPRITE_BREAK), 1);
}

}  // namespace

void ClearBossGauges() {
  for (int i = 0; i < BOSS_GAUGE_ENTRIES; i++) {
    BossGaugeSlots[i] = 0;
    BossGaugeNames[i] = 0;
  }
}

void AddBossGauge(int slot, int nameIndex) {
  for (int i = 0; i < BOSS_GAUGE_ENTRIES; i++) {
    // Takes the lowest free entry, so a freed entry is reused before later ones.
    if (BossGaugeSlots[i] <= 0) {
      BossGaugeSlots[i] = slot;
      BossGaugeNames[i] = nameIndex;
      return;
    }
  }
}

int GetMaxPracticeArea(int limit) {
  int best = 1;
  for (int a = 1; a <= 5; a++) {
    // Six bits per difficulty, area a at bit a - 1; e.g. Difficulty 2, area 3 reads bit 14. Bits
    // outside 0..31 are ignored.
    const int bit = Difficulty * 6 + a - 1;
    if (bit >= 0 && bit < 32 && (static_cast<uint32_t>(Config.clearedAreas) >> bit) & 1u) best = a;
  }
  // Starts at 1 so an empty record still allows area 1; the result never exceeds limit.
  return best < limit ? best : limit;
}

bool DrawPlayerPanel(int p) {
  const int32_t slot = PlayerSlots[p];
  if (p < 0 || p > 1 || slot <= 0 || slot >= ACTOR_SLOTS) return false;
  const auto& f = ActorPool.field;
  const int32_t x0 = 320 * p;
  const int32_t posX = f[PLAYER_POS_X][slot];
  const int32_t life = f[PLAYER_LIFE][slot];
  const int32_t character = f[PLAYER_CHARACTER][slot];
  const int32_t weapon = f[PLAYER_WEAPON][slot];
  const int32_t bombGauge = f[PLAYER_BOMB_GAUGE][slot];
  const int32_t comboTimer = f[PLAYER_COMBO_TIMER][slot];
  int32_t mana = f[PLAYER_MANA][slot];
  if (mana > MANA_SHOWN_MAX) mana = MANA_SHOWN_MAX;
  // Unknown character values fall back to look 1 for the portrait and the low-mana threshold.
  const int32_t look = character >= 1 && character <= 3 ? character : 1;

  // The panels set the library's blend directly, past the cache.
  SetBlendingMode(BLEND_NONE, 255);
  // On a skipped draw frame the panel reports the player as active without drawing or advancing
  // the continue countdown.
  if (IsSkippedDrawFrame()) return true;

  // A player flying under a panel fades it.
  int32_t alpha = 255;
  for (int32_t other : PlayerSlots) {
    if (!HoldsPlayer(other)) continue;
    const int32_t x = f[PLAYER_POS_X][other], y = f[PLAYER_POS_Y][other];
    // A player exactly at x 320 fades neither panel.
    const bool underThisPanel = p == 0 ? x < 320 : x > 320;
    if (y < 96 && underThisPanel) {
      // Example: y = 80 gives alpha 161; higher up it bottoms out at 64.
      int32_t faded = 6 * y - 319;
      if (faded < 64) faded = 64;
      if (faded < alpha) alpha = faded;
    }
  }
  SetBlend(BLEND_ALPHA, alpha);

  int32_t manaBar = SPRITE_GAUGE_GREEN;
  if (mana < MANA_LOW[look]) manaBar = SPRITE_GAUGE_YELLOW;
  // A mana cooldown turns the bar red whatever the level.
  if (f[PLAYER_MANA_COOLDOWN][slot] > 0) manaBar = SPRITE_GAUGE_RED;
  DrawBar(x0 + 206, 23, x0 + 206 + mana, 29, manaBar);
  DrawSprite(x0, 4, PORTRAITS[look]);
  const int32_t charge = f[PLAYER_CHARGE][slot];
  DrawRectangle(x0 + 206, 32, x0 + 206 + charge, 34,
                charge < 70 ? GetColorValue(255, 255, 0) : GetColorValue(255, 127, 0), 1);
  DrawNumberWithIcon(x0 + 68, 4, f[PLAYER_SCORE][slot], 10, ContinuesUsed);
  DrawNumber(x0 + 52, 20, f[PLAYER_FRICT][slot], 5);
  DrawNumber(x0 + 116, 20, f[PLAYER_GEM_STOCK][slot], 5);
  // The life row stops at the screen's edge.
  const int32_t lifeRowFits = (SCREEN_RIGHT - 232 - x0 + 15) / 16;
  for (int32_t i = 0; i < f[PLAYER_MAX_LIFE][slot] && i < lifeRowFits; i++)
    DrawSprite(x0 + 232 + 16 * i, 4, i < life ? SPRITE_LIFE : SPRITE_LIFE_EMPTY);

  if ((character == 1 || character == 2) && GameMode < 1) {
    const int32_t xb = 192 * p;
    // With weapon 1 a gauge past 100 draws a full 100 px blue bar, with the excess in green over
    // it. Example: 150 gives 50 px of green.
    if (bombGauge > 100 && weapon == 1) {
      DrawBar(xb + 204, 41, xb + 304, 47, SPRITE_GAUGE_BLUE);
      DrawBar(xb + 204, 41, xb + 104 + bombGauge, 47, SPRITE_GAUGE_GREEN);
    } else {
      int32_t bar = SPRITE_GAUGE_RED;
      // Character 2's bar turns yellow at 35, character 1's at 70; both turn blue at 100.
      if (bombGauge >= (character == 2 ? 35 : 70)) bar = SPRITE_GAUGE_YELLOW;
      if (bombGauge >= 100) bar = SPRITE_GAUGE_BLUE;
      DrawBar(xb + 204, 41, xb + 204 + bombGauge, 47, bar);
    }
    if (character == 1) {
      DrawSprite(xb + 136, 36, SPRITE_MATRIX_MARK);
      DrawSprite(xb + 136, 36, SPRITE_WEAPON_MARKS + weapon);
    } else {
      DrawSprite(xb + 120, 36, SPRITE_BOMB_MARK);
    }
  }

  if (comboTimer > 3) {
    int32_t comboAlpha = alpha;
    // The combo fades over its last 20 frames by 12 a frame, e.g. timer 10 lowers the alpha by
    // 120.
    if (comboTimer < 20) comboAlpha -= 12 * (20 - comboTimer);
    if (comboAlpha > 0) {
      SetBlendingMode(BLEND_ALPHA, comboAlpha);
      int32_t v = f[PLAYER_COMBO][slot];
      const int32_t x = 528 * p + 42;
      // At most four digits, drawn right to left from the ones, 14 px apart.
      for (int i = 0; i < 4; i++) {
        if (i > 0 && v < 1) break;   // no leading zeros
        DrawSprite(x - 14 * i, 42, SPRITE_COMBO_DIGITS + v % 10);
        v /= 10;
      }
      DrawSprite(528 * p + 56, 42, SPRITE_COMBO_LABEL);
      if (p == 0) {
        DrawBar(8, 36, 8 + comboTimer, 42, SPRITE_GAUGE_YELLOW);
      } else {
        DrawBar(632 - comboTimer, 36, 632, 42, SPRITE_GAUGE_YELLOW);
      }
    }
  }

  // A living player still on screen keeps the panel active.
  if (life >= 1 && posX < 640) return true;
  if (CreditsLeft >= 1 && GameMode == GAME_MODE_NORMAL && !PracticeMode && Difficulty <= 2 && !ReplayPlayback) {
    ContinueCountdown[p] += 1;
    // The digit counts 9 down to 1, one step per 60 drawn frames. After 540 frames it reaches 0
    // and the panel reports inactive.
    const int32_t n = 9 - ContinueCountdown[p] / 60;
    if (n > 0) {
      DrawText(192 * p + 136, 52, "continue?");
      DrawNumber(192 * p + 264, 52, n, 1);
      if (ContinueCountdown[p] % 60 == 0) PlaySoundEffect(SOUND_CONTINUE_TICK);
      return true;
    }
  }
  return false;
}

void DrawGameHud() {
  const int32_t T = AreaTimer;
  const int32_t L = Controller(CTRL_TIME_LIMIT);
  const int32_t missionState = Controller(CTRL_MISSION_STATE);
  const int32_t missionCounter = Controller(CTRL_MISSION_COUNTER);

  if (GameMode == GAME_MODE_CHALLENGE) {
    if (missionState > 2 && missionState < 60) DrawWavyText(200, 200, "MISSION COMPLETED");
    if (missionCounter > 0) DrawWavyText(240, 200, "MISSION FAILED");
  }
  // The tally runs for 199 frames after the limit, except in eternal babel and after a mission
  // failure.
  if (T > L && T < L + TALLY_FRAMES && GameMode != GAME_MODE_ETERNAL_BABEL && missionCounter < 1) DrawTally(T, L);

  // Frame rate, faded while a player flies under it.
  int32_t alpha = 255;
  for (int32_t slot : PlayerSlots) {
    if (!IsLivingPlayer(slot)) continue;
    const int32_t y = ActorPool.field[PLAYER_POS_Y][slot];
    if (y > 368) {
      // Example: y = 380 gives 183, and from about y 400 down the floor of 64 holds.
      int32_t faded = 2463 - 6 * y;
      if (faded < 64) faded = 64;
      if (faded < alpha) alpha = faded;
    }
  }
  SetBlend(BLEND_ALPHA, alpha);
  DrawNumber(-12, 464, Config.frameRate > 0 ? FpsX100 / 2 : FpsX100, 5);
  DrawSprite(26, 464, SPRITE_FPS_LABEL);

  // PhaseLevel, blinking for a while after a change.
  if (PhaseLevelShowTimer > 0) PhaseLevelShowTimer -= 1;
  // Blinks 4 on and 4 off while the timer runs; at 0 it stays shown.
  if (PhaseLevelShowTimer % 8 < 4) {
    DrawSprite(488, 464, SPRITE_PHASE_LEVEL_LABEL);
    DrawNumber(600, 464, PhaseLevel, 2);
  }

  if (GameMode == GAME_MODE_NORMAL) {
    if (AreaPhase < 5) {
      DrawSprite(552, 448, SPRITE_AREA_LABEL);
      DrawSprite(604, 448, AreaNumber);
      if (AreaNumber < 5) DrawSprite(616, 448, 48 + AreaPhase);
    }
  } else if (GameMode == GAME_MODE_CHALLENGE) {
    DrawSprite(524, 448, SPRITE_CHALLENGE_LABEL);
  } else if (GameMode == GAME_MODE_ETERNAL_BABEL) {
    DrawDuration(480, 432, FrameCounter / 60);
    DrawText(560, 448, "lines");
    DrawNumber(480, 448, Controller(CTRL_STORY_STEP), 5);
    if (Controller(CTRL_LINE_TIMER) > 0) {
      DrawText(560, 8, "combo");
      DrawNumber(480, 8, Controller(CTRL_LINE_COMBO), 5);
    }
  }

  if (AreaBonusValid) {
    DrawSprite(128, 456, SPRITE_AREA_BONUS_LABEL);
    DrawNumberWithIcon(128, 464, AreaBonus, 8, 0);
  }

  // The phase's time bar; the marker fades in before the start and out after the limit.
  if (AreaPhase < 5) {
    DrawSprite(232, 448, L > 2400 ? SPRITE_TIME_BAR_LONG : SPRITE_TIME_BAR);
    // One px per 30 frames from x 259, kept within 255..362; e.g. T = 1500 puts it at 309.
    const int32_t x = Clamp(T / 30 + 259, 255, 362);
    if (T < 0 || T > L) {
      // Example: T = -20 gives 175, and 10 frames past the limit gives 215. The blend also covers
      // the quota number below.
      int32_t fade = T < 0 ? 255 + 4 * T : 255 - 4 * (T - L);
      if (fade < 0) fade = 0;
      SetBlend(BLEND_ALPHA, fade);
    }
    // The marker cycles six frames, one every 8 frames. The offset keeps the division non-negative
    // for intro times.
    DrawSprite(x, 448, SPRITE_TIME_MARKERS + (T + 4096) / 8 % 6);
    const int32_t quota = Controller(CTRL_BREAK_QUOTA);
    if (quota > 0) DrawNumber(360, 460, quota, 4);
  }

  // Resets the blend so the marker's fade does not carry into the gauge and flash.
  SetBlend(BLEND_NONE, 255);
  DrawBossGauge();
  DrawBreakFlash();

  // The area's name and picture rise during the first intro.
  if (GameMode == GAME_MODE_NORMAL && AreaPhase == 1) {
    // T passes -120 only once per phase, so the name sprite is spawned once.
    if (T == -120) SpawnSpinSprite(320, 224, 0, 0, SPRITE_AREA_NAMES + AreaNumber, 100, 5, 0);
    if (T < 0) {
      // Alpha climbs from T = -120 to 224 at T = -64, then falls as -4T - 32, e.g. 128 at T = -40.
      // Meanwhile the picture rises from y 356 toward 296.
      int32_t a = 4 * T + 480;
      if (T > -64) a -= 8 * T + 512;
      if (a > 0 && a < 256) {
        SetBlend(BLEND_ADD, a);
        DrawRotaGraph(320, 296 - T / 2, 1.0, 0.0, SpriteHandle(SPRITE_AREA_PICTURES + AreaNumber), 1);
      }
    }
  }
  SetBlend(BLEND_NONE, 255);
}
