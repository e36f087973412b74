#include "battle/enemies/enemy_missile.h"

#include <iterator>

#include "battle/enemies/enemies_regular.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "platform/platform.h"
#include "shell/graphics.h"

namespace {

auto& A = ActorPool.field;

constexpr int32_t EXHAUST_SPEED_FLOOR = 1024;   // slower than this, no trail

// Every 4th frame, while it flies fast, a spark puffs out 48 pixels behind it.
StepResult StepMissileExhaust(int slot, EnemyWork& w) {
  if (w.age0 % 4 != 0 || A[ACTOR_MOVE_SPEED][slot] <= EXHAUST_SPEED_FLOOR) return STEP_CONTINUE;
  const int32_t back = A[ACTOR_HEADING][slot] + 512;
  SpawnSpark(w.x + CosWobble(48, back, 1024), w.y + SinWobble(48, back, 1024), back, 1024, 1046, 32);
  return STEP_CONTINUE;
}

// Four frames of flame, turned along its heading.
void DrawMissile(int slot, int32_t x, int32_t y) {
  const int32_t frame = A[ACTOR_AGE][slot] / 4 % 4;
  DrawRotaGraph(x, y, 1.0, AngleToRadians(A[ACTOR_HEADING][slot]), SpriteHandle(2118 + frame), 1);
  DrawSlowMotionGlow(x, y);
}

constexpr EnemyKind KINDS[] = {
    {OBJ_ENEMY_MISSILE, StepMissileExhaust, DrawMissile, nullptr},
};

}  // namespace

const EnemyFamily EnemyMissiles{"enemy missile", KINDS, static_cast<int>(std::size(KINDS))};
