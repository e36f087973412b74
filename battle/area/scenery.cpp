/*
 * Spawns and runs the background scenery objects in SceneryPool: debris, bubbles and the wreck.
 * Each update ages and moves its object, frees it once it leaves the screen, outlives its limit or
 * its phase ends, and draws it unless the frame's drawing is skipped. The wreck reads the area
 * controller's clock to leave after the time over and sinks in sparks once its state passes 3.
 * Others reach it only through HeldWreckSlot, which rejects a WreckSlot of 0, -1 or a slot no
 * longer holding a wreck.
 */
#include "battle/area/scenery.h"

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/area/background.h"
#include "battle/area/background_state.h"
#include "battle/game_state.h"
#include "battle/object_dispatch.h"
#include "battle/pools.h"
#include "battle/popups.h"
#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/random.h"
#include "shell/sound.h"

int32_t WreckSlot = 0;

namespace {

// Gives debris spawned off screen time to fly in before the off-screen test frees it.
constexpr int32_t DEBRIS_OFFSCREEN_GRACE = 64;   // frames a new debris may stay off screen
constexpr int32_t BUBBLE_LIFE = 256;
constexpr int32_t RISING_BUBBLE_LIFE = 80;
constexpr int32_t WRECK_TILES = 16;
constexpr int32_t WRECK_TILE_WIDTH = 64;
constexpr int32_t WRECK_TOP_SPEED = 16;
constexpr int32_t WRECK_SINKING_STATE = 3;        // sinking once above this
constexpr int32_t WRECK_SPARK_SPRITE = 1046;
constexpr int32_t WRECK_INTRO_CLEAR = -160;       // the next intro reached this: the wreck is gone
constexpr int SOUND_WRECK_CREAK = 21;

// The area controller's clock has passed its time limit.
bool IsAfterTimeOver() {
  const int32_t slot = AreaControllerSlot;
  // Without a live controller this reads as not timed over, so the wreck keeps still.
  if (slot <= 0 || slot >= ACTOR_SLOTS || ActorPool.field[CTRL_TYPE][slot] != OBJ_AREA_CONTROLLER) return false;
  return ActorPool.field[CTRL_AREA_CLOCK][slot] > ActorPool.field[CTRL_TIME_LIMIT][slot];
}

}  // namespace

int32_t HeldWreckSlot() {
  const int32_t slot = WreckSlot;
  if (slot <= 0 || slot >= SCENERY_SLOTS) return 0;
  // Checking the type as well guards against a slot that was freed and reused by other scenery.
  return SceneryPool.field[SCENERY_TYPE][slot] == OBJ_WRECK ? slot : 0;
}

int SpawnDebris(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t graphic, int32_t frames,
                int32_t scale, int32_t scaleDelta, int32_t rotation, int32_t blendMode) {
  const int slot = AllocSceneryObject();
  if (slot < 0) return -1;
  auto& f = SceneryPool.field;
  int32_t vx = 0, vy = 0;
  VelocityFromAngle(angle, speed, &vx, &vy);
  f[SCENERY_TYPE][slot] = OBJ_DEBRIS;
  f[SCENERY_POS_X][slot] = x;
  f[SCENERY_POS_Y][slot] = y;
  f[SCENERY_VEL_X][slot] = vx;
  f[SCENERY_VEL_Y][slot] = vy;
  // Motion is kept in 1/256 px so slow speeds still move; the whole-pixel position is derived from
  // it each frame.
  f[SCENERY_FIX_X][slot] = x * 256;
  f[SCENERY_FIX_Y][slot] = y * 256;
  f[SCENERY_ANGLE][slot] = angle;
  f[SCENERY_SPEED][slot] = speed;
  f[SCENERY_GRAPHIC][slot] = graphic;
  f[SCENERY_FRAMES][slot] = frames;
  f[SCENERY_SCALE][slot] = scale;
  f[SCENERY_SCALE_DELTA][slot] = scaleDelta;
  f[SCENERY_ROTATION][slot] = rotation;
  f[SCENERY_BLEND_MODE][slot] = blendMode;
  f[SCENERY_AGE][slot] = 0;
  return slot;
}

int SpawnBubble(int32_t x, int32_t y, int32_t /*unused*/, int32_t velY, int32_t graphic) {
  const int slot = AllocSceneryObject();
  if (slot < 0) return -1;
  auto& f = SceneryPool.field;
  f[SCENERY_TYPE][slot] = OBJ_BUBBLE;
  f[SCENERY_POS_X][slot] = x;
  f[SCENERY_POS_Y][slot] = y;
  f[SCENERY_VEL_X][slot] = 0;
  f[SCENERY_VEL_Y][slot] = velY;
  f[SCENERY_GRAPHIC][slot] = graphic;
  f[SCENERY_AGE][slot] = 0;
  return slot;
}

void UpdateDebris(int slot) {
  auto& f = SceneryPool.field;
  const int32_t age = f[SCENERY_AGE][slot];
  f[SCENERY_AGE][slot] = age + 1;
  int32_t frames = f[SCENERY_FRAMES][slot];
  // A count below 1 is treated as 1 so the cell modulo never divides by zero.
  if (frames < 1) frames = 1;

  f[SCENERY_SCALE][slot] += f[SCENERY_SCALE_DELTA][slot];
  f[SCENERY_FIX_X][slot] += f[SCENERY_VEL_X][slot];
  f[SCENERY_FIX_Y][slot] += f[SCENERY_VEL_Y][slot];
  const int32_t x = f[SCENERY_FIX_X][slot] / 256;
  const int32_t y = f[SCENERY_FIX_Y][slot] / 256;
  f[SCENERY_POS_X][slot] = x;
  f[SCENERY_POS_Y][slot] = y;

  // The test uses the new position with the age from before this frame.
  if (age > DEBRIS_OFFSCREEN_GRACE && IsOffScreen(x, y)) {
    FreeSceneryObject(slot);
    return;
  }
  if (IsSkippedDrawFrame()) return;
  // Half the vertical scroll as parallax; the position itself stays unscrolled.
  SetBlend(f[SCENERY_BLEND_MODE][slot], 255);
  DrawRotaGraph(x, y - ScrollPosB / 2, f[SCENERY_SCALE][slot] * 0.01, AngleToRadians(f[SCENERY_ROTATION][slot]),
                SpriteHandle(f[SCENERY_GRAPHIC][slot] + (age / 8) % frames), 1);
}

void UpdateBubble(int slot) {
  auto& f = SceneryPool.field;
  int32_t limit = BUBBLE_LIFE;
  const int32_t age = f[SCENERY_AGE][slot];
  f[SCENERY_AGE][slot] = age + 1;
  f[SCENERY_POS_X][slot] += f[SCENERY_VEL_X][slot];
  f[SCENERY_POS_Y][slot] += f[SCENERY_VEL_Y][slot];

  const int32_t velY = f[SCENERY_VEL_Y][slot];
  const bool rising = velY < 0;
  if (rising) {
    const int32_t wobble = GetRandomInt(4) - 2;
    f[SCENERY_VEL_X][slot] += wobble;
    limit = RISING_BUBBLE_LIFE;
  } else {
    // Set after this frame's move, so the scroll carries a non-rising bubble from the next frame
    // on.
    f[SCENERY_VEL_X][slot] = -ScrollSpeed;  // carried along by the scroll
  }

  const int32_t x = f[SCENERY_POS_X][slot];
  const int32_t y = f[SCENERY_POS_Y][slot];
  if (age > limit || x < -32 || y < -32 || y > 512) {
    FreeSceneryObject(slot);
    return;
  }
  if (IsSkippedDrawFrame()) return;
  // A rising bubble starts dimmer and fades twice as fast, matching its shorter life.
  SetBlend(BLEND_ADD, rising ? 127 - 2 * age : 255 - age);
  // A falling bubble gets a negative scale (turned half round), a still one 0.
  DrawRotaGraph(x, y, velY * -0.1, age * PI / 128, SpriteHandle(f[SCENERY_GRAPHIC][slot]), 1);
}

void UpdateWreck(int slot) {
  auto& f = SceneryPool.field;
  const int32_t age = f[SCENERY_AGE][slot];
  f[SCENERY_AGE][slot] = age + 1;
  const bool moving = TimeStop < 1 && WorldRunning;

  // After the time over the wreck leaves by the nearer side.
  if (IsAfterTimeOver() && moving) {
    if (f[SCENERY_POS_X][slot] < 320) {
      // Accelerates by 1 per frame up to 16 px per frame away from the centre; a wreck exactly at
      // 320 stays.
      if (f[SCENERY_VEL_X][slot] > -WRECK_TOP_SPEED) f[SCENERY_VEL_X][slot] -= 1;
    } else if (f[SCENERY_POS_X][slot] > 320) {
      if (f[SCENERY_VEL_X][slot] < WRECK_TOP_SPEED) f[SCENERY_VEL_X][slot] += 1;
    }
  }
  // The next phase's intro resets the clock to negative values, and the wreck is dropped from
  // there.
  if (AreaTimer < WRECK_INTRO_CLEAR) {
    FreeSceneryObject(slot);
    return;
  }
  if (moving) {
    f[SCENERY_POS_X][slot] += f[SCENERY_VEL_X][slot];
    f[SCENERY_POS_Y][slot] += f[SCENERY_VEL_Y][slot];
  }

  int32_t x = f[SCENERY_POS_X][slot];
  int32_t y = f[SCENERY_POS_Y][slot];
  if (f[SCENERY_HIT_FLASH][slot] > 0) {
    f[SCENERY_HIT_FLASH][slot] -= 1;
    // The hit flash leaves red full and lowers green and blue, returning to white as the count
    // falls, with a 1 px jitter.
    const int32_t b = 255 - 4 * f[SCENERY_HIT_FLASH][slot];
    SetDrawBrightness(255, b, b);
    const int32_t jitterX = GetRandomInt(3) - 1;
    x += jitterX;
    const int32_t jitterY = GetRandomInt(3) - 1;
    y += jitterY;
  } else {
    SetDrawBrightness(255, 255, 255);
  }

  if (f[SCENERY_STATE][slot] > WRECK_SINKING_STATE) {
    const int32_t angle = 640 + GetRandomInt(512);
    const int32_t sparkY = y + GetRandomInt(512);
    const int32_t sparkX = x + GetRandomInt(1024);
    SpawnSpark(sparkX, sparkY, angle, 1024, WRECK_SPARK_SPRITE, 64);
    if (age % 16 == 0) PlaySoundEffect(SOUND_WRECK_CREAK);
    if (y > 480) {
      ScreenShake = 60;
      ScreenFlash += 128;
      PlaySoundEffect(SOUND_WRECK_CREAK);
      FreeSceneryObject(slot);
      // The draw brightness is shared drawing state, so it is restored before leaving.
      SetDrawBrightness(255, 255, 255);
      return;
    }
    const int32_t shakeX = GetRandomInt(5) - 2;
    x += shakeX;
    const int32_t shakeY = GetRandomInt(5) - 2;
    y += shakeY;
  }

  if (!IsSkippedDrawFrame()) {
    SetBlend(BLEND_NONE, 255);
    for (int32_t i = 0; i < WRECK_TILES; i++) {
      const int32_t tx = x + WRECK_TILE_WIDTH * i;
      // Each of the 16 tiles is drawn only while its 64 px column and the wreck's y overlap the
      // screen.
      if (tx > -64 && tx < 640 && y > -512 && y < 480) DrawGraph(tx, y, SpriteHandle(STRIPS_WRECK + i), 1);
    }
  }
  SetDrawBrightness(255, 255, 255);
}
