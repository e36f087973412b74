// Enemy bullets (BulletPool, OBJ_ENEMY_BULLET): spawning, the volleys that
// fans, lines and sprays are made of, the per-frame flight with its motion
// patterns, grazing and hitting, the one way any enemy hazard hurts a player,
// and the drawing of all bullets in two passes.
#pragma once

#include <cstdint>

#include "battle/contacts.h"

constexpr int32_t BULLET_PATTERN_MASK = 0xff;   // flags: the motion pattern 0..255
constexpr int32_t BULLET_NO_GRAZE = 0x100;      // flags: the graze cooldown starts at 1000
constexpr int32_t FIRED_BULLET_HIT_RADIUS = 40; // squared pixels
constexpr int32_t BULLET_GRAZE_RADIUS = 4000;   // squared pixels
constexpr int32_t FIRED_BULLET_LIFE = 3000;   // -500 for every update off screen
constexpr int32_t HARMLESS_BULLET_LIFE = 15;
constexpr int32_t BULLET_GLOW_OFFSET = 128;     // sprite of the glow pass

// A bullet fired by the enemy in ActorPool slot owner (0: none). -1 after
// time over (nothing allocated) or when the pool is full.
int SpawnEnemyBullet(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t graphic, int32_t flags,
                     int32_t owner);
// The velocity from the slot's angle and speed.
void SetBulletVelocity(int slot);

// n bullets spacing units apart, centred on angle.
void FireBulletFan(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t graphic, int32_t flags, int32_t n,
                   int32_t spacing, int32_t owner);
// n bullets one behind the other: each 21/20 of the speed of the one before.
void FireBulletLine(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t graphic, int32_t flags, int32_t n,
                    int32_t owner);
// n bullets at random within spread around angle, at speed .. speed x 1.5,
// half of them (at random) with the sprite 16 further on. Three draws a bullet.
void FireBulletSpray(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t graphic, int32_t flags, int32_t n,
                     int32_t spread, int32_t owner);
// The same without the sprite variant: two draws a bullet.
void FireBulletSprayPlain(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t graphic, int32_t flags,
                          int32_t n, int32_t spread, int32_t owner);

// UpdateEnemyBullet(slot): battle/object_dispatch.h.
// Both passes over every live bullet; nothing on undrawn frames.
void DrawEnemyBullets();
