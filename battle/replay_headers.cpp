#include "battle/replay_headers.h"

#include "battle/angles.h"
#include "battle/area/background_state.h"
#include "battle/game_state.h"
#include "battle/players/player.h"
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

// What each restored player field (and PhaseLevel and the gem values) can
// hold in a game, wide enough for every word a recording writes there, so
// that a recording plays back as it was made. A damaged file's word is
// brought into the range: the game's code then meets only values it can make
// itself (positions it can add and square, timers it can count and multiply,
// a life row it can draw, a level it can multiply a score by).
struct FieldRange {
  int32_t lo, hi;
};
constexpr int32_t PLACE = 4096;      // pixels: the screen and a wide margin around it
constexpr int32_t SMALL = 1 << 16;   // lives, gauges and timers set to a few hundred at most
constexpr int32_t COUNT = 1 << 28;   // counts that grow by one a hit, a gem or a frame; the gem values
constexpr int32_t AGE = 1 << 24;     // frames since the player came in: a buffer holds 2^18
constexpr int32_t ANY_LO = INT32_MIN, ANY_HI = INT32_MAX;
constexpr FieldRange PLAYER_FIELD_RANGES[PLAYER_HEADER_FIELDS + 1] = {
    {0, 0},                  // the type: not in the header
    {-PLACE, PLACE},         // PLAYER_POS_X
    {-PLACE, PLACE},         // PLAYER_POS_Y
    {-PLACE, PLACE},         // PLAYER_VEL_X
    {-PLACE, PLACE},         // PLAYER_VEL_Y
    {0, 1},                  // PLAYER_GUN_SIDE
    {-SMALL, SMALL},         // PLAYER_MUZZLE_FLASH0
    {-SMALL, SMALL},         // PLAYER_MUZZLE_FLASH1
    {-SMALL, SMALL},         // PLAYER_SHOT_COOLDOWN
    {-SMALL, SMALL},         // PLAYER_LIFE
    {-SMALL, SMALL},         // PLAYER_MAX_LIFE
    {0, COUNT},              // PLAYER_FRICT
    {-SMALL, SMALL},         // PLAYER_MANA
    {-SMALL, SMALL},         // PLAYER_BOMB_GAUGE
    {0, COUNT},              // PLAYER_GEM_STOCK
    {0, AGE},                // PLAYER_AGE
    {-SMALL, SMALL},         // PLAYER_INVULNERABLE
    {-SMALL, SMALL},         // PLAYER_CHARGE
    {ANY_LO, ANY_HI},        // PLAYER_SCORE: wraps
    {0, 1},                  // PLAYER_FACING
    {0, 9},                  // PLAYER_WEAPON
    {-SMALL, SMALL},         // PLAYER_HIT_COUNTDOWN
    {-SMALL, SMALL},         // PLAYER_MANA_COOLDOWN
    {0, COUNT},              // PLAYER_SLOW_HOLD
    {0, COUNT},              // PLAYER_COMBO
    {-SMALL, SMALL},         // PLAYER_COMBO_TIMER
    {ANY_LO, ANY_HI},        // field 26
    {-SMALL, SMALL},         // PLAYER_MODE_TIMER
    {ANY_LO, ANY_HI},        // PLAYER_PREV_PAD: button bits
    {1, 3},                  // PLAYER_CHARACTER
    {0, 1},                  // PLAYER_PLAYER_NO
    {ANY_LO, ANY_HI},        // PLAYER_SERIAL
};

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
  PhaseLevel = ClampToRange(GetReplayWord(), PHASE_LEVEL_MIN, PHASE_LEVEL_MAX);
  for (int i = 0; i < 2; ++i) {
    const int32_t slot = PlayerSlots[i];
    const bool present = HoldsPlayer(slot);
    for (int k = 1; k <= PLAYER_HEADER_FIELDS; ++k) {
      const int32_t word = GetReplayWord();
      if (present) ActorPool.field[k][slot] = ClampToRange(word, PLAYER_FIELD_RANGES[k].lo, PLAYER_FIELD_RANGES[k].hi);
    }
  }
  GemValue = ClampToRange(GetReplayWord(), 0, COUNT);
  GemValueMax = ClampToRange(GetReplayWord(), 0, COUNT);
  return true;
}

bool IsPracticeReplay() {
  constexpr int32_t AREAS = 5;
  int32_t first = 0, played = 0;
  for (int32_t a = 1; a <= AREAS; ++a) {
    if (ReplayBuffer[RH_AREA_STATUS + a - 1] == 0) continue;
    if (first == 0) first = a;
    played += 1;
  }
  if (first > 1) return true;
  if (first != 1 || played != 1) return false;
  const int32_t words = ReplayRecordedWords < REPLAY_BUFFER_WORDS ? ReplayRecordedWords : REPLAY_BUFFER_WORDS;
  for (int32_t i = REPLAY_GAME_HEADER_WORDS + 1; i < words; ++i) {
    if (ReplayBuffer[i] == REPLAY_END_MARKER) return ReplayBuffer[i - 1] == REPLAY_QUIT_MARKER;
  }
  return false;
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
