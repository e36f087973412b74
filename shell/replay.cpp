#include "shell/replay.h"

#include <sys/stat.h>

#include <bit>
#include <cerrno>
#include <cstdio>

#include "battle/background_state.h"
#include "battle/game_state.h"
#include "battle/player.h"
#include "battle/pools.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/file_io.h"
#include "shell/input.h"
#include "shell/random.h"

static_assert(std::endian::native == std::endian::little,
              "replay files are little-endian words written as they lie in memory");

int32_t ReplayBuffer[REPLAY_BUFFER_WORDS];
int32_t ReplayCursor = 0;
char PathBuffer[64] = {};
const char* ReplayLoadError = "";

namespace {

constexpr int PLAYER_HEADER_FIELDS = 31;   // fields 1..31 of a player slot

int32_t ReadWord(int32_t index) {
  return index >= 0 && index < REPLAY_BUFFER_WORDS ? ReplayBuffer[index] : 0;
}

void WriteWord(int32_t index, int32_t word) {
  if (index >= 0 && index < REPLAY_BUFFER_WORDS) ReplayBuffer[index] = word;
}

// The cursor stops at the end of the buffer.
void AdvanceCursor() {
  if (ReplayCursor < REPLAY_BUFFER_WORDS) ReplayCursor += 1;
}

// The missions the challenge offers: 0..47 except the two empty rows.
bool IsMissionNumber(int32_t n) { return n >= 0 && n <= 47 && n != 5 && n != 13; }

int CharacterOfWeapon(int32_t weapon) {
  if (weapon <= 5) return 1;
  if (weapon == 6) return 2;
  return 3;
}

}  // namespace

void PutReplayWord(int32_t word) {
  WriteWord(ReplayCursor, word);
  AdvanceCursor();
}

int32_t GetReplayWord() {
  const int32_t word = ReadWord(ReplayCursor);
  AdvanceCursor();
  return word;
}

int32_t PeekReplayWord() { return ReadWord(ReplayCursor); }

void CaptureFrameInput() {
  AdvanceCursor();
  if (!ReplayPlayback) {
    const int32_t p1 = MapPadToButtons(ReadPadRaw(Config.padIndex[0]), 0);
    const int32_t p2 = MapPadToButtons(ReadPadRaw(Config.padIndex[1]), 1);
    const int32_t word =
        static_cast<int32_t>((static_cast<uint32_t>(p1) & 0xFFFFu) | ((static_cast<uint32_t>(p2) & 0xFFFFu) << 16));
    PadBits = word;
    WriteWord(ReplayCursor, word);
  }
  PollAllPads();
}

int32_t GetPlayerInput(int player) {
  const uint32_t word = static_cast<uint32_t>(ReadWord(ReplayCursor));
  PadBits = static_cast<int32_t>(player < 1 ? (word & 0xFFFFu) : (word >> 16));
  return PadBits;
}

bool ReplayStreamFull() {
  return !ReplayPlayback && ReplayCursor >= REPLAY_BUFFER_WORDS - REPLAY_CLOSING_ROOM;
}

bool SyncReplayGameHeader() {
  ReplayCursor = 0;
  if (!ReplayPlayback) {
    PutReplayWord(REPLAY_MAGIC);
    for (int i = 0; i < 2; ++i) {
      const int32_t slot = PlayerSlots[i];
      PutReplayWord(slot);
      // An absent player's weapon word is one no playback can act on.
      PutReplayWord(HoldsPlayer(slot) ? ActorPool.field[PLAYER_WEAPON][slot] : REPLAY_NO_WEAPON);
    }
    if (GameMode == GAME_MODE_NORMAL) {
      PutReplayWord(Config.difficulty);
      PutReplayWord(Config.defaultLives);
      PutReplayWord(Config.autoBombOff);
    } else {
      PutReplayWord(Difficulty);
      PutReplayWord(StartLives);
      PutReplayWord(NoAutoBomb);
    }
    PutReplayWord(REPLAY_VERSION);
    for (int i = 0; i < 24; ++i) PutReplayWord(0);
    return true;
  }

  if (GetReplayWord() != REPLAY_MAGIC) return false;
  for (int i = 0; i < 2; ++i) {
    const int32_t slot = GetReplayWord();
    const int32_t weapon = GetReplayWord();
    // The player slots are those of the recorded game, so that every later
    // test of PlayerSlots sees what the recording saw.
    PlayerSlots[i] = slot > 0 && slot < ACTOR_SLOTS ? slot : 0;
    if (slot > 0 && slot < ACTOR_SLOTS && weapon >= 0 && weapon <= 9) {
      RespawnPlayerInSlot(i, CharacterOfWeapon(weapon), slot);
      ActorPool.field[PLAYER_WEAPON][slot] = weapon;
    }
  }
  Difficulty = GetReplayWord();
  StartLives = GetReplayWord();
  NoAutoBomb = GetReplayWord();
  for (int i = 0; i < 25; ++i) GetReplayWord();   // the version word and 24 reserved words
  return true;
}

bool SyncReplayAreaHeader(int32_t area) {
  ResetAreaScroll(area);
  if (!ReplayPlayback) {
    PutReplayWord(AreaMarker(area));
    FrameClock = GetTimeMilliseconds(0);
    PutReplayWord(FrameClock);
    SeedRandom(static_cast<uint32_t>(FrameClock));
    PutReplayWord(PhaseLevel);
    for (int i = 0; i < 2; ++i) {
      const int32_t slot = PlayerSlots[i];
      if (slot >= 0 && slot < ACTOR_SLOTS) {
        ActorPool.field[PLAYER_FRICT][slot] = 0;
        ActorPool.field[PLAYER_MANA][slot] = 100;
        ActorPool.field[PLAYER_BOMB_GAUGE][slot] = 100;
        ActorPool.field[PLAYER_CHARGE][slot] = 0;
      }
      const bool present = HoldsPlayer(slot);
      for (int k = 1; k <= PLAYER_HEADER_FIELDS; ++k)
        PutReplayWord(present ? ActorPool.field[k][slot] : 0);
    }
    PutReplayWord(GemValue);
    PutReplayWord(GemValueMax);
    if (area >= 1 && area <= 8) WriteWord(RH_AREA_STATUS - 1 + area, 0x100);
    return true;
  }

  if (GetReplayWord() != AreaMarker(area)) return false;
  FrameClock = GetReplayWord();
  SeedRandom(static_cast<uint32_t>(FrameClock));
  PhaseLevel = GetReplayWord();
  for (int i = 0; i < 2; ++i) {
    const int32_t slot = PlayerSlots[i];
    const bool present = HoldsPlayer(slot);
    for (int k = 1; k <= PLAYER_HEADER_FIELDS; ++k) {
      const int32_t word = GetReplayWord();
      if (present) ActorPool.field[k][slot] = word;
    }
  }
  GemValue = GetReplayWord();
  GemValueMax = GetReplayWord();
  return true;
}

bool StoreReplayAreaSummary(int32_t areaIndex) {
  if (ReplayPlayback || areaIndex < 0 || areaIndex >= 7) return true;
  uint32_t score = 0;
  for (int32_t slot : PlayerSlots)
    if (HoldsPlayer(slot)) score += static_cast<uint32_t>(ActorPool.field[PLAYER_SCORE][slot]);
  WriteWord(RH_AREA_SCORES + areaIndex, static_cast<int32_t>(score));
  WriteWord(RH_AREA_STATUS + areaIndex, 0x1100 + BreakCount);
  return true;
}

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

void ResetAreaScroll(int32_t area) {
  ScrollPosA = 0;
  ScrollPosB = area == 2 ? -560 : 0;
  ScrollSpeed = 8;
  BackgroundTimer = 0;
}

int SaveReplayFile() {
  int32_t words = ReplayCursor + REPLAY_SAVED_TAIL_WORDS;
  if (words > REPLAY_BUFFER_WORDS) words = REPLAY_BUFFER_WORDS;
  if (words < 0) words = 0;
  const int bytes = words * 4;

  struct stat info;
  if (stat("replay", &info) != 0) {
    if (errno != ENOENT || mkdir("replay", 0755) != 0) return -1;
  } else if (!S_ISDIR(info.st_mode)) {
    return -1;
  }
  for (int n = 1; n <= REPLAY_FILE_COUNT; ++n) {
    std::snprintf(PathBuffer, sizeof PathBuffer, "replay/kvrpy%03d.rpy", n);
    // Any name that exists, or that cannot be examined, is taken: an
    // existing replay is never overwritten.
    if (stat(PathBuffer, &info) == 0 || errno != ENOENT) continue;
    return WriteWholeFile(PathBuffer, ReplayBuffer, bytes);
  }
  return -1;
}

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
    if (slot != 0 && (slot < POOL_FIRST_SLOT || slot > ACTOR_TOP)) {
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

int LoadReplayFile(const char* path, bool mission) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    ReplayLoadError = "replay file cannot be opened";
    return -1;
  }
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
    std::fclose(file);
    ReplayLoadError = "replay file cannot be read";
    return -1;
  }
  if (size > static_cast<long>(REPLAY_BUFFER_WORDS) * 4) {
    std::fclose(file);
    ReplayLoadError = "replay file is too large";
    return -1;
  }
  if (size % 4 != 0) {
    std::fclose(file);
    ReplayLoadError = "replay file is truncated: it ends inside a word";
    return -1;
  }
  const int words = static_cast<int>(size / 4);
  const size_t got = std::fread(ReplayBuffer, 4, static_cast<size_t>(words), file);
  std::fclose(file);
  if (got != static_cast<size_t>(words)) {
    ReplayLoadError = "replay file cannot be read";
    return -1;
  }
  return ValidateReplayStream(words, mission) ? words : -1;
}
