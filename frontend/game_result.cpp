// The end of a normal, continued or practice game: the booking into the
// records file and the replay stream, the "GAME RESULT" page with the
// save-replay question, then the score table the game entered.
#include "frontend/game_result.h"

#include <climits>

#include "battle/game_state.h"
#include "battle/players/player.h"
#include "battle/pools.h"
#include "frontend/screen_frame.h"
#include "frontend/screens.h"
#include "frontend/title_menu.h"
#include "platform/platform.h"
#include "shell/bitmap_font.h"
#include "shell/config.h"
#include "shell/file_io.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/loading_screen.h"
#include "shell/menu_texts.h"
#include "shell/random.h"
#include "shell/replay.h"
#include "shell/sound.h"

namespace {

// Games with GameFrames below this get a random activity figure; the activity counters are then
// not read at all.
constexpr int32_t SHORT_GAME_FRAMES = 3000;   // shorter games show a made-up activity figure

// A 64-bit value held to what a record word can store.
int32_t CapToWord(int64_t value) {
  // Saturates instead of wrapping: 3,000,000,000 becomes 2147483647, and -3,000,000,000 becomes
  // INT32_MIN.
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// The sum is formed in 64 bits, so it cannot overflow before capping: a word of 2,147,483,000 plus
// 1,000 stays at INT32_MAX instead of turning negative.
void AddCapped(int32_t& word, int64_t amount) { word = CapToWord(static_cast<int64_t>(word) + amount); }

// Gives 0 for a player who is no longer in the game, else the weapon index plus one kept to four
// bits. Weapons 0..14 give 1..15. The value serves both as half of the weapons word and as a lone
// player's score table number.
int32_t WeaponNibble(int playerNo) {
  const int32_t slot = PresentPlayerSlot(playerNo);
  if (slot <= 0) return 0;
  return (ActorPool.field[PLAYER_WEAPON][slot] + 1) & 15;
}

// The activity figure: both players' counters (halved for two players) per
// 100 frames played; a short game draws a figure of 10 to 30 instead.
int32_t ActivityFigure(bool twoPlayers) {
  if (GameFrames < SHORT_GAME_FRAMES) {
    int32_t draw = GetRandomInt(20);
    return 10 + draw;
  }
  int64_t sum = static_cast<int64_t>(ActivityCounter[0]) + ActivityCounter[1];
  // Example: counters 600 and 400 over 6000 frames give 1000 with one player, or 500 halved for
  // two, so 500 * 100 / 6000 = 8.
  if (twoPlayers) sum /= 2;
  const int64_t figure = sum * 100 / GameFrames;
  // A negative result is shown as 0, so the page's figure is never below zero.
  return figure < 0 ? 0 : CapToWord(figure);
}

// ---------------------------------------------------------------------------
// The page
// ---------------------------------------------------------------------------

enum SaveOption : int { OPTION_NONE = 0, OPTION_SAVE = 1, OPTION_SKIP = 2 };

struct Row {
  int y;
  const char* label;
};
// The y values step by 32 from 48 to 432 and must match the value draws in DrawStatistics.
// Difficulty is at 48, PhaseLevel at 80, the score at 112, the nine counts at 144..400 and the
// slowdown at 432.
constexpr Row ROWS[] = {
    {48, "ゲーム難易度"},      {80, "最終PhaseLevel"},     {112, "スコア"},
    {144, "ALTERBREAK成立回数"}, {176, "ボムぶっぱなし回数"}, {208, "カウンターボム回数"},
    {240, "ミス数"},            {272, "総合計FRICT回数"},   {304, "総合計GEM回収数"},
    {336, "最大HIT数"},         {368, "最大獲得倍率"},     {400, "気合度"},
    {432, "処理落ち率"},
};
constexpr int VALUE_X = 240;
// Number of digit cells given to DrawNumber for every value in the column.
constexpr int VALUE_CELLS = 7;

void DrawStatistics(const GameResultBooking& booking) {
  // The background is drawn dimmed, and full brightness is restored before any text so the labels
  // and values are not tinted.
  SetDrawBrightness(95, 95, 47);
  SetBlendingMode(BLEND_NONE, 255);
  DrawGraph(0, 0, GraphHandles[SPRITE_TITLE_BACKGROUND], 1);
  SetDrawBrightness(255, 255, 255);
  DrawWavyText(80, 8, "GAME RESULT");
  for (const Row& row : ROWS) DrawStringDefaultFont(80, row.y, row.label, ColourWhite, EdgeColour);
  // The game's own difficulty, not the settings word the entry screen left.
  DrawText(VALUE_X, 48, MenuTexts[TEXT_DIFFICULTY_NAMES + ClampToRange(Difficulty, 0, 3)]);
  DrawNumber(VALUE_X, 80, PhaseLevel, VALUE_CELLS);
  DrawNumberWithIcon(204, 112, booking.record.score, 10, ContinuesUsed);
  // The order must follow ROWS from y 144: counts[i] lands at 144 + 32 * i, so booking.spirit (i =
  // 8) is drawn at y 400, the 気合度 row beside the "KV" text.
  const int32_t counts[] = {BreakCount, BombCount, AutoBombCount, MissCount, TotalFrict, GemsCollected, MaxCombo,
                            MaxMultiplier, booking.spirit};
  for (int i = 0; i < 9; i++) DrawNumber(VALUE_X, 144 + 32 * i, counts[i], VALUE_CELLS);
  DrawText(328, 400, "KV");
  DrawNumber(VALUE_X, 432, SlowdownPercent, VALUE_CELLS);
  DrawGraph(328, 432, GraphHandles[SPRITE_PERCENT], 1);
  // Integer division can round a real slowdown down to 0 percent. For example, 20 slow frames in
  // 3000 give 20 * 100 / 3000 = 0, so the word is added in front of the 0.
  if (SlowdownPercent == 0 && SlowFrames > 0) DrawStringDefaultFont(272, 432, "ほぼ", ColourWhite, EdgeColour);
}

void DrawOption(int x, int y, const char* text, bool bright) {
  // An unchosen option is drawn at half alpha. The blend is reset afterwards so later draws are
  // not faded.
  SetBlendingMode(BLEND_ALPHA, bright ? 255 : 127);
  DrawStringDefaultFont(x, y, text, ColourWhite, EdgeColour);
  SetBlendingMode(BLEND_NONE, 255);
}

// Before a choice (OPTION_NONE) every option is dim. In the continued case the single option
// lights for either choice, since both up and down leave OPTION_NONE.
void DrawSavePrompt(bool continued, int option) {
  if (!continued) {
    DrawStringDefaultFont(400, 400, "りぷれいを記録しまスカ？", ColourWhite, EdgeColour);
    DrawOption(424, 424, "【　よきにはからえ　】", option == OPTION_SAVE);
    DrawOption(424, 440, "【　遠慮しておく　】", option == OPTION_SKIP);
  } else {
    DrawStringDefaultFont(400, 400, "こんちぬーしてるので", ColourWhite, EdgeColour);
    DrawStringDefaultFont(400, 416, "りぷれいは記録できまへん", ColourWhite, EdgeColour);
    DrawOption(424, 440, "【　ぬっころす　】", option != OPTION_NONE);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Booking
// ---------------------------------------------------------------------------

void BookPlayTime() {
  const int32_t now = GetTimeMilliseconds(0);
  // Subtracting as unsigned gives the right elapsed time even if the millisecond clock has wrapped
  // past its range between readings.
  const int32_t sinceClock = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(TotalTimeClock));
  const int32_t sinceStart = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(GameStartTime));
  AddCapped(Hiscore.totalTime, sinceClock / 1000);
  AddCapped(Hiscore.playTime, sinceStart / 1000);
  // Only whole seconds were added above, and the clock moves fully to now, so the part below a
  // second is not carried to the next booking.
  TotalTimeClock = now;
}

int32_t PresentPlayersScore() {
  int64_t score = 0;
  for (int p = 0; p < 2; p++) {
    const int32_t slot = PresentPlayerSlot(p);
    // Only occupied slots (above 0) count; the sum is kept in 64 bits and capped once at the end.
    if (slot > 0) score += ActorPool.field[PLAYER_SCORE][slot];
  }
  return CapToWord(score);
}

ScoreRecord BuildResultRecord(int32_t score, int32_t weapons) {
  // Raising GameFrames to at least 1 keeps the division below, and the later one in
  // ActivityFigure, from dividing by zero.
  if (GameFrames < 1) GameFrames = 1;
  // Truncates: 150 slow frames in 6000 give 2 percent.
  SlowdownPercent = CapToWord(static_cast<int64_t>(SlowFrames) * 100 / GameFrames);
  ScoreRecord record{};
  record.score = score;
  record.weapons = weapons;
  // Packs two values into one word: difficulty 2 with PhaseLevel 5 gives 517. The parts stay
  // separable only while PhaseLevel is below 256.
  record.levels = Difficulty * 256 + PhaseLevel;
  // 16 is added when auto-bomb is on (NoAutoBomb is 0). For example, 3 lives with auto-bomb on
  // give 19.
  record.lifeSetting = StartLives + (NoAutoBomb == 0 ? 16 : 0);
  record.slowdown = SlowdownPercent;
  record.maxCombo = MaxCombo;
  record.maxMultiplier = MaxMultiplier;
  // One continue, area 4 and 12 breaks give 65536 + 1024 + 12 = 66572. This holds only while the
  // area and break count are each below 256.
  record.progress = ContinuesUsed * 65536 + AreaNumber * 256 + BreakCount;
  return record;
}

void PutReplayEndRecord(const ScoreRecord& record) {
  PutReplayWord(REPLAY_END_MARKER);
  const int32_t words[SCORE_RECORD_WORDS] = {record.score,    record.weapons,  record.levels,
                                              record.lifeSetting, record.slowdown, record.maxCombo,
                                              record.maxMultiplier, record.progress};
  // The words go into the stream after the marker in exactly the array's order.
  for (int32_t word : words) PutReplayWord(word);
}

void AddToRecordTotals(int32_t score) {
  AddCapped(Hiscore.totalShootDowns, ShootDowns);
  AddCapped(Hiscore.totalGems, GemsCollected);
  // The running total is kept as billions and the rest below a billion.
  const int64_t low = static_cast<int64_t>(Hiscore.totalScore[1]) + score;
  // Example, with a unit of one billion: a remainder of 900,000,000 plus a score of 250,000,000
  // gives 1,150,000,000. The billions word gains 1 and the remainder becomes 150,000,000.
  AddCapped(Hiscore.totalScore[0], low / TOTAL_SCORE_UNIT);
  Hiscore.totalScore[1] = static_cast<int32_t>(low % TOTAL_SCORE_UNIT);
}

GameResultBooking BookGameResult() {
  // Players are kept on purpose: the score, weapon and table choice below still read the player
  // slots.
  ResetActorsKeepPlayers();
  ResetObjectPools();
  BookPlayTime();
  OpenScreen();

  GameResultBooking booking{};
  // The first player's nibble is the low one. Player 0 on weapon 2 and player 1 on weapon 0 give 3
  // | (1 << 4) = 19.
  const int32_t weapons = WeaponNibble(0) | (WeaponNibble(1) << 4);
  booking.record = BuildResultRecord(PresentPlayersScore(), weapons);
  const bool first = PresentPlayerSlot(0) > 0, second = PresentPlayerSlot(1) > 0;
  if (first && second) {
    booking.table = SCORE_TABLE_TWO_PLAYERS;
  } else if (first || second) {
    booking.table = first ? WeaponNibble(0) : WeaponNibble(1);
  }
  // The end block goes into the replay stream in every mode, before any records change.
  PutReplayEndRecord(booking.record);

  const int32_t difficulty = ClampToRange(Difficulty, 0, 3);
  if (PracticeMode) {
    ScoreRecord* best = AreaBest(AreaNumber, difficulty);
    // Practice keeps only the best per area and difficulty; an equal score leaves the stored
    // record as it is.
    if (best->score < booking.record.score) *best = booking.record;
  } else {
    if (Hiscore.maxAlterBreak[difficulty] < BreakCount) Hiscore.maxAlterBreak[difficulty] = BreakCount;
    // With nobody left in the game the record names no table: nothing is
    // written into the score tables.
    if (booking.table > 0) {
      // The new record overwrites the last entry whatever its score; the re-sort then moves it to
      // its place.
      ScoreTable(difficulty, booking.table)[SCORE_TABLE_ENTRIES - 1] = booking.record;
      ResortHiscoreTable(ScoreTableWord(difficulty, booking.table), SCORE_TABLE_ENTRIES);
    }
  }
  // Totals grow in every mode, practice included, and the whole records image is then written out.
  AddToRecordTotals(booking.record.score);
  WriteWholeFile(HISCORE_FILE_NAME, &Hiscore, HISCORE_FILE_BYTES);
  // Worked out last because the two-player halving depends on the table chosen above.
  booking.spirit = ActivityFigure(booking.table == SCORE_TABLE_TWO_PLAYERS);
  return booking;
}

// ---------------------------------------------------------------------------
// The page
// ---------------------------------------------------------------------------

bool RunGameResult() {
  // Booking happens once, before the first frame, so the page only reads the result.
  const GameResultBooking booking = BookGameResult();
  const bool continued = ContinuesUsed >= 1;
  int option = OPTION_NONE;
  bool saveTried = false;
  // -1 means no save attempt; SaveReplayFile's result replaces it, and 1 or more counts as
  // written.
  int saveResult = -1;
  int exitCounter = 0;

  while (exitCounter < SCREEN_EXIT_FRAMES) {
    AdvanceFrameCounter();
    ReadScreenInput();
    DrawStatistics(booking);
    DrawSavePrompt(continued, option);
    // A closing window returns at once, skipping the score table.
    if (ProcessWindowMessages() == -1) return true;
    FadeOutMusic(100);

    // Presses count only before the exit has started and when MenuPressAllowed accepts the
    // previous frame's bits.
    if (exitCounter == 0 && MenuPressAllowed(PrevPadBits)) {
      if (PadBits & BTN_UP) {
        option = OPTION_SAVE;
        PlaySoundEffect(SOUND_CURSOR);
      }
      // Checked after up, so pressing both in one frame selects OPTION_SKIP.
      if (PadBits & BTN_DOWN) {
        option = OPTION_SKIP;
        PlaySoundEffect(SOUND_CURSOR);
      }
      // Shot is ignored until an option has been chosen.
      if ((PadBits & BTN_SHOT) && option != OPTION_NONE) {
        // A continued game never saves; either of its choices just leaves the page.
        if (option == OPTION_SAVE && !continued) {
          saveResult = SaveReplayFile();
          saveTried = true;
        }
        exitCounter = 1;
        PlaySoundEffect(continued ? SOUND_START : SOUND_CONFIRM);
      }
    }

    // The save outcome appears only during the exit fade, and only if a save was attempted.
    if (exitCounter > 0 && saveTried) {
      DrawStringDefaultFont(560, 424, saveResult >= 1 ? "保存完了" : "保存失敗", EdgeColour, ColourWhite);
    }
    StepScreenExitFade(exitCounter);
    FlipScreen();
    WaitFrame(16);
  }

  // The table the game entered, at its difficulty (not after practice).
  if (!PracticeMode && RunScoreRecords(ClampToRange(Difficulty, 0, 3) + 1, booking.table)) return true;
  return false;
}
