#include "battle/area/bonus_puzzle.h"

#include <algorithm>
#include <iterator>

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/enemies/enemy_bullets.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/game_state.h"
#include "battle/players/bomb_effects.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "battle/scoring.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/random.h"
#include "shell/sound.h"

int32_t PuzzleGrid[PUZZLE_CELLS] = {};
int32_t PuzzleKills = 0;
int32_t PuzzleChainColour = 0;
int32_t PuzzleChainCount = 0;
int32_t PuzzleChainLevel = 0;

void ResetPuzzleState() {
  std::fill(std::begin(PuzzleGrid), std::end(PuzzleGrid), 0);
  PuzzleKills = PuzzleChainLevel = PuzzleChainColour = PuzzleChainCount = 0;
}

namespace {

auto& A = ActorPool.field;

constexpr int32_t GREY = 0;                     // the colour no shot can break
constexpr int32_t GREY_HP = 999999;
constexpr int32_t ENTRY_X_LEFT = -112;          // column -2
constexpr int32_t ENTRY_X_RIGHT = 768;          // column 9
constexpr int32_t SLIDE_STEP = 8;               // pixels a frame toward the cell
constexpr int32_t KILLS_DRAIN = 6;              // host hit points per block destroyed
constexpr int32_t FEED_WIDTH_MAX = 4;
constexpr int32_t COLUMN_LINE_TIMER = 100;
constexpr int32_t ROW_LINE_TIMER = 120;
constexpr int32_t COMBO_KEEP = 60;              // a line while the timer is above this raises the combo
constexpr int32_t COLUMN_BURST_ANGLE = 256;
constexpr int32_t ROW_BURST_ANGLE = 0;
constexpr int32_t BURST_FLASH_STATE = 15;
constexpr int32_t BURST_LAST_STATE = 30;
constexpr int32_t BABEL_TICK_FROM = 2400;       // the last stretch of the 3000-frame limit

constexpr int SOUND_BLOCK_MOVES = 18;
constexpr int SOUND_LINE = 19;
constexpr int SOUND_RING = 20;
constexpr int SOUND_BURST = 22;
constexpr int SOUND_TICK = 29;

bool HasController() {
  return AreaControllerSlot > 0 && AreaControllerSlot < ACTOR_SLOTS &&
         A[CTRL_TYPE][AreaControllerSlot] == OBJ_AREA_CONTROLLER;
}
int32_t& ControllerField(int field) { return A[field][AreaControllerSlot]; }

// The colour of the next block: the host's counter runs through 3 values
// below PhaseLevel 3 (no grey), 7 below 10 (one grey in seven), then 4.
int32_t NextColour(int host) {
  const int32_t m = PhaseLevel < 3 ? 3 : PhaseLevel < 10 ? 7 : 4;
  int32_t& counter = A[ACTOR_STATE][host];
  counter = (counter + 1) % m;
  return (counter + 1) % 4;
}

bool InPlay(int block) { return A[ACTOR_STATE][block] == 0; }
bool AtRest(int block) { return A[ACTOR_POS_X][block] == A[ACTOR_REL_Y][block]; }

// A full line: its blocks start bursting, the controller counts the line and
// the combo, and player 1 is paid (only while that slot holds a player).
void ClearLine(const int32_t* blocks, int count, int32_t burstAngle, int32_t lineTimer) {
  for (int i = 0; i < count; ++i) {
    A[ACTOR_STATE][blocks[i]] = 1;
    A[ACTOR_ANIM][blocks[i]] = burstAngle;
  }
  PlaySoundEffect(SOUND_LINE);
  if (!HasController()) return;
  ControllerField(CTRL_STORY_STEP) += 1;
  int32_t& combo = ControllerField(CTRL_LINE_COMBO);
  combo = ControllerField(CTRL_LINE_TIMER) > COMBO_KEEP ? combo + 1 : 1;
  ControllerField(CTRL_LINE_TIMER) = lineTimer;
  const int32_t player = PresentPlayerSlot(0);
  if (player <= 0) return;
  const int64_t bonus = PuzzleLineBonus(combo, PhaseLevel);
  AddScore(player, bonus);
  // The popup shows what was paid, for a row as for a column.
  SpawnNumberPopup(A[ACTOR_POS_X][player] - 24, A[ACTOR_POS_Y][player] - 64,
                   static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(bonus))), 6, 0);
}

// One column at feed depth k (0 the outermost) from one side: its empty
// cells take the block beside them toward the edge, or at the edge a new
// block; then a full column of one colour at rest is a line.
void FeedColumn(int host, int32_t column, int32_t k, bool left) {
  int32_t matched[PUZZLE_ROWS];
  int match = 0;
  int32_t first = GREY;
  for (int32_t row = 0; row < PUZZLE_ROWS; ++row) {
    const int32_t cell = PUZZLE_COLUMNS * row + column;
    const int32_t block = PuzzleGrid[cell];
    if (block == 0) {
      int32_t comer = 0;
      if (k > 0) {
        const int32_t from = cell + (left ? -1 : 1);
        comer = PuzzleGrid[from];
        PuzzleGrid[from] = 0;
        if (comer != 0) PlaySoundEffect(SOUND_BLOCK_MOVES);
      } else {
        const int s = SpawnEnemy(OBJ_PUZZLE_BLOCK, left ? ENTRY_X_LEFT : ENTRY_X_RIGHT, PuzzleCellY(row));
        if (s >= 0) {
          const int32_t colour = NextColour(host);
          A[ACTOR_REL_X][s] = colour;
          if (colour == GREY) A[ACTOR_HP][s] = GREY_HP;
          comer = s;
        }
      }
      // Nothing came (an empty neighbour, a full pool): the cell stays empty.
      if (comer == 0) continue;
      PuzzleGrid[cell] = comer;
      A[ACTOR_REL_Y][comer] = PuzzleCellX(column);
      A[ACTOR_HEADING][comer] = cell;
      continue;
    }
    if (row == 0) first = A[ACTOR_REL_X][block];
    if (InPlay(block) && A[ACTOR_REL_X][block] == first && AtRest(block)) matched[match++] = block;
  }
  if (match == PUZZLE_ROWS) ClearLine(matched, match, COLUMN_BURST_ANGLE, COLUMN_LINE_TIMER);
}

void CheckRows() {
  for (int32_t row = 0; row < PUZZLE_ROWS; ++row) {
    int32_t matched[PUZZLE_COLUMNS];
    int match = 0;
    int32_t first = GREY;
    for (int32_t column = 0; column < PUZZLE_COLUMNS; ++column) {
      const int32_t block = PuzzleGrid[PUZZLE_COLUMNS * row + column];
      if (block == 0) continue;
      if (column == 0) first = A[ACTOR_REL_X][block];
      if (InPlay(block) && A[ACTOR_REL_X][block] == first && AtRest(block)) matched[match++] = block;
    }
    if (match == PUZZLE_COLUMNS) ClearLine(matched, match, ROW_BURST_ANGLE, ROW_LINE_TIMER);
  }
}

StepResult StepPuzzleHost(int slot, EnemyWork& w) {
  if (AreaClockNow() > AreaTimeLimit()) return STEP_CONTINUE;   // time over: the field stands
  const int32_t t = w.age0;
  const bool babel = GameMode == GAME_MODE_ETERNAL_BABEL;
  if (t == 0) {
    if (babel) {
      A[ACTOR_STATE][slot] = w.serial % 4;
      A[ACTOR_MAX_HP][slot] = 100 * PhaseLevel + 100;
      A[ACTOR_HP][slot] = A[ACTOR_MAX_HP][slot];
    }
    ResetPuzzleState();
  }
  if (HasController()) {
    int32_t& timer = ControllerField(CTRL_LINE_TIMER);
    if (timer > 0) timer -= 1;
    const int32_t clock = ControllerField(CTRL_AREA_CLOCK);
    if (babel && clock > BABEL_TICK_FROM && clock % 60 == 0) PlaySoundEffect(SOUND_TICK);
  }
  // The feed widens with the blocks destroyed (spawn levels stay within 1..21).
  int32_t width = PuzzleKills / (30 - w.spawnLevel) + 2;
  if (width > FEED_WIDTH_MAX || babel) width = FEED_WIDTH_MAX;
  for (int32_t k = 0; k < width; ++k) {
    FeedColumn(slot, k, k, true);
    FeedColumn(slot, PUZZLE_COLUMNS - 1 - k, k, false);
  }
  CheckRows();
  A[ACTOR_HP][slot] = std::max(A[ACTOR_MAX_HP][slot] - KILLS_DRAIN * PuzzleKills, 0);
  return STEP_CONTINUE;
}

StepResult StepPuzzleBlock(int slot, EnemyWork& w) {
  const int32_t t = w.age0;
  const bool running = AreaClockNow() < AreaTimeLimit();
  if (A[ACTOR_REL_X][slot] == GREY && w.spawnLevel > 4) {
    // A grey block charges, then rings from the outer columns.
    const int32_t p = t % 300;
    if (p > 60 && p < 90 && t % 4 == 0) SpawnSpark(w.x, w.y, 23 * t, 256, 1046, 24);
    if (p == 90 && (w.x < 240 || w.x > 400)) {
      const int32_t count = w.spawnLevel < 10 ? 4 : w.spawnLevel < 15 ? 8 : 16;
      FireBulletFan(w.x, w.y, 0, 400, 804, 0, count, 1024 / count, slot);
      PlaySoundEffect(SOUND_RING);
    }
  }
  if (running) w.x += std::clamp(A[ACTOR_REL_Y][slot] - w.x, -SLIDE_STEP, SLIDE_STEP);
  int32_t& state = A[ACTOR_STATE][slot];
  if (state > 0) {
    if (HasController()) {
      int32_t& clock = ControllerField(CTRL_AREA_CLOCK);
      if (clock < AreaTimeLimit() && clock > 2) clock -= 1;   // each bursting block holds the clock
    }
    if (state == BURST_FLASH_STATE) {
      const int32_t r2 = GetRandomInt(16);
      const int32_t r1 = GetRandomInt(16);
      SpawnSpinSprite(w.x - 8 + r1, w.y - 8 + r2, A[ACTOR_ANIM][slot], 0, 2092, 150, 0, 0);
      SpawnBulletCancel(w.x, w.y, 5, 0);
      PlaySoundEffect(SOUND_BURST);
    }
    if (state > BURST_LAST_STATE) A[ACTOR_HP][slot] = 0;
    state += 1;
  }
  return STEP_CONTINUE;
}

// Eight orbs spreading to 200 pixels, tinted by the colour of a running chain.
void DrawPuzzleHost(int slot, int32_t x, int32_t y) {
  const int32_t age = A[ACTOR_AGE][slot];
  const int32_t w = std::min(age, 200);
  if (PuzzleChainColour > 0) {
    const int32_t l = 255 - 80 * PuzzleChainCount;
    if (PuzzleChainColour == 1) SetDrawBrightness(255, l, l);
    if (PuzzleChainColour == 2) SetDrawBrightness(l, l, 255);
    if (PuzzleChainColour == 3) SetDrawBrightness(255, 255, l);
  }
  SetBlend(BLEND_ADD, w);
  for (int32_t i = 0; i < 8; ++i) {
    const int32_t a = 128 * i + age;
    DrawEnemySprite(x + CosWobble(w, a, 1024), y + SinWobble(w, a, 1024), 1.0, a, 2208);
  }
  DrawEnemySprite(x, y, w / 250.0, 8 * age, 3077);
  DrawEnemySprite(x, y, 2.0, 256, 2092);
}

void DrawPuzzleBlock(int slot, int32_t x, int32_t y) {
  const int32_t age = A[ACTOR_AGE][slot];
  const int32_t state = A[ACTOR_STATE][slot];
  const int32_t spin = A[ACTOR_SERIAL][slot] % 2 == 0 ? 4 * age : -4 * age;
  DrawEnemySprite(x, y, 0.8, spin, 2201);
  DrawEnemySprite(x, y, 1.0, 0, 2234 + A[ACTOR_REL_X][slot]);
  if (state > 10) {
    SetBlend(BLEND_ADD, 12 * (state - 10));
    DrawEnemySprite(x, y, (state - 10) / 4.0, 0, 102);
  }
}

constexpr EnemyKind KINDS[] = {
    {OBJ_PUZZLE_HOST, StepPuzzleHost, DrawPuzzleHost, nullptr},     // its death effect is the engine's
    {OBJ_PUZZLE_BLOCK, StepPuzzleBlock, DrawPuzzleBlock, nullptr},
};

}  // namespace

int64_t PuzzleLineBonus(int32_t lineCombo, int32_t phaseLevel) {
  return static_cast<int64_t>(lineCombo) * lineCombo * phaseLevel * 1000;
}

const EnemyFamily BonusPuzzle{"bonus puzzle", KINDS, static_cast<int>(std::size(KINDS))};
