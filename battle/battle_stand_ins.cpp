// Parts of the battle that have not joined the game yet. Each keeps the
// state the rest of the game resets and reads, and draws nothing; its own
// module replaces it here.
#include "battle/enemy_bullets.h"
#include "battle/hud.h"
#include "battle/player.h"
#include "battle/pools.h"

int32_t ActivityCounter[2] = {};


// --- Stand-ins of spawns whose kinds join later. Each fills its object as
// the kind's own spawn does; the objects then stand still (their updates are
// stand-ins too).
#include "battle/angles.h"
#include "battle/familiars.h"
#include "battle/player.h"
#include "battle/player_shots.h"

int32_t ShieldFamiliarSlot = 0;


namespace {

// A fixed-point ShotPool object moving by angle and speed.
int SpawnMovingShot(int32_t type, int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t graphic) {
  const int slot = AllocShotObject();
  if (slot < 0) return -1;
  auto& f = ShotPool.field;
  f[SHOT_TYPE][slot] = type;
  f[SHOT_POS_X][slot] = x;
  f[SHOT_POS_Y][slot] = y;
  f[SHOT_FIX_X][slot] = x * 256;
  f[SHOT_FIX_Y][slot] = y * 256;
  f[SHOT_ANGLE][slot] = angle;
  f[SHOT_SPEED][slot] = speed;
  VelocityFromAngle(angle, speed, &f[SHOT_VEL_X][slot], &f[SHOT_VEL_Y][slot]);
  f[SHOT_GRAPHIC][slot] = graphic;
  return slot;
}

}  // namespace

int SpawnPlayerShot(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t kind, int32_t damage,
                    int32_t owner) {
  const int slot = SpawnMovingShot(OBJ_PLAYER_SHOT, x, y, angle, speed, kind);
  if (slot < 0) return -1;
  auto& f = ShotPool.field;
  f[SHOT_DAMAGE][slot] = damage;
  f[SHOT_OWNER][slot] = owner;
  f[SHOT_LIFE_LIMIT][slot] = 256;
  f[SHOT_SERIAL][slot] = TakeSerial();
  if (kind == 2055 || kind == 2052) {
    f[SHOT_PIERCE][slot] = damage;
    AddShieldShot(slot);
  }
  return slot;
}

void AddShieldShot(int32_t slot) {
  for (int32_t& entry : ShieldShots) {
    if (entry <= 0) {
      entry = slot;
      return;
    }
  }
}

void RemoveShieldShot(int32_t slot) {
  for (int32_t& entry : ShieldShots) {
    if (entry == slot) {
      entry = 0;
      return;
    }
  }
}

