// The replay state registry.
//
// ADDING STATE. Every global variable that shell/, battle/, frontend/ or
// program/ defines and can change is one of:
//   - a row of ReplayStateRows, STATE_ROW(Name): a replay must reproduce it,
//     so every frame's digest covers it and the runner compares it;
//   - a row STATE_NOTE(Name, "why"): kept beside the state and printed by the
//     dump, but a replay need not reproduce it (how the game was started, a
//     clock reading, bookkeeping written only while recording);
//   - an entry of NotReplayStateGlobals below, with the reason: it is not
//     game state at all (handles of loaded files, scratch space, hooks).
// A new global needs one of the three, or the ReplayState test fails and
// names it. Rows take a variable, an array or one member of a struct
// (STATE_ROW(Config.frameRate)); the dump prints them by that name. A
// file-local variable cannot be a row: state lives in named globals. The
// screens outside a game (frontend/) and the program's road (program/) sit
// above the battle, so their globals can only be entries here: one that a
// game reads moves down into the battle's state (as CreditsLeft did).
//
// A new pool field's name goes into the list of its pool further down, so
// that the dump and the runner's reports print it by name.
#include "battle/replay_state.h"

#include <cstdio>
#include <cstring>

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/area/background.h"
#include "battle/area/background_state.h"
#include "battle/area/bonus_puzzle.h"
#include "battle/area/hud.h"
#include "battle/area/scenery.h"
#include "battle/bosses/boss_primrose.h"
#include "battle/game_state.h"
#include "battle/players/bomb_effects.h"
#include "battle/players/bombs.h"
#include "battle/players/familiars.h"
#include "battle/players/player.h"
#include "battle/pools.h"
#include "shell/config.h"
#include "shell/frame_pacing.h"
#include "shell/hiscore.h"
#include "shell/input.h"
#include "shell/loading_screen.h"
#include "shell/random.h"
#include "shell/replay.h"
#include "shell/sound.h"

namespace {

constexpr StateRow MakeStateRow(const char* name, const int32_t& v, const char* noted) {
  return {name, &v, 1, STATE_INT32, noted};
}
constexpr StateRow MakeStateRow(const char* name, const bool& v, const char* noted) {
  return {name, &v, 1, STATE_BOOL, noted};
}
template <size_t N>
constexpr StateRow MakeStateRow(const char* name, const int32_t (&v)[N], const char* noted) {
  return {name, v, static_cast<int32_t>(N), STATE_INT32, noted};
}
template <size_t N, size_t M>
constexpr StateRow MakeStateRow(const char* name, const int32_t (&v)[N][M], const char* noted) {
  return {name, v, static_cast<int32_t>(N * M), STATE_INT32, noted};
}
template <size_t N>
constexpr StateRow MakeStateRow(const char* name, const uint32_t (&v)[N], const char* noted) {
  return {name, v, static_cast<int32_t>(N), STATE_UINT32, noted};
}
template <int N>
constexpr StateRow MakePoolRow(const char* name, const ObjectPool<N>& pool, StateType type) {
  return {name, &pool, N, type, nullptr};
}

#define STATE_ROW(x) MakeStateRow(#x, x, nullptr)
#define STATE_NOTE(x, why) MakeStateRow(#x, x, why)
#define POOL_ROW(x, type) MakePoolRow(#x, x, type)

constexpr const char* STARTED_AS = "how the game was started; the stream does not carry it";
constexpr const char* CLOCK = "a clock reading; a replay does not reproduce the clock";
constexpr const char* RECORDING_ONLY = "progress the game writes only while recording";
constexpr const char* LIVE_PADS = "the live pads; a replay reads its buttons from the stream";
constexpr const char* PLAYER_INPUT = "set from the stream by each player update before it is read";
constexpr const char* SOUND_ONLY = "sound volume; changes nothing the game does";

}  // namespace

const StateRow ReplayStateRows[] = {
    // The pools and their bookkeeping.
    POOL_ROW(ActorPool, STATE_ACTOR_POOL),
    POOL_ROW(ShotPool, STATE_SHOT_POOL),
    POOL_ROW(PopupPool, STATE_POPUP_POOL),
    POOL_ROW(BulletPool, STATE_BULLET_POOL),
    POOL_ROW(SceneryPool, STATE_SCENERY_POOL),
    STATE_ROW(ActorCursor), STATE_ROW(ShotCursor), STATE_ROW(PopupCursor), STATE_ROW(BulletCursor),
    STATE_ROW(SceneryCursor),
    STATE_ROW(ActorCount), STATE_ROW(ShotCount), STATE_ROW(PopupCount), STATE_ROW(BulletCount),
    STATE_ROW(SceneryCount),
    STATE_ROW(SerialCounter),
    STATE_ROW(PlayerSlots),

    // The random generator: its output block follows from the state.
    STATE_ROW(RandomGenerator.state),
    STATE_ROW(RandomGenerator.readPosition),
    STATE_ROW(RandomGenerator.seeded),

    // The stream's cursor (the words themselves are the runner's input digest).
    STATE_ROW(ReplayCursor), STATE_ROW(QuitFrameTaken),

    // The game.
    STATE_ROW(WorldRunning), STATE_ROW(GameMode), STATE_ROW(MissionNumber),
    STATE_ROW(Difficulty), STATE_ROW(StartLives), STATE_ROW(NoAutoBomb),
    STATE_ROW(PhaseLevel), STATE_ROW(AreaPhase), STATE_ROW(AreaNumber), STATE_ROW(GemValue),
    STATE_ROW(GemValueMax), STATE_ROW(EndingPicture), STATE_ROW(BombCount), STATE_ROW(AutoBombCount),
    STATE_ROW(TotalFrict), STATE_ROW(MissCount), STATE_ROW(GemsCollected), STATE_ROW(MaxCombo),
    STATE_ROW(MaxMultiplier), STATE_ROW(BreakCount), STATE_ROW(ShootDowns), STATE_ROW(GameFrames),
    STATE_ROW(ContinueCountdown),
    STATE_ROW(TimeStop), STATE_ROW(HitStop), STATE_ROW(SlowMotion), STATE_ROW(SlowWaitFlag),
    STATE_ROW(ImpactPause), STATE_ROW(DestructionHeat), STATE_ROW(ScreenFlash), STATE_ROW(PauseRequest),
    STATE_ROW(PhaseLevelShowTimer),
    STATE_ROW(GameCleared),

    // The area.
    STATE_ROW(AreaControllerSlot), STATE_ROW(AreaTimer), STATE_ROW(EnemyCount), STATE_ROW(TimeBonus),
    STATE_ROW(AreaBonus), STATE_ROW(AreaBonusValid), STATE_ROW(PendingBonus), STATE_ROW(TallyBasicBonus),
    STATE_ROW(AreaSpawns), STATE_ROW(AreaShootDowns), STATE_ROW(AreaMaxCombo),
    STATE_ROW(ScrollPosA), STATE_ROW(ScrollPosB), STATE_ROW(ScrollSpeed), STATE_ROW(BackgroundTimer),
    STATE_ROW(ScreenShake), STATE_ROW(Gravity), STATE_ROW(WreckSlot),

    // The HUD's gauges and the area-end tally.
    STATE_ROW(BossGaugeDisplay), STATE_ROW(BossGaugeSlots), STATE_ROW(BossGaugeNames), STATE_ROW(AreaMagnify),
    STATE_ROW(BonusRevision),

    // The players' shared firing state.
    STATE_ROW(ShieldShots), STATE_ROW(RapidHeat), STATE_ROW(ChargeShot), STATE_ROW(ShieldFamiliarSlot),
    STATE_ROW(ActivityCounter),

    // The bonus puzzle.
    STATE_ROW(PuzzleGrid), STATE_ROW(PuzzleKills), STATE_ROW(PuzzleChainColour), STATE_ROW(PuzzleChainCount),
    STATE_ROW(PuzzleChainLevel),

    // The cell grid of the area-5 boss nirvana.
    STATE_ROW(BossCellGrid),

    // Frame counter and the drawing state the game keeps.
    STATE_ROW(FrameCounter), STATE_ROW(OddFrame), STATE_ROW(FrameMod4), STATE_ROW(FrameMod8),
    STATE_ROW(FrameMod16), STATE_ROW(BlendModeCache), STATE_ROW(BlendValueCache),

    // Music.
    STATE_ROW(CurrentTrack), STATE_ROW(FadeTrack),

    // The settings the game reads.
    STATE_ROW(Config.inputTypes), STATE_ROW(Config.keyMasks), STATE_ROW(Config.padIndex),
    STATE_ROW(Config.difficulty), STATE_ROW(Config.defaultLives), STATE_ROW(Config.autoBombOff),
    STATE_ROW(Config.windowed), STATE_ROW(Config.frameRate), STATE_ROW(Config.frameControl),
    STATE_ROW(Config.storyDemoOff), STATE_ROW(Config.imperialUnlocked),

    // --- Noted: printed by the dump, not compared. ---
    STATE_NOTE(ReplayRecordedWords, "the length of the loaded stream: part of the input"),
    STATE_NOTE(ReplayPlayback, STARTED_AS), STATE_NOTE(PracticeMode, STARTED_AS),
    STATE_NOTE(PracticeReplay, STARTED_AS),
    STATE_NOTE(AttractDemo, STARTED_AS), STATE_NOTE(ContinuesUsed, STARTED_AS),
    STATE_NOTE(ModeCharacter, STARTED_AS),
    STATE_NOTE(CreditsLeft, "the continues the title offered, less the players who joined: read only while "
                            "recording (a playback offers no continue)"),
    STATE_NOTE(MissionCharacter, "a mission's character, set as the mission starts; any other game leaves it as "
                                 "the last mission did and never reads it"),

    STATE_NOTE(FrameStartTime, CLOCK), STATE_NOTE(FrameClock, CLOCK), STATE_NOTE(FpsClock, CLOCK),
    STATE_NOTE(FpsFrameCount, CLOCK), STATE_NOTE(LoadingStep, CLOCK) /* FpsX100 in a game */,
    STATE_NOTE(LastFrameTime, CLOCK), STATE_NOTE(GameStartTime, CLOCK), STATE_NOTE(SlowFrames, CLOCK),
    STATE_NOTE(SlowdownPercent, CLOCK),

    STATE_NOTE(PadState, LIVE_PADS), STATE_NOTE(PrevPadState, LIVE_PADS), STATE_NOTE(JoypadCount, LIVE_PADS),
    STATE_NOTE(PadBits, PLAYER_INPUT), STATE_NOTE(PrevPadBits, PLAYER_INPUT),

    STATE_NOTE(MusicVolume, SOUND_ONLY), STATE_NOTE(Config.bgmVolume, SOUND_ONLY),
    STATE_NOTE(Config.seVolume, SOUND_ONLY),

    STATE_NOTE(Config.clearedAreas, RECORDING_ONLY), STATE_NOTE(Config.continueCode, RECORDING_ONLY),
    STATE_NOTE(Config.clearedCharacters, RECORDING_ONLY), STATE_NOTE(Config.breakFlags, RECORDING_ONLY),
    STATE_NOTE(Config.lastRelic, RECORDING_ONLY), STATE_NOTE(Config.lastMatrix, RECORDING_ONLY),
    STATE_NOTE(Config.noContinueClears, RECORDING_ONLY),
    STATE_NOTE(Hiscore.playTime, RECORDING_ONLY), STATE_NOTE(Hiscore.totalShootDowns, RECORDING_ONLY),
    STATE_NOTE(Hiscore.totalGems, RECORDING_ONLY), STATE_NOTE(Hiscore.totalScore, RECORDING_ONLY),
    STATE_NOTE(Hiscore.playsByWeapon, RECORDING_ONLY), STATE_NOTE(Hiscore.maxAlterBreak, RECORDING_ONLY),
    STATE_NOTE(Hiscore.totalCredits, RECORDING_ONLY), STATE_NOTE(Hiscore.missionComplete, RECORDING_ONLY),
    STATE_NOTE(Hiscore.practicePlays, RECORDING_ONLY),
};
const int ReplayStateRowCount = static_cast<int>(sizeof ReplayStateRows / sizeof ReplayStateRows[0]);

// Single fields of the pools' objects that are noted rather than compared.
const NotedPoolField NotedPoolFields[] = {
    {STATE_ACTOR_POOL, OBJ_AREA_CONTROLLER, CTRL_STORY_PICTURE,
     "the story picture: story pictures show only while recording"},
};
const int NotedPoolFieldCount = static_cast<int>(sizeof NotedPoolFields / sizeof NotedPoolFields[0]);

// Mutable globals that are not game state. Keep this list short: anything
// a game's course can depend on belongs in the rows above.
const NotReplayState NotReplayStateGlobals[] = {
    {"(anonymous namespace)::Output", "shell/random.cpp", "the tempered copy of RandomGenerator.state"},
    {"ReplayBuffer", "shell/replay.cpp", "the stream: the runner digests the words each frame consumes as its input"},
    {"PathBuffer", "shell/replay.cpp", "the name of the last replay file"},
    {"ReplayLoadError", "shell/replay.cpp", "the message of the last refused replay file"},
    {"ConfigFileImage", "shell/config.cpp", "the masked copy of Config written to the file"},
    {"NewFileSeam", "shell/file_io.cpp", "the tests' stand-in for a file system without hard links"},
    {"RecordSortKeys", "shell/hiscore.cpp", "the record sorter's scratch space"},
    {"RecordSortBuffer", "shell/hiscore.cpp", "the record sorter's scratch space"},
    {"(anonymous namespace)::ReadHiscoreFile()::bytes", "shell/hiscore.cpp", "scratch space of the file reader"},
    {"GraphHandles", "shell/graphics.cpp", "handles of the loaded images"},
    {"SheetHandles", "shell/graphics.cpp", "handles of the loaded images"},
    {"(anonymous namespace)::LoadStepCounter", "shell/graphics.cpp", "the loading screen's progress"},
    {"SoundHandles", "shell/sound.cpp", "handles of the loaded sounds"},
    {"MusicHandles", "shell/sound.cpp", "handles of the loaded music"},
    {"ColourWhite", "shell/loading_screen.cpp", "a colour value set once at start-up"},
    {"EdgeColour", "shell/loading_screen.cpp", "a colour value set once at start-up"},
    {"ColourBlack", "shell/loading_screen.cpp", "a colour value set once at start-up"},
    {"RestartRequested", "shell/config.cpp", "the program's restart, outside any game"},
    {"GameScreens", "battle/game_screens.cpp", "the front-end screens the program fills in at start-up"},
    {"UpdateTable", "battle/object_dispatch.cpp", "the update operation of each type, filled at start-up"},
    {"UpdateEnemyOperation", "battle/object_dispatch.cpp", "the enemies' update operation, filled at start-up"},
    {"GameFrameObserver", "battle/game_loop.cpp", "the headless runner's per-frame hook, unset in the game"},
    {"EnemyKindTable", "battle/enemies/enemy_kinds.cpp", "each enemy type's operations, filled at start-up"},
    // Screens outside a game and the program's road: no game reads these.
    {"LastTitleChoice", "frontend/title_menu.cpp", "the title menu's cursor, kept between visits"},
    {"TotalTimeClock", "frontend/title_menu.cpp", "the clock reading the records' running time is booked from"},
    {"ChallengeCursor", "frontend/mission_menus.cpp", "the challenge select's cursor"},
    {"ChallengeArea", "frontend/mission_menus.cpp", "the challenge select's page"},
    {"ChallengeListMode", "frontend/mission_menus.cpp", "whether the challenge select's focus is on its pages"},
    {"LastReplayRecordable", "frontend/mission_menus.cpp",
     "whether the challenge select may still save the last mission's stream"},
    {"DemoCounter", "program/startup.cpp", "which demonstration the title plays next (its file holds the game)"},
};
const int NotReplayStateCount = static_cast<int>(sizeof NotReplayStateGlobals / sizeof NotReplayStateGlobals[0]);

// ---------------------------------------------------------------------------
// Digest
// ---------------------------------------------------------------------------

namespace {

// Each run of words (a row, 256 words at a time) is summed as 32-bit
// products with odd constants, one per position, and the sums are chained.
// A single changed word always changes its product (an odd factor is a
// one-to-one map of 32-bit words) and so the result; the sums have no chain
// from word to word, so the compiler runs them in vector registers: with
// AVX2 where the processor has it, eight words at a time (the sums are the
// same either way). This digest is taken every frame over every word of the
// pools, free slots included: a stray write through a stale slot number
// shows in the frame it happens.
constexpr int HASH_BLOCK = 256;

struct Multipliers {
  uint32_t at[HASH_BLOCK];
};
constexpr Multipliers MakeMultipliers() {
  Multipliers m{};
  uint64_t x = 0x9E3779B97F4A7C15ull;
  for (uint32_t& v : m.at) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    v = static_cast<uint32_t>(x >> 32) | 1u;
  }
  return m;
}
constexpr Multipliers MULTIPLIERS = MakeMultipliers();

uint64_t ChainSum(uint64_t h, uint64_t sum) {
  h = (h ^ sum) * 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 29);
}

__attribute__((target_clones("avx2", "default")))
uint64_t HashWords(uint64_t h, const uint32_t* w, size_t n) {
  const uint32_t* m = MULTIPLIERS.at;
  size_t i = 0;
  for (; i + HASH_BLOCK <= n; i += HASH_BLOCK) {
    uint32_t sum = 0;
    for (int j = 0; j < HASH_BLOCK; j++) sum += w[i + j] * m[j];
    h = ChainSum(h, sum);
  }
  uint32_t sum = 0;
  for (size_t j = 0; i < n; i++, j++) sum += w[i] * m[j];
  return ChainSum(h, sum);
}

struct WordHash {
  uint64_t h = 0xCBF29CE484222325ull;
  void Words(const uint32_t* w, size_t n) { h = HashWords(h, w, n); }
  void Word(uint32_t w) { h = ChainSum(h, w * MULTIPLIERS.at[0]); }
  uint64_t Value() const { return h; }
};

bool IsPool(StateType type) { return type >= STATE_ACTOR_POOL; }

// The noted field of this pool's objects of this type, or nullptr.
const NotedPoolField* NotedField(StateType pool, int32_t type, int field) {
  for (int i = 0; i < NotedPoolFieldCount; i++) {
    const NotedPoolField& n = NotedPoolFields[i];
    if (n.pool == pool && n.type == type && n.field == field) return &n;
  }
  return nullptr;
}

// Room for a field of the largest pool.
constexpr int MAX_POOL_SLOTS = 800;
static_assert(ACTOR_SLOTS <= MAX_POOL_SLOTS && SHOT_SLOTS <= MAX_POOL_SLOTS && POPUP_SLOTS <= MAX_POOL_SLOTS &&
              BULLET_SLOTS <= MAX_POOL_SLOTS && SCENERY_SLOTS <= MAX_POOL_SLOTS);

// A pool, field by field; a noted field's word counts as 0 in the slots
// that hold its type.
void HashPool(WordHash& h, const StateRow& row) {
  const uint32_t* words = static_cast<const uint32_t*>(row.at);
  const size_t slots = static_cast<size_t>(row.count);
  bool anyNoted = false;
  for (int i = 0; i < NotedPoolFieldCount; i++) anyNoted |= NotedPoolFields[i].pool == row.type;
  if (!anyNoted) {
    h.Words(words, slots * POOL_FIELDS);
    return;
  }
  uint32_t masked[MAX_POOL_SLOTS];
  for (int k = 0; k < POOL_FIELDS; k++) {
    const uint32_t* fieldWords = words + static_cast<size_t>(k) * slots;
    bool noted = false;
    for (int i = 0; i < NotedPoolFieldCount; i++)
      noted |= NotedPoolFields[i].pool == row.type && NotedPoolFields[i].field == k;
    if (!noted) {
      h.Words(fieldWords, slots);
      continue;
    }
    for (size_t s = 0; s < slots; s++) {
      const int32_t type = static_cast<int32_t>(words[s]);
      masked[s] = NotedField(row.type, type, k) != nullptr ? 0u : fieldWords[s];
    }
    h.Words(masked, slots);
  }
}

}  // namespace

uint64_t ReplayStateDigest() {
  WordHash h;
  for (const StateRow& row : ReplayStateRows) {
    if (row.noted) continue;
    if (IsPool(row.type)) {
      HashPool(h, row);
    } else if (row.type == STATE_BOOL) {
      const bool* b = static_cast<const bool*>(row.at);
      for (int i = 0; i < row.count; i++) h.Word(b[i] ? 1u : 0u);
    } else {
      h.Words(static_cast<const uint32_t*>(row.at), static_cast<size_t>(row.count));
    }
  }
  return h.Value();
}

// ---------------------------------------------------------------------------
// Field names and the dump
// ---------------------------------------------------------------------------

namespace {

struct FieldName {
  int field;
  const char* name;
};
#define FIELD(f) FieldName{f, #f}

constexpr FieldName ACTOR_FIELDS[] = {
    FIELD(ACTOR_TYPE), FIELD(ACTOR_POS_X), FIELD(ACTOR_POS_Y), FIELD(ACTOR_VEL_X), FIELD(ACTOR_VEL_Y),
    FIELD(ACTOR_REL_X), FIELD(ACTOR_FIX_X), FIELD(ACTOR_REL_Y), FIELD(ACTOR_FIX_Y), FIELD(ACTOR_HIT_FLASH),
    FIELD(ACTOR_ANGLE), FIELD(ACTOR_HP), FIELD(ACTOR_MAX_HP), FIELD(ACTOR_MOVE_SPEED), FIELD(ACTOR_LIFE),
    FIELD(ACTOR_FAMILIAR_KIND), FIELD(ACTOR_HIT_RADIUS), FIELD(ACTOR_OWNER), FIELD(ACTOR_CANCEL_MODE),
    FIELD(ACTOR_SCRIPT_WAIT), FIELD(ACTOR_BOMB_KIND), FIELD(ACTOR_CANCEL_OWNER), FIELD(ACTOR_SCRIPT_START),
    FIELD(ACTOR_SCRIPT_PC), FIELD(ACTOR_AGE), FIELD(ACTOR_SHOT_GFX), FIELD(ACTOR_SHOT_ANGLE),
    FIELD(ACTOR_SHOT_FLAGS), FIELD(ACTOR_SHOT_SPEED_PER_LEVEL), FIELD(ACTOR_SHOT_MIN_LEVEL),
    FIELD(ACTOR_SHOT_MAX_LEVEL), FIELD(ACTOR_SUB_STATE), FIELD(ACTOR_SPAWN_LEVEL), FIELD(ACTOR_STATE),
    FIELD(ACTOR_HEADING), FIELD(ACTOR_MUZZLE_ANGLE), FIELD(ACTOR_MUZZLE_DIST), FIELD(ACTOR_ANIM),
    FIELD(ACTOR_LAST_HITTER), FIELD(ACTOR_PARENT), FIELD(ACTOR_SERIAL),
    // The bombs and their satellites.
    FIELD(ACTOR_BOMB_DURATION), FIELD(ACTOR_STRIKE_CURSOR), FIELD(ACTOR_COUNTER_BOMB), FIELD(ACTOR_SHAKE_FRAMES),
    FIELD(ACTOR_BOMB_FACING),
};
constexpr FieldName PLAYER_FIELDS[] = {
    FIELD(PLAYER_TYPE), FIELD(PLAYER_POS_X), FIELD(PLAYER_POS_Y), FIELD(PLAYER_VEL_X), FIELD(PLAYER_VEL_Y),
    FIELD(PLAYER_GUN_SIDE), FIELD(PLAYER_MUZZLE_FLASH0), FIELD(PLAYER_MUZZLE_FLASH1),
    FIELD(PLAYER_SHOT_COOLDOWN), FIELD(PLAYER_LIFE), FIELD(PLAYER_MAX_LIFE), FIELD(PLAYER_FRICT),
    FIELD(PLAYER_MANA), FIELD(PLAYER_BOMB_GAUGE), FIELD(PLAYER_GEM_STOCK), FIELD(PLAYER_AGE),
    FIELD(PLAYER_INVULNERABLE), FIELD(PLAYER_CHARGE), FIELD(PLAYER_SCORE), FIELD(PLAYER_FACING),
    FIELD(PLAYER_WEAPON), FIELD(PLAYER_HIT_COUNTDOWN), FIELD(PLAYER_MANA_COOLDOWN), FIELD(PLAYER_SLOW_HOLD),
    FIELD(PLAYER_COMBO), FIELD(PLAYER_COMBO_TIMER), FIELD(PLAYER_MODE_TIMER), FIELD(PLAYER_PREV_PAD),
    FIELD(PLAYER_CHARACTER), FIELD(PLAYER_PLAYER_NO), FIELD(PLAYER_SERIAL),
};
constexpr FieldName CONTROLLER_FIELDS[] = {
    FIELD(CTRL_TYPE), FIELD(CTRL_AREA_NUMBER), FIELD(CTRL_STAGE_PC), FIELD(CTRL_STAGE_WAIT),
    FIELD(CTRL_BREAK_FLASH), FIELD(CTRL_BREAK_QUOTA), FIELD(CTRL_TIME_LIMIT), FIELD(CTRL_TITLE_ANIM),
    FIELD(CTRL_TITLE_FADE), FIELD(CTRL_AREA_CLOCK), FIELD(CTRL_LINE_TIMER), FIELD(CTRL_LINE_COMBO),
    FIELD(CTRL_MISSION_BOSS_SLOT), FIELD(CTRL_MISSION_BOSS_TYPE), FIELD(CTRL_MISSION_COUNTER),
    FIELD(CTRL_LOOP_A), FIELD(CTRL_LOOP_B), FIELD(CTRL_MISSION_STATE), FIELD(CTRL_QUOTA_BIT),
    FIELD(CTRL_STORY_STEP), FIELD(CTRL_STORY_PICTURE), FIELD(CTRL_SERIAL),
};
constexpr FieldName SHOT_FIELDS[] = {
    FIELD(SHOT_TYPE), FIELD(SHOT_POS_X), FIELD(SHOT_POS_Y), FIELD(SHOT_VEL_X), FIELD(SHOT_VEL_Y),
    FIELD(SHOT_FIX_X), FIELD(SHOT_FIX_Y), FIELD(SHOT_ANGLE), FIELD(SHOT_SPEED), FIELD(SHOT_GRAPHIC),
    FIELD(SHOT_SCALE), FIELD(SHOT_DAMAGE), FIELD(SHOT_TARGET_PLAYER), FIELD(SHOT_SCALE_DELTA),
    FIELD(SHOT_OWNER), FIELD(SHOT_HIT_RADIUS), FIELD(SHOT_ANGLE_DELTA), FIELD(SHOT_PIERCE),
    FIELD(SHOT_OWNER_SLOT), FIELD(SHOT_FADE), FIELD(SHOT_AGE), FIELD(SHOT_LIFE_LIMIT),
    FIELD(SHOT_OWNER_SERIAL), FIELD(SHOT_SERIAL),
};
constexpr FieldName POPUP_FIELDS[] = {
    FIELD(POPUP_TYPE), FIELD(POPUP_POS_X), FIELD(POPUP_POS_Y), FIELD(POPUP_CONTENT),
    FIELD(POPUP_TARGET_SLOT), FIELD(POPUP_NUMBER_STYLE), FIELD(POPUP_TARGET_SERIAL), FIELD(POPUP_HIGHLIGHT),
    FIELD(POPUP_OWNER), FIELD(POPUP_AGE), FIELD(POPUP_SERIAL),
};
constexpr FieldName BULLET_FIELDS[] = {
    FIELD(BULLET_TYPE), FIELD(BULLET_POS_X), FIELD(BULLET_POS_Y), FIELD(BULLET_VEL_X), FIELD(BULLET_VEL_Y),
    FIELD(BULLET_FIX_X), FIELD(BULLET_FIX_Y), FIELD(BULLET_ANGLE), FIELD(BULLET_SPEED),
    FIELD(BULLET_GRAPHIC), FIELD(BULLET_FLAGS), FIELD(BULLET_HIT_RADIUS), FIELD(BULLET_LIFE),
    FIELD(BULLET_OWNER_SLOT), FIELD(BULLET_GRAZE_COOLDOWN), FIELD(BULLET_AGE), FIELD(BULLET_PATTERN_STEP),
    FIELD(BULLET_AIM_ANGLE), FIELD(BULLET_START_ANGLE), FIELD(BULLET_START_SPEED), FIELD(BULLET_OWNER_LEVEL),
    FIELD(BULLET_OWNER_SERIAL), FIELD(BULLET_SERIAL),
};
constexpr FieldName SCENERY_FIELDS[] = {
    FIELD(SCENERY_TYPE), FIELD(SCENERY_POS_X), FIELD(SCENERY_POS_Y), FIELD(SCENERY_VEL_X),
    FIELD(SCENERY_VEL_Y), FIELD(SCENERY_FIX_X), FIELD(SCENERY_FIX_Y), FIELD(SCENERY_STATE),
    FIELD(SCENERY_HIT_FLASH), FIELD(SCENERY_ANGLE), FIELD(SCENERY_SPEED), FIELD(SCENERY_GRAPHIC),
    FIELD(SCENERY_SCALE), FIELD(SCENERY_SCALE_DELTA), FIELD(SCENERY_ROTATION), FIELD(SCENERY_FRAMES),
    FIELD(SCENERY_BLEND_MODE), FIELD(SCENERY_AGE),
};
#undef FIELD

template <size_t N>
std::string JoinNames(const FieldName (&names)[N], int field) {
  std::string joined;
  for (const FieldName& f : names) {
    if (f.field != field) continue;
    if (!joined.empty()) joined += '/';
    joined += f.name;
  }
  return joined;
}

void AddLine(std::string& out, bool noted, const char* name, const char* suffix, long long value) {
  char line[256];
  std::snprintf(line, sizeof line, "%s%s%s = %lld\n", noted ? "~" : "", name, suffix, value);
  out += line;
}

long long ElementValue(const StateRow& row, int i) {
  switch (row.type) {
    case STATE_BOOL: return static_cast<const bool*>(row.at)[i] ? 1 : 0;
    case STATE_UINT32: return static_cast<const uint32_t*>(row.at)[i];
    default: return static_cast<const int32_t*>(row.at)[i];
  }
}

void DumpPool(std::string& out, const StateRow& row) {
  const int32_t* words = static_cast<const int32_t*>(row.at);
  const int slots = row.count;
  for (int slot = 0; slot < slots; slot++) {
    const int32_t type = words[slot];
    for (int k = 0; k < POOL_FIELDS; k++) {
      const int32_t value = words[k * slots + slot];
      if (type == 0 && value == 0) continue;   // a free slot: only its stale words
      char suffix[96];
      std::snprintf(suffix, sizeof suffix, "[%d].%s", slot, PoolFieldName(row.type, type, k).c_str());
      AddLine(out, NotedField(row.type, type, k) != nullptr, row.name, suffix, value);
    }
  }
}

}  // namespace

std::string PoolFieldName(StateType pool, int32_t type, int field) {
  std::string name;
  switch (pool) {
    case STATE_ACTOR_POOL:
      if (type == OBJ_PLAYER) name = JoinNames(PLAYER_FIELDS, field);
      else if (type == OBJ_AREA_CONTROLLER) name = JoinNames(CONTROLLER_FIELDS, field);
      else name = JoinNames(ACTOR_FIELDS, field);
      break;
    case STATE_SHOT_POOL: name = JoinNames(SHOT_FIELDS, field); break;
    case STATE_POPUP_POOL: name = JoinNames(POPUP_FIELDS, field); break;
    case STATE_BULLET_POOL: name = JoinNames(BULLET_FIELDS, field); break;
    case STATE_SCENERY_POOL: name = JoinNames(SCENERY_FIELDS, field); break;
    default: break;
  }
  if (name.empty()) name = "field " + std::to_string(field);
  return name;
}

std::string DumpReplayState() {
  std::string out;
  for (int pass = 0; pass < 2; pass++) {
    const bool noted = pass == 1;
    for (const StateRow& row : ReplayStateRows) {
      if ((row.noted != nullptr) != noted) continue;
      if (IsPool(row.type)) {
        DumpPool(out, row);
      } else if (row.count == 1) {
        AddLine(out, noted, row.name, "", ElementValue(row, 0));
      } else {
        for (int i = 0; i < row.count; i++) {
          char suffix[24];
          std::snprintf(suffix, sizeof suffix, "[%d]", i);
          AddLine(out, noted, row.name, suffix, ElementValue(row, i));
        }
      }
    }
  }
  return out;
}
