#include "shell/hiscore.h"

#include <errno.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "shell/config.h"
#include "shell/file_io.h"

static_assert(std::endian::native == std::endian::little, "the records file is little-endian words");

HiscoreImage Hiscore;
int32_t RecordSortKeys[HISCORE_WORDS];
int32_t RecordSortBuffer[HISCORE_WORDS];

namespace {

// The caption of the boxes that end the start-up.
constexpr const char* STARTUP_FAILURE_CAPTION = "ズぎゅｰン";

int ClampIndex(int value, int lo, int hi) { return value < lo ? lo : (value > hi ? hi : value); }

int32_t* SortRecordAt(int i) { return RecordSortBuffer + i * SCORE_RECORD_WORDS; }

void ClearSortBuffers() {
  std::memset(RecordSortKeys, 0, sizeof RecordSortKeys);
  std::memset(RecordSortBuffer, 0, sizeof RecordSortBuffer);
}

// Appends the eight words at image word `word` as the next sort record.
void AppendSortRecord(int n, int word) {
  const int32_t* record = HiscoreWords() + word;
  RecordSortKeys[n] = record[0];
  std::memcpy(SortRecordAt(n), record, SCORE_RECORD_WORDS * 4);
}

// What reading the records file found. Only a whole image with the magic
// word replaces the records in memory.
enum class ReadResult { Missing, Damaged, Read };

ReadResult ReadHiscoreFile() {
  FILE* file = OpenRegularFile(HISCORE_FILE_NAME);
  // Anything else at that name (a named pipe, a folder) is kept aside too.
  if (file == nullptr) return errno == ENODEV || errno == EISDIR ? ReadResult::Damaged : ReadResult::Missing;
  // One byte more than an image, to tell a longer file from a whole one.
  static uint8_t bytes[HISCORE_FILE_BYTES + 1];
  size_t got = std::fread(bytes, 1, sizeof bytes, file);
  std::fclose(file);
  return ReadHiscoreBytes(bytes, got) ? ReadResult::Read : ReadResult::Damaged;
}

}  // namespace

int ScoreTableWord(int difficulty, int table) {
  int d = ClampIndex(difficulty, 0, HISCORE_DIFFICULTIES - 1);
  int j = ClampIndex(table, 1, SCORE_TABLES);
  return HS_SCORE_TABLES + d * (SCORE_TABLES * SCORE_TABLE_ENTRIES * SCORE_RECORD_WORDS) +
         (j - 1) * (SCORE_TABLE_ENTRIES * SCORE_RECORD_WORDS);
}

int AreaBestWord(int area, int difficulty) {
  int a = ClampIndex(area, 1, HISCORE_AREAS);
  int d = ClampIndex(difficulty, 0, HISCORE_DIFFICULTIES - 1);
  return HS_AREA_BESTS + (a - 1) * (HISCORE_DIFFICULTIES * SCORE_RECORD_WORDS) + d * SCORE_RECORD_WORDS;
}

ScoreRecord* ScoreTable(int difficulty, int table) {
  return Hiscore.scoreTables[ClampIndex(difficulty, 0, HISCORE_DIFFICULTIES - 1)]
                            [ClampIndex(table, 1, SCORE_TABLES) - 1];
}

ScoreRecord* AreaBest(int area, int difficulty) {
  return &Hiscore.areaBests[ClampIndex(area, 1, HISCORE_AREAS) - 1]
                           [ClampIndex(difficulty, 0, HISCORE_DIFFICULTIES - 1)];
}

int32_t& PlaysByWeapon(int weapon, int difficulty) {
  return Hiscore.playsByWeapon[ClampIndex(weapon, 0, HISCORE_WEAPONS - 1)]
                              [ClampIndex(difficulty, 0, HISCORE_DIFFICULTIES - 1)];
}

EternalEntry& EternalTop(int rank) { return Hiscore.eternalTop[ClampIndex(rank, 0, ETERNAL_ENTRIES - 1)]; }

ChallengeRecord& ChallengeRecordOf(int mission) {
  return Hiscore.challengeRecords[ClampIndex(mission, 0, CHALLENGE_MISSIONS - 1)];
}

bool ReadHiscoreBytes(const void* data, size_t size) {
  if (data == nullptr || size != static_cast<size_t>(HISCORE_FILE_BYTES)) return false;
  int32_t magic = 0;
  std::memcpy(&magic, data, sizeof magic);
  if (magic != HISCORE_MAGIC) return false;
  // Checked before it is taken: a damaged file leaves nothing of itself in
  // the records.
  std::memcpy(&Hiscore, data, sizeof Hiscore);
  return true;
}

void AddToTimeCounter(int32_t& counter, int32_t seconds) {
  const int64_t sum = static_cast<int64_t>(counter) + seconds;
  counter = static_cast<int32_t>(sum > INT32_MAX ? INT32_MAX : (sum < INT32_MIN ? INT32_MIN : sum));
}

void CountOneMore(int32_t& counter) { AddToTimeCounter(counter, 1); }

int CreateHiscoreFile() {
  std::memset(&Hiscore, 0, sizeof Hiscore);
  Hiscore.magic = HISCORE_MAGIC;
  Hiscore.version = FILE_VERSION;
  return WriteWholeFile(HISCORE_FILE_NAME, &Hiscore, HISCORE_FILE_BYTES);
}

int LoadHiscore() {
  const ReadResult read = ReadHiscoreFile();
  if (read == ReadResult::Read) return HISCORE_FILE_BYTES;
  char message[768];
  if (read == ReadResult::Damaged) {
    // Years of scores may be in a damaged file: keep it aside for the player
    // and start a fresh one. If it cannot be moved, refuse to write over it.
    char aside[512] = "";
    if (MoveFileAside(HISCORE_FILE_NAME, aside, sizeof aside) != 0) {
      const int why = errno;
      std::snprintf(message, sizeof message,
                    "The records file \"%s\" is damaged and cannot be kept aside as \"%s\": %s.",
                    HISCORE_FILE_NAME, aside, std::strerror(why));
      ShowErrorMessage(message, STARTUP_FAILURE_CAPTION);
      return -1;
    }
    if (CreateHiscoreFile() == -1) {
      const int why = errno;
      std::snprintf(message, sizeof message,
                    "The records file \"%s\" was damaged and is kept as \"%s\"; a new one cannot be "
                    "created: %s.",
                    HISCORE_FILE_NAME, aside, std::strerror(why));
      ShowErrorMessage(message, STARTUP_FAILURE_CAPTION);
      return -1;
    }
    return HISCORE_FILE_BYTES;
  }
  if (CreateHiscoreFile() == -1) {
    const int why = errno;
    std::snprintf(message, sizeof message, "The records file \"%s\" cannot be created: %s.", HISCORE_FILE_NAME,
                  std::strerror(why));
    ShowErrorMessage(message, STARTUP_FAILURE_CAPTION);
    return -1;
  }
  return HISCORE_FILE_BYTES;
}

void SwapSortRecords(int i, int j) {
  int32_t key = RecordSortKeys[i];
  RecordSortKeys[i] = RecordSortKeys[j];
  RecordSortKeys[j] = key;
  int32_t record[SCORE_RECORD_WORDS];
  std::memcpy(record, SortRecordAt(i), sizeof record);
  std::memcpy(SortRecordAt(i), SortRecordAt(j), sizeof record);
  std::memcpy(SortRecordAt(j), record, sizeof record);
}

void QuickSortRecords(int descending, int lo, int hi) {
  if (lo < 0) lo = 0;
  if (hi > RECORD_SORT_CAPACITY - 1) hi = RECORD_SORT_CAPACITY - 1;
  if (lo >= hi) return;
  int32_t* key = RecordSortKeys;
  // The mean of the two end keys (summed in 64 bits, truncated toward zero)
  // lies between them, so both scans stop inside lo..hi.
  const int32_t pivot = static_cast<int32_t>((static_cast<int64_t>(key[lo]) + key[hi]) / 2);
  int i = lo;
  int j = hi;
  for (;;) {
    if (descending) {
      while (key[i] > pivot) i++;
      while (key[j] < pivot) j--;
    } else {
      while (key[i] < pivot) i++;
      while (key[j] > pivot) j--;
    }
    if (i >= j) break;
    SwapSortRecords(i, j);
    i++;
    j--;
  }
  // Everything before i belongs before the pivot and everything after j
  // after it; a key met by both scans equals the pivot and is in place.
  if (lo < i - 1) QuickSortRecords(descending, lo, i - 1);
  if (j + 1 < hi) QuickSortRecords(descending, j + 1, hi);
}

void SortRecords(int n, int descending) {
  if (n > RECORD_SORT_CAPACITY) n = RECORD_SORT_CAPACITY;
  if (n > 1) QuickSortRecords(descending, 0, n - 1);
}

void ResortHiscoreTable(int base, int count) {
  // Only whole records inside the image take part.
  if (base < 0 || count <= 0) return;
  int room = (HISCORE_WORDS - base) / SCORE_RECORD_WORDS;
  if (count > room) count = room;
  if (count > RECORD_SORT_CAPACITY) count = RECORD_SORT_CAPACITY;
  if (count <= 0) return;
  ClearSortBuffers();
  for (int i = 0; i < count; i++) AppendSortRecord(i, base + i * SCORE_RECORD_WORDS);
  SortRecords(count, 1);
  std::memcpy(HiscoreWords() + base, RecordSortBuffer, static_cast<size_t>(count) * SCORE_RECORD_WORDS * 4);
}

int GatherRecords(int difficultyFilter, int tableFilter) {
  ClearSortBuffers();
  int n = 0;
  for (int j = 1; j <= SCORE_TABLE_TWO_PLAYERS; j++) {
    for (int d = 0; d < HISCORE_DIFFICULTIES; d++) {
      if (difficultyFilter != 0 && difficultyFilter != d + 1) continue;
      if (tableFilter != 0 && tableFilter != j) continue;
      int base = ScoreTableWord(d, j);
      for (int k = 0; k < SCORE_TABLE_ENTRIES; k++) AppendSortRecord(n++, base + k * SCORE_RECORD_WORDS);
    }
  }
  SortRecords(n, 1);
  return n;
}
