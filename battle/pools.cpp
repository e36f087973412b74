/*
 * Holds the storage of the five object pools, their cursors and counts, the serial counter and the
 * player slots, and the operations over them. The actor pool always hands out its lowest free slot
 * from 4; the other four pools search round robin from their own cursor, so what they hand out
 * depends on earlier allocations. Only the type field decides whether a slot is free, so freeing
 * clears every field and the counts never steer allocation. Liveness checks compare field 31 with
 * a serial from TakeSerial, so a slot reused by a later object no longer matches an old reference.
 */
#include "battle/pools.h"

#include "battle/players/player.h"

ObjectPool<ACTOR_SLOTS> ActorPool;
ObjectPool<SHOT_SLOTS> ShotPool;
ObjectPool<POPUP_SLOTS> PopupPool;
ObjectPool<BULLET_SLOTS> BulletPool;
ObjectPool<SCENERY_SLOTS> SceneryPool;

// Every cursor starts on slot 4, the first slot any allocator hands out.
int32_t ActorCursor = POOL_FIRST_SLOT, ShotCursor = POOL_FIRST_SLOT, PopupCursor = POOL_FIRST_SLOT,
        BulletCursor = POOL_FIRST_SLOT, SceneryCursor = POOL_FIRST_SLOT;
int32_t ActorCount = 0, ShotCount = 0, PopupCount = 0, BulletCount = 0, SceneryCount = 0;
int32_t SerialCounter = SERIAL_AREA_START;
// 0 reads as absent, because HoldsPlayer rejects slot 0.
int32_t PlayerSlots[2] = {0, 0};

namespace {

// Round robin: the search starts on the cursor and leaves the cursor on the
// slot it hands out, so the next search begins there and passes over it.
// Slot start - 1 is not examined; a failed search leaves the cursor on it.
// The hand-out order decides the update order, and so the order of random
// draws: replays depend on every step of it.
template <int N>
int AllocRoundRobin(ObjectPool<N>& pool, int32_t& cursor, int32_t& count, int top) {
  // A cursor outside 4..top, such as 0 or 798 for a top of 797, restarts the search at slot 4.
  if (cursor < POOL_FIRST_SLOT || cursor > top) cursor = POOL_FIRST_SLOT;
  const int32_t start = cursor;
  bool wrapped = false;
  // Example with start 4: the pass examines 4..top and wraps to 4, and then 4 < 3 fails, so the
  // whole usable range has been examined once.
  while (cursor < start - 1 || !wrapped) {
    if (pool.field[0][cursor] == 0) {
      // The slot's type is still 0 here, so the caller must write a nonzero type before the next
      // allocation from this pool, or the same slot is returned again.
      count += 1;
      return cursor;
    }
    cursor += 1;
    if (cursor > top) {
      cursor = POOL_FIRST_SLOT;
      wrapped = true;
    }
  }
  return -1;
}

template <int N>
int FreeSlot(ObjectPool<N>& pool, int32_t& count, int slot) {
  // Slots 0..3 and those above top still lie inside 0..N-1, so they are cleared and counted down
  // as well.
  if (slot < 0 || slot >= N) return count;
  // Clearing field 31 too makes every slot-plus-serial reference to the old object fail.
  for (int k = 0; k < POOL_FIELDS; ++k) pool.field[k][slot] = 0;
  count -= 1;
  return count;
}

template <int N>
void ResetPool(ObjectPool<N>& pool, int32_t& cursor, int32_t& count) {
  for (int k = 0; k < POOL_FIELDS; ++k)
    for (int slot = 0; slot < N; ++slot) pool.field[k][slot] = 0;
  cursor = POOL_FIRST_SLOT;
  count = 0;
}

template <int N>
bool SlotHoldsSerial(const ObjectPool<N>& pool, int slot, int32_t serial) {
  // Field 31 is the serial in the actor and popup pools; a freed slot holds 0 there.
  return slot >= 0 && slot < N && pool.field[POOL_FIELDS - 1][slot] == serial;
}

}  // namespace

int AllocActor() {
  // The cursor restarts at 4 on every call. Example: slots 4..6 are taken and 7 is free, so 7 is
  // returned and the cursor stays there; when the pool is full, the cursor ends on 125.
  ActorCursor = POOL_FIRST_SLOT;
  while (ActorCursor <= ACTOR_TOP) {
    if (ActorPool.field[ACTOR_TYPE][ActorCursor] == 0) {
      ActorCount += 1;
      return ActorCursor;
    }
    ActorCursor += 1;
  }
  return -1;
}

int AllocShotObject() { return AllocRoundRobin(ShotPool, ShotCursor, ShotCount, SHOT_TOP); }
int AllocPopupObject() { return AllocRoundRobin(PopupPool, PopupCursor, PopupCount, POPUP_TOP); }
int AllocEnemyBullet() { return AllocRoundRobin(BulletPool, BulletCursor, BulletCount, BULLET_TOP); }
int AllocSceneryObject() { return AllocRoundRobin(SceneryPool, SceneryCursor, SceneryCount, SCENERY_TOP); }

int FreeActor(int slot) { return FreeSlot(ActorPool, ActorCount, slot); }
int FreeShotObject(int slot) { return FreeSlot(ShotPool, ShotCount, slot); }
int FreePopupObject(int slot) { return FreeSlot(PopupPool, PopupCount, slot); }
int FreeEnemyBullet(int slot) { return FreeSlot(BulletPool, BulletCount, slot); }
int FreeSceneryObject(int slot) { return FreeSlot(SceneryPool, SceneryCount, slot); }

void ResetActors() { ResetPool(ActorPool, ActorCursor, ActorCount); }

void ResetActorsKeepPlayers() {
  for (int slot = 0; slot < ACTOR_SLOTS; ++slot) {
    // Player slots keep all their fields. Every other slot, 0..3 included, is cleared.
    if (ActorPool.field[ACTOR_TYPE][slot] == OBJ_PLAYER) continue;
    for (int k = 0; k < POOL_FIELDS; ++k) ActorPool.field[k][slot] = 0;
  }
  ActorCursor = POOL_FIRST_SLOT;
  // The count restarts at 0 even though the kept player slots are still occupied.
  ActorCount = 0;
}

void ResetEnemyBullets() { ResetPool(BulletPool, BulletCursor, BulletCount); }

void ResetObjectPools() {
  ResetPool(ShotPool, ShotCursor, ShotCount);
  ResetPool(PopupPool, PopupCursor, PopupCount);
  ResetPool(SceneryPool, SceneryCursor, SceneryCount);
  // The actor and bullet pools are left alone here; they have their own resets.
  for (int32_t& entry : ShieldShots) entry = 0;
  RapidHeat = 0;
}

int32_t TakeSerial() {
  const int32_t serial = SerialCounter;
  // The addition is done unsigned, so the counter wraps from the largest int32_t value to the
  // smallest instead of overflowing a signed value.
  SerialCounter = static_cast<int32_t>(static_cast<uint32_t>(SerialCounter) + 1u);
  return serial;
}

bool IsActorAlive(int slot, int32_t serial) { return SlotHoldsSerial(ActorPool, slot, serial); }
bool IsPopupAlive(int slot, int32_t serial) { return SlotHoldsSerial(PopupPool, slot, serial); }

bool HoldsPlayer(int32_t slot) {
  // Slots 1..3 pass this range check even though no allocator hands them out.
  return slot > 0 && slot < ACTOR_SLOTS && ActorPool.field[ACTOR_TYPE][slot] == OBJ_PLAYER;
}

int CountActorsOfType(int32_t type) {
  int n = 0;
  // Every slot from 0 to 127 is counted, so a type of 0 counts the free slots as well as 0..3.
  for (int s = 0; s < ACTOR_SLOTS; ++s) n += ActorPool.field[ACTOR_TYPE][s] == type;
  return n;
}

int32_t PresentPlayerSlot(int playerNo) {
  // Any other number gives 0, the same answer as an absent player.
  if (playerNo < 0 || playerNo > 1) return 0;
  const int32_t slot = PlayerSlots[playerNo];
  return HoldsPlayer(slot) ? slot : 0;
}
