/*
 * Spawns and steps the short-lived effects: rising popups in PopupPool, particles in ShotPool and
 * the drift sign in SceneryPool. A spawn allocates a slot and writes only its kind's fields. Each
 * update takes the age from before this frame's increment, moves the object, and frees it once its
 * life is over or it leaves the screen; it returns before drawing, and draws only on frames that
 * are not skipped. ShotPool objects move through NewFixedShot and MoveFixedShot, which keep a
 * 1/256-pixel position in the FIX fields and derive whole pixels from it, so all their velocities
 * are in 1/256 px per frame.
 */
#include "battle/popups.h"

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/area/background.h"
#include "battle/game_state.h"
#include "battle/object_dispatch.h"
#include "battle/pools.h"
#include "platform/platform.h"
#include "shell/bitmap_font.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"
#include "shell/menu_texts.h"
#include "shell/random.h"

namespace {

// These are references to the pool arrays, so Popup[field][slot] writes straight into PopupPool.
auto& Popup = PopupPool.field;
auto& Shot = ShotPool.field;

// Popups rise one pixel a frame.
constexpr int32_t POPUP_RISE = 1;
// Lives, by the age before the frame's increment.
constexpr int32_t SPARK_LAST_AGE = 15;
// A particle is freed on the update whose prior age is 16, so it is drawn at ages 0..15, which
// makes 16 frames.
constexpr int32_t FADE_PARTICLE_LAST_AGE = 15;
// From age 8 the alpha falls by 24 and the scale grows by one tenth per frame. At age 15, k is 8,
// so the alpha is 63 and the scale is 8 larger.
constexpr int32_t FADE_PARTICLE_FADE_AGE = 7;
// The alpha is 255 - 8 * age, which gives 7 at the last drawn age, 31.
constexpr int32_t SPIN_SPRITE_LAST_AGE = 31;
constexpr int32_t SPRITE_POPUP_LAST_AGE = 64;
// The alpha rises by 8 per frame, capped at 255, and from age 49 it falls by 16 per frame. At age
// 56 it is 255 - 128 = 127.
constexpr int32_t SPRITE_POPUP_FADE_AGE = 48;
// Up to age 8 the alpha falls by 4 per frame (223 at age 8); after that it falls by 8 (183 at age
// 9). Age 32 gives -1, so the popup is drawn for 32 frames.
constexpr int32_t NUMBER_POPUP_FAST_FADE_AGE = 8;
// Brightness of a highlighted number popup.
constexpr int HIGHLIGHT_R = 255, HIGHLIGHT_G = 0, HIGHLIGHT_B = 127;
// The drift sign moves left by this many pixels on each frame the world runs.
constexpr int32_t DRIFT_SIGN_STEP = 4;

// Spawns write only the fields their kind uses: a freed slot is all zeros,
// and a word left in it since (a stale target) stays for the new object.
int NewPopup(int32_t type, int32_t x, int32_t y) {
  const int slot = AllocPopupObject();
  if (slot < 0) return -1;
  Popup[POPUP_TYPE][slot] = type;
  Popup[POPUP_POS_X][slot] = x;
  Popup[POPUP_POS_Y][slot] = y;
  return slot;
}

// The age before this frame's increment; the field is incremented.
int32_t StepAge(int32_t& age) {
  // Example: a field holding 0 returns 0 and becomes 1, so the first update works with age 0.
  const int32_t before = age;
  age += 1;
  return before;
}

bool ShotOffScreen(int slot) { return IsOffScreen(Shot[SHOT_POS_X][slot], Shot[SHOT_POS_Y][slot]); }

void UpdateSpinSpriteWith(int slot, int blend) {
  const int32_t age = StepAge(Shot[SHOT_AGE][slot]);
  Shot[SHOT_ANGLE][slot] += Shot[SHOT_ANGLE_DELTA][slot];
  Shot[SHOT_SCALE][slot] += Shot[SHOT_SCALE_DELTA][slot];
  // The move comes before the life and screen check, so the check sees the new position.
  MoveFixedShot(slot, Shot[SHOT_VEL_X][slot], Shot[SHOT_VEL_Y][slot]);
  if (age > SPIN_SPRITE_LAST_AGE || ShotOffScreen(slot)) {
    FreeShotObject(slot);
    return;
  }
  if (IsSkippedDrawFrame()) return;
  SetBlend(blend, 255 - 8 * age);
  // The scale is in hundredths: 150 draws at 1.5.
  DrawRotaGraph(Shot[SHOT_POS_X][slot], Shot[SHOT_POS_Y][slot], Shot[SHOT_SCALE][slot] * 0.01,
                AngleToRadians(Shot[SHOT_ANGLE][slot]), SpriteHandle(Shot[SHOT_GRAPHIC][slot]), 1);
}

}  // namespace

int NewFixedShot(int32_t type, int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t graphic) {
  const int slot = AllocShotObject();
  if (slot < 0) return -1;
  Shot[SHOT_TYPE][slot] = type;
  Shot[SHOT_POS_X][slot] = x;
  Shot[SHOT_POS_Y][slot] = y;
  // Example: x = 100 is stored as 25600, and MoveFixedShot divides by 256 to get 100 back.
  Shot[SHOT_FIX_X][slot] = x * 256;
  Shot[SHOT_FIX_Y][slot] = y * 256;
  Shot[SHOT_ANGLE][slot] = angle;
  Shot[SHOT_SPEED][slot] = speed;
  Shot[SHOT_GRAPHIC][slot] = graphic;
  // VelocityFromAngle fills SHOT_VEL_X and SHOT_VEL_Y from the angle and speed.
  VelocityFromAngle(angle, speed, &Shot[SHOT_VEL_X][slot], &Shot[SHOT_VEL_Y][slot]);
  return slot;
}

void MoveFixedShot(int slot, int32_t dx, int32_t dy) {
  Shot[SHOT_FIX_X][slot] += dx;
  Shot[SHOT_FIX_Y][slot] += dy;
  // Integer division truncates toward zero: a fixed x of -300 gives -1, and -1 gives 0.
  Shot[SHOT_POS_X][slot] = Shot[SHOT_FIX_X][slot] / 256;
  Shot[SHOT_POS_Y][slot] = Shot[SHOT_FIX_Y][slot] / 256;
}

// ---------------------------------------------------------------------------
// Popups
// ---------------------------------------------------------------------------

int SpawnTextPopup(int32_t x, int32_t y, int32_t textRow) {
  const int slot = NewPopup(OBJ_TEXT_POPUP, x, y);
  // The row is stored unchecked; the update checks its range before drawing.
  if (slot >= 0) Popup[POPUP_CONTENT][slot] = textRow;
  return slot;
}

int SpawnNumberPopup(int32_t x, int32_t y, int32_t value, int32_t places, int32_t highlight) {
  const int slot = NewPopup(OBJ_NUMBER_POPUP, x, y);
  if (slot < 0) return -1;
  Popup[POPUP_CONTENT][slot] = value;
  Popup[POPUP_NUMBER_STYLE][slot] = places;
  // The update treats any nonzero value as highlighted.
  if (highlight != 0) Popup[POPUP_HIGHLIGHT][slot] += 1;
  return slot;
}

int SpawnSpritePopup(int32_t x, int32_t y, int32_t sprite, int32_t delay) {
  const int slot = NewPopup(OBJ_SPRITE_POPUP, x, y);
  if (slot < 0) return -1;
  Popup[POPUP_CONTENT][slot] = sprite;
  // A negative age delays the start. With delay 5 the age is -5, the update returns early for ages
  // -5..-1, and the popup starts at age 0.
  Popup[POPUP_AGE][slot] = -delay;
  return slot;
}

void UpdateTextPopup(int slot) {
  const int32_t age = StepAge(Popup[POPUP_AGE][slot]);
  const int32_t y = Popup[POPUP_POS_Y][slot];
  // Drawing uses y from before the rise, so the first frame appears at the spawn height.
  Popup[POPUP_POS_Y][slot] = y - POPUP_RISE;
  // Age 63 gives an alpha of 3 and age 64 gives -1, which is 64 drawn frames.
  const int32_t alpha = 255 - 4 * age;
  if (alpha < 1) {
    FreePopupObject(slot);
    return;
  }
  if (IsSkippedDrawFrame()) return;
  const int32_t row = Popup[POPUP_CONTENT][slot];
  SetBlend(BLEND_ALPHA, alpha);
  // An out-of-range row is still aged and freed; it just draws nothing.
  if (row >= 0 && row < MENU_TEXT_ROWS) DrawText(Popup[POPUP_POS_X][slot], y, MenuTexts[row]);
}

void UpdateNumberPopup(int slot) {
  const int32_t age = StepAge(Popup[POPUP_AGE][slot]);
  const int32_t y = Popup[POPUP_POS_Y][slot];
  Popup[POPUP_POS_Y][slot] = y - POPUP_RISE;
  const int32_t alpha = age > NUMBER_POPUP_FAST_FADE_AGE ? 255 - 8 * age : 255 - 4 * age;
  if (alpha < 1) {
    FreePopupObject(slot);
    return;
  }
  if (IsSkippedDrawFrame()) return;
  const bool highlighted = Popup[POPUP_HIGHLIGHT][slot] != 0;
  if (highlighted) SetDrawBrightness(HIGHLIGHT_R, HIGHLIGHT_G, HIGHLIGHT_B);
  SetBlend(BLEND_ALPHA, alpha);
  DrawNumberWithIcon(Popup[POPUP_POS_X][slot], y, Popup[POPUP_CONTENT][slot], Popup[POPUP_NUMBER_STYLE][slot], 0);
  // Brightness goes back to white so later draws are not tinted.
  if (highlighted) SetDrawBrightness(255, 255, 255);
}

void UpdateSpritePopup(int slot) {
  const int32_t age = StepAge(Popup[POPUP_AGE][slot]);
  if (age < 0) return;  // still waiting: neither moved nor drawn
  const int32_t y = Popup[POPUP_POS_Y][slot];
  Popup[POPUP_POS_Y][slot] = y - POPUP_RISE;
  if (age > SPRITE_POPUP_LAST_AGE) {
    FreePopupObject(slot);
    return;
  }
  if (IsSkippedDrawFrame()) return;
  // The alpha reaches 248 at age 31 and hits the 255 cap at age 32.
  int32_t alpha = 8 * age < 255 ? 8 * age : 255;
  if (age > SPRITE_POPUP_FADE_AGE) alpha -= 16 * (age - SPRITE_POPUP_FADE_AGE);
  SetBlend(BLEND_ALPHA, alpha);
  // The sprite's size follows its alpha: alpha 127 gives 49 percent, a scale of 0.49.
  const int32_t percent = alpha * 100 / 255;
  DrawRotaGraph(Popup[POPUP_POS_X][slot], y, percent * 0.01, 0.0, SpriteHandle(Popup[POPUP_CONTENT][slot]), 1);
}

// ---------------------------------------------------------------------------
// Particles
// ---------------------------------------------------------------------------

namespace {

int NewParticle(int32_t type, int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t sprite, int32_t scale) {
  const int slot = NewFixedShot(type, x, y, angle, speed, sprite);
  if (slot >= 0) Shot[SHOT_SCALE][slot] = scale;
  return slot;
}

}  // namespace

int SpawnSpark(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t sprite, int32_t scale) {
  return NewParticle(OBJ_SPARK, x, y, angle, speed, sprite, scale);
}

int SpawnFadeParticle(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t sprite, int32_t scale) {
  return NewParticle(OBJ_FADE_PARTICLE, x, y, angle, speed, sprite, scale);
}

int SpawnSpinSprite(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t sprite, int32_t scale,
                    int32_t scaleStep, int32_t turnStep) {
  const int slot = NewParticle(OBJ_SPIN_SPRITE, x, y, angle, speed, sprite, scale);
  if (slot < 0) return -1;
  Shot[SHOT_SCALE_DELTA][slot] = scaleStep;
  Shot[SHOT_ANGLE_DELTA][slot] = turnStep;
  return slot;
}

int SpawnSpinSpriteSub(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t sprite, int32_t scale,
                       int32_t scaleStep, int32_t turnStep) {
  const int slot = SpawnSpinSprite(x, y, angle, speed, sprite, scale, scaleStep, turnStep);
  // The type is overwritten after the spawn, so the Sub kind shares every field and differs only
  // in its update's subtractive blend.
  if (slot >= 0) Shot[SHOT_TYPE][slot] = OBJ_SPIN_SPRITE_SUB;
  return slot;
}

int SpawnShellCasing(int32_t x, int32_t y, int32_t side, int32_t extra, int32_t sprite, int32_t scale) {
  const int slot = NewParticle(OBJ_SHELL_CASING, x, y, 0, 0, sprite, scale);
  if (slot < 0) return -1;
  Shot[SHOT_SPEED][slot] = extra;
  // Side 0 gives -512 and side 1 gives 512, which is 2 px per frame either way.
  Shot[SHOT_VEL_X][slot] = side * 1024 - 512;
  // One random draw per casing. A rise of 0 gives a vertical speed of -768, or 3 px per frame.
  const int32_t rise = GetRandomInt(256);
  Shot[SHOT_VEL_Y][slot] = rise - 768;
  return slot;
}

void UpdateSpark(int slot) {
  const int32_t age = StepAge(Shot[SHOT_AGE][slot]);
  // This draw and the jitter draws happen before the skip check, so the number of random draws
  // does not depend on the frame pacing. A spark with speed 0 makes only this one draw per frame.
  const int32_t turn = GetRandomInt(1024);
  if (Shot[SHOT_SPEED][slot] != 0) {
    const int32_t jitterX = GetRandomInt(5) - 2;
    // The jitter is multiplied by 256, so it moves the spark in whole pixels.
    Shot[SHOT_FIX_X][slot] += Shot[SHOT_VEL_X][slot] + jitterX * 256;
    const int32_t jitterY = GetRandomInt(5) - 2;
    Shot[SHOT_FIX_Y][slot] += Shot[SHOT_VEL_Y][slot] + jitterY * 256;
  }
  // The fixed position was already updated above; this call only derives the whole-pixel position.
  MoveFixedShot(slot, 0, 0);
  if (age > SPARK_LAST_AGE || ShotOffScreen(slot)) {
    FreeShotObject(slot);
    return;
  }
  if (IsSkippedDrawFrame()) return;
  SetBlend(BLEND_ADD, 255);
  // age / 2 runs 0..7 over ages 0..15 and picks one of eight sprite cells. The scale is in tenths:
  // 10 draws at 1.0.
  DrawRotaGraph(Shot[SHOT_POS_X][slot], Shot[SHOT_POS_Y][slot], Shot[SHOT_SCALE][slot] * 0.1, turn * PI / 1024,
                SpriteHandle(Shot[SHOT_GRAPHIC][slot] + age / 2), 1);
}

void UpdateFadeParticle(int slot) {
  const int32_t age = StepAge(Shot[SHOT_AGE][slot]);
  MoveFixedShot(slot, Shot[SHOT_VEL_X][slot], Shot[SHOT_VEL_Y][slot]);
  if (age > FADE_PARTICLE_LAST_AGE || ShotOffScreen(slot)) {
    FreeShotObject(slot);
    return;
  }
  if (IsSkippedDrawFrame()) return;
  int32_t alpha = 255;
  int32_t scale = Shot[SHOT_SCALE][slot];
  if (age > FADE_PARTICLE_FADE_AGE) {
    const int32_t k = age - FADE_PARTICLE_FADE_AGE;
    alpha = 255 - 24 * k;
    scale += k;
  }
  SetBlend(BLEND_ADD, alpha);
  DrawRotaGraph(Shot[SHOT_POS_X][slot], Shot[SHOT_POS_Y][slot], scale * 0.1, AngleToRadians(Shot[SHOT_ANGLE][slot]),
                SpriteHandle(Shot[SHOT_GRAPHIC][slot] + age / 2), 1);
  // The blend is set back to full additive after the faded draw.
  SetBlend(BLEND_ADD, 255);
}

void UpdateSpinSprite(int slot) { UpdateSpinSpriteWith(slot, BLEND_ADD); }
void UpdateSpinSpriteSub(int slot) { UpdateSpinSpriteWith(slot, BLEND_SUB); }

void UpdateShellCasing(int slot) {
  const int32_t age = StepAge(Shot[SHOT_AGE][slot]);
  MoveFixedShot(slot, Shot[SHOT_VEL_X][slot], Shot[SHOT_VEL_Y][slot]);
  // Gravity is added after the move, so it first acts on the second frame. The casing has no age
  // limit and is freed only off screen.
  Shot[SHOT_VEL_Y][slot] += 64 * Gravity;
  if (ShotOffScreen(slot)) {
    FreeShotObject(slot);
    return;
  }
  if (IsSkippedDrawFrame()) return;
  SetBlend(BLEND_NONE, 255);
  // The rotation angle reaches PI at age 64, so a full turn takes 128 frames.
  DrawRotaGraph(Shot[SHOT_POS_X][slot], Shot[SHOT_POS_Y][slot], Shot[SHOT_SCALE][slot] * 0.1, age * PI / 64,
                SpriteHandle(Shot[SHOT_GRAPHIC][slot]), 1);
}

// ---------------------------------------------------------------------------
// Drift sign
// ---------------------------------------------------------------------------

int SpawnDriftSign(int32_t x, int32_t y, int32_t tag) {
  const int slot = AllocSceneryObject();
  if (slot < 0) return -1;
  auto& f = SceneryPool.field;
  f[SCENERY_TYPE][slot] = OBJ_DRIFT_SIGN;
  f[SCENERY_POS_X][slot] = x;
  f[SCENERY_POS_Y][slot] = y;
  // The tag goes into SCENERY_SCALE, which the update never reads.
  f[SCENERY_SCALE][slot] = tag;
  return slot;
}

void UpdateDriftSign(int slot) {
  auto& f = SceneryPool.field;
  // The age is stepped only while the world runs, so the fade-in pauses along with it.
  const int32_t age = f[SCENERY_AGE][slot];
  const int32_t x = f[SCENERY_POS_X][slot];
  // Age 16 gives 256, which is capped to 255.
  int32_t alpha = 16 * age < 255 ? 16 * age : 255;
  const int ctrl = AreaControllerSlot;
  // The controller slot is checked against the actor range before its time limit is read.
  if (ctrl > 0 && ctrl < ACTOR_SLOTS) {
    const int32_t over = AreaTimer - ActorPool.field[CTRL_TIME_LIMIT][ctrl];
    // Example: 4 frames past the limit gives an alpha of 255 - 64 = 191.
    if (over > 0) alpha -= 16 * over;
  }
  if (WorldRunning) {
    f[SCENERY_AGE][slot] = age + 1;
    f[SCENERY_POS_X][slot] = x - DRIFT_SIGN_STEP;
    // The test uses x from before the step, and the sign is freed only while the world runs.
    if (x < -32 || alpha < 0) {
      FreeSceneryObject(slot);
      return;
    }
  }
  if (IsSkippedDrawFrame()) return;
  SetBlend(BLEND_ALPHA, alpha);
  // The sign sinks as it fades: an alpha of 191 draws it 8 px lower.
  DrawGraph(x, f[SCENERY_POS_Y][slot] + (255 - alpha) / 8, SpriteHandle(SPRITE_DRIFT_SIGN), 1);
}
