#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "battle/area/background_state.h"
#include "battle/game_state.h"
#include "battle/players/player.h"
#include "battle/pools.h"
#include "battle/replay_headers.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/input.h"
#include "shell/random.h"
#include "shell/replay.h"
#include "support/test_files.h"

namespace {

constexpr int32_t STALE = 0x0BADF00D;   // what earlier games left in the buffer

using testfiles::ReadFileWords;
using testfiles::WriteFileBytes;
using testfiles::WriteFileWords;

// The raw input of frame j: player 1 on the keyboard, player 2 on joypad 2.
int32_t Player1Raw(int j) { return (j % 16) | (j % 3 == 0 ? 0x10 : 0) | (j % 7 == 0 ? 0x1000 : 0); }
int32_t Player2Raw(int j) { return (j % 5 == 0 ? 0x20 : 0) | ((j / 4) % 2 == 0 ? 0x4 : 0x8); }
int32_t ExpectedWord(int j) {
  return MapPadToButtons(Player1Raw(j), 0) | (MapPadToButtons(Player2Raw(j), 1) << 16);
}

class Replay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(testfiles::EnterTempFolder(Work, "replay_test_"));
    HeadlessOptions options;
    options.render = false;
    options.joypadCount = 2;
    HeadlessStart(options);
    ASSERT_EQ(StartDxLib(), 0);
  }
  static void TearDownTestSuite() {
    EndDxLib();
    testfiles::LeaveTempFolder(Work);
  }
  static inline testfiles::WorkFolder Work;

  void SetUp() override {
    std::filesystem::remove_all("replay");
    const int32_t masks[6] = {0x10, 0x20, 0x40, 0x800, 0x10, 0x1000};
    for (int i = 0; i < 12; ++i) Config.keyMasks[i] = masks[i % 6];
    Config.inputTypes[0] = 0x1001;
    Config.inputTypes[1] = 2;
    Config.inputTypes[2] = Config.inputTypes[3] = 0;
    Config.padIndex[0] = 0;
    Config.padIndex[1] = 1;
    Config.difficulty = 2;
    Config.defaultLives = 3;
    Config.autoBombOff = 1;
    // As the game start sets them from these settings.
    Difficulty = 2;
    StartLives = 3;
    NoAutoBomb = 1;
    for (int32_t& w : ReplayBuffer) w = STALE;
    ReplayPlayback = false;
    GameMode = GAME_MODE_NORMAL;
    PracticeMode = false;
    BreakCount = 0;
    PhaseLevel = 11;
    GemValue = 0;
    GemValueMax = 1000;
    ResetActors();
    PlayerSlots[0] = PlayerSlots[1] = 0;
  }

  // Two players as the entry screen leaves them.
  static void MakePlayers(bool second) {
    const int p1 = SpawnPlayer(0, 1);
    ActorPool.field[PLAYER_WEAPON][p1] = 2;
    if (second) {
      const int p2 = SpawnPlayer(1, 3);
      ActorPool.field[PLAYER_WEAPON][p2] = 8;
    }
  }

  // One recorded frame: the loop's first input step with frame j's keys held.
  static void RecordFrame(int j) {
    HeadlessSetRawInput(0, static_cast<uint32_t>(Player1Raw(j)));
    HeadlessSetRawInput(2, static_cast<uint32_t>(Player2Raw(j)));
    CaptureFrameInput();
  }

  // The close of a recorded game as the game loop and the result screens do it.
  static void QuitCombination() {
    StoreReplayAreaSummary(AreaNumber - 1);
    PutReplayWord(REPLAY_QUIT_MARKER);
  }
  static void EndRecordedGame() {
    StoreReplayAreaSummary(AreaNumber - 1);
    if (PracticeMode || GameMode > 0) PutReplayWord(REPLAY_QUIT_MARKER);
    PutReplayWord(REPLAY_END_MARKER);
    for (int i = 0; i < 8; ++i) PutReplayWord(9000 + i);
  }

  static void StartRecordedGame(bool second) {
    MakePlayers(second);
    AreaNumber = 1;
    ASSERT_TRUE(SyncReplayGameHeader());
    ASSERT_TRUE(SyncReplayAreaHeader(1));
  }
};

TEST_F(Replay, OneAreaGameLayoutAndFileSize) {
  const int k = 50;
  StartRecordedGame(true);
  EXPECT_EQ(ReplayCursor, 100);
  for (int j = 1; j <= k; ++j) RecordFrame(j);
  EXPECT_EQ(GetPlayerInput(1), MapPadToButtons(Player2Raw(k), 1));   // the high half
  EXPECT_EQ(PadBits, MapPadToButtons(Player2Raw(k), 1));
  EXPECT_EQ(GetPlayerInput(0), MapPadToButtons(Player1Raw(k), 0));
  EndRecordedGame();

  const int32_t* w = ReplayBuffer;
  EXPECT_EQ(w[0], REPLAY_MAGIC);
  EXPECT_EQ(w[1], 4);
  EXPECT_EQ(w[2], 2);
  EXPECT_EQ(w[3], 5);
  EXPECT_EQ(w[4], 8);
  EXPECT_EQ(w[5], 2);
  EXPECT_EQ(w[6], 3);
  EXPECT_EQ(w[7], 1);
  EXPECT_EQ(w[8], 101);
  EXPECT_EQ(w[24], 0x1100);   // area 1 left with no breaks
  EXPECT_EQ(w[25], 0);
  EXPECT_EQ(w[33], AreaMarker(1));
  EXPECT_EQ(w[35], 11);
  EXPECT_EQ(w[36], -64);     // player 1's posX, field 1
  EXPECT_EQ(w[36 + PLAYER_MANA - 1], 100);   // set for the area start
  EXPECT_EQ(w[67 + PLAYER_CHARACTER - 1], 3);
  EXPECT_EQ(w[98], 0);
  EXPECT_EQ(w[99], 1000);
  EXPECT_EQ(w[100], STALE);  // never written
  for (int j = 1; j < k; ++j) ASSERT_EQ(w[100 + j], ExpectedWord(j)) << "frame " << j;
  EXPECT_EQ(w[100 + k], REPLAY_END_MARKER);   // over the last frame's word
  for (int i = 0; i < 8; ++i) EXPECT_EQ(w[101 + k + i], 9000 + i);
  EXPECT_EQ(ReplayCursor, 109 + k);

  const int bytes = SaveReplayFile();
  EXPECT_EQ(bytes, (109 + k) * 4 + 32);
  EXPECT_STREQ(PathBuffer, "replay/kvrpy001.rpy");
  const std::vector<int32_t> file = ReadFileWords(PathBuffer);
  ASSERT_EQ(static_cast<int>(file.size()) * 4, bytes);
  for (size_t i = 0; i < file.size(); ++i) ASSERT_EQ(file[i], ReplayBuffer[i]) << "word " << i;
}

TEST_F(Replay, AreaChangeOverwritesTheFrameWordAndLeavesAStaleInput) {
  const int k = 30;
  StartRecordedGame(false);
  for (int j = 1; j <= k; ++j) RecordFrame(j);
  const int p = 100 + k;
  ASSERT_EQ(ReplayCursor, p);
  ActorPool.field[PLAYER_SCORE][PlayerSlots[0]] = 12345;
  BreakCount = 2;
  StoreReplayAreaSummary(0);       // the area controller leaves area 1
  AreaNumber = 2;
  ASSERT_TRUE(SyncReplayAreaHeader(2));
  EXPECT_EQ(ReplayBuffer[p], AreaMarker(2));
  EXPECT_EQ(ReplayCursor, p + 67);
  EXPECT_EQ(ReplayBuffer[p + 67], STALE);
  EXPECT_EQ(GetPlayerInput(0), STALE & 0xFFFF);   // the rest of frame k reads it
  EXPECT_EQ(ScrollPosB, -560);
  RecordFrame(k + 1);
  EXPECT_EQ(ReplayCursor, p + 68);
  EXPECT_EQ(ReplayBuffer[p + 68], ExpectedWord(k + 1));
  EXPECT_EQ(ReplayBuffer[16], 12345);
  EXPECT_EQ(ReplayBuffer[24], 0x1102);
  EXPECT_EQ(ReplayBuffer[25], 0x100);
  EXPECT_EQ(ReplayBuffer[3], 0);                  // no player 2
  EXPECT_EQ(ReplayBuffer[4], REPLAY_NO_WEAPON);
  for (int i = 0; i < 31; ++i) EXPECT_EQ(ReplayBuffer[p + 34 + i], 0);
}

// The four ways a recorded game closes, and where each playback stops.
TEST_F(Replay, QuitAndEndPatterns) {
  struct Case { bool practice; bool quit; std::vector<int32_t> tail; };
  const Case cases[] = {
      {false, false, {REPLAY_END_MARKER}},
      {true, false, {REPLAY_QUIT_MARKER, REPLAY_END_MARKER}},
      {false, true, {REPLAY_QUIT_MARKER, REPLAY_END_MARKER}},
      {true, true, {REPLAY_QUIT_MARKER, REPLAY_QUIT_MARKER, REPLAY_END_MARKER}},
  };
  const int k = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.practice ? "practice" : "normal") + (c.quit ? ", quit" : ", by itself"));
    SetUp();
    PracticeMode = c.practice;
    StartRecordedGame(false);
    for (int j = 1; j <= k; ++j) RecordFrame(j);
    if (c.quit) QuitCombination();
    EndRecordedGame();
    const int p = 100 + k;
    for (size_t i = 0; i < c.tail.size(); ++i) EXPECT_EQ(ReplayBuffer[p + i], c.tail[i]) << i;
    EXPECT_EQ(ReplayCursor, p + static_cast<int>(c.tail.size()) + 8);

    // Playback: the loop stops in the frame whose word a quit marker replaced.
    ReplayPlayback = true;
    ASSERT_TRUE(SyncReplayGameHeader());
    ASSERT_TRUE(SeekReplayToArea(1));
    ASSERT_TRUE(SyncReplayAreaHeader(1));
    int frames = 0;
    for (;;) {
      CaptureFrameInput();
      frames += 1;
      if (frames < k) { ASSERT_EQ(GetPlayerInput(0), ExpectedWord(frames) & 0xFFFF); }
      if (PeekReplayWord() == REPLAY_QUIT_MARKER) {
        CaptureFrameInput();
        break;
      }
      if (frames == k) break;   // a normal game ends by its own course
    }
    EXPECT_EQ(frames, k);
    if (!c.practice && !c.quit) { EXPECT_EQ(GetPlayerInput(0), REPLAY_END_MARKER & 0xFFFF); }
    ReplayPlayback = false;
    PracticeMode = false;
  }
}

TEST_F(Replay, PlaybackSeeksAnAreaAndRestoresItsHeader) {
  StartRecordedGame(true);
  for (int j = 1; j <= 10; ++j) RecordFrame(j);
  AreaNumber = 2;
  SyncReplayAreaHeader(2);
  for (int j = 11; j <= 20; ++j) RecordFrame(j);
  // Area 3 starts with a distinct state.
  const int s1 = PlayerSlots[0], s2 = PlayerSlots[1];
  for (int f = 1; f < POOL_FIELDS; ++f) {
    ActorPool.field[f][s1] = 100 + f;
    ActorPool.field[f][s2] = 200 + f;
  }
  // The fields of two values, and the weapons of the players' characters.
  for (int f : {PLAYER_GUN_SIDE, PLAYER_FACING}) {
    ActorPool.field[f][s1] = 0;
    ActorPool.field[f][s2] = 1;
  }
  ActorPool.field[PLAYER_WEAPON][s1] = 4;
  ActorPool.field[PLAYER_WEAPON][s2] = 9;
  ActorPool.field[PLAYER_PLAYER_NO][s1] = 0;
  ActorPool.field[PLAYER_PLAYER_NO][s2] = 1;
  ActorPool.field[PLAYER_CHARACTER][s1] = 1;
  ActorPool.field[PLAYER_CHARACTER][s2] = 3;
  PhaseLevel = 17;
  GemValue = 40;
  GemValueMax = 1500;
  HeadlessAdvanceMicros(12345000);   // a different clock, so a different seed
  AreaNumber = 3;
  SyncReplayAreaHeader(3);
  const int32_t seed = FrameClock;
  const int area3 = ReplayCursor - 67;
  int32_t recorded1[POOL_FIELDS], recorded2[POOL_FIELDS];
  for (int f = 0; f < POOL_FIELDS; ++f) {
    recorded1[f] = ActorPool.field[f][s1];
    recorded2[f] = ActorPool.field[f][s2];
  }
  for (int j = 21; j <= 30; ++j) RecordFrame(j);
  EndRecordedGame();
  ASSERT_GT(SaveReplayFile(), 0);

  // Load it back into a buffer full of something else and play from area 3.
  for (int32_t& w : ReplayBuffer) w = STALE;
  ResetActors();
  PlayerSlots[0] = PlayerSlots[1] = 77;
  PhaseLevel = GemValue = GemValueMax = 0;
  SeedRandom(1);
  ASSERT_GT(LoadReplayFile("replay/kvrpy001.rpy", false), 0);
  ReplayPlayback = true;
  StartLives = 9;
  ASSERT_TRUE(SyncReplayGameHeader());
  EXPECT_EQ(PlayerSlots[0], s1);
  EXPECT_EQ(PlayerSlots[1], s2);
  EXPECT_EQ(ActorPool.field[PLAYER_WEAPON][s2], 8);
  EXPECT_EQ(ActorPool.field[PLAYER_CHARACTER][s2], 3);
  EXPECT_EQ(StartLives, 3);
  EXPECT_EQ(Difficulty, 2);
  EXPECT_EQ(NoAutoBomb, 1);
  EXPECT_EQ(ReplayCursor, 33);

  ASSERT_TRUE(SeekReplayToArea(3));
  EXPECT_EQ(ReplayCursor, area3);
  EXPECT_FALSE(SyncReplayAreaHeader(2));   // a wrong marker consumes only itself
  EXPECT_EQ(ReplayCursor, area3 + 1);
  ASSERT_TRUE(SeekReplayToArea(3));
  ASSERT_TRUE(SyncReplayAreaHeader(3));
  EXPECT_EQ(PhaseLevel, 17);
  EXPECT_EQ(GemValue, 40);
  EXPECT_EQ(GemValueMax, 1500);
  for (int f = 1; f < POOL_FIELDS; ++f) {
    EXPECT_EQ(ActorPool.field[f][s1], recorded1[f]) << f;
    EXPECT_EQ(ActorPool.field[f][s2], recorded2[f]) << f;
  }
  const uint32_t drawn = GetRandomWord();
  SeedRandom(static_cast<uint32_t>(seed));
  EXPECT_EQ(drawn, GetRandomWord());
  for (int j = 21; j < 30; ++j) {
    CaptureFrameInput();
    ASSERT_EQ(GetPlayerInput(0), ExpectedWord(j) & 0xFFFF);
    ASSERT_EQ(GetPlayerInput(1), static_cast<int32_t>(static_cast<uint32_t>(ExpectedWord(j)) >> 16));
  }
  EXPECT_FALSE(SeekReplayToArea(5));   // stops at the end record
  EXPECT_FALSE(SeekReplayToArea(4));
}

// A damaged file's area header: each player field, PhaseLevel and the gem
// values are brought into what a game can hold there, the rest restored as
// it stands. Among them the words that
// made the panels overflow (a player far below: 6 * y; a life row of 2^31 - 1
// hearts, which never ended).
TEST_F(Replay, DamagedWordsOfAnAreaHeaderAreBroughtIntoRange) {
  const struct {
    int field;
    int32_t word, restored;
  } cases[] = {
      {PLAYER_POS_X, INT32_MIN, -4096},     {PLAYER_POS_Y, 0x7FFFFFF0, 4096},
      {PLAYER_VEL_Y, -70000, -4096},        {PLAYER_GUN_SIDE, 2, 1},
      {PLAYER_LIFE, -1, -1},                {PLAYER_MAX_LIFE, INT32_MAX, 65536},
      {PLAYER_MANA, 100, 100},              {PLAYER_AGE, -5, 0},
      {PLAYER_AGE, INT32_MAX, 1 << 24},     {PLAYER_SCORE, INT32_MIN, INT32_MIN},
      {PLAYER_FACING, -1, 0},               {PLAYER_WEAPON, 1000, 9},
      {PLAYER_HIT_COUNTDOWN, INT32_MAX, 65536}, {PLAYER_COMBO, -3, 0},
      {PLAYER_CHARACTER, 0, 1},             {PLAYER_CHARACTER, 7, 3},
      {PLAYER_PLAYER_NO, 5, 1},             {PLAYER_PREV_PAD, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "field " << c.field << ", word " << c.word);
    SetUp();
    StartRecordedGame(false);
    const int p1 = PlayerSlots[0];
    int32_t recorded[POOL_FIELDS];
    for (int f = 0; f < POOL_FIELDS; ++f) recorded[f] = ActorPool.field[f][p1];
    ReplayBuffer[33 + 3 + c.field - 1] = c.word;
    ReplayPlayback = true;
    ASSERT_TRUE(SyncReplayGameHeader());
    ASSERT_TRUE(SyncReplayAreaHeader(1));
    EXPECT_EQ(ReplayCursor, 100);
    for (int f = 1; f < POOL_FIELDS; ++f)
      EXPECT_EQ(ActorPool.field[f][p1], f == c.field ? c.restored : recorded[f]) << "field " << f;
    ReplayPlayback = false;
  }
  // PhaseLevel (which multiplied an enemy's score past the word) and the gem
  // values.
  const struct {
    int word;   // after the marker
    int32_t value, restored;
    const int32_t* global;
  } globals[] = {
      {2, 1426063622, 21, &PhaseLevel}, {2, 0, 1, &PhaseLevel},   {2, 17, 17, &PhaseLevel},
      {65, -1, 0, &GemValue},           {65, 999, 999, &GemValue}, {66, INT32_MAX, 1 << 28, &GemValueMax},
  };
  for (const auto& c : globals) {
    SCOPED_TRACE(testing::Message() << "word " << c.word << ", " << c.value);
    SetUp();
    StartRecordedGame(false);
    ReplayBuffer[33 + c.word] = c.value;
    ReplayPlayback = true;
    ASSERT_TRUE(SyncReplayGameHeader());
    ASSERT_TRUE(SyncReplayAreaHeader(1));
    EXPECT_EQ(*c.global, c.restored);
    ReplayPlayback = false;
  }
}

// The header holds the difficulty and lives the game plays with, which may
// differ from the settings words; playback reads the words through the same
// limits as the start applies to the settings.
TEST_F(Replay, HeaderHoldsTheValuesTheGamePlaysWith) {
  const struct {
    int32_t difficulty, lives;          // as the game plays (recording), or the header words (playback)
    int32_t playedDifficulty, playedLives;
  } cases[] = {{3, 5, 3, 5}, {0, 1, 0, 1}, {7, 9, 3, 5}, {-2, 0, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.difficulty << ", " << c.lives);
    SetUp();
    Config.difficulty = 5;   // never what the header holds
    Config.defaultLives = 9;
    Difficulty = c.difficulty;
    StartLives = c.lives;
    StartRecordedGame(false);
    EXPECT_EQ(ReplayBuffer[RH_DIFFICULTY], c.difficulty);
    EXPECT_EQ(ReplayBuffer[RH_LIVES], c.lives);
    ReplayPlayback = true;
    Difficulty = StartLives = 42;
    ASSERT_TRUE(SyncReplayGameHeader());
    EXPECT_EQ(Difficulty, c.playedDifficulty);
    EXPECT_EQ(StartLives, c.playedLives);
    ReplayPlayback = false;
  }
}

TEST_F(Replay, AbsentPlayerIsNotRecreatedAndItsFieldsAreDropped) {
  StartRecordedGame(false);
  for (int j = 1; j <= 5; ++j) RecordFrame(j);
  EndRecordedGame();
  ResetActors();
  ReplayPlayback = true;
  ASSERT_TRUE(SyncReplayGameHeader());
  EXPECT_EQ(PlayerSlots[1], 0);
  ASSERT_TRUE(SeekReplayToArea(1));
  ASSERT_TRUE(SyncReplayAreaHeader(1));
  EXPECT_EQ(ReplayCursor, 100);
  for (int s = 0; s < ACTOR_SLOTS; ++s)
    if (s != PlayerSlots[0]) { EXPECT_EQ(ActorPool.field[ACTOR_TYPE][s], 0) << s; }
  ReplayPlayback = false;
}

TEST_F(Replay, SaveTakesTheFirstFreeNumber) {
  struct Case { std::vector<int> present; const char* expected; };
  const Case cases[] = {
      {{}, "replay/kvrpy001.rpy"},
      {{1, 2, 3, 4}, "replay/kvrpy005.rpy"},
      {{1, 3}, "replay/kvrpy002.rpy"},
  };
  ReplayCursor = 40;
  for (const Case& c : cases) {
    std::filesystem::remove_all("replay");
    if (!c.present.empty()) mkdir("replay", 0755);
    for (int n : c.present) {
      char name[64];
      std::snprintf(name, sizeof name, "replay/kvrpy%03d.rpy", n);
      WriteFileWords(name, {1, 2, 3});
      chmod(name, 0);   // unreadable, yet never overwritten
    }
    EXPECT_EQ(SaveReplayFile(), 48 * 4);
    EXPECT_STREQ(PathBuffer, c.expected);
    for (int n : c.present) {
      char name[64];
      std::snprintf(name, sizeof name, "replay/kvrpy%03d.rpy", n);
      chmod(name, 0644);
      EXPECT_EQ(ReadFileWords(name).size(), 3u) << name;
    }
  }
}

// Games in one folder saving their replays at the same moment, the first
// saves there (no replay folder yet): every save succeeds and keeps a whole
// file of its own under its own number; none replaces another.
TEST_F(Replay, GamesSavingAtOnceEachKeepAFileOfTheirOwn) {
  constexpr int GAMES = 6;
  ReplayCursor = REPLAY_BUFFER_WORDS - REPLAY_SAVED_TAIL_WORDS;   // the longest replay: the longest write
  int release[2];
  ASSERT_EQ(pipe(release), 0);
  std::vector<pid_t> games;
  std::fflush(nullptr);
  for (int g = 1; g <= GAMES; ++g) {
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
      close(release[1]);
      std::fill(std::begin(ReplayBuffer), std::end(ReplayBuffer), g);   // this game's own stream
      char byte;
      (void)!read(release[0], &byte, 1);   // all saves start together
      _exit(SaveReplayFile() == REPLAY_BUFFER_WORDS * 4 ? 0 : 1);
    }
    games.push_back(game);
  }
  close(release[0]);
  close(release[1]);
  int failed = 0;
  for (pid_t game : games) {
    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    failed += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(failed, 0) << "saves that said they failed";
  std::set<int32_t> kept;
  for (int n = 1; n <= GAMES + 1; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, "replay/kvrpy%03d.rpy", n);
    const std::vector<int32_t> words = ReadFileWords(name);
    if (n > GAMES) {
      EXPECT_TRUE(words.empty()) << name;
      continue;
    }
    ASSERT_EQ(words.size(), size_t(REPLAY_BUFFER_WORDS)) << name;
    EXPECT_EQ(std::count(words.begin(), words.end(), words[0]), REPLAY_BUFFER_WORDS) << name << " mixes two saves";
    kept.insert(words[0]);
  }
  EXPECT_EQ(kept.size(), size_t(GAMES)) << "a replay was replaced by another";
  for (const auto& entry : std::filesystem::directory_iterator("replay"))
    EXPECT_EQ(entry.path().extension(), ".rpy") << entry.path() << " left behind";
}

TEST_F(Replay, SaveFailsWhenEveryNumberIsTaken) {
  mkdir("replay", 0755);
  for (int n = 1; n <= 999; ++n) {
    char name[64];
    std::snprintf(name, sizeof name, "replay/kvrpy%03d.rpy", n);
    ASSERT_TRUE(WriteFileBytes(name, ""));
  }
  ReplayCursor = 10;
  EXPECT_EQ(SaveReplayFile(), -1);
}

TEST_F(Replay, CorruptedOrTruncatedFilesAreRefused) {
  StartRecordedGame(false);
  for (int j = 1; j <= 5; ++j) RecordFrame(j);
  EndRecordedGame();
  const std::vector<int32_t> good(ReplayBuffer, ReplayBuffer + ReplayCursor + 8);

  struct Case { const char* what; int word; int32_t value; bool mission; bool valid; };
  const Case cases[] = {
      {"as recorded", -1, 0, false, true},
      {"bad magic", RH_MAGIC, 0x52564B00, false, false},
      {"other version", RH_VERSION, 100, false, false},
      {"slot below 4", RH_PLAYER1_SLOT, 3, false, false},
      {"slot above 124", RH_PLAYER2_SLOT, 125, false, false},
      {"negative slot", RH_PLAYER2_SLOT, -1, false, false},
      {"weapon 10", RH_PLAYER1_WEAPON, 10, false, false},
      {"difficulty 4", RH_DIFFICULTY, 4, false, false},
      {"difficulty -1", RH_DIFFICULTY, -1, false, false},
      {"mission 7", RH_AREA_STATUS, 7, true, true},
      {"mission 47", RH_AREA_STATUS, 47, true, true},
      {"empty mission row 5", RH_AREA_STATUS, 5, true, false},
      {"empty mission row 13", RH_AREA_STATUS, 13, true, false},
      {"mission 48", RH_AREA_STATUS, 48, true, false},
      {"mission -1", RH_AREA_STATUS, -1, true, false},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> words = good;
    if (c.word >= 0) words[c.word] = c.value;
    WriteFileWords("candidate.rpy", words);
    const int result = LoadReplayFile("candidate.rpy", c.mission);
    if (c.valid) {
      EXPECT_EQ(result, static_cast<int>(words.size())) << c.what;
      EXPECT_STREQ(ReplayLoadError, "") << c.what;
    } else {
      EXPECT_EQ(result, -1) << c.what;
      EXPECT_STRNE(ReplayLoadError, "") << c.what;
    }
  }

  // Truncations and sizes.
  WriteFileWords("short.rpy", std::vector<int32_t>(good.begin(), good.begin() + 32));
  EXPECT_EQ(LoadReplayFile("short.rpy", false), -1);
  WriteFileWords("ragged.rpy", good, 2);
  EXPECT_EQ(LoadReplayFile("ragged.rpy", false), -1);
  WriteFileWords("empty.rpy", {});
  EXPECT_EQ(LoadReplayFile("empty.rpy", false), -1);
  EXPECT_EQ(LoadReplayFile("missing.rpy", false), -1);
  std::vector<int32_t> huge(REPLAY_BUFFER_WORDS + 1, 0);
  std::copy(good.begin(), good.begin() + 33, huge.begin());
  WriteFileWords("huge.rpy", huge);
  EXPECT_EQ(LoadReplayFile("huge.rpy", false), -1);
  EXPECT_STRNE(ReplayLoadError, "");

  // The same checks on bytes held in memory; a size the buffer cannot take
  // is refused before anything is copied.
  EXPECT_EQ(LoadReplayBytes(good.data(), good.size() * 4, false), static_cast<int>(good.size()));
  ReplayBuffer[0] = 12345;
  EXPECT_EQ(LoadReplayBytes(huge.data(), huge.size() * 4, false), -1);
  EXPECT_EQ(LoadReplayBytes(good.data(), good.size() * 4 - 2, false), -1);
  EXPECT_EQ(ReplayBuffer[0], 12345);
  EXPECT_EQ(LoadReplayBytes(good.data(), 32 * 4, false), -1);
}

TEST_F(Replay, StreamNeverLeavesTheBuffer) {
  StartRecordedGame(false);
  // The last frame that may still run on: the stream is not yet full.
  ReplayCursor = REPLAY_BUFFER_WORDS - REPLAY_CLOSING_ROOM - 2;
  RecordFrame(1);
  ASSERT_FALSE(ReplayStreamFull());
  // Worst case from here: an area change in this frame, the next frame finds
  // the stream full and quits, another area change in that frame, a
  // practice game's extra quit marker, the end record and the saved tail.
  SyncReplayAreaHeader(2);
  RecordFrame(2);
  ASSERT_TRUE(ReplayStreamFull());
  QuitCombination();
  SyncReplayAreaHeader(3);
  PracticeMode = true;
  EndRecordedGame();
  PracticeMode = false;
  EXPECT_LE(ReplayCursor + REPLAY_SAVED_TAIL_WORDS, REPLAY_BUFFER_WORDS);
  EXPECT_EQ(ReplayBuffer[REPLAY_BUFFER_WORDS - 1], STALE);

  // Forced to the very end, writes are dropped and reads give 0.
  ReplayCursor = REPLAY_BUFFER_WORDS - 1;
  PutReplayWord(1);
  PutReplayWord(2);
  EXPECT_EQ(ReplayCursor, REPLAY_BUFFER_WORDS);
  EXPECT_EQ(ReplayBuffer[REPLAY_BUFFER_WORDS - 1], 1);
  EXPECT_EQ(SaveReplayFile(), REPLAY_BUFFER_WORDS * 4);
  ReplayPlayback = true;
  EXPECT_FALSE(ReplayStreamFull());
  CaptureFrameInput();
  EXPECT_EQ(GetPlayerInput(0), 0);
  EXPECT_EQ(GetReplayWord(), 0);
  ReplayPlayback = false;
}

}  // namespace

namespace {

// The frame in which a quit is taken has lost its buttons in both modes:
// recording writes the quit marker over the frame's word, playback steps
// over that marker. The players read none for the rest of that frame, and
// the next frame reads its own word again.
TEST_F(Replay, QuitFrameReadsNoButtons) {
  ReplayPlayback = false;
  ReplayCursor = 40;
  ReplayBuffer[40] = 0x00110011;
  ReplayBuffer[41] = STALE;
  PutReplayWord(REPLAY_QUIT_MARKER);   // over the frame's word at 40
  EXPECT_EQ(GetPlayerInput(0), 0);
  EXPECT_EQ(GetPlayerInput(1), 0);

  ReplayPlayback = true;
  ReplayCursor = 39;
  ReplayBuffer[41] = REPLAY_END_MARKER;
  CaptureFrameInput();                 // onto the marker
  EXPECT_EQ(PeekReplayWord(), REPLAY_QUIT_MARKER);
  CaptureFrameInput();                 // over it, as the game loop does
  EXPECT_EQ(GetPlayerInput(0), 0);
  EXPECT_EQ(GetPlayerInput(1), 0);
  ReplayBuffer[42] = 0x00200004;
  CaptureFrameInput();
  EXPECT_EQ(GetPlayerInput(0), 0x4);
  EXPECT_EQ(GetPlayerInput(1), 0x20);
  ReplayPlayback = false;
}


// A replay tells from what it holds whether it was a practice game: by the
// areas it played and by how it ends.
TEST_F(Replay, PracticeIsToldFromTheStream) {
  struct Case {
    const char* what;
    bool practice;
    std::vector<int32_t> areas;
    bool quitByCombination;
    bool expect;
  };
  const Case cases[] = {
      {"practice in area 4, ended by itself", true, {4}, false, true},
      {"practice in area 1, ended by itself", true, {1}, false, true},
      {"practice in area 1, quit", true, {1}, true, true},
      {"a normal game over in area 1", false, {1}, false, false},
      {"a normal game on to area 2, quit", false, {1, 2}, true, false},
      // Quit in area 1 it reads as practice, which changes nothing before the
      // area's last phase.
      {"a normal game quit in area 1", false, {1}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    PracticeMode = c.practice;
    MakePlayers(false);
    AreaNumber = c.areas[0];
    ASSERT_TRUE(SyncReplayGameHeader());
    for (size_t i = 0; i < c.areas.size(); ++i) {
      if (i > 0) StoreReplayAreaSummary(AreaNumber - 1);
      AreaNumber = c.areas[i];
      ASSERT_TRUE(SyncReplayAreaHeader(AreaNumber));
      for (int j = 0; j < 20; ++j) RecordFrame(j);
    }
    if (c.quitByCombination) QuitCombination();
    EndRecordedGame();
    ReplayRecordedWords = ReplayCursor + REPLAY_SAVED_TAIL_WORDS;
    PracticeMode = false;
    ReplayPlayback = true;
    EXPECT_EQ(IsPracticeReplay(), c.expect);
    // A stream cut short before its end record holds no such ending.
    ReplayRecordedWords = ReplayCursor - REPLAY_END_RECORD_WORDS;
    EXPECT_EQ(IsPracticeReplay(), c.expect && c.areas[0] > 1);
  }
}

}  // namespace
