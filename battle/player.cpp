#include "battle/player.h"

#include "battle/game_state.h"
#include "battle/pools.h"
#include "shell/config.h"

int32_t ShieldShots[SHIELD_SHOT_ENTRIES] = {};
int32_t RapidHeat = 0;
int32_t ChargeShot = 0;

namespace {

// The fields a fresh player starts with; every field not named keeps what
// the slot held (zero for a slot just handed out).
void WriteNewPlayer(int playerNo, int character, int slot, int32_t lives) {
  auto& f = ActorPool.field;
  f[PLAYER_TYPE][slot] = OBJ_PLAYER;
  f[PLAYER_POS_X][slot] = -64;
  f[PLAYER_POS_Y][slot] = 120 + 120 * playerNo;
  f[PLAYER_VEL_X][slot] = 12;
  f[PLAYER_LIFE][slot] = lives;
  f[PLAYER_MAX_LIFE][slot] = lives;
  f[PLAYER_MANA][slot] = 99;
  f[PLAYER_BOMB_GAUGE][slot] = character < 3 ? 100 : 0;
  f[PLAYER_INVULNERABLE][slot] = 120;
  f[PLAYER_WEAPON][slot] = 0;
  f[PLAYER_CHARACTER][slot] = character;
  f[PLAYER_PLAYER_NO][slot] = playerNo;
  f[PLAYER_SERIAL][slot] = slot + PLAYER_SERIAL_BASE;
  PlayerSlots[playerNo] = slot;
}

}  // namespace

int SpawnPlayer(int playerNo, int character) {
  if (playerNo < 0 || playerNo > 1) return -1;
  const int slot = AllocActor();
  if (slot < 0) return -1;
  for (int k = 0; k < POOL_FIELDS; ++k) ActorPool.field[k][slot] = 0;
  // The lives the game plays with (StartLives of a normal game), also when
  // the settings word lies outside 1..5.
  WriteNewPlayer(playerNo, character, slot, ClampedDefaultLives());
  return slot;
}

int RespawnPlayerInSlot(int playerNo, int character, int slot) {
  if (playerNo < 0 || playerNo > 1 || slot <= 0 || slot >= ACTOR_SLOTS) return -1;
  WriteNewPlayer(playerNo, character, slot, StartLives);
  return slot;
}
