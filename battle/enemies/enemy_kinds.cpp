/*
 * Builds EnemyKindTable by merging each listed family's step, drawing and death effect into one
 * entry per enemy type, and supplies the sprite-drawing helpers the types share. InitEnemyKinds
 * must run before any enemy is updated or drawn, since EnemyKindOf reads the table directly.
 */
#include "battle/enemies/enemy_kinds.h"

#include "battle/area/area_watchers.h"
#include "battle/area/bonus_puzzle.h"
#include "battle/area/boss_director.h"
#include "battle/bosses/boss_area1.h"
#include "battle/bosses/boss_area2.h"
#include "battle/bosses/boss_area3.h"
#include "battle/bosses/boss_chain.h"
#include "battle/bosses/boss_eclipse.h"
#include "battle/bosses/boss_katharine.h"
#include "battle/bosses/boss_lotus.h"
#include "battle/bosses/boss_lotus_director.h"
#include "battle/bosses/boss_machina13th.h"
#include "battle/bosses/boss_mysty.h"
#include "battle/bosses/boss_neige.h"
#include "battle/bosses/boss_primrose.h"
#include "battle/bosses/boss_quistara.h"
#include "battle/bosses/boss_ruen.h"
#include "battle/bosses/boss_sylke.h"
#include "battle/bosses/boss_sylke_attendants.h"
#include "battle/bosses/boss_wendy.h"
#include "battle/enemies/enemies_area1_large.h"
#include "battle/enemies/enemies_area2_large.h"
#include "battle/enemies/enemies_area3_large.h"
#include "battle/enemies/enemies_regular.h"
#include "battle/enemies/enemy_missile.h"
#include "battle/popups.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"

// Indexed by type minus OBJ_ENEMY_FIRST.
EnemyKind EnemyKindTable[ENEMY_TYPE_COUNT];

// Every family of enemy types. A new family file adds its EnemyFamily here.
const EnemyFamily* const EnemyFamilies[] = {
    &EnemyDeathCases,
    &RegularEnemies,
    &EnemyMissiles,
    &AreaWatchers,
    &BonusPuzzle,
    &Area1LargeEnemies,
    &Area1Boss,
    &Area2LargeEnemies,
    &Area2Boss,
    &Area3LargeEnemies,
    &Area3Boss,
    &BossDirector,
    &KatharineBoss,
    &Machina13thBoss,
    &PrimroseBosses,
    &LotusDirector,
    &LotusForms,
    &BossWendy,
    &BossMysty,
    &BossEclipse,
    &BossNeige,
    &BossChainDirector,
    &RuenForms,
    &SylkeForms,
    &QuistaraForms,
    &SylkeAttendants,
};
const int EnemyFamilyCount = static_cast<int>(std::size(EnemyFamilies));

const int32_t ProgramOnlyTypes[] = {
    512, 513,        // no enemy of these types: a lone END each
    521, 572,        // unseen bullet emitters
    577,             // the unseen laser emitter of 576
    629, 630, 631,   // never spawned (631 has no program at all)
};
const int ProgramOnlyTypeCount = static_cast<int>(std::size(ProgramOnlyTypes));

void InitEnemyKinds() {
  // Every entry is first reset to its own type code with no step, drawing or effect, so types no
  // family names stay invisible and program-driven.
  for (int i = 0; i < ENEMY_TYPE_COUNT; ++i) EnemyKindTable[i] = EnemyKind{OBJ_ENEMY_FIRST + i, nullptr, nullptr, nullptr};
  for (const EnemyFamily* family : EnemyFamilies) {
    for (int k = 0; k < family->count; ++k) {
      const EnemyKind& kind = family->kinds[k];
      // Kinds whose code is outside the enemy range are skipped, not written out of bounds.
      if (!IsEnemyTypeCode(kind.type)) continue;
      EnemyKind& entry = EnemyKindTable[kind.type - OBJ_ENEMY_FIRST];
      // A null column never erases a column filled by an earlier family, so families can share a
      // type by filling different columns.
      if (kind.step) entry.step = kind.step;
      if (kind.draw) entry.draw = kind.draw;
      if (kind.die) entry.die = kind.die;
    }
  }
}

void DrawEnemySprite(int32_t x, int32_t y, double scale, int32_t turn, int32_t id) {
  DrawRotaGraph(x, y, scale, AngleToRadians(turn), SpriteHandle(id), 1);
}

void DrawEnemySpritePlaced(int32_t left, int32_t top, int32_t id) { DrawGraph(left, top, SpriteHandle(id), 1); }

// The stored sprite faces left; facing right uses the mirrored draw at the same corner.
void DrawEnemySpriteFacing(int32_t left, int32_t top, bool facesLeft, int32_t id) {
  if (facesLeft) DrawGraph(left, top, SpriteHandle(id), 1);
  else DrawMirroredGraph(left, top, SpriteHandle(id), 1);
}

void FadeInPart(int32_t x, int32_t y, int32_t age, int32_t k, int32_t limit) {
  if (age >= limit) return;
  // Example: age 20 with k 40 gives alpha 120. With limit 40 the flash fires once, at age 32.
  SetBlend(BLEND_ALPHA, 8 * age - k);
  if (age == limit - 8) SpawnSpinSprite(x, y, 256, 0, 98, 100, 15, 0);
}
