// The small arithmetic all moving objects share: squared distances, angles
// in 1024 units per turn (0 right, 256 down), one-unit turning, velocities
// from an angle and a speed, the play-field bounds, the player a hostile
// object aims at, ping-pong animation frames, the hanging chain, and the
// rank value PhaseLevel.
//
// Every angle is turned into radians with the one constant PI below (the
// single-precision value of pi widened to double), in double precision, and
// every product is truncated toward zero: replays depend on each rounding.
#pragma once

#include <cstdint>

constexpr double PI = 3.1415927410125732;
constexpr int32_t ANGLE_UNITS = 1024;
constexpr int32_t PHASE_LEVEL_MIN = 1;
constexpr int32_t PHASE_LEVEL_MAX = 21;

// Frames for which the HUD shows PhaseLevel after a change.
extern int32_t PhaseLevelShowTimer;

// (x1 - x2)^2 + (y1 - y2)^2 in wrapping 32-bit arithmetic.
int32_t GetDistanceSquared(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The angle 0..1023 from (x1, y1) toward (x2, y2); 0 toward itself.
int32_t GetAngleTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// a moved one unit toward b; not brought back into 0..1023 (1023 -> 1024,
// 0 -> -1). Exactly opposite: a unchanged.
int32_t TurnToward(int32_t a, int32_t b);
// v moved one unit toward target (unchanged there); TowardZero: toward 0.
inline int32_t OneToward(int32_t v, int32_t target) { return v < target ? v + 1 : v > target ? v - 1 : v; }
inline int32_t TowardZero(int32_t v) { return OneToward(v, 0); }
// Changes PhaseLevel within 1..21 and the difficulty's bounds; in eternal
// babel a fall is ignored.
void AddPhaseLevel(int32_t delta);
// Outside -32..672 x -32..512 (bounds included in the field).
bool IsOffScreen(int32_t x, int32_t y);
// True when the slot holds an OBJ_PLAYER with life above 0.
bool IsLivingPlayer(int32_t slot);
// Players whose slot holds an OBJ_PLAYER with life above 0.
int32_t CountLivingPlayers();
// The angle from (x, y) toward the living player to aim at (the higher
// score of two; player 2 on a tie); straight ahead when no one lives.
int32_t AimAtTargetPlayer(int32_t x, int32_t y);
// 256 <= a <= 768.
bool IsAngleLeftward(int32_t a);
// Frames 0, 1, 2, 1, ... each held for p frames (0 for p = 0).
int32_t GetPingPongFrame(int32_t t, int32_t p);

// Radians of an angle: a * PI / 512.
double AngleToRadians(int32_t angle);
// trunc(cos(radians(angle)) * length), trunc(sin(radians(angle)) * length):
// the velocity rule for a speed, and the offset at a radius.
int32_t CosLength(int32_t angle, double length);
int32_t SinLength(int32_t angle, double length);
// A velocity (1/256 px per frame) from an angle and a speed.
void VelocityFromAngle(int32_t angle, int32_t speed, int32_t* vx, int32_t* vy);

// A hanging, wobbling chain of last + 1 pieces from (x, y), started with
// depth 0; the deeper pieces are drawn first.
void DrawChain(int32_t x, int32_t y, int32_t heading, int32_t sprite, int32_t last, int32_t depth,
               int32_t step);
