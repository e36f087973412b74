// The high-score tables and play statistics: 9472 words kept plainly in
// "kvhiscore.dat", and the record sorter behind the score tables and the
// records screens.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int HISCORE_WORDS = 9472;
constexpr int HISCORE_FILE_BYTES = HISCORE_WORDS * 4;
constexpr int32_t HISCORE_MAGIC = 0x4353564B;  // "KVSC"
constexpr const char* HISCORE_FILE_NAME = "kvhiscore.dat";

constexpr int HISCORE_DIFFICULTIES = 5;   // 0..3 and the IMPERIAL column 4
constexpr int HISCORE_WEAPONS = 10;
constexpr int SCORE_TABLES = 12;          // table j = 1..12: weapon + 1, 11 two players, 12 unused
constexpr int SCORE_TABLE_TWO_PLAYERS = 11;
constexpr int SCORE_TABLE_ENTRIES = 16;
constexpr int HISCORE_AREAS = 5;
constexpr int ETERNAL_ENTRIES = 12;
constexpr int CHALLENGE_MISSIONS = 48;
constexpr int CHALLENGE_CHARACTERS = 3;

// The result of one game (also the body of a replay's end record).
struct ScoreRecord {
  int32_t score;          // both players' scores added
  int32_t weapons;        // bits 0-3 player 1 weapon + 1, bits 4-7 player 2 weapon + 1
  int32_t levels;         // difficulty * 256 + final PhaseLevel
  int32_t lifeSetting;    // lives setting, + 16 with AUTO BOMB on
  int32_t slowdown;       // percentage
  int32_t maxCombo;
  int32_t maxMultiplier;
  int32_t progress;       // continues * 65536 + area reached * 256 + breaks
};
constexpr int SCORE_RECORD_WORDS = 8;
static_assert(sizeof(ScoreRecord) == SCORE_RECORD_WORDS * 4);

// One row of the eternal babel list.
struct EternalEntry {
  int32_t score;
  int32_t character;      // 0..2
  int32_t seconds;
  int32_t lines;
};
static_assert(sizeof(EternalEntry) == 16);

// One mission's counters per character and its best score.
struct ChallengeCounts {
  int32_t clears;
  int32_t tries;
};
struct ChallengeRecord {
  ChallengeCounts byCharacter[CHALLENGE_CHARACTERS];  // words 2c, 2c + 1
  int32_t maxScore;                                   // word 6
  int32_t maxCharacter;                               // word 7
};
static_assert(sizeof(ChallengeRecord) == 32);

// Member order is the file format: never reorder. Reserved words stay 0.
struct HiscoreImage {
  int32_t magic;                       // 0
  int32_t version;                     // 1
  int32_t totalTime;                   // 2     seconds the program has run
  int32_t playTime;                    // 3     seconds of play
  int32_t totalShootDowns;             // 4
  int32_t totalGems;                   // 5
  int32_t totalScore[2];               // 6..7  [0] * 1000000000 + [1]
  int32_t playsByWeapon[HISCORE_WEAPONS][HISCORE_DIFFICULTIES];  // 8..57
  int32_t reserved58[6];
  int32_t maxAlterBreak[HISCORE_DIFFICULTIES];     // 64..68
  int32_t totalCredits[HISCORE_DIFFICULTIES];      // 69..73
  int32_t missionComplete[HISCORE_DIFFICULTIES];   // 74..78
  int32_t practicePlays[HISCORE_DIFFICULTIES];     // 79..83
  int32_t reserved84[12];
  // [difficulty][table j - 1][entry], descending by score.
  ScoreRecord scoreTables[HISCORE_DIFFICULTIES][SCORE_TABLES][SCORE_TABLE_ENTRIES];  // 96..7775
  ScoreRecord areaBests[HISCORE_AREAS][HISCORE_DIFFICULTIES];  // 7776..7975, [area - 1][difficulty]
  int32_t reserved7976[152];
  EternalEntry eternalTop[ETERNAL_ENTRIES];        // 8128..8175, best first
  int32_t reserved8176[16];
  ChallengeRecord challengeRecords[CHALLENGE_MISSIONS];  // 8192..8575
  int32_t reserved8576[896];
};
static_assert(sizeof(HiscoreImage) == HISCORE_FILE_BYTES, "the records file is 9472 words");

// Word offsets of the named parts, for code that walks the image by word.
enum HiscoreWord : int {
  HS_MAGIC = 0,
  HS_VERSION = 1,
  HS_TOTAL_TIME = 2,
  HS_PLAY_TIME = 3,
  HS_TOTAL_SHOOT_DOWNS = 4,
  HS_TOTAL_GEMS = 5,
  HS_TOTAL_SCORE = 6,
  HS_PLAYS_BY_WEAPON = 8,
  HS_MAX_ALTER_BREAK = 64,
  HS_TOTAL_CREDITS = 69,
  HS_MISSION_COMPLETE = 74,
  HS_PRACTICE_PLAYS = 79,
  HS_SCORE_TABLES = 96,
  HS_AREA_BESTS = 7776,
  HS_ETERNAL_TOP = 8128,
  HS_CHALLENGE_RECORDS = 8192,
};
#define KV_HS_AT(field, word) static_assert(offsetof(HiscoreImage, field) == (word) * 4, #field)
KV_HS_AT(totalTime, HS_TOTAL_TIME);
KV_HS_AT(totalScore, HS_TOTAL_SCORE);
KV_HS_AT(playsByWeapon, HS_PLAYS_BY_WEAPON);
KV_HS_AT(maxAlterBreak, HS_MAX_ALTER_BREAK);
KV_HS_AT(totalCredits, HS_TOTAL_CREDITS);
KV_HS_AT(missionComplete, HS_MISSION_COMPLETE);
KV_HS_AT(practicePlays, HS_PRACTICE_PLAYS);
KV_HS_AT(scoreTables, HS_SCORE_TABLES);
KV_HS_AT(areaBests, HS_AREA_BESTS);
KV_HS_AT(eternalTop, HS_ETERNAL_TOP);
KV_HS_AT(challengeRecords, HS_CHALLENGE_RECORDS);
#undef KV_HS_AT

// The one total-score value is split in two words.
constexpr int32_t TOTAL_SCORE_UNIT = 1000000000;

extern HiscoreImage Hiscore;

// The image as 9472 words (word i of the file format).
inline int32_t* HiscoreWords() { return reinterpret_cast<int32_t*>(&Hiscore); }

// Word offsets of the tables, with every index clamped into the image: a
// value read from a file or a setting can never reach outside it.
// difficulty 0..4, table j 1..12 (weapon + 1, or SCORE_TABLE_TWO_PLAYERS).
int ScoreTableWord(int difficulty, int table);
// area 1..5, difficulty 0..4.
int AreaBestWord(int area, int difficulty);
// The same tables as records.
ScoreRecord* ScoreTable(int difficulty, int table);
ScoreRecord* AreaBest(int area, int difficulty);
int32_t& PlaysByWeapon(int weapon, int difficulty);
EternalEntry& EternalTop(int rank);
ChallengeRecord& ChallengeRecordOf(int mission);

// Adds seconds to one of the time counters (Hiscore.totalTime,
// Hiscore.playTime): the sum stops at the ends of the word's range instead
// of wrapping, so years of running never turn the counter negative.
void AddToTimeCounter(int32_t& counter, int32_t seconds);
// Counts one more in a count of the records or the settings (plays, credits,
// completions, tries, clears): the count stops at the top of its word, as
// the time counters do, whatever a file held there.
void CountOneMore(int32_t& counter);

// Reads the records file; creates it when missing. A file of the wrong size
// or without the magic word is moved aside (".bad") and a fresh one created.
// 37888, or -1 when no records file can be kept (then the game cannot run):
// the player is then told which file and why (ShowErrorMessage).
int LoadHiscore();
// Takes the bytes of a records file: a whole image (exactly 37888 bytes
// beginning with the magic word) replaces Hiscore and gives true; anything
// else leaves Hiscore as it was and gives false.
bool ReadHiscoreBytes(const void* data, size_t size);
// Empties the image (magic and version set) and writes it: 37888 or -1.
int CreateHiscoreFile();

// The sorter's work areas: key i belongs to eight-word record i of the
// buffer. At most RECORD_SORT_CAPACITY records fit.
constexpr int RECORD_SORT_CAPACITY = HISCORE_WORDS / SCORE_RECORD_WORDS;  // 1184
extern int32_t RecordSortKeys[HISCORE_WORDS];
extern int32_t RecordSortBuffer[HISCORE_WORDS];

void SwapSortRecords(int i, int j);
// Sorts keys lo..hi with their records; descending != 0 puts the largest first.
void QuickSortRecords(int descending, int lo, int hi);
// Sorts the first n keys with their records when n is above 1.
void SortRecords(int n, int descending);
// Re-sorts count records of Hiscore from word base by descending score.
void ResortHiscoreTable(int base, int count);
// Collects every score-table record passing both filters into the sort
// buffers, best first; returns how many. difficultyFilter: 0 all, else
// difficulty + 1 (1..5); tableFilter: 0 all, else table j (1..11).
int GatherRecords(int difficultyFilter, int tableFilter);
