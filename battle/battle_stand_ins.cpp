// Parts of the battle that have not joined the game yet. Each keeps the
// state the rest of the game resets and reads, and draws nothing; its own
// module replaces it here.
#include "battle/enemy_bullets.h"
#include "battle/hud.h"
#include "battle/pools.h"



// --- Stand-ins of spawns whose kinds join later. Each fills its object as
// the kind's own spawn does; the objects then stand still (their updates are
// stand-ins too).
#include "battle/angles.h"
#include "battle/bomb_effects.h"
#include "battle/bonus_puzzle.h"
#include "battle/familiars.h"
#include "battle/gems.h"
#include "battle/player.h"
#include "battle/player_shots.h"
#include "battle/popups.h"
#include "shell/random.h"

int32_t ShieldFamiliarSlot = 0;
int32_t PuzzleGrid[PUZZLE_CELLS] = {};
int32_t PuzzleKills = 0;
int32_t PuzzleChainColour = 0;
int32_t PuzzleChainCount = 0;
int32_t PuzzleChainLevel = 0;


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

int SpawnPopup(int32_t type, int32_t x, int32_t y, int32_t content) {
  const int slot = AllocPopupObject();
  if (slot < 0) return -1;
  PopupPool.field[POPUP_TYPE][slot] = type;
  PopupPool.field[POPUP_POS_X][slot] = x;
  PopupPool.field[POPUP_POS_Y][slot] = y;
  PopupPool.field[POPUP_CONTENT][slot] = content;
  return slot;
}

}  // namespace

int SpawnTextPopup(int32_t x, int32_t y, int32_t textRow) { return SpawnPopup(OBJ_TEXT_POPUP, x, y, textRow); }

int SpawnNumberPopup(int32_t x, int32_t y, int32_t value, int32_t places, int32_t highlight) {
  const int slot = SpawnPopup(OBJ_NUMBER_POPUP, x, y, value);
  if (slot < 0) return -1;
  PopupPool.field[POPUP_NUMBER_STYLE][slot] = places;
  if (highlight) PopupPool.field[POPUP_HIGHLIGHT][slot] += 1;
  return slot;
}

int SpawnSpritePopup(int32_t x, int32_t y, int32_t sprite, int32_t delay) {
  const int slot = SpawnPopup(OBJ_SPRITE_POPUP, x, y, sprite);
  if (slot >= 0) PopupPool.field[POPUP_AGE][slot] = -delay;
  return slot;
}

int SpawnSpark(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t sprite, int32_t scale) {
  const int slot = SpawnMovingShot(OBJ_SPARK, x, y, angle, speed, sprite);
  if (slot >= 0) ShotPool.field[SHOT_SCALE][slot] = scale;
  return slot;
}

int SpawnSpinSprite(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t sprite, int32_t scale,
                    int32_t scaleStep, int32_t turnStep) {
  const int slot = SpawnMovingShot(OBJ_SPIN_SPRITE, x, y, angle, speed, sprite);
  if (slot < 0) return -1;
  ShotPool.field[SHOT_SCALE][slot] = scale;
  ShotPool.field[SHOT_SCALE_DELTA][slot] = scaleStep;
  ShotPool.field[SHOT_ANGLE_DELTA][slot] = turnStep;
  return slot;
}

int SpawnShellCasing(int32_t x, int32_t y, int32_t side, int32_t extra, int32_t sprite, int32_t scale) {
  const int slot = SpawnMovingShot(OBJ_SHELL_CASING, x, y, 0, extra, sprite);
  if (slot < 0) return -1;
  const int32_t rise = GetRandomInt(256);
  ShotPool.field[SHOT_VEL_X][slot] = side * 1024 - 512;
  ShotPool.field[SHOT_VEL_Y][slot] = rise - 768;
  ShotPool.field[SHOT_SCALE][slot] = scale;
  return slot;
}

int SpawnGem(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t kind) {
  const int slot = SpawnMovingShot(kind == 93 ? OBJ_LIFE_UP : OBJ_GEM, x, y, angle, speed, kind);
  if (slot >= 0) ShotPool.field[SHOT_SERIAL][slot] = TakeSerial();
  return slot;
}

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

int SpawnBulletCancel(int32_t x, int32_t y, int32_t mode, int32_t owner) {
  const int slot = AllocActor();
  if (slot < 0) return -1;
  auto& f = ActorPool.field;
  f[ACTOR_TYPE][slot] = OBJ_BULLET_CANCEL;
  f[ACTOR_POS_X][slot] = x;
  f[ACTOR_POS_Y][slot] = y;
  f[ACTOR_CANCEL_MODE][slot] = mode;
  f[ACTOR_CANCEL_OWNER][slot] = owner;
  f[ACTOR_SERIAL][slot] = TakeSerial();
  return slot;
}
