// What the playtest's skilled player sees of a frame: its own player, the
// hazards that may hit it in the coming frames (bullets with their velocity
// and its change, laser rays as they grow, enemies harmful to touch, gravity
// wells), the enemies it may shoot, the gems and the shots in flight. Read
// straight from the pools after a frame's updates; the few things a pool does
// not hold (how a bullet turns, where an enemy was a frame ago) come from the
// player's own memory of the frame before. Nothing here draws a number from
// the game's generator or changes the game.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "battle/area_controller.h"
#include "battle/enemy_types.h"
#include "battle/familiars.h"
#include "battle/game_state.h"
#include "battle/player_shots.h"
#include "battle/pools.h"
#include "battle/script_ops.h"

namespace playtest_player {

// The play field the player keeps to.
constexpr double FIELD_LEFT = 4, FIELD_RIGHT = 632, FIELD_TOP = 4, FIELD_BOTTOM = 472;

// Hazard kinds.
enum HazardKind : uint8_t { HAZARD_BULLET, HAZARD_BODY, HAZARD_WELL };

// A round hazard moving with a velocity that changes by a steady step.
struct Hazard {
  double x, y, vx, vy, ax, ay;
  double radius;          // a hit when nearer than this
  int frozen;             // frames it stands still first (a time stop)
  HazardKind kind;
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
  int32_t hp, maxHp, hitRadiusSq, sizeClass, age, parent;
  bool armoured;          // shots only spark on it
  bool hittable;          // shots can hit it now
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
  int32_t slowHold = 0, vx = 0, vy = 0, gemStock = 0, age = 0;
};

// What the player remembers of the previous frame, slot by slot (a slot
// whose serial changed is a new object).
struct FrameMemory {
  struct BulletSeen { int32_t serial = -1, vx = 0, vy = 0; };
  struct ActorSeen { int32_t serial = -1, x = 0, y = 0; };
  std::array<BulletSeen, BULLET_SLOTS> bullets{};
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

}  // namespace field_detail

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
    s.gemStock = A[PLAYER_GEM_STOCK][me];
    s.age = A[PLAYER_AGE][me];
  }
  const int32_t ctrl = AreaControllerSlot;
  const bool hasCtrl = ctrl > 0 && ctrl < ACTOR_SLOTS && A[CTRL_TYPE][ctrl] == OBJ_AREA_CONTROLLER;
  f.areaTimer = AreaTimer;
  f.timeLimit = hasCtrl ? A[CTRL_TIME_LIMIT][ctrl] : 0;
  f.breakQuota = hasCtrl ? A[CTRL_BREAK_QUOTA][ctrl] : 0;
  const int frozen = TimeStop > 0 ? TimeStop : 0;

  // Bullets: the velocity of the coming frame is the one stored; how it
  // changed since the frame before says how it keeps turning or braking.
  for (int b = 0; b < BULLET_SLOTS; ++b) {
    FrameMemory::BulletSeen& seen = memory.bullets[b];
    if (B[BULLET_TYPE][b] != OBJ_ENEMY_BULLET) {
      seen.serial = -1;
      continue;
    }
    const int32_t vx = B[BULLET_VEL_X][b], vy = B[BULLET_VEL_Y][b];
    double ax = 0, ay = 0;
    if (seen.serial == B[BULLET_SERIAL][b]) {
      ax = (vx - seen.vx) / 256.0;
      ay = (vy - seen.vy) / 256.0;
      // A sudden change (a split, a halving, a bounce) is an event, not a
      // steady turn: the velocity as it is now is the better guess.
      const double speed = std::hypot(vx / 256.0, vy / 256.0);
      if (std::hypot(ax, ay) > 0.15 * speed + 0.25) ax = ay = 0;
    }
    seen.serial = B[BULLET_SERIAL][b];
    seen.vx = vx;
    seen.vy = vy;
    if (B[BULLET_HIT_RADIUS][b] <= 0) continue;
    f.bullets += 1;
    f.hazards.push_back({B[BULLET_FIX_X][b] / 256.0, B[BULLET_FIX_Y][b] / 256.0, vx / 256.0, vy / 256.0, ax, ay,
                         std::sqrt(static_cast<double>(B[BULLET_HIT_RADIUS][b])), frozen, HAZARD_BULLET});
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
    foe.age = A[ACTOR_AGE][s];
    foe.parent = A[ACTOR_PARENT][s];
    foe.armoured = foe.hp > ARMOURED_HP;
    foe.hittable = foe.hitRadiusSq > 0 && foe.hp > 0;
    f.foeAt[s] = static_cast<int>(f.foes.size());
    f.foes.push_back(foe);
    if (TouchesNow(s)) {
      const int32_t r2 = foe.hitRadiusSq / 9 < 1 ? 4000 : foe.hitRadiusSq / 9;
      f.hazards.push_back({static_cast<double>(x), static_cast<double>(y), vx, vy, 0, 0,
                           std::sqrt(static_cast<double>(r2)), frozen, HAZARD_BODY});
    }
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
    f.hazards.push_back({static_cast<double>(P[POPUP_POS_X][p]), static_cast<double>(P[POPUP_POS_Y][p]),
                         drifting ? P[POPUP_VEL_X][p] / 256.0 : 0, drifting ? P[POPUP_VEL_Y][p] / 256.0 : 0, 0, 0,
                         r, frozen, HAZARD_WELL});
  }
}

// Where a hazard is `t` frames on.
inline void HazardAt(const Hazard& h, int t, double& x, double& y) {
  const int moving = t - h.frozen;
  if (moving <= 0) {
    x = h.x;
    y = h.y;
    return;
  }
  const double k = moving, k2 = 0.5 * k * (k + 1);
  x = h.x + h.vx * k + h.ax * k2;
  y = h.y + h.vy * k + h.ay * k2;
}

// The enemy a shot flying level at height y from fromX toward `dir` (+1
// right, -1 left) meets first, as the enemies stand now: an index into
// f.foes, -1 for none. `extraRadiusSq` widens every enemy's reach (the bomb
// cannon's 14400); `halfWidth` is how far above and below y the shots fly.
inline int FirstInLine(const Field& f, double y, int dir, double fromX, double halfWidth = 0,
                       double extraRadiusSq = 0) {
  int best = -1;
  double bestEntry = 1e9;
  for (size_t i = 0; i < f.foes.size(); ++i) {
    const Foe& e = f.foes[i];
    if (e.hitRadiusSq <= 0 || e.x < -32 || e.x > 672) continue;
    const double r2 = e.hitRadiusSq + extraRadiusSq;
    const double dy = std::max(std::abs(e.y - y) - halfWidth, 0.0);
    if (dy * dy >= r2) continue;
    const double half = std::sqrt(r2 - dy * dy);
    // How far along the line the shot first overlaps it.
    const double entry = dir > 0 ? e.x - half - fromX : fromX - (e.x + half);
    const double exit = dir > 0 ? e.x + half - fromX : fromX - (e.x - half);
    if (exit < 0) continue;
    const double at = std::max(entry, 0.0);
    if (at < bestEntry) {
      bestEntry = at;
      best = static_cast<int>(i);
    }
  }
  return best;
}

}  // namespace playtest_player
