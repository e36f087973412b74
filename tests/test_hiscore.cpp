/*
 * Exercises the records file kept in the global Hiscore image. LoadHiscore creates, reads or
 * replaces the file, ReadHiscoreBytes takes an image from memory, and accessor helpers map
 * difficulty, table, area and challenge indexes onto word offsets in that image. Fixture tests run
 * in a temporary folder and start from a zeroed image, so whatever a test finds on disk or in
 * memory comes from the call under test. The image is 37888 bytes, which is 9472 32-bit words, and
 * each score record takes eight words. GatherRecords fills RecordSortBuffer and RecordSortKeys,
 * which SortRecords then orders together.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "shell/file_io.h"
#include "shell/hiscore.h"
#include "shell/random.h"
#include "support/test_files.h"

namespace {

using testfiles::ReadFileBytes;
using testfiles::WriteFileBytes;

int WordOf(const void* p) {
  // Gives the word index of an address inside the image from its byte offset divided by 4. For
  // example, the start of the first record of table (1, 4) is 8064 bytes in, which is word 2016.
  return static_cast<int>((static_cast<const char*>(p) - reinterpret_cast<const char*>(&Hiscore)) / 4);
}

class HiscoreTest : public testfiles::InTempFolder {
 protected:
  HiscoreTest() : InTempFolder("kvhiscore") {}
  void SetUp() override {
    InTempFolder::SetUp();
    // Zeroing the global image keeps anything a previous test left in memory out of this test.
    std::memset(&Hiscore, 0, sizeof Hiscore);
  }
};

void ExpectFreshImage() {
  // A fresh image holds the magic word, 101 in word 1 and zero in every other word.
  const int32_t* words = HiscoreWords();
  EXPECT_EQ(words[0], HISCORE_MAGIC);
  EXPECT_EQ(words[1], 101);
  int nonZero = 0;
  for (int i = 2; i < HISCORE_WORDS; i++) nonZero += words[i] != 0;
  EXPECT_EQ(nonZero, 0);
}

TEST_F(HiscoreTest, MissingFileIsCreatedFresh) {
  Hiscore.totalTime = 77;  // stale memory must not reach the new file
  // The return value is the number of bytes in the image.
  EXPECT_EQ(LoadHiscore(), 37888);
  ExpectFreshImage();
  std::vector<char> file = ReadFileBytes("kvhiscore.dat");
  ASSERT_EQ(file.size(), 37888u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "KVSC");
  EXPECT_EQ(file[4], 101);
  // In the created file, byte 4 holds 101 and every byte after it is zero, which matches the fresh
  // image word for word.
  EXPECT_TRUE(std::all_of(file.begin() + 5, file.end(), [](char c) { return c == 0; }));
}

TEST_F(HiscoreTest, WholeFileReadsBackExactly) {
  ASSERT_EQ(CreateHiscoreFile(), 37888);
  Hiscore.totalScore[0] = 3;
  Hiscore.totalScore[1] = 999999999;
  // A negative score in the two-player table must survive the round trip unchanged.
  ScoreTable(2, SCORE_TABLE_TWO_PLAYERS)[5].score = -5;
  Hiscore.reserved8576[895] = 12345;  // reserved words travel too
  ASSERT_EQ(WriteWholeFile(HISCORE_FILE_NAME, &Hiscore, HISCORE_FILE_BYTES), 37888);
  HiscoreImage written = Hiscore;
  std::memset(&Hiscore, 0, sizeof Hiscore);
  EXPECT_EQ(LoadHiscore(), 37888);
  EXPECT_EQ(std::memcmp(&Hiscore, &written, sizeof Hiscore), 0);
}

// A damaged file never crashes the game and is never destroyed: it is kept
// aside and a fresh file is started. A later damaged file does not replace
// the first one kept.
TEST_F(HiscoreTest, DamagedFilesAreKeptAsideAndReplaced) {
  struct Case { const char* what; std::vector<char> bytes; const char* keptAs; };
  // Each bad input fails one check: a full-length file of 7s has the wrong magic, one is 4 bytes
  // too long, one is half length, and one is empty.
  std::vector<char> wrongMagic(37888, 7);
  std::vector<char> longer(37892, 0);
  std::memcpy(longer.data(), &HISCORE_MAGIC, 4);
  std::vector<char> shortFile(37888 / 2, 0);
  std::memcpy(shortFile.data(), &HISCORE_MAGIC, 4);
  const Case cases[] = {
      {"short", shortFile, "kvhiscore.dat.bad"},
      {"wrong magic", wrongMagic, "kvhiscore.dat.bad2"},
      {"too long", longer, "kvhiscore.dat.bad3"},
      {"empty", {}, "kvhiscore.dat.bad4"},
  };
  // The folder is not cleared between cases, so each damaged file takes the next free name: .bad,
  // then .bad2, .bad3 and .bad4.
  for (const Case& c : cases) {
    WriteFileBytes("kvhiscore.dat", c.bytes.data(), c.bytes.size());
    // Filling the image with 0x55 before loading shows that the fresh image replaces every word.
    std::memset(&Hiscore, 0x55, sizeof Hiscore);
    EXPECT_EQ(LoadHiscore(), 37888) << c.what;
    ExpectFreshImage();
    EXPECT_EQ(ReadFileBytes(c.keptAs), c.bytes) << c.what;
    EXPECT_EQ(ReadFileBytes("kvhiscore.dat").size(), 37888u) << c.what;
  }
}

// No records file can be kept: the start-up ends, and the player is told
// which file and why (headless: on standard error), whatever the cause.
TEST_F(HiscoreTest, NoRecordsFileToKeepIsReportedWithItsReason) {
  HeadlessOptions headless;
  headless.render = false;
  HeadlessStart(headless);
  const std::vector<char> damaged(100, 9);
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::vector<const char*> said;
    const char* keptAs;   // where the damaged bytes must be afterwards
  };
  const Case cases[] = {
      {"missing, the new file cannot be made",
       [] { std::filesystem::create_directory(testfiles::SaveTemporaryOf("kvhiscore.dat")); },
       {"\"kvhiscore.dat\" cannot be created", "Is a directory"}, nullptr},
      {"missing, the disk is full",
       [] {
         // A 1024-byte file-size limit makes the 37888-byte write fail with "File too large".
         struct rlimit limit{1024, RLIM_INFINITY};
         setrlimit(RLIMIT_FSIZE, &limit);
       },
       {"\"kvhiscore.dat\" cannot be created", "File too large"}, nullptr},
      {"damaged, every name to keep it aside is taken",
       [&] {
         WriteFileBytes("kvhiscore.dat", damaged.data(), damaged.size());
         WriteFileBytes("kvhiscore.dat.bad", "");
         // Every name from .bad through .bad999 is taken, so the damaged file cannot be moved and
         // must remain as kvhiscore.dat.
         for (int n = 2; n <= 999; n++) WriteFileBytes("kvhiscore.dat.bad" + std::to_string(n), "");
       },
       {"\"kvhiscore.dat\" is damaged and cannot be kept aside", "File exists"}, "kvhiscore.dat"},
      {"damaged, kept aside, the new file cannot be made",
       [&] {
         WriteFileBytes("kvhiscore.dat", damaged.data(), damaged.size());
         // A directory in place of the save temporary blocks the new file only after the damaged
         // file has been moved aside.
         std::filesystem::create_directory(testfiles::SaveTemporaryOf("kvhiscore.dat"));
       },
       {"kept as \"kvhiscore.dat.bad\"", "cannot be created", "Is a directory"}, "kvhiscore.dat.bad"},
  };
  // Without ignoring SIGXFSZ, a write past the file-size limit would end the process rather than
  // return an error.
  std::signal(SIGXFSZ, SIG_IGN);   // a write past the limit fails instead of ending the test
  struct rlimit unlimited;
  getrlimit(RLIMIT_FSIZE, &unlimited);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(testfiles::SaveTemporaryOf("kvhiscore.dat"));
    // Each case starts from an empty folder and no temporary, so the previous case's files cannot
    // decide where the damaged bytes end up.
    for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove(entry.path());
    c.arrange();
    testing::internal::CaptureStderr();
    const int result = LoadHiscore();
    const std::string said = testing::internal::GetCapturedStderr();
    // The limit is lifted straight after the load, before any helper writes files again.
    setrlimit(RLIMIT_FSIZE, &unlimited);
    // In every case the load returns -1.
    EXPECT_EQ(result, -1);
    for (const char* words : c.said) {
      EXPECT_NE(said.find(words), std::string::npos) << said;
    }
    if (c.keptAs != nullptr) {
      EXPECT_EQ(ReadFileBytes(c.keptAs), damaged);
    }
  }
  std::filesystem::remove_all(testfiles::SaveTemporaryOf("kvhiscore.dat"));
}

// The file's bytes held in memory: only a whole image with its magic word is
// taken; anything else leaves the records as they were.
TEST_F(HiscoreTest, BytesInMemoryTakenOnlyWhole) {
  std::vector<uint8_t> whole(HISCORE_FILE_BYTES, 0);
  std::memcpy(whole.data(), &HISCORE_MAGIC, 4);
  // The final byte is 0x42 so that the accepted copy can be told apart from the 0x55 fill at the
  // very end of the image.
  whole[HISCORE_FILE_BYTES - 1] = 0x42;
  std::vector<uint8_t> longer = whole;
  longer.push_back(0);
  std::vector<uint8_t> wrongMagic = whole;
  wrongMagic[3] = 'X';
  std::vector<uint8_t> shorter(whole.begin(), whole.end() - 4);
  // The rejected inputs are one byte longer, a changed byte inside the magic word, and four bytes
  // shorter.
  for (const auto* bytes : {&longer, &wrongMagic, &shorter}) {
    std::memset(&Hiscore, 0x55, sizeof Hiscore);
    EXPECT_FALSE(ReadHiscoreBytes(bytes->data(), bytes->size()));
    // The image's last word still holding 0x55555555 shows that nothing was copied from the
    // rejected bytes.
    EXPECT_EQ(HiscoreWords()[HISCORE_WORDS - 1], 0x55555555);
  }
  EXPECT_TRUE(ReadHiscoreBytes(whole.data(), whole.size()));
  EXPECT_EQ(std::memcmp(&Hiscore, whole.data(), sizeof Hiscore), 0);
}

TEST(HiscoreTime, CountersStopAtTheEndsOfTheirWord) {
  const struct {
    int32_t counter, seconds, expected;
  } cases[] = {
      {100, 25, 125},
      {INT32_MAX - 10, 60, INT32_MAX},
      {INT32_MAX, INT32_MAX, INT32_MAX},
      {INT32_MAX, 0, INT32_MAX},
      {INT32_MIN + 5, -60, INT32_MIN},
      {-20, 50, 30},
  };
  for (const auto& c : cases) {
    int32_t counter = c.counter;
    AddToTimeCounter(counter, c.seconds);
    EXPECT_EQ(counter, c.expected) << c.counter << " + " << c.seconds;
  }
}

TEST_F(HiscoreTest, NamedOffsetsMatchTheFileLayout) {
  // Table index 4 holds weapon 3, so the table index is the weapon plus one.
  EXPECT_EQ(ScoreTableWord(1, 3 + 1), 2016);  // difficulty 1, weapon 3
  // Within a table, record k begins 8 * k words after the table's start.
  EXPECT_EQ(WordOf(&ScoreTable(1, 4)[5]), 2016 + 8 * 5);
  EXPECT_EQ(ScoreTableWord(0, SCORE_TABLE_TWO_PLAYERS), 1376);
  EXPECT_EQ(ScoreTableWord(4, 12), 7648);
  EXPECT_EQ(AreaBestWord(5, 3), 7960);
  EXPECT_EQ(WordOf(AreaBest(5, 3)), 7960);
  EXPECT_EQ(WordOf(&PlaysByWeapon(7, 2)), 8 + 7 * 5 + 2);
  // Eternal top entries are four words apart, so entry 11 starts 44 words after word 8128.
  EXPECT_EQ(WordOf(&EternalTop(11)), 8128 + 44);
  EXPECT_EQ(WordOf(&ChallengeRecordOf(47)), 8192 + 8 * 47);
  // Challenge record 3 starts at 8192 + 24. Inside it, byCharacter[2].tries is word 5 and
  // maxCharacter is word 7.
  EXPECT_EQ(WordOf(&ChallengeRecordOf(3).byCharacter[2].tries), 8192 + 24 + 5);
  EXPECT_EQ(WordOf(&ChallengeRecordOf(3).maxCharacter), 8192 + 24 + 7);
  EXPECT_EQ(WordOf(&Hiscore.totalGems), 5);

  // Indexes from files or settings cannot reach outside the image.
  EXPECT_EQ(ScoreTableWord(-3, 0), ScoreTableWord(0, 1));
  EXPECT_EQ(ScoreTableWord(9, 99), ScoreTableWord(4, 12));
  EXPECT_EQ(AreaBestWord(0, -1), AreaBestWord(1, 0));
  EXPECT_EQ(WordOf(&PlaysByWeapon(10, 5)), 8 + 9 * 5 + 4);
  EXPECT_EQ(WordOf(&EternalTop(-1)), 8128);
  EXPECT_EQ(WordOf(&ChallengeRecordOf(48)), 8192 + 8 * 47);
}

// Scores 1600 down to 100; word 1 of each record marks where it came from.
void FillTable(ScoreRecord* table) {
  for (int k = 0; k < 16; k++) {
    table[k] = ScoreRecord{};
    // The scores run 1600, 1500, down to 100. Both weapons = k and progress = 1000 + k record each
    // record's starting position, so a record that was split up would be noticed.
    table[k].score = 1600 - 100 * k;
    table[k].weapons = k;
    table[k].progress = 1000 + k;
  }
}

TEST_F(HiscoreTest, NewRecordSortsIntoItsPlace) {
  ScoreRecord* table = ScoreTable(1, 4);
  FillTable(table);
  // 1250 belongs between 1300, at index 3, and 1200. Sorting therefore moves the last record up to
  // index 4 and pushes every record from 1200 down by one place.
  table[15].score = 1250;
  table[15].weapons = 99;
  ResortHiscoreTable(ScoreTableWord(1, 4), 16);
  EXPECT_EQ(table[3].score, 1300);
  EXPECT_EQ(table[4].score, 1250);
  EXPECT_EQ(table[4].weapons, 99);  // the whole record moved, not just its score
  for (int k = 0; k < 15; k++) EXPECT_GT(table[k].score, table[k + 1].score);
  // Progress still matching weapons, with the moved record's 15, shows that all eight words
  // travelled together.
  for (int k = 0; k < 16; k++) EXPECT_EQ(table[k].progress - 1000, table[k].weapons == 99 ? 15 : table[k].weapons);

  FillTable(table);
  // 50 is already below every other score, so the record stays last.
  table[15].score = 50;
  ResortHiscoreTable(ScoreTableWord(1, 4), 16);
  EXPECT_EQ(table[15].score, 50);
  EXPECT_EQ(table[14].score, 200);
  EXPECT_EQ(ScoreTable(1, 3)[0].score, 0);  // neighbours untouched
  EXPECT_EQ(ScoreTable(1, 5)[0].score, 0);
}

TEST_F(HiscoreTest, ResortStaysInsideTheImage) {
  HiscoreImage before = Hiscore;
  // A start before the image, a start at its end and a count of zero must all leave every word as
  // it was.
  ResortHiscoreTable(-8, 16);
  ResortHiscoreTable(HISCORE_WORDS, 16);
  ResortHiscoreTable(0, 0);
  EXPECT_EQ(std::memcmp(&before, &Hiscore, sizeof Hiscore), 0);
  // A count running past the end sorts only the records that fit.
  Hiscore.reserved8576[880] = 5;  // word 9456
  Hiscore.reserved8576[888] = 9;  // word 9464
  // From word 9456 only two eight-word records fit before word 9472. Sorting them high-first puts
  // 9 ahead of 5.
  ResortHiscoreTable(HISCORE_WORDS - 16, 100);
  EXPECT_EQ(HiscoreWords()[HISCORE_WORDS - 16], 9);
  EXPECT_EQ(HiscoreWords()[HISCORE_WORDS - 8], 5);
}

TEST_F(HiscoreTest, GatherCollectsFilteredTablesFullySorted) {
  // Every table gets distinct scores; the last table gathered holds the best.
  int32_t next = 1;
  // Tables 1 to 12 of all five difficulties each get 16 scores from (n * 7919) % 100003, with n
  // counting up from 1. The levels word is set to d * 256 + j so that every gathered record shows
  // where it came from.
  for (int j = 1; j <= 12; j++) {
    for (int d = 0; d < 5; d++) {
      ScoreRecord* table = ScoreTable(d, j);
      for (int k = 0; k < 16; k++) {
        table[k].score = (next++ * 7919) % 100003;
        table[k].levels = d * 256 + j;
      }
    }
  }
  // 200000 is above every score the formula can give, so after gathering it must come first.
  ScoreTable(4, 11)[15].score = 200000;

  struct Case { int difficultyFilter, tableFilter, expected; };
  // With no filter, 880 records are gathered: 5 difficulties by 11 tables by 16, since table 12 is
  // never included. Difficulty filter 2 keeps one difficulty (176), and table 11 keeps 5 tables
  // (80). Filters out of range give 0.
  const Case cases[] = {{0, 0, 880}, {2, 0, 176}, {0, 11, 80}, {3, 7, 16}, {6, 0, 0}, {0, 12, 0}, {-1, 0, 0}};
  for (const Case& c : cases) {
    int n = GatherRecords(c.difficultyFilter, c.tableFilter);
    ASSERT_EQ(n, c.expected) << c.difficultyFilter << "/" << c.tableFilter;
    for (int i = 0; i < n; i++) {
      const int32_t* record = RecordSortBuffer + 8 * i;
      EXPECT_EQ(RecordSortKeys[i], record[0]);
      int d = record[2] / 256, j = record[2] % 256;
      if (c.difficultyFilter != 0) {
        // The difficulty filter counts from 1, so filter 2 keeps difficulty 1.
        EXPECT_EQ(d + 1, c.difficultyFilter);
      }
      if (c.tableFilter != 0) {
        EXPECT_EQ(j, c.tableFilter);
      }
      EXPECT_LE(j, 11);
      if (i > 0) {
        EXPECT_GE(RecordSortKeys[i - 1], RecordSortKeys[i]) << i;
      }
    }
  }
  GatherRecords(0, 0);
  EXPECT_EQ(RecordSortKeys[0], 200000);
}

// Random keys of every size, both directions, with duplicates and the ends
// of the 32-bit range: every run comes out sorted, each key still with its
// own record.
TEST(RecordSort, SortsEveryInputWithItsRecords) {
  SeedRandom(20240601);
  const int32_t extremes[] = {INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1, 0, -1};
  for (int trial = 0; trial < 600; trial++) {
    // The first 500 trials use 2 to 41 keys and the rest up to 1183. Trials alternate between
    // ascending and descending, and the four key styles rotate.
    int n = 2 + GetRandomInt(trial < 500 ? 40 : 1182);
    int style = trial % 4;
    for (int i = 0; i < n; i++) {
      int32_t key;
      if (style == 0) key = static_cast<int32_t>(GetRandomWord());
      else if (style == 1) key = GetRandomInt(5);                 // many equal keys
      else if (style == 2) key = extremes[GetRandomInt(5)];       // near the top and bottom
      else key = (i % 2 ? INT_MAX - i : INT_MIN + i);             // alternating ends
      RecordSortKeys[i] = key;
      // Word 0 of each record is its key, and word w holds i * 8 + w. After sorting, word 1 / 8
      // names the record's starting index, and the other words must still agree with it.
      for (int w = 0; w < 8; w++) RecordSortBuffer[8 * i + w] = w == 0 ? key : i * 8 + w;
    }
    std::vector<int32_t> expected(RecordSortKeys, RecordSortKeys + n);
    int descending = trial % 2;
    SortRecords(n, descending);
    if (descending) std::sort(expected.begin(), expected.end(), std::greater<int32_t>());
    else std::sort(expected.begin(), expected.end());
    std::vector<bool> seen(n, false);
    for (int i = 0; i < n; i++) {
      ASSERT_EQ(RecordSortKeys[i], expected[i]) << "trial " << trial << " n " << n << " at " << i;
      const int32_t* record = RecordSortBuffer + 8 * i;
      ASSERT_EQ(record[0], RecordSortKeys[i]);
      int origin = record[1] / 8;
      // Every starting index must appear exactly once, so the sort neither duplicates nor drops a
      // record.
      ASSERT_FALSE(seen[origin]);
      seen[origin] = true;
      for (int w = 1; w < 8; w++) ASSERT_EQ(record[w], origin * 8 + w);
    }
  }
}

TEST(RecordSort, LimitedToTheBuffer) {
  for (int i = 0; i < HISCORE_WORDS; i++) RecordSortKeys[i] = i;
  for (int i = 0; i < RECORD_SORT_CAPACITY; i++) RecordSortBuffer[8 * i] = i;
  // Only the first RECORD_SORT_CAPACITY keys are sorted, high-first: key RECORD_SORT_CAPACITY - 1
  // comes first, 0 ends at the last place, and the first key past the buffer stays where it was.
  SortRecords(HISCORE_WORDS, 1);  // more keys than records fit: only the records that fit are sorted
  EXPECT_EQ(RecordSortKeys[0], RECORD_SORT_CAPACITY - 1);
  EXPECT_EQ(RecordSortKeys[RECORD_SORT_CAPACITY - 1], 0);
  EXPECT_EQ(RecordSortKeys[RECORD_SORT_CAPACITY], RECORD_SORT_CAPACITY);
  // Counts of 1, 0 and -5 leave the keys as they were.
  SortRecords(1, 1);
  SortRecords(0, 0);
  SortRecords(-5, 0);
  EXPECT_EQ(RecordSortKeys[0], RECORD_SORT_CAPACITY - 1);
}

}  // namespace
