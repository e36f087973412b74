// What the death of certain enemy types sets off, run by the death sequence
// after the dying enemy's children were told to die.
#include "battle/area/area_controller.h"
#include "battle/area/background.h"
#include "battle/area/bonus_puzzle.h"
#include "battle/area/scenery.h"
#include "battle/contacts.h"
#include "battle/enemies/enemy_engine.h"
#include "battle/enemies/enemy_kinds.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "shell/menu_texts.h"
#include "shell/random.h"
#include "shell/sound.h"

namespace {

auto& A = ActorPool.field;

constexpr int32_t WRECK_SINKING = 4;
constexpr int32_t PUZZLE_CHAIN_LEVEL_MAX = 8;

// The player who shot the enemy down, or 0.
int32_t KillerOf(int slot) {
  const int32_t hitter = A[ACTOR_LAST_HITTER][slot];
  return HoldsPlayer(hitter) ? hitter : 0;
}

void DieMandraCore(int, int32_t, int32_t, int32_t&) {
  KillEveryEnemyOfType(577);
  KillEveryEnemyOfType(578);
}

// Shot down by a player, it sets off that player's bullet-cancel wave.
void DiePowerWheel(int slot, int32_t x, int32_t y, int32_t&) {
  if (const int32_t killer = KillerOf(slot)) SpawnBulletCancel(x, y, 5, killer);
}

void DieLotusBit(int slot, int32_t x, int32_t y, int32_t&) {
  if (const int32_t killer = KillerOf(slot)) SpawnBulletCancel(x, y, 4, killer);
}

// The wreck it rides starts sinking (when the slot still holds the wreck).
void DieFallenUrielAtziluth(int, int32_t, int32_t, int32_t&) {
  if (WreckSlot > 0 && WreckSlot < SCENERY_SLOTS && SceneryPool.field[SCENERY_TYPE][WreckSlot] == OBJ_WRECK)
    SceneryPool.field[SCENERY_STATE][WreckSlot] = WRECK_SINKING;
}

// Every block of the puzzle moves on to its next state, at a new random turn.
void DiePuzzleHost(int, int32_t, int32_t, int32_t&) {
  for (int s = 0; s < ACTOR_SLOTS; ++s) {
    if (A[ACTOR_TYPE][s] != OBJ_PUZZLE_BLOCK) continue;
    A[ACTOR_STATE][s] += 1;
    A[ACTOR_ANIM][s] = GetRandomInt(1024);
  }
}

// A block leaves its cell; three of one colour in a row raise the chain.
void DiePuzzleBlock(int slot, int32_t x, int32_t y, int32_t& score) {
  PuzzleKills += 1;
  if (PuzzleKills % 30 == 0) PlaySoundEffect(17);
  const int32_t cell = A[ACTOR_HEADING][slot];
  if (cell >= 0 && cell < PUZZLE_CELLS) PuzzleGrid[cell] = 0;
  if (A[ACTOR_STATE][slot] >= 1) return;
  const int32_t colour = A[ACTOR_REL_X][slot];
  if (PuzzleChainColour > 0 && PuzzleChainColour == colour) {
    PuzzleChainCount += 1;
    if (PuzzleChainCount > 2) {
      PuzzleChainCount = 0;
      PuzzleChainColour = 0;
      if (PuzzleChainLevel < PUZZLE_CHAIN_LEVEL_MAX) PuzzleChainLevel += 1;
      const int32_t bonus = PuzzleChainLevel * PuzzleChainLevel * 100;
      SpawnNumberPopup(x - 48, y, bonus, 7, 0);
      score += bonus;
      SpawnTextPopup(x - 32, y - 32, TEXT_CHAIN_POPUPS + PuzzleChainLevel);
      PlaySoundEffect(5);
    }
  } else if (PuzzleChainColour > 0) {
    PuzzleChainColour = colour;
    PuzzleChainLevel = 0;
    PuzzleChainCount = 1;
  } else {
    PuzzleChainColour = colour;
    PuzzleChainCount = 1;
  }
}

void DieMichael(int, int32_t, int32_t, int32_t&) { KillEveryEnemyOfType(590); }

// Its drones burst with it.
void DieMachina13th(int, int32_t, int32_t, int32_t&) {
  for (int s = 0; s < ACTOR_SLOTS; ++s) {
    if (A[ACTOR_TYPE][s] != OBJ_BOSS_DRONE) continue;
    SpawnDeathBurst(A[ACTOR_POS_X][s], A[ACTOR_POS_Y][s]);
    FreeActor(s);
    EnemyCount -= 1;
  }
}

void DieNeigebit(int, int32_t, int32_t, int32_t&) {
  SpawnBulletCancel(320, 240, 1, 0);
  ScreenShake = 10;
}

void DieSylkeEmerald(int, int32_t, int32_t, int32_t&) { RemoveEveryEnemyOfType(612); }
void DieSylkeJet(int, int32_t, int32_t, int32_t&) { RemoveEveryEnemyOfType(613); }
void DieTomoe(int, int32_t, int32_t, int32_t&) { KillEveryEnemyOfType(606); }
void DiePrimroseLinden(int, int32_t, int32_t, int32_t&) { KillEveryEnemyOfType(599); }

constexpr EnemyKind DEATH_CASES[] = {
    {576, nullptr, nullptr, DieMandraCore},
    {580, nullptr, nullptr, DiePowerWheel},
    {583, nullptr, nullptr, DieFallenUrielAtziluth},
    {586, nullptr, nullptr, DiePuzzleHost},
    {587, nullptr, nullptr, DiePuzzleBlock},
    {589, nullptr, nullptr, DieMichael},
    {593, nullptr, nullptr, DieMachina13th},
    {600, nullptr, nullptr, DieNeigebit},
    {605, nullptr, nullptr, DieSylkeEmerald},
    {606, nullptr, nullptr, DieSylkeJet},
    {613, nullptr, nullptr, DieTomoe},
    {616, nullptr, nullptr, DiePrimroseLinden},
    {625, nullptr, nullptr, DieLotusBit},
};

}  // namespace

const EnemyFamily EnemyDeathCases = {"death effects", DEATH_CASES, static_cast<int>(std::size(DEATH_CASES))};
