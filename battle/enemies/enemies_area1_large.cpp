/*
 * Draws the large enemies of area 1; each KINDS entry ties a type number to a draw function and
 * has no step. Poses come from the actor's age, its x velocity and the global FrameCounter.
 * DrawGunshipSatellites is shared with area 2.
 */
#include "battle/enemies/enemies_area1_large.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "battle/angles.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"

namespace {

auto& A = ActorPool.field;

int32_t Age(int slot) { return A[ACTOR_AGE][slot]; }
int32_t VelX(int slot) { return A[ACTOR_VEL_X][slot]; }

// --- the gunship ------------------------------------------------------------------

void DrawSharley(int slot, int32_t x, int32_t y) {
  DrawGunshipSatellites(slot, x, y, 2108);
  const int32_t age = Age(slot);
  DrawEnemySprite(x, y + SinWobble(16, age, 128), 1.0, 8 * VelX(slot), 2105 + GetPingPongFrame(age, 8));
}

// --- the fortress and its parts -----------------------------------------------------

// The fortress and its parts float with the frame counter and fade in over
// their first 32 frames; the picture's top-left corner is (x - dx, y - dy).
int32_t DrawFortressPiece(int slot, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t sprite) {
  // FrameCounter, not the age, drives the float, so every fortress piece bobs in step; the floated
  // y is returned for the turret's sparks.
  const int32_t floatY = y + SinWobble(8, FrameCounter, 128);
  FadeInPart(x, y, Age(slot), 0, 32);
  DrawEnemySpritePlaced(x - dx, floatY - dy, sprite);
  return floatY;
}

void DrawRaphael(int slot, int32_t x, int32_t y) { DrawFortressPiece(slot, x, y, 256, 128, 2122); }
void DrawPenpengunz(int slot, int32_t x, int32_t y) { DrawFortressPiece(slot, x, y, 48, 32, 2123); }

// Once open to shots, a ring of sparks turns around the turret.
void DrawCockshell(int slot, int32_t x, int32_t y) {
  const int32_t floatY = DrawFortressPiece(slot, x, y, 64, 48, 2124);
  const int32_t age = Age(slot);
  // A positive hit radius marks the turret as open, and sparks come only on every third frame.
  if (A[ACTOR_HIT_RADIUS][slot] <= 0 || age % 3 != 0) return;
  for (int32_t i = 0; i < 4; ++i) {
    // Four sparks a quarter turn apart, turning backward 7 per frame: at age 3, i = 0 gives 1023 -
    // 21 = 1002.
    const int32_t b = 1023 - (256 * i + 7 * age) % 1024;
    SpawnSpark(x + CosWobble(64, b, 1024), floatY + SinWobble(64, b, 1024), b, 256, 1080, 20);
  }
}

// --- the missile platform -------------------------------------------------------------

void DrawAtodelie(int slot, int32_t x, int32_t y) {
  const int32_t age = Age(slot);
  const int32_t floatY = y + SinWobble(8, FrameCounter, 128);
  for (int32_t i = 0; i < 8; ++i) {
    const int32_t angle = 128 * i + 8 * age;
    DrawEnemySprite(x + CosWobble(48, angle, 1024), floatY + SinWobble(48, angle, 1024), 1.0, angle, 2129);
  }
  // The body frame cycles 2130 to 2133, one step per 6 frames.
  DrawEnemySprite(x, floatY, 1.0, 8 * VelX(slot), 2130 + age / 6 % 4);
}

// --- the pendulum ------------------------------------------------------------------

// A swinging head whose tether always runs down to the bottom centre of the screen.
void DrawMarienore(int slot, int32_t x, int32_t y) {
  const int32_t age = Age(slot);
  // Never positive, so the head only ever rises above y.
  const int32_t w = -std::abs(SinWobble(8, FrameCounter, 128));
  const int32_t cx = CosWobble(64, FrameCounter, 128);
  for (int32_t i = 0; i < 8; ++i) {
    const int32_t angle = 128 * i + 39 * age;
    DrawEnemySprite(x + CosWobble(64, angle, 1024), y + SinWobble(64, angle, 1024), 1.0, angle, 2136);
  }
  // The tether is a quad from 12 pixels either side of the head down to the fixed points (332,
  // 512) and (308, 512).
  DrawModiGraph(x + cx - 12, y + w, x + cx + 12, y + w, 332, 512, 308, 512, SpriteHandle(2135), 1);
  DrawEnemySprite(x + cx, y + w, 1.0, cx, 2134);
}

// Type 628 reuses the pendulum's drawing.
constexpr EnemyKind KINDS[] = {
    {518, nullptr, DrawSharley, nullptr},
    {525, nullptr, DrawRaphael, nullptr},
    {526, nullptr, DrawPenpengunz, nullptr},
    {527, nullptr, DrawCockshell, nullptr},
    {532, nullptr, DrawAtodelie, nullptr},
    {533, nullptr, DrawMarienore, nullptr},
    {628, nullptr, DrawMarienore, nullptr},
};

}  // namespace

const EnemyFamily Area1LargeEnemies{"large enemies of area 1", KINDS, static_cast<int>(std::size(KINDS))};

void DrawGunshipSatellites(int slot, int32_t x, int32_t y, int32_t sprite) {
  const int32_t age = Age(slot);
  // The radius grows one pixel per frame and holds at 64 from age 64.
  const int32_t r = std::min(age, 64);
  for (int32_t i = 0; i < 8; ++i) {
    // The satellites are 16 apart in a 128 cycle, so the eight spread evenly; the minus sign turns
    // them against the age.
    const int32_t b = -((16 * i + age) % 1024);
    DrawEnemySprite(x + CosWobble(r, b, 128), y + SinWobble(r, b, 128), 1.0, 8 * b, sprite);
  }
}
