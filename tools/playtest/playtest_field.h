// What the playtest's skilled player sees of a frame: its own player, the
// hazards that may hit it in the coming frames (bullets played out by their
// motion patterns as the game's bullet update moves them, offspring of
// splits included; laser rays as they grow; enemies whose program hurts on
// touch; gravity wells), the enemies it may shoot, and the gems. Read
// straight from the pools after a frame's updates; the one thing a pool
// does not hold, where an enemy was a frame ago, comes from the player's own
// memory of the frame before. Nothing here draws a number from the game's
// generator or changes the game.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "battle/angles.h"
#include "battle/area/area_controller.h"
#include "battle/enemies/enemy_types.h"
#include "battle/game_state.h"
#include "battle/players/familiars.h"
#include "battle/players/player_shots.h"
#include "battle/pools.h"
#include "battle/script_ops.h"

namespace playtest_player {

// The play field the player keeps to.
constexpr double FIELD_LEFT = 4, FIELD_RIGHT = 632, FIELD_TOP = 4, FIELD_BOTTOM = 472;
// Frames the player looks ahead.
constexpr int LOOKAHEAD = 16;

// A round hazard, where it will be in each of the coming frames (frame 0:
// now); it exists from frame `from` to frame `to`.
struct Hazard {
  std::array<float, LOOKAHEAD + 1> x, y;
  float radius;           // a hit when nearer than this
  int from, to;
};

// A laser ray: its live points are origin + step * (i + 1) for i in
// [from, to); the tip grows by a point every frame, the tail end retracts by
// one once the ray has let go of its owner, and while it holds on its origin
// moves with the owner.
struct LaserRay {
  double ox, oy, ovx, ovy, sx, sy;
  int from, to;
  bool retracting;
  double radius;
};

// An enemy as the player weighs it.
struct Foe {
  int slot;
  int32_t type, serial;
  double x, y, vx, vy;
  int32_t hp, maxHp, hitRadiusSq, sizeClass;
  bool armoured;          // shots only spark on it
};

struct GemSeen {
  double x, y;
  int32_t kind, target;
};

// The player's own object, as this frame left it.
struct Self {
  int slot = 0;
  double x = 0, y = 0;
  int32_t character = 1, weapon = 0, life = 0, mana = 0, gauge = 0, charge = 0, modeTimer = 0;
  int32_t invulnerable = 0, hitCountdown = 0, shotCooldown = 0, facing = 0, manaCooldown = 0;
  int32_t slowHold = 0, vx = 0, vy = 0;
};

// What the player remembers of the previous frame, slot by slot (a slot
// whose serial changed is a new object).
struct FrameMemory {
  struct ActorSeen { int32_t serial = -1, x = 0, y = 0; };
  std::array<ActorSeen, ACTOR_SLOTS> actors{};
};

struct Field {
  Self me;
  std::vector<Hazard> hazards;
  std::vector<LaserRay> lasers;
  std::vector<Foe> foes;
  std::vector<GemSeen> gems;
  std::array<int, ACTOR_SLOTS> foeAt{};   // index into foes by slot, -1 none
  int familiarSlot = 0;
  int32_t areaTimer = 0, timeLimit = 0, breakQuota = 0;
  int bullets = 0;
};

namespace field_detail {

inline auto& A = ActorPool.field;
inline auto& B = BulletPool.field;
inline auto& S = ShotPool.field;
inline auto& P = PopupPool.field;

// Whether the enemy's current program instruction hurts on touch.
inline bool TouchesNow(int slot) {
  const int32_t pc = A[ACTOR_SCRIPT_PC][slot];
  const int32_t record = pc / 4;
  if (pc < 0 || record >= EnemyScriptRecords) return false;
  return (EnemyScriptTable[record].op & EOP_CONTACT_FLAG) != 0;
}

// A bullet as its update moves it: the fixed-point position, the velocity,
// the angle and speed its motion pattern works on.
struct BulletState {
  int32_t fx, fy, vx, vy, angle, speed, startSpeed, aim, level, pattern, age, steps, graphic;
};

inline void SetVelocity(BulletState& b) {
  b.vx = CosLength(b.angle, b.speed);
  b.vy = SinLength(b.angle, b.speed);
}

inline BulletState NewBullet(int32_t x, int32_t y, int32_t angle, int32_t speed, int32_t flags, int32_t level,
                             int32_t graphic) {
  BulletState b{x * 256, y * 256, 0, 0, angle, speed, speed, AimAtTargetPlayer(x, y), level, flags & 0xFF, 0, 0,
                graphic};
  SetVelocity(b);
  return b;
}

// One update of a bullet's motion, as the game runs it (the new bullets of
// a split or burst go to `born`); false when the bullet is gone.
inline bool StepBullet(BulletState& b, std::vector<BulletState>* born) {
  const int32_t age0 = b.age;
  b.age += 1;
  b.fx += b.vx;
  b.fy += b.vy;
  const int32_t x = b.fx / 256, y = b.fy / 256;
  const int32_t L = b.level;
  bool changed = false;
  switch (b.pattern) {
    case 1:
      if (age0 == 16 || age0 == 32 || age0 == 48) { b.speed /= 2; changed = true; }
      break;
    case 2: case 3:
      if (x > 16 && y > 32 && y < 448) {
        const int32_t turn = b.pattern == 2 ? 2 * L : -2 * L, r = age0 % 160;
        if (r > 10 && r < 50) b.angle += turn;
        if (r > 60 && r < 100) b.angle -= turn;
        changed = true;
      }
      break;
    case 4: {
      const int32_t r = age0 % 40;
      b.angle += r < 10 ? -L : r < 30 ? L : -L;
      changed = true;
      break;
    }
    case 5:
      if (age0 > 16 && age0 < 80) { b.speed -= 32; changed = true; }
      break;
    case 6: case 7: {
      const int32_t sign = b.pattern == 6 ? 1 : -1;
      b.angle += (age0 > 30 && age0 < 60) ? sign * L : sign;
      changed = true;
      break;
    }
    case 8: case 10: {
      const int32_t vy0 = b.vy;
      b.vx += b.pattern == 8 ? 4 : -4;
      if (age0 % 4 == 0) b.vy = vy0 * 19 / 20;
      break;
    }
    case 9:
      if (b.steps < 1) {
        if (x < 0) { b.angle = 0; changed = true; }
        if (x > 640) { b.angle = 512; changed = true; }
        if (y < 0) { b.angle = 256; changed = true; }
        if (y > 480) { b.angle = 768; changed = true; }
      }
      break;
    case 11: case 12:
      if (age0 > 30) { b.angle += b.pattern == 11 ? 1 : -1; changed = true; }
      break;
    case 13:
      if (age0 > 60) {
        const int32_t r = (age0 - 60) % 120, t = 2 * L + 30;
        if (r > 9 && r < 20) { b.speed = b.startSpeed * (19 - r) / 16; changed = true; }
        if (r > t && r < t + 11) { b.speed = b.startSpeed * (r - t) / 16; changed = true; }
      }
      break;
    case 14: case 15: case 16:
      if (age0 == 40) {
        const int32_t q = (b.pattern == 15 && L < 10) ? 17 : b.pattern + 1;
        if (born && AreaClockNow() < AreaTimeLimit()) {
          born->push_back(NewBullet(x, y, b.angle + 256, b.speed, q, L, b.graphic));
          born->push_back(NewBullet(x, y, b.angle + 768, b.speed, q, L, b.graphic));
        }
        return false;
      }
      break;
    case 18: case 19: {
      const int32_t turn = 12 - PhaseLevel / 7;
      b.angle += b.pattern == 18 ? turn : -turn;
      SetVelocity(b);
      b.steps += 1;
      const int32_t push = 800 + 8 * L;
      b.fx += CosLength(b.aim, push);
      b.fy += SinLength(b.aim, push);
      return true;
    }
    case 20:
      if (age0 < 60) {
        if (b.speed > 0) b.speed -= L;
        changed = true;
      }
      if (age0 == 60) b.angle = AimAtTargetPlayer(x, y);
      if (age0 >= 60) { b.speed += L; changed = true; }
      break;
    case 21: case 22:
      if (age0 > 16) {
        const int32_t q = PhaseLevel / 3;
        if (age0 < 32) b.angle += b.pattern == 21 ? q + 3 : -(q + 3);
        if (age0 > 31 && age0 < 48) {
          const int32_t target = AimAtTargetPlayer(x, y);
          for (int32_t i = 0; i < q + 1; ++i) b.angle = TurnToward(b.angle, target);
          b.speed += 8;
        }
        changed = true;
      }
      break;
    case 23:
      if (age0 < 90) { b.speed = age0 < 60 ? 0 : (age0 - 59) * b.startSpeed / 30; changed = true; }
      break;
    case 24:
      if (age0 == 20) { b.angle = x > 320 ? 0 : 512; changed = true; }
      break;
    case 25:
      if (age0 > 14) { b.speed = 0; changed = true; }
      break;
    case 26: case 27:
      if (age0 > 15) {
        if (age0 < 32) {
          b.angle += b.pattern == 26 ? 10 : -10;
          b.speed = b.startSpeed * std::max(22 - age0, 0) / 10;
        } else if (age0 < 40) {
          b.speed += b.startSpeed / 16;
        }
        changed = true;
      }
      break;
    case 28:
      if (age0 > 89 && age0 < 102) b.speed -= b.startSpeed / 6;
      if (age0 > 155 && age0 < 168) b.speed += b.startSpeed / 6;
      changed = true;
      break;
    case 29:
      if (age0 > 15) {
        if (age0 < 32) { b.speed = b.startSpeed * std::max(22 - age0, 0) / 10; changed = true; }
        if (age0 == 40) {
          if (born && AreaClockNow() < AreaTimeLimit()) {
            for (int32_t side : {256, 768}) {
              int32_t speed = 768 + 32 * L;
              for (int i = 0; i < 6; ++i) {
                born->push_back(NewBullet(x, y, b.angle + side, speed, 0, L, b.graphic));
                speed = speed * 21 / 20;
              }
            }
          }
          return false;
        }
      }
      break;
    default:
      break;
  }
  if (changed) {
    SetVelocity(b);
    b.steps += 1;
  }
  return true;
}

// Plays a bullet out over the look-ahead into hazards, its offspring too.
inline void PlayOutBullet(BulletState b, int from, int frozen, float radius, std::vector<Hazard>& out, int depth) {
  Hazard h;
  h.radius = radius;
  h.from = from;
  h.to = LOOKAHEAD;
  std::vector<BulletState> born;
  h.x[from] = static_cast<float>(b.fx / 256.0);
  h.y[from] = static_cast<float>(b.fy / 256.0);
  for (int t = from + 1; t <= LOOKAHEAD; ++t) {
    if (t <= frozen) {
      h.x[t] = h.x[t - 1];
      h.y[t] = h.y[t - 1];
      continue;
    }
    const size_t before = born.size();
    if (!StepBullet(b, depth < 2 ? &born : nullptr)) {
      h.to = t - 1;
      for (size_t i = before; i < born.size(); ++i) PlayOutBullet(born[i], t, frozen, radius, out, depth + 1);
      break;
    }
    h.x[t] = static_cast<float>(b.fx / 256.0);
    h.y[t] = static_cast<float>(b.fy / 256.0);
  }
  if (h.to >= h.from) out.push_back(h);
}

}  // namespace field_detail

// A hazard moving straight on.
inline Hazard Straight(double x, double y, double vx, double vy, double radius, int frozen) {
  Hazard h;
  h.radius = static_cast<float>(radius);
  h.from = 0;
  h.to = LOOKAHEAD;
  for (int t = 0; t <= LOOKAHEAD; ++t) {
    const int k = std::max(t - frozen, 0);
    h.x[t] = static_cast<float>(x + vx * k);
    h.y[t] = static_cast<float>(y + vy * k);
  }
  return h;
}

// The player slot of player `playerNo` when it holds a player, else 0.
inline int32_t PlayerSlotOf(int playerNo) {
  const int32_t slot = PlayerSlots[playerNo & 1];
  return slot > 0 && slot < ACTOR_SLOTS && ActorPool.field[PLAYER_TYPE][slot] == OBJ_PLAYER ? slot : 0;
}

// Reads the frame into `f` and the memory for the next one.
inline void ReadField(int playerNo, Field& f, FrameMemory& memory) {
  using namespace field_detail;
  f.hazards.clear();
  f.lasers.clear();
  f.foes.clear();
  f.gems.clear();
  f.familiarSlot = 0;
  f.bullets = 0;
  f.foeAt.fill(-1);
  const int32_t me = PlayerSlotOf(playerNo);
  f.me = Self{};
  f.me.slot = me;
  if (me) {
    Self& s = f.me;
    s.x = A[PLAYER_POS_X][me];
    s.y = A[PLAYER_POS_Y][me];
    s.character = A[PLAYER_CHARACTER][me];
    s.weapon = A[PLAYER_WEAPON][me];
    s.life = A[PLAYER_LIFE][me];
    s.mana = A[PLAYER_MANA][me];
    s.gauge = A[PLAYER_BOMB_GAUGE][me];
    s.charge = A[PLAYER_CHARGE][me];
    s.modeTimer = A[PLAYER_MODE_TIMER][me];
    s.invulnerable = A[PLAYER_INVULNERABLE][me];
    s.hitCountdown = A[PLAYER_HIT_COUNTDOWN][me];
    s.shotCooldown = A[PLAYER_SHOT_COOLDOWN][me];
    s.facing = A[PLAYER_FACING][me];
    s.manaCooldown = A[PLAYER_MANA_COOLDOWN][me];
    s.slowHold = A[PLAYER_SLOW_HOLD][me];
    s.vx = A[PLAYER_VEL_X][me];
    s.vy = A[PLAYER_VEL_Y][me];
  }
  const int32_t ctrl = AreaControllerSlot;
  const bool hasCtrl = ctrl > 0 && ctrl < ACTOR_SLOTS && A[CTRL_TYPE][ctrl] == OBJ_AREA_CONTROLLER;
  f.areaTimer = AreaTimer;
  f.timeLimit = hasCtrl ? A[CTRL_TIME_LIMIT][ctrl] : 0;
  f.breakQuota = hasCtrl ? A[CTRL_BREAK_QUOTA][ctrl] : 0;
  // The frame loop counts a time stop down before the pools move: the
  // coming frames stand still while what is left after that is 1 or more.
  const int frozen = TimeStop > 1 ? TimeStop - 1 : 0;

  // Bullets, played out by their motion patterns.
  for (int b = 0; b < BULLET_SLOTS; ++b) {
    if (B[BULLET_TYPE][b] != OBJ_ENEMY_BULLET || B[BULLET_HIT_RADIUS][b] <= 0) continue;
    f.bullets += 1;
    BulletState state{B[BULLET_FIX_X][b], B[BULLET_FIX_Y][b], B[BULLET_VEL_X][b], B[BULLET_VEL_Y][b],
                      B[BULLET_ANGLE][b], B[BULLET_SPEED][b], B[BULLET_START_SPEED][b], B[BULLET_AIM_ANGLE][b],
                      B[BULLET_OWNER_LEVEL][b], B[BULLET_FLAGS][b] & 0xFF, B[BULLET_AGE][b],
                      B[BULLET_PATTERN_STEP][b], B[BULLET_GRAPHIC][b]};
    PlayOutBullet(state, 0, frozen, static_cast<float>(std::sqrt(static_cast<double>(B[BULLET_HIT_RADIUS][b]))),
                  f.hazards, 0);
  }

  // Actors: enemies (to shoot, and to avoid where they hurt on touch), the
  // familiar. An enemy's velocity is how far it went since the frame before,
  // which also covers children, orbits and steps that place it.
  for (int s = 0; s < ACTOR_SLOTS; ++s) {
    FrameMemory::ActorSeen& seen = memory.actors[s];
    const int32_t type = A[ACTOR_TYPE][s];
    if (type == OBJ_FAMILIAR && A[ACTOR_OWNER][s] == me) f.familiarSlot = s;
    if (!IsEnemyTypeCode(type)) {
      seen.serial = -1;
      continue;
    }
    const int32_t x = A[ACTOR_POS_X][s], y = A[ACTOR_POS_Y][s];
    double vx = 0, vy = 0;
    if (seen.serial == A[ACTOR_SERIAL][s]) {
      vx = x - seen.x;
      vy = y - seen.y;
      if (std::abs(vx) > 40 || std::abs(vy) > 40) vx = vy = 0;   // placed, not moved
    }
    seen.serial = A[ACTOR_SERIAL][s];
    seen.x = x;
    seen.y = y;
    const EnemyTypeRecord& row = EnemyTypeOf(type);
    Foe foe;
    foe.slot = s;
    foe.type = type;
    foe.serial = A[ACTOR_SERIAL][s];
    foe.x = x;
    foe.y = y;
    foe.vx = vx;
    foe.vy = vy;
    foe.hp = A[ACTOR_HP][s];
    foe.maxHp = A[ACTOR_MAX_HP][s];
    foe.hitRadiusSq = A[ACTOR_HIT_RADIUS][s];
    foe.sizeClass = row.sizeClass;
    foe.armoured = foe.hp > ARMOURED_HP;
    f.foeAt[s] = static_cast<int>(f.foes.size());
    f.foes.push_back(foe);
    if (TouchesNow(s)) {
      const int32_t r2 = foe.hitRadiusSq / 9 < 1 ? 4000 : foe.hitRadiusSq / 9;
      f.hazards.push_back(Straight(x, y, vx, vy, std::sqrt(static_cast<double>(r2)), frozen));
    }
    // The eden form's zone hurts a player near the left of the field, wherever
    // the form is, once the form can be hit: the player leaves it on its entry.
    if (type == 610) f.hazards.push_back(Straight(120, 240, 0, 0, 256, frozen));
  }

  // Shot pool: laser rays and gems.
  for (int s = 0; s < SHOT_SLOTS; ++s) {
    const int32_t type = S[SHOT_TYPE][s];
    if (type == OBJ_GEM) {
      f.gems.push_back({static_cast<double>(S[SHOT_POS_X][s]), static_cast<double>(S[SHOT_POS_Y][s]),
                        S[SHOT_GRAPHIC][s], S[SHOT_TARGET_PLAYER][s]});
      continue;
    }
    if (type != OBJ_ENEMY_LASER) continue;
    LaserRay ray;
    ray.ox = S[SHOT_POS_X][s];
    ray.oy = S[SHOT_POS_Y][s];
    ray.ovx = ray.ovy = 0;
    const int32_t owner = S[SHOT_OWNER_SLOT][s];
    const bool held = owner > 0 && owner < ACTOR_SLOTS && A[ACTOR_SERIAL][owner] == S[SHOT_OWNER_SERIAL][s];
    ray.retracting = !held || S[SHOT_LASER_TIME][s] < 1 || S[SHOT_TAIL_INDEX][s] > 0;
    if (held && !ray.retracting && f.foeAt[owner] >= 0) {
      ray.ovx = f.foes[f.foeAt[owner]].vx;
      ray.ovy = f.foes[f.foeAt[owner]].vy;
    }
    ray.sx = S[SHOT_VEL_X][s] / 256.0;
    ray.sy = S[SHOT_VEL_Y][s] / 256.0;
    ray.from = S[SHOT_TAIL_INDEX][s];
    ray.to = S[SHOT_AGE][s];
    ray.radius = std::sqrt(static_cast<double>(std::max<int32_t>(S[SHOT_HIT_RADIUS][s], 1)));
    f.lasers.push_back(ray);
  }

  // Gravity wells hurt within twice their age (at most 80 pixels).
  for (int p = 0; p < POPUP_SLOTS; ++p) {
    if (P[POPUP_TYPE][p] != OBJ_GRAVITY_WELL) continue;
    const int32_t age = P[POPUP_AGE][p];
    const double r = std::min(2 * (age + 4), 80);
    const bool drifting = std::min(3 * age, 200) > 100;
    f.hazards.push_back(Straight(P[POPUP_POS_X][p], P[POPUP_POS_Y][p], drifting ? P[POPUP_VEL_X][p] / 256.0 : 0,
                                 drifting ? P[POPUP_VEL_Y][p] / 256.0 : 0, r, frozen));
  }
}

// The enemy a shot fired now from (startX, y) straight toward `dir` (+1
// right, -1 left) would strike first, as the enemies stand: the shot moves
// 4000/256 pixels a frame and is tested after each move, in whole pixels,
// against the enemies in slot order, as the game tests it; `steps` tests at
// most (a blade lives for two). An index into f.foes, -1 for none.
inline int ShotStrikes(const Field& f, int32_t startX, int32_t y, int dir, int steps = 64) {
  const int32_t vx = CosLength(dir > 0 ? 0 : 512, 4000);
  int near[ACTOR_SLOTS];
  int n = 0;
  for (size_t i = 0; i < f.foes.size(); ++i) {
    const Foe& e = f.foes[i];
    if (e.hitRadiusSq <= 0) continue;
    const double dy = e.y - y;
    if (dy * dy >= e.hitRadiusSq || (e.x - startX) * dir < -std::sqrt(static_cast<double>(e.hitRadiusSq)) - 16) continue;
    near[n++] = static_cast<int>(i);
  }
  if (n == 0) return -1;
  const int32_t fix = startX * 256;
  for (int k = 1; k <= steps; ++k) {
    const int32_t px = (fix + k * vx) / 256;
    if (px < -32 || px > 672) break;
    for (int j = 0; j < n; ++j) {
      const Foe& e = f.foes[near[j]];
      const int32_t dx = px - static_cast<int32_t>(e.x), dy = y - static_cast<int32_t>(e.y);
      if (dx * dx + dy * dy < e.hitRadiusSq) return near[j];
    }
  }
  return -1;
}

}  // namespace playtest_player
