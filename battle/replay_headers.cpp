#include "battle/replay_headers.h"

#include "battle/background_state.h"
#include "battle/game_state.h"
#include "battle/player.h"
#include "battle/pools.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/random.h"
#include "shell/replay.h"

static_assert(REPLAY_FIRST_PLAYER_SLOT == POOL_FIRST_SLOT && REPLAY_LAST_PLAYER_SLOT == ACTOR_TOP,
              "the replay's player slot words are actor slots");

namespace {

constexpr int PLAYER_HEADER_FIELDS = 31;   // fields 1..31 of a player slot

int CharacterOfWeapon(int32_t weapon) {
  if (weapon <= 5) return 1;
  if (weapon == 6) return 2;
  return 3;
}

}  // namespace

bool SyncReplayGameHeader() {
  ReplayCursor = 0;
  if (!ReplayPlayback) {
    ReplayRecordedWords = REPLAY_BUFFER_WORDS;
    PutReplayWord(REPLAY_MAGIC);
    for (int i = 0; i < 2; ++i) {
      const int32_t slot = PlayerSlots[i];
      PutReplayWord(slot);
      // An absent player's weapon word is one no playback can act on.
      PutReplayWord(HoldsPlayer(slot) ? ActorPool.field[PLAYER_WEAPON][slot] : REPLAY_NO_WEAPON);
    }
    // The values the game plays with: in a normal game the settings as the
    // start clamped them (a settings file may hold any word), so that the
    // playback plays with what the recording played with.
    PutReplayWord(Difficulty);
    PutReplayWord(StartLives);
    PutReplayWord(NoAutoBomb);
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
  // Read through the same limits as the start applies to the settings.
  Difficulty = ClampToRange(GetReplayWord(), 0, 3);
  StartLives = ClampToRange(GetReplayWord(), 1, 5);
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
    if (area >= 1 && area <= 8) PutReplayWordAt(RH_AREA_STATUS - 1 + area, 0x100);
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
  PutReplayWordAt(RH_AREA_SCORES + areaIndex, static_cast<int32_t>(score));
  PutReplayWordAt(RH_AREA_STATUS + areaIndex, 0x1100 + BreakCount);
  return true;
}
