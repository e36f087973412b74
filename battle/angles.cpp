/*
 * Integer helpers for positions, 1024-unit angles and speeds used by moving objects, plus
 * player-targeting queries, the PhaseLevel setter and a recursive chain drawer. Radians are scaled
 * with the float-precision PI throughout, and CosLength and SinLength truncate toward zero, so
 * velocities and chain offsets round alike. The targeting helpers read life, score and position
 * from ActorPool fields of the PlayerSlots entries.
 */
#include "battle/angles.h"

#include <cmath>

#include "battle/game_state.h"
#include "battle/pools.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"

// Set to 60 by each AddPhaseLevel call that gets past the eternal-babel check, even when the level
// stays the same.
int32_t PhaseLevelShowTimer = 0;

int32_t GetDistanceSquared(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // Unsigned arithmetic wraps where signed would overflow; the result is the
  // same 32-bit pattern.
  const uint32_t dx = static_cast<uint32_t>(x1) - static_cast<uint32_t>(x2);
  const uint32_t dy = static_cast<uint32_t>(y1) - static_cast<uint32_t>(y2);
  return static_cast<int32_t>(dx * dx + dy * dy);
}

// PI is slightly larger than true pi, so exact axes truncate one unit short: straight down gives
// 255.99, which becomes 255; straight up gives -255, which becomes 769; straight left gives 511.
int32_t GetAngleTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int32_t dx = static_cast<int32_t>(static_cast<uint32_t>(x2) - static_cast<uint32_t>(x1));
  const int32_t dy = static_cast<int32_t>(static_cast<uint32_t>(y2) - static_cast<uint32_t>(y1));
  const double a = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 512.0 / PI;
  const int32_t whole = static_cast<int32_t>(a);  // toward zero: -512..512
  return (whole + ANGLE_UNITS) % ANGLE_UNITS;
}

int32_t TurnToward(int32_t a, int32_t b) {
  const int32_t a1 = a % ANGLE_UNITS;
  const int32_t b1 = b % ANGLE_UNITS;
  // A negative d means b lies less than half a turn ahead. With a = 0 and b = 10, d is -502 and
  // the result is 1. With b = 1000, d is 488 and the result is -1.
  const int32_t d = ((b1 - a1 + ANGLE_UNITS) % ANGLE_UNITS) - 512;
  if (d < 0) return a1 + 1;
  if (d > 0) return a1 - 1;
  return a1;
}

void AddPhaseLevel(int32_t delta) {
  if (GameMode == GAME_MODE_ETERNAL_BABEL && delta < 0) return;
  // The sum is taken in 64 bits so a huge delta cannot overflow before clamping. Difficulty 3 then
  // forces 21 and difficulty 0 caps at 10, so 8 + 5 gives 10.
  int64_t level = static_cast<int64_t>(PhaseLevel) + delta;
  PhaseLevelShowTimer = 60;
  if (level > PHASE_LEVEL_MAX) level = PHASE_LEVEL_MAX;
  if (level < PHASE_LEVEL_MIN) level = PHASE_LEVEL_MIN;
  if (Difficulty == 3) level = PHASE_LEVEL_MAX;
  if (Difficulty == 0 && level > 10) level = 10;
  PhaseLevel = static_cast<int32_t>(level);
}

bool IsOffScreen(int32_t x, int32_t y) { return x < -32 || x > 672 || y < -32 || y > 512; }

bool IsLivingPlayer(int32_t slot) {
  return HoldsPlayer(slot) && ActorPool.field[PLAYER_LIFE][slot] > 0;
}

int32_t CountLivingPlayers() {
  int32_t n = 0;
  for (int32_t slot : PlayerSlots)
    if (IsLivingPlayer(slot)) n += 1;
  return n;
}

int32_t AimAtTargetPlayer(int32_t x, int32_t y) {
  const bool alive1 = IsLivingPlayer(PlayerSlots[0]);
  const bool alive2 = IsLivingPlayer(PlayerSlots[1]);
  int32_t target = 0;
  if (alive1 && alive2) {
    const int32_t s1 = PlayerSlots[0], s2 = PlayerSlots[1];
    // The strict > gives the second slot on a tie.
    target = ActorPool.field[PLAYER_SCORE][s1] > ActorPool.field[PLAYER_SCORE][s2] ? s1 : s2;
  } else if (alive1) {
    target = PlayerSlots[0];
  } else if (alive2) {
    target = PlayerSlots[1];
  } else {
    // With nobody alive it faces the screen's middle horizontally: x = 400 gives 512 (leftward),
    // and x = 320 gives 0.
    return x > 320 ? 512 : 0;
  }
  return GetAngleTo(x, y, ActorPool.field[PLAYER_POS_X][target], ActorPool.field[PLAYER_POS_Y][target]);
}

bool IsAngleLeftward(int32_t a) { return a >= 256 && a <= 768; }

int32_t GetPingPongFrame(int32_t t, int32_t p) {
  if (p == 0) return 0;
  // The quotient modulo 4 folds 3 to 1: t = 25 with p = 10 gives 2, and t = 35 gives 1.
  const int32_t f = static_cast<int32_t>((static_cast<int64_t>(t) / p) % 4);
  return f == 3 ? 1 : f;
}

double AngleToRadians(int32_t angle) { return static_cast<double>(angle) * PI / 512.0; }

int32_t CosLength(int32_t angle, double length) {
  return static_cast<int32_t>(std::cos(AngleToRadians(angle)) * length);
}

int32_t SinLength(int32_t angle, double length) {
  return static_cast<int32_t>(std::sin(AngleToRadians(angle)) * length);
}

void VelocityFromAngle(int32_t angle, int32_t speed, int32_t* vx, int32_t* vy) {
  *vx = CosLength(angle, speed);
  *vy = SinLength(angle, speed);
}

void DrawChain(int32_t x, int32_t y, int32_t heading, int32_t sprite, int32_t last, int32_t depth,
               int32_t step) {
  // Each depth lags 16 steps of a 256-step sine cycle behind its parent, so the chain sways as a
  // wave of ±48 angle units.
  const int32_t wobble = static_cast<int32_t>(48.0 * std::sin(static_cast<double>(16 * depth + FrameCounter) * PI / 128.0));
  // The +256 makes heading 0 with no wobble point straight down.
  const double r = AngleToRadians(wobble + 8 * heading + 256);
  const int32_t px = x + static_cast<int32_t>(std::cos(r) * step);
  const int32_t py = y + static_cast<int32_t>(std::sin(r) * step);
  // The far end first, so the nearer pieces overlap it.
  if (depth < last) DrawChain(px, py, heading, sprite, last, depth + 1, step);
  int32_t id = sprite;
  double angle = 0.0;
  // Piece 0 sits one step from (x, y), not on it. The second-to-last piece uses sprite + 1, and
  // the end piece uses sprite + 2 rotated by r.
  if (depth == last - 1) id = sprite + 1;
  if (depth == last) {
    id = sprite + 2;
    angle = r;
  }
  if (id >= 0 && id < SPRITE_IDS) DrawRotaGraph(px, py, 1.0, angle, GraphHandles[id], 1);
}
