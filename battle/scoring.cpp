/*
 * Both functions edit a player's fields in ActorPool in place and do nothing when the slot holds
 * no player; AddHitCombo also raises the area and game combo records.
 */
#include "battle/scoring.h"

#include "battle/area/area_controller.h"
#include "battle/game_state.h"
#include "battle/pools.h"

int32_t AddHitCombo(int32_t playerSlot, int32_t frames) {
  if (!HoldsPlayer(playerSlot)) return playerSlot;
  auto& f = ActorPool.field;
  const int32_t playerNo = f[PLAYER_PLAYER_NO][playerSlot];
  // Only players 0 and 1 may index AreaMaxCombo here, so any other number leaves the combo
  // untouched.
  if (playerNo < 0 || playerNo > 1) return playerSlot;
  const int32_t combo = f[PLAYER_COMBO][playerSlot] + 1;
  f[PLAYER_COMBO][playerSlot] = combo;
  if (combo > AreaMaxCombo[playerNo]) {
    AreaMaxCombo[playerNo] = combo;
    // The game record is only checked when the area record rises, since it can only be beaten by a
    // new area best.
    if (combo > MaxCombo) MaxCombo = combo;
  }
  int32_t timer = f[PLAYER_COMBO_TIMER][playerSlot] + frames;
  if (timer > COMBO_TIMER_MAX) timer = COMBO_TIMER_MAX;
  f[PLAYER_COMBO_TIMER][playerSlot] = timer;
  return playerSlot;
}

void AddScore(int32_t playerSlot, int64_t points) {
  if (!HoldsPlayer(playerSlot)) return;
  int32_t& score = ActorPool.field[PLAYER_SCORE][playerSlot];
  // The sum is taken in 64 bits and cut to its low 32, so a score of 2147483647 plus 1 becomes
  // -2147483648 without signed overflow.
  score = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(score) + points));
}
