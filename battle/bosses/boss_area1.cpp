/*
 * Gives the area-1 boss kinds 535 to 540 their step and draw functions and gathers them into
 * Area1Boss. Only CHATNOIR and BONAPARTE have step functions, and each does nothing but hold its
 * hit points at a floor. The draws combine fade-ins, wobbles and fixed sprite numbers, and
 * DrawDuelGlow is also used by other bosses.
 */
#include "battle/bosses/boss_area1.h"

#include <algorithm>
#include <iterator>

#include "battle/area/area_controller.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"

namespace {

auto& A = ActorPool.field;

// StepChatnoir reads this on every step while the actor has a parent, so hit points below 32 are
// raised back to 32 at its next step.
constexpr int32_t CHATNOIR_FLOOR = 32;      // hit points it keeps while carried
constexpr int32_t CHATNOIR_REGAIN_TO = 240;
constexpr int32_t BONAPARTE_FLOOR = 64;     // until its program lifts the floor

int32_t Age(int slot) { return A[ACTOR_AGE][slot]; }
bool HasParent(int slot) { return A[ACTOR_PARENT][slot] != 0; }

// While its watcher carries it, it cannot be brought down: its hit points
// stay at 32 or more and climb back toward 240.
StepResult StepChatnoir(int slot, EnemyWork&) {
  // With parent 0 no floor is kept, so only then can it be shot down.
  if (!HasParent(slot)) return STEP_CONTINUE;
  int32_t& hp = A[ACTOR_HP][slot];
  // Worked: hp 10 becomes 32 and then 33 in this step; hp 240 or more is left as it is.
  hp = std::max(hp, CHATNOIR_FLOOR);
  if (hp < CHATNOIR_REGAIN_TO) hp += 1;
  return STEP_CONTINUE;
}

StepResult StepBonaparte(int slot, EnemyWork&) {
  // The floor holds only while the heading field is below 1; at 1 or more the hit points are
  // untouched.
  if (A[ACTOR_HEADING][slot] < 1) A[ACTOR_HP][slot] = std::max(A[ACTOR_HP][slot], BONAPARTE_FLOOR);
  return STEP_CONTINUE;
}

// Leaning against its watcher's motion while carried, glowing in its duel.
void DrawChatnoir(int slot, int32_t x, int32_t y) {
  const int32_t age = Age(slot);
  const int32_t parent = A[ACTOR_PARENT][slot];
  // vp is the parent's x velocity negated, or 0 with no parent or an out-of-range slot: a parent
  // moving at +3 gives vp -3, which turns the body by -24 and swings the second sprite to angle
  // 189.
  const int32_t vp = parent > 0 && parent < ACTOR_SLOTS ? -A[ACTOR_VEL_X][parent] : 0;
  // With fewer than three enemies left and no parent, it is drawn with the glow.
  if (EnemyCount < 3 && parent == 0) DrawDuelGlow(x, y, age);
  SetBlend(BLEND_NONE, 255);
  const int32_t floatY = y + SinWobble(8, FrameCounter, 128);
  DrawEnemySprite(x, floatY, 1.0, 8 * vp, 2138);
  DrawEnemySprite(x + CosWobble(80, vp + 192, 256), floatY + SinWobble(80, vp + 192, 256), 1.0, 4 * vp,
                  2143 + GetPingPongFrame(age, 8));
}

void DrawLePailleAuNez(int slot, int32_t x, int32_t y) {
  const int32_t w = A[ACTOR_VEL_X][slot] + SinWobble(16, FrameCounter, 192);
  FadeInPart(x, y, Age(slot), 256, 80);
  DrawEnemySprite(x, y - w, 1.0, w, 2139);
}

void DrawFanger(int slot, int32_t x, int32_t y) {
  const int32_t w = SinWobble(8, FrameCounter, 128);
  FadeInPart(x, y, Age(slot), 384, 96);
  DrawEnemySprite(x, y - w, 1.0, w, 2140);
}

void DrawBonabone(int slot, int32_t x, int32_t y) {
  const int32_t w = SinWobble(8, FrameCounter, 256);
  FadeInPart(x, y, Age(slot), 256, 48);
  DrawEnemySprite(x - w, y - w, 1.0, 0, 2141);
}

void DrawBonawing(int slot, int32_t x, int32_t y) {
  const int32_t w = SinWobble(8, FrameCounter, 256);
  FadeInPart(x, y, Age(slot), 256, 64);
  DrawEnemySprite(x + w, y + w, 1.0, 0, 2142);
}

void DrawBonaparte(int slot, int32_t x, int32_t y) {
  const int32_t w = SinWobble(8, FrameCounter + 32, 128);
  FadeInPart(x, y, Age(slot), 0, 32);
  DrawEnemySprite(x, y + w, 1.0, 0, 2137);
}

constexpr EnemyKind KINDS[] = {
    {535, StepChatnoir, DrawChatnoir, nullptr},
    {536, nullptr, DrawLePailleAuNez, nullptr},
    {537, nullptr, DrawFanger, nullptr},
    {538, nullptr, DrawBonabone, nullptr},
    {539, nullptr, DrawBonawing, nullptr},
    {540, StepBonaparte, DrawBonaparte, nullptr},
};

}  // namespace

// The count comes from std::size, so a row added to KINDS needs no other change.
const EnemyFamily Area1Boss{"area-1 boss", KINDS, static_cast<int>(std::size(KINDS))};

void DrawDuelGlow(int32_t x, int32_t y, int32_t age) {
  SetBlend(BLEND_ALPHA, 95);
  // Scale is AreaTimer over 100, capped at 1.0: AreaTimer 50 draws the glow at half size.
  DrawEnemySprite(x, y, std::min(AreaTimer, 100) / 100.0, 8 * age, 3077);
}
