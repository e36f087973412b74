// The scripted "good player" of the playtests and of the phase benchmark:
// each frame it reads the field as the game holds it (bullets by their
// velocity, enemies, laser rays) and picks the keys of its next frame: the
// move of nine (and SHOT held or let go, which slows it) that keeps it
// furthest from what comes in the next 18 frames, toward the enemy worth the
// most gems for the least moving, facing it; a bomb when it is cornered or
// hit. It uses no generator of the game's.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "battle/angles.h"
#include "battle/enemies/enemy_types.h"
#include "battle/players/player.h"
#include "battle/pools.h"

namespace playtest_player {

// Raw bits with the default key assignment.
constexpr uint32_t KEY_DOWN = 0x1, KEY_LEFT = 0x2, KEY_RIGHT = 0x4, KEY_UP = 0x8;
constexpr uint32_t KEY_SHOT = 0x10, KEY_BOMB = 0x40, KEY_FLIP = 0x800;

struct GoodPlayer {
  int shotHeld = 0;        // frames SHOT has been held
  int continueTap = 0;
  bool flipPressed = false;
};

namespace detail {

inline auto& A = ActorPool.field;
inline auto& B = BulletPool.field;
inline auto& S = ShotPool.field;

inline int32_t MyPlayer() {
  const int32_t slot = PlayerSlots[0];
  return slot > 0 && slot < ACTOR_SLOTS && A[PLAYER_TYPE][slot] == OBJ_PLAYER ? slot : 0;
}

struct Threat {
  double x, y, vx, vy, r2;
};

// What may hit the player in the coming frames: bullets (by their velocity),
// enemies (as they move, a little wider), the points of lasers.
inline void GatherThreats(std::vector<Threat>& out) {
  out.clear();
  for (int b = 0; b < BULLET_SLOTS; ++b) {
    if (B[BULLET_TYPE][b] != OBJ_ENEMY_BULLET || B[BULLET_HIT_RADIUS][b] <= 0) continue;
    out.push_back({B[BULLET_FIX_X][b] / 256.0, B[BULLET_FIX_Y][b] / 256.0, B[BULLET_VEL_X][b] / 256.0,
                   B[BULLET_VEL_Y][b] / 256.0, 13.0 * 13.0});
  }
  for (int s = 0; s < ACTOR_SLOTS; ++s) {
    const int32_t type = A[ACTOR_TYPE][s];
    if (!IsEnemyTypeCode(type) || A[ACTOR_HIT_RADIUS][s] <= 0) continue;
    const bool missile = type == OBJ_ENEMY_MISSILE;
    const double vx = missile ? A[ACTOR_VEL_X][s] / 256.0 : A[ACTOR_VEL_X][s];
    const double vy = missile ? A[ACTOR_VEL_Y][s] / 256.0 : A[ACTOR_VEL_Y][s];
    out.push_back({static_cast<double>(A[ACTOR_POS_X][s]), static_cast<double>(A[ACTOR_POS_Y][s]), vx, vy, 30.0 * 30.0});
  }
  for (int s = 0; s < SHOT_SLOTS; ++s) {
    if (S[SHOT_TYPE][s] != OBJ_ENEMY_LASER) continue;
    const double ox = S[SHOT_POS_X][s], oy = S[SHOT_POS_Y][s];
    const double sx = S[SHOT_VEL_X][s] / 256.0, sy = S[SHOT_VEL_Y][s] / 256.0;
    for (int i = S[SHOT_TAIL_INDEX][s]; i <= S[SHOT_AGE][s] + 8; i += 2)
      out.push_back({ox + sx * i, oy + sy * i, 0.0, 0.0, 20.0 * 20.0});
  }
}

// The enemy to shoot: the most gems for the least moving (level with it),
// power wheels first; the player faces it from some 220 pixels away. With no
// enemy about it waits on the left, where the gems drift by, and it leans
// toward gems that would pass out of its reach.
inline void ChooseTarget(int32_t me, double& tx, double& ty, bool& faceLeft) {
  const double px = A[PLAYER_POS_X][me], py = A[PLAYER_POS_Y][me];
  tx = 120;
  ty = 240;
  faceLeft = false;
  double best = 1e18;
  for (int s = 0; s < ACTOR_SLOTS; ++s) {
    const int32_t type = A[ACTOR_TYPE][s];
    if (!IsEnemyTypeCode(type) || A[ACTOR_HIT_RADIUS][s] <= 0) continue;
    const double ex = A[ACTOR_POS_X][s], ey = A[ACTOR_POS_Y][s];
    if (ex < 8 || ex > 632 || ey < 8 || ey > 472) continue;
    double value = 1 + EnemyTypeOf(type).sizeClass;
    if (type == 570 || type == 580) value += 30;
    const double d = std::abs(ey - py) + 0.25 * std::abs(ex - px) - 12 * value;
    if (d >= best) continue;
    best = d;
    faceLeft = ex < px;
    tx = faceLeft ? std::clamp(ex + 220, 280.0, 600.0) : std::clamp(ex - 220, 40.0, 360.0);
    ty = ey;
  }
  for (int g = 0; g < SHOT_SLOTS; ++g) {
    if (S[SHOT_TYPE][g] != OBJ_GEM) continue;
    const double gx = S[SHOT_POS_X][g], gy = S[SHOT_POS_Y][g];
    if (gx > px && std::abs(gy - py) > 100 && std::abs(gy - py) < 260) {
      ty = (ty + gy) / 2;
      break;
    }
  }
}

}  // namespace detail

// The keys of player 1's next frame.
inline uint32_t GoodInput(GoodPlayer& run) {
  using namespace detail;
  const int32_t me = MyPlayer();
  if (!me || A[PLAYER_LIFE][me] <= 0) {
    run.shotHeld = 0;
    return (++run.continueTap % 2 ? KEY_SHOT : 0);   // taps SHOT: continues when offered
  }
  static std::vector<Threat> threats;
  GatherThreats(threats);
  double tx, ty;
  bool faceLeft;
  ChooseTarget(me, tx, ty, faceLeft);
  const double px = A[PLAYER_POS_X][me], py = A[PLAYER_POS_Y][me];
  static const int CHARACTER_SPEED[4] = {6, 6, 4, 8};
  const int character = A[PLAYER_CHARACTER][me];
  const double fast = CHARACTER_SPEED[character >= 0 && character <= 3 ? character : 1];
  constexpr int LOOKAHEAD = 18;

  struct Move { int dx, dy; bool shoot; };
  double bestCost = 1e18;
  Move best{0, 0, true};
  double bestDanger = 0;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      for (bool shoot : {true, false}) {
        // Holding SHOT slows the player after 15 frames.
        const double speed = shoot && run.shotHeld > 15 ? std::max(2.0, fast - (run.shotHeld - 14) / 5) : fast;
        double danger = 0;
        for (int k = 1; k <= LOOKAHEAD; ++k) {
          double x = px + dx * speed * k, y = py + dy * speed * k;
          x = std::clamp(x, 4.0, 632.0);
          y = std::clamp(y, 4.0, 472.0);
          for (const Threat& t : threats) {
            const double ex = t.x + t.vx * k - x, ey = t.y + t.vy * k - y;
            const double d2 = ex * ex + ey * ey;
            if (d2 < t.r2) danger += (LOOKAHEAD + 1 - k) * (LOOKAHEAD + 1 - k) * (1.0 - d2 / t.r2 + 0.2);
          }
        }
        const double nx = px + dx * speed * 8, ny = py + dy * speed * 8;
        double cost = danger * 100.0;
        cost += 0.5 * std::abs(nx - tx) + 1.2 * std::abs(ny - ty);
        if (nx < 16 || nx > 624 || ny < 16 || ny > 464) cost += 400;
        if (!shoot) cost += 8;    // rather keep shooting
        if (cost < bestCost) {
          bestCost = cost;
          best = Move{dx, dy, shoot};
          bestDanger = danger;
        }
      }
    }
  }
  uint32_t keys = 0;
  if (best.dx < 0) keys |= KEY_LEFT;
  if (best.dx > 0) keys |= KEY_RIGHT;
  if (best.dy < 0) keys |= KEY_UP;
  if (best.dy > 0) keys |= KEY_DOWN;
  if (best.shoot) keys |= KEY_SHOT;
  run.shotHeld = best.shoot ? run.shotHeld + 1 : 0;
  // Turning is a press: one frame down, the next up.
  const bool facingLeft = A[PLAYER_FACING][me] == 1;
  if (facingLeft != faceLeft && !run.flipPressed) keys |= KEY_FLIP;
  run.flipPressed = (keys & KEY_FLIP) != 0;
  // Cornered: a hit is coming within a few frames whatever it does.
  if (bestDanger > 300.0 * 0.2 && A[PLAYER_INVULNERABLE][me] < 1) keys |= KEY_BOMB;
  if (A[PLAYER_HIT_COUNTDOWN][me] > 0) keys |= KEY_BOMB;   // the counter bomb
  return keys;
}


}  // namespace playtest_player
