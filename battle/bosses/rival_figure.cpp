/*
 * Draws the flying figure of the rival forms from one of two cell blocks, and runs the arm recoil
 * those forms start. RecoilRivalArm puts 10 into the actor's relX or relY field. Each
 * DrawRivalFigure call then counts that field down through DrawArm, which picks the recoil cell
 * and push-back from it. RivalFacing gives the facing f that places and mirrors the parts.
 */
#include "battle/bosses/rival_figure.h"

#include "battle/angles.h"
#include "battle/enemies/enemy_kinds.h"
#include "battle/pools.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"

namespace {

auto& A = ActorPool.field;

constexpr int32_t RUEN_CELLS = 1124;
constexpr int32_t SYLKE_CELLS = 1024;
constexpr int32_t CELL_LEGS = 21;
constexpr int32_t CELL_TORSO = 6;
constexpr int32_t RECOIL_SET = 10;
constexpr int32_t RECOIL_IGNORED_ABOVE = 30;   // a spawn position left in the field reads as rest

void Graph(int32_t x, int32_t y, int32_t sprite) { DrawGraph(x, y, SpriteHandle(sprite), 1); }
void Mirrored(int32_t x, int32_t y, int32_t sprite) { DrawMirroredGraph(x, y, SpriteHandle(sprite), 1); }

// Leans a part 2 pixels by the sign of a velocity; the size of the velocity is ignored.
int32_t SignStep(int32_t v) { return v > 0 ? 2 : v < 0 ? -2 : 0; }

// One arm: its cell i at rest; recoiled (cell i + 2, pushed back by 3 - c)
// while its counter is 4 or more, then cell i + 4 for the last four counts.
void DrawArm(int slot, int field, int32_t i, int32_t base, int32_t x, int32_t y) {
  int32_t dx = 0;
  int32_t c = A[field][slot];
  // Traced from RecoilRivalArm's 10: six draws of cell i + 2 with c from 9 to 4, shifted 6 down to
  // 1 pixels left, then four draws of cell i + 4 unshifted, then rest.
  if (c > RECOIL_IGNORED_ABOVE) c = 0;
  else if (c > 0) {
    c -= 1;
    i += 2;
    if (c < 4) i += 2;
    else dx = 3 - c;
    A[field][slot] = c;
  }
  Graph(x + dx, y, base + i);
}

}  // namespace

int32_t RivalFacing(int32_t x, int32_t y) { return IsAngleLeftward(AimAtTargetPlayer(x, y)) ? 1 : 0; }

void DrawRivalFigure(int slot, int32_t& x, int32_t& y, int32_t f, RivalLook look) {
  const bool sylke = look == RIVAL_LOOK_SYLKE;
  const int32_t base = sylke ? SYLKE_CELLS : RUEN_CELLS;
  const int32_t age = A[ACTOR_AGE][slot];
  x -= 4;
  y += SinWobble(16, age, 128) - 4;
  const int32_t ox = SignStep(A[ACTOR_VEL_X][slot]);
  const int32_t oy = SignStep(A[ACTOR_VEL_Y][slot]);
  // Facing f = 1 moves the anchor 24 right; the arm cells, arm offsets and head cell below also
  // shift with f.
  if (f == 1) x += 24;

  if (sylke) {
    Graph(x - 48 - ox + 8 * f, y + 20 + 4 * oy - 2 * ox + 12 * f, base + CELL_LEGS);
    Graph(x - 60 - ox, y + 28 - 4 * oy - 2 * ox - 8 * f, base + CELL_LEGS);
  } else if (f == 0) {
    Graph(x - 48 - ox, y + 20 + 4 * oy - 2 * ox, base + CELL_LEGS);
    Graph(x - 60 - ox, y + 28 - 4 * oy - 2 * ox, base + CELL_LEGS);
  } else {
    Mirrored(x - 28 - ox, y + 20 - 4 * oy - 2 * ox, base + CELL_LEGS);
    Mirrored(x - 8 - ox, y + 32 + 4 * oy - 2 * ox, base + CELL_LEGS);
  }
  DrawArm(slot, ACTOR_REL_X, 6 * f + 10, base, x - (52 * f + 12), y - 2 * oy - 16);
  // k steps 0, 1, 2 once every 8 frames, animating the torso and head together.
  const int32_t k = (FrameCounter / 8) % 3;
  Graph(x - (sylke ? 48 : 56), y, base + CELL_TORSO + k);
  Graph(x + ox - 48, y - 48, base + 3 * f + k);
  DrawArm(slot, ACTOR_REL_Y, 6 * f + 9, base, x - (36 * f + 16), y + 2 * oy - 12);
}

void RecoilRivalArm(int slot, int32_t k) { A[k == 0 ? ACTOR_REL_X : ACTOR_REL_Y][slot] = RECOIL_SET; }
