// The records file, read as the start-up reads it from a scratch folder:
// a whole image is taken word for word; anything else is kept aside byte for
// byte and a fresh file takes its place. Whatever was read, the running time
// booked on top of it never turns negative, and the records screens' sorting
// gives every score table back in order.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "shell/file_io.h"
#include "shell/hiscore.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::vector<uint8_t> ReadBytes(const char* path) {
  std::vector<uint8_t> bytes;
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return bytes;
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(file);
  return bytes;
}

bool SameBytes(const std::vector<uint8_t>& bytes, const uint8_t* data, size_t size) {
  return bytes.size() == size && (size == 0 || std::memcmp(bytes.data(), data, size) == 0);
}

bool IsFreshImage() {
  const int32_t* words = HiscoreWords();
  if (words[0] != HISCORE_MAGIC || words[1] != 101) return false;
  for (int i = 2; i < HISCORE_WORDS; i++) {
    if (words[i] != 0) return false;
  }
  return true;
}

void ExpectGatheredInOrder() {
  const int n = GatherRecords(0, 0);
  FUZZ_CHECK(n == SCORE_TABLE_TWO_PLAYERS * HISCORE_DIFFICULTIES * SCORE_TABLE_ENTRIES);
  for (int i = 0; i < n; i++) {
    FUZZ_CHECK(RecordSortBuffer[i * SCORE_RECORD_WORDS] == RecordSortKeys[i]);
    if (i > 0) FUZZ_CHECK(RecordSortKeys[i - 1] >= RecordSortKeys[i]);
  }
}

void ExpectTableResortsInOrder(int difficulty, int table) {
  const int base = ScoreTableWord(difficulty, table);
  int64_t sum = 0;
  for (int k = 0; k < SCORE_TABLE_ENTRIES; k++) sum += HiscoreWords()[base + k * SCORE_RECORD_WORDS];
  ResortHiscoreTable(base, SCORE_TABLE_ENTRIES);
  int64_t after = 0;
  for (int k = 0; k < SCORE_TABLE_ENTRIES; k++) {
    const int32_t score = HiscoreWords()[base + k * SCORE_RECORD_WORDS];
    after += score;
    if (k > 0) FUZZ_CHECK(HiscoreWords()[base + (k - 1) * SCORE_RECORD_WORDS] >= score);
  }
  FUZZ_CHECK(sum == after);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterScratchFolder("kv_fuzz_records_");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(entry.path(), ignored);
  FILE* file = std::fopen(HISCORE_FILE_NAME, "wb");
  FUZZ_CHECK(file != nullptr);
  FUZZ_CHECK(size == 0 || std::fwrite(data, 1, size, file) == size);
  FUZZ_CHECK(std::fclose(file) == 0);

  std::memset(&Hiscore, 0x33, sizeof Hiscore);
  FUZZ_CHECK(LoadHiscore() == HISCORE_FILE_BYTES);
  const bool whole = ReadHiscoreBytes(data, size);
  if (whole) {
    // Taken as it stands, and the file left alone.
    FUZZ_CHECK(SameBytes(std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(&Hiscore),
                                              reinterpret_cast<const uint8_t*>(&Hiscore) + sizeof Hiscore),
                         data, size));
    FUZZ_CHECK(SameBytes(ReadBytes(HISCORE_FILE_NAME), data, size));
    FUZZ_CHECK(!std::filesystem::exists("kvhiscore.dat.bad"));
  } else {
    // Kept aside byte for byte, and a fresh file in its place.
    FUZZ_CHECK(SameBytes(ReadBytes("kvhiscore.dat.bad"), data, size));
    FUZZ_CHECK(IsFreshImage());
    const std::vector<uint8_t> fresh = ReadBytes(HISCORE_FILE_NAME);
    FUZZ_CHECK(fresh.size() == sizeof Hiscore && std::memcmp(fresh.data(), &Hiscore, sizeof Hiscore) == 0);
  }

  // Booking running and play time on what was read: from zero or more, the
  // counters stay zero or more, up to the top of their word.
  for (int32_t* counter : {&Hiscore.totalTime, &Hiscore.playTime}) {
    const int32_t before = *counter;
    AddToTimeCounter(*counter, INT32_MAX / 1000);
    if (before >= 0) FUZZ_CHECK(*counter >= before);
  }

  ExpectGatheredInOrder();
  for (int d = 0; d < HISCORE_DIFFICULTIES; d++) ExpectTableResortsInOrder(d, 1 + d * 2);
  ExpectTableResortsInOrder(0, SCORE_TABLE_TWO_PLAYERS);
  return 0;
}
