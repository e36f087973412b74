// A small battle for the tests of enemies, bullets and hazards: the library
// started trace-only, every pool and time effect reset, an area controller
// in its scripted part, and players placed by hand. Every sprite id's handle
// is the id itself, so the draw trace names the sprites drawn.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/area/background.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/enemies/enemy_types.h"
#include "battle/game_state.h"
#include "battle/object_dispatch.h"
#include "battle/players/familiars.h"
#include "battle/players/player.h"
#include "battle/pools.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/random.h"
#include "shell/sound.h"
#include "tests/support/test_files.h"

namespace battletest {

constexpr int32_t CONTROLLER_SLOT = 4;

class BattleTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    HeadlessOptions options;
    options.render = false;
    options.trace = true;
    HeadlessStart(options);
    StartDxLib();
    for (int id = 0; id < SPRITE_IDS; ++id) GraphHandles[id] = id;
    InitUpdateTable();
  }
  static void TearDownTestSuite() { EndDxLib(); }

  void SetUp() override {
    ResetActors();
    ResetEnemyBullets();
    ResetObjectPools();
    SeedRandom(1);
    SerialCounter = SERIAL_AREA_START;
    PlayerSlots[0] = PlayerSlots[1] = 0;
    ShieldFamiliarSlot = 0;
    TimeStop = SlowMotion = HitStop = 0;
    WorldRunning = true;
    PhaseLevel = 10;
    Difficulty = 1;
    GameMode = GAME_MODE_NORMAL;
    EnemyCount = AreaSpawns = ShootDowns = AreaShootDowns = 0;
    TotalFrict = AreaBonus = 0;
    MaxCombo = AreaMaxCombo[0] = AreaMaxCombo[1] = 0;
    ScreenShake = 0;
    Config.frameRate = 0;
    OddFrame = 0;
    FrameCounter = 0;
    BlendModeCache = -1;
    // The controller takes the first slot, as at an area start.
    ASSERT_EQ(AllocActor(), CONTROLLER_SLOT);
    AreaControllerSlot = CONTROLLER_SLOT;
    ActorPool.field[CTRL_TYPE][CONTROLLER_SLOT] = OBJ_AREA_CONTROLLER;
    SetClock(100, PHASE_TIME_LIMIT);
    HeadlessTraceClear();
  }

  // The controller's clock and limit, with AreaTimer one frame behind.
  static void SetClock(int32_t clock, int32_t limit) {
    ActorPool.field[CTRL_AREA_CLOCK][CONTROLLER_SLOT] = clock;
    ActorPool.field[CTRL_TIME_LIMIT][CONTROLLER_SLOT] = limit;
    AreaTimer = clock - 1;
  }

  // A living player of character 1 at (x, y), facing right, not invulnerable.
  static int32_t PlacePlayer(int playerNo, int32_t x, int32_t y) {
    const int slot = AllocActor();
    auto& f = ActorPool.field;
    f[PLAYER_TYPE][slot] = OBJ_PLAYER;
    f[PLAYER_POS_X][slot] = x;
    f[PLAYER_POS_Y][slot] = y;
    f[PLAYER_LIFE][slot] = 3;
    f[PLAYER_MAX_LIFE][slot] = 3;
    f[PLAYER_CHARACTER][slot] = 1;
    f[PLAYER_PLAYER_NO][slot] = playerNo;
    f[PLAYER_SERIAL][slot] = PLAYER_SERIAL_BASE + slot;
    PlayerSlots[playerNo] = slot;
    return slot;
  }

  // An enemy of type 514 standing at (x, y), for what hits it: its own
  // update is never run.
  static int PlaceEnemy(int32_t x, int32_t y, int32_t hp, int32_t hitRadius, int32_t maxHp = 100) {
    const int slot = AllocActor();
    auto& f = ActorPool.field;
    f[ACTOR_TYPE][slot] = 514;
    f[ACTOR_POS_X][slot] = x;
    f[ACTOR_POS_Y][slot] = y;
    f[ACTOR_HP][slot] = hp;
    f[ACTOR_MAX_HP][slot] = maxHp;
    f[ACTOR_HIT_RADIUS][slot] = hitRadius;
    f[ACTOR_SERIAL][slot] = TakeSerial();
    return slot;
  }

  // Points an enemy's program at position 0, type 512's lone END: it stands
  // where it is put.
  static void Idle(int slot) { ActorPool.field[ACTOR_SCRIPT_PC][slot] = 0; }

  // Takes every free slot of the ActorPool with an object no pool pass runs
  // (it only takes room), then frees the last `leave` of them again; the
  // slots still taken.
  static std::vector<int> FillActorPool(int leave = 0) {
    std::vector<int> taken;
    for (int s = AllocActor(); s >= 0; s = AllocActor()) {
      ActorPool.field[ACTOR_TYPE][s] = 999;
      taken.push_back(s);
    }
    for (int i = 0; i < leave && !taken.empty(); ++i) {
      FreeActor(taken.back());
      taken.pop_back();
    }
    return taken;
  }

  // A boss form past its entry, standing still at (x, y): its program at
  // END, open to shots, its arms' recoil counters at rest (as the directors
  // and the missions leave them).
  static int OpenBoss(int32_t type, int32_t x, int32_t y, int32_t age, int32_t level) {
    const int slot = SpawnEnemy(type, x, y);
    Idle(slot);
    auto& f = ActorPool.field;
    f[ACTOR_REL_X][slot] = f[ACTOR_REL_Y][slot] = 0;
    f[ACTOR_HIT_RADIUS][slot] = 6400;
    f[ACTOR_AGE][slot] = age;
    f[ACTOR_SPAWN_LEVEL][slot] = level;
    return slot;
  }

  // n frames of every enemy, in slot order, as the game runs them.
  static void RunEnemies(int n = 1) {
    for (int i = 0; i < n; ++i)
      for (int s = 0; s < ACTOR_SLOTS; ++s)
        if (IsEnemyTypeCode(ActorPool.field[ACTOR_TYPE][s])) UpdateEnemy(s);
  }

  // The one slot holding the type; a failure (and -1) unless exactly one does.
  static int Only(int32_t type) {
    const std::vector<int> slots = SlotsOf(ActorPool, type);
    EXPECT_EQ(slots.size(), 1u) << type;
    return slots.empty() ? -1 : slots[0];
  }

  // Runs the update of every live slot of one pool's kind, as the frame does.
  template <int N>
  static void RunPool(ObjectPool<N>& pool, int32_t type) {
    for (int slot = 0; slot < N; ++slot)
      if (pool.field[0][slot] == type) UpdateFor(type)(slot);
  }

  static int CountLive(const int32_t* typeField, int slots, int32_t type) {
    int n = 0;
    for (int s = 0; s < slots; ++s) n += typeField[s] == type;
    return n;
  }
  static int LiveBullets() { return CountLive(BulletPool.field[BULLET_TYPE], BULLET_SLOTS, OBJ_ENEMY_BULLET); }
  static int LiveShots(int32_t type) { return CountLive(ShotPool.field[SHOT_TYPE], SHOT_SLOTS, type); }
  static int LivePopups(int32_t type) { return CountLive(PopupPool.field[POPUP_TYPE], POPUP_SLOTS, type); }
  static int LiveActors(int32_t type) { return CountLive(ActorPool.field[ACTOR_TYPE], ACTOR_SLOTS, type); }

  // The slots of a pool holding a kind, in slot order.
  template <int N>
  static std::vector<int> SlotsOf(const ObjectPool<N>& pool, int32_t type) {
    std::vector<int> out;
    for (int s = 0; s < N; ++s)
      if (pool.field[0][s] == type) out.push_back(s);
    return out;
  }

  // The draw calls recorded since the last clear.
  static std::vector<TraceEntry> Trace() {
    const TraceEntry* e = HeadlessTraceEntries();
    return std::vector<TraceEntry>(e, e + HeadlessTraceCount());
  }
};

// The draw calls recorded since the last clear.
inline std::vector<TraceEntry> Drawn() {
  const TraceEntry* e = HeadlessTraceEntries();
  return std::vector<TraceEntry>(e, e + HeadlessTraceCount());
}

// The draw calls of any of these sprites since the last clear, in the order
// they were made. Picked from the trace where it lies: walking a copy of the
// whole trace while this list grows draws a wrong -Wfree-nonheap-object from
// GCC 12 at -O2 (its jump threading mixes the two buffers up).
inline std::vector<TraceEntry> DrawnCells(std::initializer_list<int32_t> ids) {
  const TraceEntry* trace = HeadlessTraceEntries();
  const int count = HeadlessTraceCount();
  std::vector<TraceEntry> out;
  for (int i = 0; i < count; ++i) {
    const TraceEntry& e = trace[i];
    if (e.op != TRACE_FLIP && std::find(ids.begin(), ids.end(), e.handle) != ids.end()) out.push_back(e);
  }
  return out;
}

// The draw calls of one sprite since the last clear.
inline std::vector<TraceEntry> DrawnCell(int32_t id) { return DrawnCells({id}); }

// A short silent sound in SoundHandles[n] while it lives, so that a test
// can count the plays of effect n.
class CountedSoundEffect {
 public:
  explicit CountedSoundEffect(int n) : n_(n), was_(SoundHandles[n]), folder_(testfiles::MakeTempFolder("kv_effect_")) {
    const uint8_t wav[48] = {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                             16,  0,   0,   0,   1,  0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0,
                             2,   0,   16,  0,   'd', 'a', 't', 'a', 4, 0, 0, 0, 0, 0, 0, 0};
    testfiles::WriteFileBytes(folder_ + "/effect.wav", wav, sizeof wav);
    SoundHandles[n] = LoadSoundFile((folder_ + "/effect.wav").c_str());
    EXPECT_GT(SoundHandles[n], 0);
  }
  ~CountedSoundEffect() {
    SoundHandles[n_] = was_;
    testfiles::RemoveFolder(folder_);
  }
  uint64_t Plays() const { return HeadlessSoundPlays(SoundHandles[n_]); }

 private:
  int n_;
  int32_t was_;
  std::string folder_;
};

// How many words the generator has given since it was seeded with `seed`
// (up to `limit`; -1 beyond). Leaves the generator where it was.
inline int DrawsSinceSeed(uint32_t seed, int limit = 4096) {
  const uint64_t now = RandomStateDigest();
  SeedRandom(seed);
  for (int n = 0; n <= limit; ++n) {
    if (RandomStateDigest() == now) return n;
    GetRandomWord();
  }
  return -1;
}

}  // namespace battletest
