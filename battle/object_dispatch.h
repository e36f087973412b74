// The update operation of every object kind, and the table through which the
// game frame runs each pool's live slots by type code.
//
// An update operation is called once per frame for each slot holding its
// kind: it moves the object, tests its collisions, draws it and frees the
// slot when the object ends.
#pragma once

#include <cstdint>

using UpdateOperation = void (*)(int slot);

// Type codes run through the table lie below this bound.
constexpr int UPDATE_TABLE_SIZE = 4096;

// The update operation by type code (nullptr: the frame skips the slot).
// Filled at start from the kinds below; tests may replace entries.
extern UpdateOperation UpdateTable[UPDATE_TABLE_SIZE];
// Every ActorPool type with the enemy bit runs this one.
extern UpdateOperation UpdateEnemyOperation;

// Puts every kind's operation into the table (again).
void InitUpdateTable();
// The operation of a type code of one of the non-actor pools, or nullptr.
inline UpdateOperation UpdateFor(int32_t type) {
  return (type > 0 && type < UPDATE_TABLE_SIZE) ? UpdateTable[type] : nullptr;
}

// Scenery.
void UpdateBubble(int slot);
void UpdateWreck(int slot);
void UpdateDebris(int slot);
void UpdateDriftSign(int slot);
// Actors.
void UpdateEnemy(int slot);
void UpdateThrownWeapon(int slot);
void UpdateFamiliar(int slot);
void UpdateSatellite(int slot);
void UpdateBombObject(int slot);
void UpdateBulletCancel(int slot);
void UpdatePlayer(int slot);
// Shots, items and particles.
void UpdateGem(int slot);
void UpdateLifeUpItem(int slot);
void UpdatePlayerShot(int slot);
void UpdateEnemyLaser(int slot);
void UpdateSpark(int slot);
void UpdateSpinSprite(int slot);
void UpdateSpinSpriteSub(int slot);
void UpdateFadeParticle(int slot);
void UpdateShellCasing(int slot);
void UpdateBombBeam(int slot);
// Popups.
void UpdateSpritePopup(int slot);
void UpdateRollingBomb(int slot);
void UpdateTextPopup(int slot);
void UpdateNumberPopup(int slot);
void UpdateHomingStrike(int slot);
void UpdateGravityWell(int slot);
// Enemy bullets.
void UpdateEnemyBullet(int slot);
