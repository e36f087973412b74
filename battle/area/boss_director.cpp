#include "battle/area/boss_director.h"

#include <algorithm>
#include <iterator>

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/area/area_watchers.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/game_state.h"
#include "battle/pools.h"

const int32_t BossSelectTable[BOSS_SELECT_ROWS * 3] = {
    592, 595, 596,   // weapon 0
    597, 596, 595,   // 1
    596, 592, 593,   // 2
    594, 597, 596,   // 3
    595, 592, 593,   // 4
    596, 595, 593,   // 5
    592, 595, 594,   // 6: character 2
    595, 596, 593,   // 7: the relics of character 3
    594, 597, 596,   // 8
    592, 594, 595,   // 9
    592, 595, 594,   // two players
};

namespace {

auto& A = ActorPool.field;

constexpr int32_t MACHINA13TH = 593;
constexpr int32_t MISSION_BOSS_BASE = 567;   // missions 25..30 bring 592..597
constexpr int32_t QUOTA_INDEX_BASE = 580;    // the boss's quota index and bit: type - 580

struct BossEntry {
  int32_t type, x, y;
};
// Where each boss enters; three of them from outside the screen.
constexpr BossEntry ENTRIES[] = {
    {592, 520, 576}, {593, 520, 576}, {594, -48, 240}, {595, 520, -96}, {596, 320, 240}, {597, 620, 240},
};

// machina13th's drone list: the boss field of each drone in the order they
// are spawned (three before the boss, one after), with the look it starts with.
struct DroneLink {
  int field;
  int32_t look;
};
constexpr DroneLink FIRST_DRONES[3] = {{ACTOR_SHOT_ANGLE, 2}, {ACTOR_SHOT_FLAGS, 3}, {ACTOR_SHOT_SPEED_PER_LEVEL, 4}};
constexpr DroneLink LAST_DRONE = {ACTOR_SHOT_GFX, 1};

const BossEntry* EntryOf(int32_t type) {
  for (const BossEntry& e : ENTRIES)
    if (e.type == type) return &e;
  return nullptr;
}

void LinkDrone(int boss, const DroneLink& link, int drone) {
  if (drone < 0) return;
  A[ACTOR_STATE][drone] = link.look;
  if (boss >= 0) A[link.field][boss] = drone;
}

// The boss (with machina13th's drones, whose spawn order fixes their slots,
// serials and update order). The boss's slot, or -1.
int SpawnBoss(const BossEntry& e) {
  if (e.type != MACHINA13TH) return SpawnEnemy(e.type, e.x, e.y);
  int drones[3];
  for (int& d : drones) d = SpawnEnemy(OBJ_BOSS_DRONE, e.x, e.y);
  const int boss = SpawnEnemy(e.type, e.x, e.y);
  const int last = SpawnEnemy(OBJ_BOSS_DRONE, e.x, e.y);
  LinkDrone(boss, LAST_DRONE, last);
  for (int k = 0; k < 3; ++k) LinkDrone(boss, FIRST_DRONES[k], drones[k]);
  return boss;
}

void BringBoss(int slot) {
  A[ACTOR_REL_X][slot] = -1;   // no boss until one is linked
  const int32_t type = SelectBossType();
  const BossEntry* entry = EntryOf(type);
  const int boss = entry ? SpawnBoss(*entry) : -1;
  if (boss >= 0) {
    if (GameMode == GAME_MODE_CHALLENGE) A[ACTOR_HP][boss] = A[ACTOR_MAX_HP][boss] = MissionBossHpOf(MissionNumber);
    A[ACTOR_REL_X][slot] = boss;
    A[ACTOR_REL_Y][slot] = A[ACTOR_SERIAL][boss];
  }
  const int ctrl = AreaControllerSlot;
  if (GameMode != GAME_MODE_CHALLENGE && ctrl > 0 && ctrl < ACTOR_SLOTS && A[CTRL_TYPE][ctrl] == OBJ_AREA_CONTROLLER) {
    A[CTRL_BREAK_QUOTA][ctrl] = BreakQuotaOf(type - QUOTA_INDEX_BASE);
    A[CTRL_QUOTA_BIT][ctrl] = type - QUOTA_INDEX_BASE;
  }
}

StepResult StepBossDirector(int slot, EnemyWork& w) {
  if (w.age0 == 0) BringBoss(slot);
  // Sits on its boss while the slot still holds it; then stays where it was.
  const int32_t boss = A[ACTOR_REL_X][slot];
  if (IsActorAlive(boss, A[ACTOR_REL_Y][slot])) {
    w.x = A[ACTOR_POS_X][slot] = A[ACTOR_POS_X][boss];
    w.y = A[ACTOR_POS_Y][slot] = A[ACTOR_POS_Y][boss];
  }
  return WatchForAreaEnd(slot, w);
}

constexpr EnemyKind KINDS[] = {
    {591, StepBossDirector, nullptr, nullptr},
};

}  // namespace

const EnemyFamily BossDirector{"boss director", KINDS, static_cast<int>(std::size(KINDS))};

int32_t SelectBossType() {
  if (GameMode != GAME_MODE_NORMAL) return MissionNumber + MISSION_BOSS_BASE;
  int32_t row = BOSS_SELECT_TWO_PLAYERS;
  if (CountLivingPlayers() < 2) {
    row = 0;
    for (int32_t player : PlayerSlots)
      if (HoldsPlayer(player)) row = A[PLAYER_WEAPON][player];
  }
  // A damaged replay header could carry any weapon: stay inside the table.
  row = std::clamp(row, 0, BOSS_SELECT_ROWS - 1);
  const int32_t column = std::clamp(AreaPhase - 1, 0, 2);
  return BossSelectTable[row * 3 + column];
}
