#include "battle/enemies/enemies_regular.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "battle/angles.h"
#include "battle/game_state.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/random.h"
#include "shell/sound.h"

namespace {

auto& A = ActorPool.field;

constexpr int32_t GUN_TILT_MAX = 64;

void SpriteAt(int32_t x, int32_t y, int32_t turn, int32_t id) { DrawEnemySprite(x, y, 1.0, turn, id); }

int32_t Age(int slot) { return A[ACTOR_AGE][slot]; }
int32_t VelX(int slot) { return A[ACTOR_VEL_X][slot]; }
// The drawing height of a body that bobs 16 pixels over 128 frames.
int32_t Bob(int slot, int32_t y) { return y + SinWobble(16, Age(slot), 128); }

// --- pumpkins ----------------------------------------------------------------

// A body of eight frames and its lid, both turned by `turn`.
void DrawPumpkin(int slot, int32_t x, int32_t bodyY, int32_t lidY, int32_t turn) {
  SpriteAt(x, bodyY, turn, 2096 + Age(slot) / 8 % 8);
  SpriteAt(x, lidY, turn, 2104);
}

// Bobbing, the lid lifting over it; leaning by its speed.
void DrawPumpkinBobbing(int slot, int32_t x, int32_t y) {
  const int32_t age = Age(slot);
  const int32_t bodyY = y + 16 + SinWobble(16, age, 64);
  DrawPumpkin(slot, x, bodyY, bodyY - 32 + CosWobble(16, age, 128), 8 * VelX(slot));
}

void DrawPumpkinSteady(int slot, int32_t x, int32_t y) {
  DrawPumpkin(slot, x, y, y - 32 + CosWobble(16, Age(slot), 128), 8 * VelX(slot));
}

// Upside down at every speed its program gives it (vx / 64 is 0).
void DrawPumpkinUpsideDown(int slot, int32_t x, int32_t y) {
  const int32_t age = Age(slot);
  const int32_t bodyY = y + 16 + SinWobble(16, age, 64);
  DrawPumpkin(slot, x, bodyY, bodyY + 32 - CosWobble(16, age, 128), 512 * (VelX(slot) / 64 + 1));
}

// --- gunners -----------------------------------------------------------------

// The gun tilts down while the gunner is nearly still and back up while it moves.
StepResult StepGunTilt(int slot, EnemyWork& w) {
  int32_t& tilt = A[ACTOR_ANIM][slot];
  if (w.vx > -3 && w.vx < 3) tilt = std::min(tilt + 2, GUN_TILT_MAX);
  else tilt = std::max(tilt - 1, 0);
  return STEP_CONTINUE;
}

void DrawGunner(int slot, int32_t x, int32_t y, int32_t body, int32_t gun, int32_t turnSign) {
  const int32_t tilt = A[ACTOR_ANIM][slot];
  const int32_t bodyY = Bob(slot, y);
  SpriteAt(x, bodyY, 8 * VelX(slot), body + GetPingPongFrame(Age(slot), 8));
  DrawEnemySprite(x, bodyY + SinWobble(tilt / 2, tilt, 256), std::min(tilt, 10) / 10.0, turnSign * 8 * tilt, gun);
}
void DrawGunnerRight(int slot, int32_t x, int32_t y) { DrawGunner(slot, x, y, 2109, 2112, 1); }
void DrawGunnerLeft(int slot, int32_t x, int32_t y) { DrawGunner(slot, x, y, 2170, 2209, -1); }

// --- rammers -----------------------------------------------------------------

void DrawRammer(int slot, int32_t x, int32_t y) {
  SpriteAt(x, y, 8 * Age(slot), 2113);
  DrawSlowMotionGlow(x, y);
}

// --- the missile carrier and its shell ----------------------------------------

// Slow motion cannot wear it down: its hit points are made whole at every drawn frame.
void DrawMissileCarrier(int slot, int32_t x, int32_t y) {
  DrawEnemySpritePlaced(x - 60, Bob(slot, y) - 48, 2117);
  if (SlowMotion > 0) A[ACTOR_HP][slot] = 16;
}

void DrawCarrierShell(int slot, int32_t x, int32_t y) {
  const int32_t top = Bob(slot, y);
  DrawEnemySpritePlaced(x - 40, top - 32, 2114 + Age(slot) / 4 % 2);
  DrawEnemySpritePlaced(x - 40, top - 48, 2116);
}

// --- the rising pod ----------------------------------------------------------

void DrawRisingPod(int slot, int32_t x, int32_t y) {
  const int32_t age = Age(slot);
  const int32_t podY = y + SinWobble(8, FrameCounter, 128);
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t angle = 341 * i + 8 * age;
    SpriteAt(x + CosWobble(48, angle, 1024), podY + SinWobble(48, angle, 1024), angle, 2129);
  }
  DrawEnemySpritePlaced(x - 40, podY - 112, 2125 + age / 6 % 4);
}

// --- the core with swinging arms -----------------------------------------------

void DrawSwingingCore(int slot, int32_t x, int32_t y) {
  const int32_t age = Age(slot);
  const int32_t coreY = Bob(slot, y);
  for (int32_t i = 0; i < 2; ++i) {
    SpriteAt(x, coreY - 56, 8 * (32 * i + age), 2149);
    SpriteAt(x, coreY + 56, 8 * (32 * i + 128 - age), 2149);
  }
  SpriteAt(x, coreY, 0, 2148);
  const int32_t swing = 2 * std::abs(VelX(slot)) + 64;
  const int32_t armX = CosWobble(44, swing, 128);
  const int32_t armY = SinWobble(44, swing, 128) - 24;
  SpriteAt(x + armX, coreY + armY, 0, 2146);
  SpriteAt(x + armX, coreY - armY, 0, 2147);
}

// --- the crossing gunner -----------------------------------------------------

// Faces the target player: the gun points at it from the shoulder.
void DrawCrossingGunner(int slot, int32_t x, int32_t y) {
  const int32_t bodyY = Bob(slot, y);
  const int32_t aim = AimAtTargetPlayer(x, bodyY);
  const bool left = IsAngleLeftward(aim);
  const int32_t shoulder = left ? aim + 256 : aim + 768;
  const int32_t gunX = CosWobble(12, shoulder, 1024) + CosWobble(48, aim, 1024);
  const int32_t gunY = SinWobble(12, shoulder, 1024) + SinWobble(48, aim, 1024);
  SpriteAt(x + gunX, bodyY + gunY, aim + 768, left ? 2154 : 2159);
  const int32_t facing = left ? aim : aim + 512;
  const int32_t lean = (facing + 512) / 8 + VelX(slot) + A[ACTOR_VEL_Y][slot];
  SpriteAt(x, bodyY, 8 * lean, (left ? 2150 : 2155) + Age(slot) / 8 % 4);
}

// --- laser gunners -------------------------------------------------------------

// Parked, it shows its charging frames; before the laser a glow gathers at the muzzle.
void DrawLaserGunner(int slot, int32_t x, int32_t y, int32_t moving, int32_t parked, int32_t muzzleX) {
  const int32_t age = Age(slot);
  const int32_t vx = VelX(slot);
  SpriteAt(x, y, 8 * vx, (vx == 0 ? parked : moving) + GetPingPongFrame(age, 8));
  if (age > 35 && age < 65) {
    SetBlend(BLEND_ADD, 3 * age);
    DrawEnemySprite(muzzleX, y, (150 - 2 * age) / 100.0, 16 * age, 2055);
    const int32_t angle = GetRandomInt(1024);
    SpawnSpark(muzzleX, y, angle, 1024, 1080, 10);
  }
}
void DrawLaserGunnerRight(int slot, int32_t x, int32_t y) { DrawLaserGunner(slot, x, y, 2164, 2167, x - 16); }
void DrawLaserGunnerLeft(int slot, int32_t x, int32_t y) { DrawLaserGunner(slot, x, y, 2170, 2173, x + 16); }

// --- the smoking engine --------------------------------------------------------

// Smoke signs puff out behind it; shots that land push it back a pixel.
StepResult StepSmokingEngine(int slot, EnemyWork& w) {
  if (w.age0 % 6 == 0) SpawnDriftSign(w.x + 80, w.y - 10, 0);
  if (A[ACTOR_HIT_FLASH][slot] > 15) w.x -= 1;
  return STEP_CONTINUE;
}

void DrawSmokingEngine(int, int32_t x, int32_t y) { DrawEnemySpritePlaced(x - 48, y - 48, 2176); }

// --- the spinning rammer -------------------------------------------------------

// Spins up where it appears; after a second it takes aim once and darts off,
// the faster the higher PhaseLevel is then. The angle is kept for the drawing.
StepResult StepSpinningRammer(int slot, EnemyWork& w) {
  if (w.age0 == 0) SpawnSpinSprite(w.x, w.y, 0, 0, 2055, 50, 10, 39);
  if (w.age0 == 60) {
    const int32_t angle = AimAtTargetPlayer(w.x, w.y);
    A[ACTOR_REL_X][slot] = angle;
    const int32_t speed = 3 * (PhaseLevel / 4 + 1);
    w.vx = CosWobble(speed, angle, 1024);
    w.vy = SinWobble(speed, angle, 1024);
    PlaySoundEffect(8);
  }
  return STEP_CONTINUE;
}

void DrawSpinningRammer(int slot, int32_t x, int32_t y) {
  const int32_t age = Age(slot);
  SpriteAt(x, y, age < 60 ? 75 * age : A[ACTOR_REL_X][slot], 2136);
}

// --- the power wheels ----------------------------------------------------------

void DrawPowerWheel(int slot, int32_t x, int32_t y) {
  const int32_t age = Age(slot);
  DrawWarpInFlash(x, y, age);
  SetBlend(BLEND_NONE, 255);
  DrawEnemySprite(x, y, std::min(4 * age, 100) / 100.0, 4 * age, 2201);
}

constexpr EnemyKind KINDS[] = {
    {514, nullptr, DrawPumpkinBobbing, nullptr},
    {515, nullptr, DrawPumpkinBobbing, nullptr},
    {516, nullptr, DrawPumpkinBobbing, nullptr},
    {517, nullptr, DrawPumpkinBobbing, nullptr},
    {519, StepGunTilt, DrawGunnerRight, nullptr},
    {520, nullptr, DrawRammer, nullptr},
    {522, nullptr, DrawMissileCarrier, nullptr},
    {523, nullptr, DrawCarrierShell, nullptr},
    {528, nullptr, DrawRisingPod, nullptr},
    {529, nullptr, DrawRammer, nullptr},
    {530, nullptr, DrawPumpkinUpsideDown, nullptr},
    {531, nullptr, DrawPumpkinUpsideDown, nullptr},
    {541, nullptr, DrawSwingingCore, nullptr},
    {542, nullptr, DrawCrossingGunner, nullptr},
    {545, nullptr, DrawCrossingGunner, nullptr},
    {549, nullptr, DrawLaserGunnerRight, nullptr},
    {550, nullptr, DrawLaserGunnerLeft, nullptr},
    {551, StepSmokingEngine, DrawSmokingEngine, nullptr},
    {555, nullptr, DrawPumpkinSteady, nullptr},
    {556, nullptr, DrawPumpkinSteady, nullptr},
    {559, nullptr, DrawPumpkinSteady, nullptr},
    {560, nullptr, DrawPumpkinSteady, nullptr},
    {563, StepSpinningRammer, DrawSpinningRammer, nullptr},
    {570, nullptr, DrawPowerWheel, nullptr},
    {573, StepGunTilt, DrawGunnerLeft, nullptr},
    {580, nullptr, DrawPowerWheel, nullptr},   // its death effect is the engine's
};

}  // namespace

const EnemyFamily RegularEnemies{"regular enemies", KINDS, static_cast<int>(std::size(KINDS))};

void DrawSlowMotionGlow(int32_t x, int32_t y) {
  SetBlend(BLEND_ALPHA, 24 * SlowMotion + 4 * TimeStop);
  SpriteAt(x, y, 0, 928);
}

void DrawWarpInFlash(int32_t x, int32_t y, int32_t age) {
  if (4 * age > 100) return;
  SetBlend(BLEND_ADD, 200 - 8 * age);
  DrawEnemySprite(x, y, (100 - 4 * age) / 100.0, 16 * age, 3077);
}
