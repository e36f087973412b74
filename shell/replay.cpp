/*
 * Keeps the single replay stream used for recording, playback and files. The cursor helpers step
 * through ReplayBuffer in lockstep in both modes. CaptureFrameInput and GetPlayerInput pack each
 * frame's pads into one word or read that word back. SaveReplayFile and the loaders move the
 * buffer to and from numbered files as raw words. A loaded stream passes ValidateReplayStream
 * before ReplayRecordedWords is set.
 */
#include "shell/replay.h"

#include <sys/stat.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "shell/config.h"
#include "shell/file_io.h"
#include "shell/input.h"

// Files are the buffer's bytes as they lie in memory, so a big-endian build would read and write
// every word byte-swapped.
static_assert(std::endian::native == std::endian::little,
              "replay files are little-endian words written as they lie in memory");

bool ReplayPlayback = false;
int32_t ReplayBuffer[REPLAY_BUFFER_WORDS];
int32_t ReplayCursor = 0;
int32_t ReplayRecordedWords = REPLAY_BUFFER_WORDS;
char PathBuffer[64] = {};
const char* ReplayLoadError = "";

bool QuitFrameTaken = false;

namespace {

int32_t ReadWord(int32_t index) {
  return index >= 0 && index < REPLAY_BUFFER_WORDS ? ReplayBuffer[index] : 0;
}

void WriteWord(int32_t index, int32_t word) {
  if (index >= 0 && index < REPLAY_BUFFER_WORDS) ReplayBuffer[index] = word;
}

// The cursor stops at the end of the buffer.
void AdvanceCursor() {
  // The cursor can rest at REPLAY_BUFFER_WORDS, one past the last word; from there reads give 0
  // and writes are dropped.
  if (ReplayCursor < REPLAY_BUFFER_WORDS) ReplayCursor += 1;
}

}  // namespace

// 46 numbers qualify: the 48 in 0..47 minus the two excluded.
bool IsMissionNumber(int32_t n) { return n >= 0 && n <= 47 && n != 5 && n != 13; }

void PutReplayWord(int32_t word) {
  WriteWord(ReplayCursor, word);
  AdvanceCursor();
  // Writing the quit marker while recording takes the quit for this frame, so the later
  // GetPlayerInput calls of the frame return 0.
  if (word == REPLAY_QUIT_MARKER) QuitFrameTaken = true;
}

int32_t GetReplayWord() {
  const int32_t word = ReadWord(ReplayCursor);
  AdvanceCursor();
  return word;
}

int32_t PeekReplayWord() { return ReadWord(ReplayCursor); }

void PutReplayWordAt(int32_t index, int32_t word) { WriteWord(index, word); }

// The quit test reads the word at the cursor before it advances, so it must stay ahead of
// AdvanceCursor. In recording it only clears QuitFrameTaken for the new frame.
void CaptureFrameInput() {
  // Stepping over a recorded quit: the rest of the frame reads no buttons.
  QuitFrameTaken = ReplayPlayback && ReadWord(ReplayCursor) == REPLAY_QUIT_MARKER;
  AdvanceCursor();
  if (!ReplayPlayback) {
    const int32_t p1 = MapPadToButtons(ReadPadRaw(ClampedPadIndex(0)), 0);
    const int32_t p2 = MapPadToButtons(ReadPadRaw(ClampedPadIndex(1)), 1);
    // Player 1 fills the low 16 bits and player 2 the high 16: buttons 0x0005 and 0x0003 give
    // 0x00030005.
    const int32_t word =
        static_cast<int32_t>((static_cast<uint32_t>(p1) & 0xFFFFu) | ((static_cast<uint32_t>(p2) & 0xFFFFu) << 16));
    PadBits = word;
    WriteWord(ReplayCursor, word);
  }
  PollAllPads();
}

int32_t GetPlayerInput(int player) {
  // Every player number of 1 or more reads the high half. Once QuitFrameTaken is set, both players
  // get 0.
  const uint32_t word = QuitFrameTaken ? 0u : static_cast<uint32_t>(ReadWord(ReplayCursor));
  PadBits = static_cast<int32_t>(player < 1 ? (word & 0xFFFFu) : (word >> 16));
  return PadBits;
}

bool ReplayStreamFull() {
  // With 262144 words and 160 kept free, this turns true once the cursor reaches 261984.
  return !ReplayPlayback && ReplayCursor >= REPLAY_BUFFER_WORDS - REPLAY_CLOSING_ROOM;
}

bool RecordedWordsUsedUp() { return ReplayPlayback && ReplayCursor >= ReplayRecordedWords; }

// Scans from word 0 with GetReplayWord and backs up one word on a match, leaving the cursor on the
// marker. Area 2's marker is 0x504552 + (2 << 24) = 0x02504552. The loop ends because
// AdvanceCursor stops at the end of the buffer, where the loop condition fails.
bool SeekReplayToArea(int32_t area) {
  const int32_t marker = AreaMarker(area);
  ReplayCursor = 0;
  while (ReplayCursor < REPLAY_BUFFER_WORDS) {
    const int32_t word = GetReplayWord();
    if (word == marker) {
      ReplayCursor -= 1;
      return true;
    }
    if (word == REPLAY_END_MARKER) return false;
  }
  return false;
}

// snprintf truncates to size; n = 7 gives replay/kvrpy007.rpy.
void ReplayFileName(int n, char* out, size_t size) { std::snprintf(out, size, "replay/kvrpy%03d.rpy", n); }

bool IsReplayFileName(const char* name) {
  // "kvrpy" three digits ".rpy", the number 1 .. REPLAY_FILE_COUNT.
  if (name == nullptr || std::strlen(name) != 12 || std::strncmp(name, "kvrpy", 5) != 0 ||
      std::strcmp(name + 8, ".rpy") != 0)
    return false;
  int n = 0;
  for (int i = 5; i < 8; ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
    n = n * 10 + (name[i] - '0');
  }
  return n >= 1 && n <= REPLAY_FILE_COUNT;
}

int SaveReplayFile() {
  // The eight words after the cursor are saved as well. A cursor of 1000 gives 1008 words, or 4032
  // bytes; a cursor within eight words of the end is clamped to the whole buffer.
  int32_t words = ReplayCursor + REPLAY_SAVED_TAIL_WORDS;
  if (words > REPLAY_BUFFER_WORDS) words = REPLAY_BUFFER_WORDS;
  if (words < 0) words = 0;
  const int bytes = words * 4;

  // The folder is made by the first save; one another game made meanwhile
  // serves as well.
  struct stat info;
  if (mkdir(REPLAY_FOLDER, 0755) != 0 && errno != EEXIST) return -1;
  // If something that is not a directory already has the folder's name, the save fails.
  if (stat(REPLAY_FOLDER, &info) != 0 || !S_ISDIR(info.st_mode)) return -1;
  // Every name that exists is taken, also one another game takes while this
  // one writes: an existing replay is never overwritten.
  return WriteNewFile(ReplayFileName, REPLAY_FILE_COUNT, ReplayBuffer, bytes, PathBuffer, sizeof PathBuffer);
}

// The checks run in order, and the first failure sets ReplayLoadError. The player pairs sit two
// words apart: slots at words 1 and 3, weapons at words 2 and 4. A present player's weapon must be
// REPLAY_NO_WEAPON or 0..9.
bool ValidateReplayStream(int words, bool mission) {
  if (words < REPLAY_GAME_HEADER_WORDS) {
    ReplayLoadError = "replay file is truncated: no whole game header";
    return false;
  }
  if (ReplayBuffer[RH_MAGIC] != REPLAY_MAGIC) {
    ReplayLoadError = "not a replay file: wrong magic word";
    return false;
  }
  if (ReplayBuffer[RH_VERSION] != REPLAY_VERSION) {
    ReplayLoadError = "replay file of another version";
    return false;
  }
  for (int i = 0; i < 2; ++i) {
    const int32_t slot = ReplayBuffer[RH_PLAYER1_SLOT + 2 * i];
    const int32_t weapon = ReplayBuffer[RH_PLAYER1_WEAPON + 2 * i];
    if (slot != 0 && (slot < REPLAY_FIRST_PLAYER_SLOT || slot > REPLAY_LAST_PLAYER_SLOT)) {
      ReplayLoadError = "replay file is corrupted: player slot out of range";
      return false;
    }
    // An absent player's weapon word is never used.
    if (slot != 0 && weapon != REPLAY_NO_WEAPON && (weapon < 0 || weapon > 9)) {
      ReplayLoadError = "replay file is corrupted: weapon out of range";
      return false;
    }
  }
  if (ReplayBuffer[RH_DIFFICULTY] < 0 || ReplayBuffer[RH_DIFFICULTY] > 3) {
    ReplayLoadError = "replay file is corrupted: difficulty out of range";
    return false;
  }
  if (mission && !IsMissionNumber(ReplayBuffer[RH_AREA_STATUS])) {
    ReplayLoadError = "replay file is corrupted: no such mission";
    return false;
  }
  ReplayLoadError = "";
  return true;
}

int LoadReplayBytes(const void* data, size_t size, bool mission) {
  // Size is refused before any copy, so a refused call may pass a null data pointer. A zero size
  // copies nothing and then fails the header length check.
  if (size > static_cast<size_t>(REPLAY_BUFFER_WORDS) * 4) {
    ReplayLoadError = "replay file is too large";
    return -1;
  }
  if (size % 4 != 0) {
    ReplayLoadError = "replay file is truncated: it ends inside a word";
    return -1;
  }
  const int words = static_cast<int>(size / 4);
  // The file loader reads straight into the buffer.
  if (size > 0 && data != static_cast<const void*>(ReplayBuffer)) std::memcpy(ReplayBuffer, data, size);
  if (!ValidateReplayStream(words, mission)) return -1;
  // Set only on success. A failed check leaves the copied words in the buffer but
  // ReplayRecordedWords unchanged.
  ReplayRecordedWords = words;
  return words;
}

int LoadReplayFile(const char* path, bool mission) {
  std::FILE* file = OpenRegularFile(path);
  if (file == nullptr) {
    ReplayLoadError = "replay file cannot be opened";
    return -1;
  }
  long size = -1;
  // The size comes from seeking to the end; a failed seek or ftell leaves -1, and the read is
  // refused.
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
    std::fclose(file);
    ReplayLoadError = "replay file cannot be read";
    return -1;
  }
  // Sizes the buffer cannot take are refused before anything is read.
  if (size > static_cast<long>(REPLAY_BUFFER_WORDS) * 4 || size % 4 != 0) {
    std::fclose(file);
    // Passing the size alone makes LoadReplayBytes set the matching too-large or truncated message
    // without copying anything.
    return LoadReplayBytes(nullptr, static_cast<size_t>(size), mission);
  }
  const size_t got = std::fread(ReplayBuffer, 1, static_cast<size_t>(size), file);
  std::fclose(file);
  if (got != static_cast<size_t>(size)) {
    ReplayLoadError = "replay file cannot be read";
    return -1;
  }
  // The words are already in the buffer, so LoadReplayBytes only validates them.
  return LoadReplayBytes(ReplayBuffer, got, mission);
}
