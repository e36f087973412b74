// Short-lived visual objects: rising texts, numbers and sprites (PopupPool),
// sparks, fading particles, spinning sprites and shell casings (ShotPool),
// and the drifting sign of the area intro (SceneryPool).
//
// Every spawn returns the slot, or -1 when its pool is full (the effect is
// then simply missing). The update operations (declared with the others in
// battle/object_dispatch.h) move and age their object on every frame, draw
// it unless the 30-frames-per-second setting skips the frame, and free it
// when it ends. Only the drift sign waits while the world stands.
//
// Sparks draw random numbers on every frame they live, so how many sparks
// are in play changes every later random draw of the game.
#pragma once

#include <cstdint>

// A row of MenuTexts rising from (x, y) and fading out over 64 frames.
int SpawnTextPopup(int32_t x, int32_t y, int32_t textRow);
// A number of `places` digits followed by the digit cell 0, rising and
// fading out over 32 frames; highlight != 0 draws it pink.
int SpawnNumberPopup(int32_t x, int32_t y, int32_t value, int32_t places, int32_t highlight);
// A sprite that waits `delay` frames, then rises, grows and fades.
int SpawnSpritePopup(int32_t x, int32_t y, int32_t sprite, int32_t delay);

// An eight-cell spark flying at angle and speed (1/256 px per frame) with a
// random jitter; scale in tenths. Lives 16 frames.
int SpawnSpark(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t sprite, int32_t scale);
// A particle that flies straight, then grows and fades; scale in tenths.
// Lives 16 frames.
int SpawnFadeParticle(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t sprite, int32_t scale);
// A sprite that turns by turnStep and grows by scaleStep every frame
// (scale in hundredths), drawn additively, or subtractively for the Sub
// kind. Lives 32 frames.
int SpawnSpinSprite(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t sprite, int32_t scale,
                    int32_t scaleStep, int32_t turnStep);
int SpawnSpinSpriteSub(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t sprite, int32_t scale,
                       int32_t scaleStep, int32_t turnStep);
// A cartridge thrown up and to the left (side 0) or right (side 1), falling
// with the area's gravity until it leaves the field. `extra` is kept but
// not used.
int SpawnShellCasing(int32_t x, int32_t y, int32_t side, int32_t extra, int32_t sprite, int32_t scale);
// The sign that drifts left through the area intro and sinks away after
// time over; tag is kept but not used.
int SpawnDriftSign(int32_t x, int32_t y, int32_t tag);

// A ShotPool object of the type at (x, y), its position also kept in 1/256
// pixels, moving at angle and speed (1/256 px per frame); graphic is the
// sprite or kind. Only these fields are written: the caller writes its
// kind's own. The slot, or -1 when the pool is full.
int NewFixedShot(int32_t type, int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t graphic);
// Adds (dx, dy) to a ShotPool object's 1/256-pixel position and derives its
// whole-pixel position.
void MoveFixedShot(int slot, int32_t dx, int32_t dy);

// Sprite of the drift sign.
constexpr int32_t SPRITE_DRIFT_SIGN = 2095;
