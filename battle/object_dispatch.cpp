/*
 * Fills the dispatch table that the game frame uses to run each pool's live slots. A fixed list
 * pairs each non-enemy type code with its update operation. InitUpdateTable clears the table,
 * copies every pair in by type code, points UpdateEnemyOperation at UpdateEnemy and then calls
 * InitEnemyKinds.
 */
#include "battle/object_dispatch.h"

#include "battle/enemies/enemy_kinds.h"
#include "battle/pools.h"

UpdateOperation UpdateTable[UPDATE_TABLE_SIZE];
UpdateOperation UpdateEnemyOperation = nullptr;

namespace {

// One pairing for the table: type indexes UpdateTable directly, so it must lie below
// UPDATE_TABLE_SIZE, and UpdateFor never reads code 0.
struct KindEntry {
  int32_t type;
  UpdateOperation update;
};

// Every kind the frame runs, by the pool it lives in.
constexpr KindEntry KINDS[] = {
    // SceneryPool
    {OBJ_BUBBLE, UpdateBubble},
    {OBJ_WRECK, UpdateWreck},
    {OBJ_DEBRIS, UpdateDebris},
    {OBJ_DRIFT_SIGN, UpdateDriftSign},
    // ActorPool (enemies go through UpdateEnemyOperation)
    {OBJ_THROWN_WEAPON, UpdateThrownWeapon},
    {OBJ_FAMILIAR, UpdateFamiliar},
    {OBJ_SATELLITE, UpdateSatellite},
    {OBJ_BOMB, UpdateBombObject},
    {OBJ_BULLET_CANCEL, UpdateBulletCancel},
    {OBJ_PLAYER, UpdatePlayer},
    // ShotPool
    {OBJ_GEM, UpdateGem},
    {OBJ_LIFE_UP, UpdateLifeUpItem},
    {OBJ_PLAYER_SHOT, UpdatePlayerShot},
    {OBJ_ENEMY_LASER, UpdateEnemyLaser},
    {OBJ_SPARK, UpdateSpark},
    {OBJ_SPIN_SPRITE, UpdateSpinSprite},
    {OBJ_SPIN_SPRITE_SUB, UpdateSpinSpriteSub},
    {OBJ_FADE_PARTICLE, UpdateFadeParticle},
    {OBJ_SHELL_CASING, UpdateShellCasing},
    {OBJ_BOMB_BEAM, UpdateBombBeam},
    // PopupPool
    {OBJ_SPRITE_POPUP, UpdateSpritePopup},
    {OBJ_ROLLING_BOMB, UpdateRollingBomb},
    {OBJ_TEXT_POPUP, UpdateTextPopup},
    {OBJ_NUMBER_POPUP, UpdateNumberPopup},
    {OBJ_HOMING_STRIKE, UpdateHomingStrike},
    {OBJ_GRAVITY_WELL, UpdateGravityWell},
    // BulletPool
    {OBJ_ENEMY_BULLET, UpdateEnemyBullet},
};

}  // namespace

void InitUpdateTable() {
  // Clearing first drops any entry replaced since the last call, so after it only the listed kinds
  // have operations.
  for (UpdateOperation& entry : UpdateTable) entry = nullptr;
  for (const KindEntry& kind : KINDS) UpdateTable[kind.type] = kind.update;
  UpdateEnemyOperation = UpdateEnemy;
  InitEnemyKinds();
}
