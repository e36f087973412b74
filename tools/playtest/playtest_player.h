// The playtests' scripted player, played as a skilled player plays: each
// frame it reads the field as the game holds it (tools/playtest/playtest_field.h) and
// picks the raw buttons of its next frame for player 1 or 2.
//
//   - Aim: it weighs every enemy it can hurt by its hit radius, hit points
//     and size (bosses first; one whose hit points do not fall under its
//     hits later; an armoured one never: shots only spark on it, and some
//     heal what they guard), how far it would go and how crowded the place
//     it would stand is, and takes a post level with the target at its
//     character's range, on the side where the first enemy in the line of
//     fire is the one it wants. In the bonus puzzle that takes it into the
//     field, past the grey blocks, and it favours the shot that completes a
//     column. An enemy only slow motion opens (MICHAEL, or one seen so) it
//     first opens with what starts slow motion: ALTER, the thrown weapon's
//     or the blades' hits on something else; a ramming familiar needs none.
//   - Fire, by character: character 1 taps in bursts that keep the gun just
//     below overheating, otherwise presses SHOT only when the gun is ready
//     (a held SHOT would slow it down), and throws its weapon where it would
//     grind through much; character 2 holds SHOT for its lances from close
//     by and switches ALTER on by an enemy only slow motion opens; character
//     3 keeps its blades in reach, spins its ramming familiar up and swings
//     it through the target, and keeps the other familiars in front.
//   - Bombs: a counter bomb after every hit it can answer, a bomb when a hit
//     cannot be dodged, where it would do much, and when a boss has little
//     time left; character 3, which has none, dodges instead, and by a boss
//     it rams dodges for the invulnerability while its mana is plenty;
//     neither by the hidden boss, which heals from both.
//   - Moves: the plan of tools/playtest/playtest_moves.h that keeps it clear of what
//     comes and nearest its post; it leans toward break gems while the break
//     quota runs.
//
// Its choices follow from the game's state and its own memory of earlier
// frames alone (no clock, no generator), so a game it plays is a plain
// replay. It never continues: a replay does not hold continues.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "battle/angles.h"
#include "battle/area/bonus_puzzle.h"
#include "battle/enemies/enemy_types.h"
#include "battle/game_state.h"
#include "battle/players/familiars.h"
#include "battle/players/player.h"
#include "battle/pools.h"
#include "shell/config.h"
#include "shell/input.h"
#include "tools/playtest/playtest_field.h"
#include "tools/playtest/playtest_moves.h"

namespace playtest_player {

// Raw bits with the default key assignment.
constexpr uint32_t KEY_DOWN = 0x1, KEY_LEFT = 0x2, KEY_RIGHT = 0x4, KEY_UP = 0x8;
constexpr uint32_t KEY_SHOT = 0x10, KEY_MANA = 0x20, KEY_BOMB = 0x40, KEY_FLIP = 0x800;

// The raw bits that press each logical button for a player, from the
// settings' key assignment (the default one when a button has none).
struct KeyBits {
  uint32_t shot = KEY_SHOT, mana = KEY_MANA, bomb = KEY_BOMB, flip = KEY_FLIP;
  bool shotSlows = true;   // the SHOT key is also SLOW MOVE
};

inline KeyBits KeysOf(int playerNo) {
  KeyBits k;
  const int32_t* masks = &Config.keyMasks[playerNo < 1 ? 0 : 6];
  auto lowest = [](int32_t mask, uint32_t fallback) {
    const uint32_t m = static_cast<uint32_t>(mask);
    return m != 0 ? (m & (~m + 1)) : fallback;
  };
  k.shot = lowest(masks[0], KEY_SHOT);
  k.mana = lowest(masks[1], KEY_MANA);
  k.bomb = lowest(masks[2], KEY_BOMB);
  k.flip = lowest(masks[3], KEY_FLIP);
  k.shotSlows = (static_cast<uint32_t>(masks[4]) & k.shot) != 0;
  return k;
}

// Enemy kinds whose way of being hurt the pools do not show.
enum Trait : uint32_t {
  TRAIT_NONE = 0,
  TRAIT_SLOW_MOTION_ONLY = 1,   // shots reach it only while slow motion runs
};
inline uint32_t TraitsOf(int32_t type) {
  switch (type) {
    case 589: return TRAIT_SLOW_MOTION_ONLY;   // MICHAEL
    default: return TRAIT_NONE;
  }
}

// What the player remembers of each enemy it has seen, by slot.
struct EnemyWatch {
  int32_t serial = -1;
  int32_t lowestHp = 0;
  int64_t lastDrop = 0;      // the frame its hit points last fell below their lowest
  int64_t lastHit = -1;      // the frame it last showed a hit flash
  bool opensInSlow = false;  // seen hittable only while slow motion ran
  bool opensAlone = false;   // seen hittable without slow motion
  int32_t openRadiusSq = 0;  // its squared hit radius when last seen hittable
};

struct GoodPlayer {
  int playerNo = 0;        // the player it plays (0 or 1)
  // Its memory.
  int64_t frame = 0;
  uint32_t lastKeys = 0;   // the raw bits of its last frame (a press needs them up)
  int32_t targetSerial = -1;
  int targetSide = 1;      // +1: it stands left of the target and faces right
  bool tapping = false;    // character 1: in a burst of taps
  bool ramSpinUp = true;   // character 3: the familiar spins up before it strikes
  std::array<EnemyWatch, ACTOR_SLOTS> watch{};
  FrameMemory memory;
  Field field;
  MovePlanner planner;
};

namespace detail {

struct Aim {
  int foe = -1;            // index into Field::foes
  double postX = 200, postY = 240;
  double slackX = 40, slackY = 0;
  int face = 0;            // 0: face right, 1: face left
};

inline bool IsBig(const Foe& e) { return e.sizeClass > BIG_SIZE_CLASS; }

// Where a shot leaves the gun, ahead of the player facing `dir` (+1 right,
// -1 left): character 1's gun stands 48 pixels ahead facing right and 80
// facing left; then it moves 4000/256 pixels before its first test.
inline int32_t GunOf(const Self& me, int dir) {
  switch (me.character) {
    case 2: return 32 * dir;
    case 3: return 80 * dir;
    default: return dir > 0 ? 48 : -80;
  }
}
inline double MuzzleOf(const Self& me, int dir = 1) { return std::abs(GunOf(me, dir)) + 15.6; }

// The heights character 1's two guns fire at (it alternates them); the
// others fire level with the player.
inline int LinesOf(const Self& me) { return me.character == 1 ? 2 : 1; }

// What the shots fired from (x, y) toward dir strike first: an index into
// f.foes, -1 for nothing, -2 when one of them would strike an armoured enemy
// (a wasted shot, or one that heals what it guards).
inline int LineOfFire(const Field& f, double x, double y, int dir) {
  const Self& me = f.me;
  const int32_t start = static_cast<int32_t>(x) + GunOf(me, dir);
  const int steps = me.character == 3 ? 2 : 64;   // a blade lives for two updates
  int hit = -1;
  for (int line = 0; line < LinesOf(me); ++line) {
    const int first = ShotStrikes(f, start, static_cast<int32_t>(y) + 8 * line, dir, steps);
    if (first < 0) continue;
    if (f.foes[first].armoured) return -2;
    if (hit < 0) hit = first;
  }
  return hit;
}

// The distance at which the character likes to stand from a target: far
// for character 1, close enough for character 2's lances to start inside a
// big target, blade's reach for character 3 (nearer when it rams).
inline double RangeOf(const Self& me, const Foe& e, bool ram) {
  const double r = std::sqrt(static_cast<double>(std::max(e.hitRadiusSq, 1)));
  switch (me.character) {
    case 2: return IsBig(e) ? std::clamp(MuzzleOf(me) + 0.6 * r, 70.0, 110.0) : std::max(70.0, std::min(r + 20, 110.0));
    case 3: return ram && IsBig(e) ? 80 : 100;
    default: return IsBig(e) ? 210 : 170;
  }
}

inline bool RamsWithFamiliar(const Field& f) {
  return f.me.character == 3 && f.familiarSlot && ActorPool.field[ACTOR_FAMILIAR_KIND][f.familiarSlot] == FAMILIAR_RAM;
}

inline void Observe(GoodPlayer& run, const Field& f) {
  for (const Foe& e : f.foes) {
    EnemyWatch& w = run.watch[e.slot];
    if (w.serial != e.serial) {
      w = EnemyWatch{};
      w.serial = e.serial;
      w.lowestHp = e.hp;
      w.lastDrop = run.frame;
    }
    if (e.hp < w.lowestHp) {
      w.lowestHp = e.hp;
      w.lastDrop = run.frame;
    }
    if (ActorPool.field[ACTOR_HIT_FLASH][e.slot] >= 19) w.lastHit = run.frame;
    if (e.hitRadiusSq > 0) {
      (SlowMotion > 0 ? w.opensInSlow : w.opensAlone) = true;
      w.openRadiusSq = e.hitRadiusSq;
    }
  }
}

// Hits land but the hit points do not fall: it is guarded for now.
inline bool Guarded(const GoodPlayer& run, const Foe& e) {
  const EnemyWatch& w = run.watch[e.slot];
  return w.serial == e.serial && w.lastHit >= 0 && run.frame - w.lastHit < 30 && run.frame - w.lastDrop > 150;
}

// An enemy that only slow motion opens to shots.
inline bool NeedsSlowMotion(const GoodPlayer& run, const Foe& e) {
  if (TraitsOf(e.type) & TRAIT_SLOW_MOTION_ONLY) return true;
  const EnemyWatch& w = run.watch[e.slot];
  return w.serial == e.serial && w.opensInSlow && !w.opensAlone;
}

// Whether the enemy may be aimed at now: shots hurt it now, or slow motion
// would open it and the player can make slow motion.
inline bool Aimable(const GoodPlayer& run, const Foe& e, bool canSlow) {
  if (e.hp <= 0 || e.armoured) return false;
  if (e.x < -24 || e.x > 664 || e.y < -24 || e.y > 504) return false;
  if (e.hitRadiusSq > 0) return true;
  return canSlow && IsBig(e) && NeedsSlowMotion(run, e);
}

// The bonus puzzle: shooting a block of a fed column pulls in the block of
// the next cell toward its side edge. When that completes a column of five
// of one colour, all in play, the column clears as a line (five blocks at
// once, the line bonus, the clock held back): such a block is worth more.
inline double LineUpValue(const Foe& e) {
  if (e.type != OBJ_PUZZLE_BLOCK) return 0;
  const auto& A = ActorPool.field;
  int32_t width = 0;   // the columns fed from each side
  for (int s = 0; s < ACTOR_SLOTS; ++s)
    if (A[ACTOR_TYPE][s] == OBJ_PUZZLE_HOST) width = std::min(PuzzleKills / std::max(30 - A[ACTOR_SPAWN_LEVEL][s], 1) + 2, 4);
  const int32_t cell = A[ACTOR_HEADING][e.slot];
  if (cell < 0 || cell >= PUZZLE_ROWS * PUZZLE_COLUMNS) return 0;
  const int row = cell / PUZZLE_COLUMNS, column = cell % PUZZLE_COLUMNS;
  const bool left = column < width, right = column >= PUZZLE_COLUMNS - width;
  if (!left && !right) return 0;
  const int from = left ? column - 1 : column + 1;
  if (from < 0 || from >= PUZZLE_COLUMNS) return 0;   // the outermost: a new block, of a colour to come
  auto colourAt = [&](int r, int c) {   // the colour of the block in play there, -1 for none
    const int32_t slot = PuzzleGrid[r * PUZZLE_COLUMNS + c];
    if (slot <= 0 || slot >= ACTOR_SLOTS || A[ACTOR_TYPE][slot] != OBJ_PUZZLE_BLOCK || A[ACTOR_STATE][slot] != 0) return -1;
    return static_cast<int>(A[ACTOR_REL_X][slot]);
  };
  const int colour = colourAt(row, from);
  if (colour < 1) return 0;
  for (int r = 0; r < PUZZLE_ROWS; ++r)
    if (r != row && colourAt(r, column) != colour) return 0;
  return 80;
}

// How much the player wants to shoot this enemy.
inline double ValueOf(const GoodPlayer& run, const Foe& e) {
  double v = IsBig(e) ? 120.0 + e.sizeClass : 12.0 + 2.0 * e.sizeClass + LineUpValue(e);
  // Finish what is nearly down.
  if (e.maxHp > 0 && e.hp < e.maxHp) v += 20.0 * (1.0 - static_cast<double>(e.hp) / e.maxHp);
  if (Guarded(run, e)) v *= 0.3;
  return v;
}

inline bool CanMakeSlowMotion(const Self& me) {
  switch (me.character) {
    case 2: return me.mana > 15 || me.modeTimer > 0;
    case 3: return true;                       // blades that land start it
    default: return me.mana > 32 || SlowMotion > 0;   // the thrown weapon's hits
  }
}

// The squared radius within which shots would reach the enemy: its own, or
// the one slow motion would give it.
inline int32_t ReachRadiusSq(const GoodPlayer& run, const Foe& e) {
  if (e.hitRadiusSq > 0) return e.hitRadiusSq;
  const EnemyWatch& w = run.watch[e.slot];
  return w.serial == e.serial && w.openRadiusSq > 0 ? w.openRadiusSq : 6400;
}

// The post for an enemy on one side at a range; false when that side has
// no room.
inline bool PostFor(const Self& me, const Foe& e, int32_t radiusSq, int side, double range, Aim& a) {
  double x = e.x - side * range;
  const double lo = 24, hi = 616;
  if (x < lo || x > hi) {
    x = std::clamp(x, lo, hi);
    // Too close to stand in range: only when the shots still reach.
    const double gap = side * (e.x - x);
    if (gap < MuzzleOf(me, side) - 20) return false;
  }
  a.postX = x;
  a.postY = std::clamp(e.y - (me.character == 1 ? 4.0 : 0.0), 16.0, 464.0);   // character 1: both guns
  a.face = side > 0 ? 0 : 1;
  const double r = std::sqrt(static_cast<double>(std::max(radiusSq, 64)));
  a.slackY = std::clamp(r * 0.45 - 6, 0.0, 30.0);
  a.slackX = me.character == 1 ? 50 : me.character == 3 ? 40 : IsBig(e) ? 10 : 30;
  return true;
}

// Chooses the target and the post. `kindling`: only enemies that shots hurt
// now, to start slow motion on (the throw, the blades).
inline Aim ChooseAim(GoodPlayer& run, const Field& f, bool kindling = false) {
  const Self& me = f.me;
  const bool canSlow = CanMakeSlowMotion(me);
  Aim best;
  double bestScore = -1e18;
  for (size_t i = 0; i < f.foes.size(); ++i) {
    const Foe& e = f.foes[i];
    if (!Aimable(run, e, canSlow)) continue;
    if (kindling && (e.hitRadiusSq <= 0 || e.hp < 8)) continue;
    const double value = ValueOf(run, e);
    const int32_t radiusSq = ReachRadiusSq(run, e);
    const double range = RangeOf(me, e, RamsWithFamiliar(f));
    // Small enemies may be shot from nearer, past what stands between.
    const double ranges[3] = {range, std::min(range, 110.0), 0};
    const int rangeCount = IsBig(e) ? 1 : 3;
    for (int side : {1, -1}) {
      for (int k = 0; k < rangeCount; ++k) {
        Aim a;
        const double at = k < 2 ? ranges[k] : std::min(range, MuzzleOf(me, side) + 12);
        if (!PostFor(me, e, radiusSq, side, at, a)) continue;
        a.foe = static_cast<int>(i);
        // The line of fire from the post: what the shots strike first.
        const int first = LineOfFire(f, a.postX, a.postY, side);
        if (first == -2) continue;
        double score = value;
        if (first >= 0 && first != static_cast<int>(i)) score = 0.5 * value + 0.5 * ValueOf(run, f.foes[first]);
        // Out of reach from there as things stand (it may still come into reach).
        if (first < 0 && e.hitRadiusSq > 0) score -= 0.25 * value;
        const double travel = std::hypot(a.postX - me.x, a.postY - me.y);
        score -= 0.15 * travel + 4.0 * k;
        // Going round the target to its far side takes long and runs close.
        if ((me.x - e.x) * side > 0 && std::abs(me.x - e.x) > 24) score -= IsBig(e) ? 45 : 15;
        score -= 6.0 * std::min(run.planner.DangerNear(f, a.postX, a.postY, 40), 8.0);
        // Facing right keeps the gems drifting toward the player.
        if (side > 0) score += 6;
        // Turning costs character 3 a dodge's mana.
        if (me.character == 3 && a.face != me.facing) score -= 60;
        if (e.serial == run.targetSerial) score += side == run.targetSide ? 25 : 10;
        if (score > bestScore) {
          bestScore = score;
          best = a;
        }
      }
    }
  }
  if (best.foe >= 0) {
    run.targetSerial = f.foes[best.foe].serial;
    run.targetSide = best.face == 0 ? 1 : -1;
  } else if (!kindling) {
    run.targetSerial = -1;
    // Nothing to shoot: wait left of the middle, where the gems drift by.
    best.postX = 160;
    best.postY = 240;
    best.slackX = 60;
    best.slackY = 60;
    best.face = 0;
  }
  return best;
}

// What shots fired now, from where the player stands and as it faces,
// would strike first (LineOfFire).
inline int InLineNow(const Field& f) {
  return LineOfFire(f, f.me.x, f.me.y, f.me.facing == 0 ? 1 : -1);
}

// Break gems still to be caught: lean the post toward the heights they fly at.
inline void LeanTowardGems(const Field& f, Aim& a, bool bossFight) {
  if (f.breakQuota <= 0 || f.areaTimer >= f.timeLimit) return;
  const Self& me = f.me;
  const double magnet = me.character == 1 ? 150 : 110;
  double sum = 0, count = 0;
  for (const GemSeen& g : f.gems) {
    if (g.kind != 92 || g.target > 0 || g.x < me.x - 40) continue;
    sum += g.y;
    count += 1;
  }
  if (count < 3) return;
  const double gy = sum / count;
  // Part of the way while a boss is the target, half of it otherwise, and
  // near enough for the magnet to reach them.
  const double pull = bossFight ? 0.3 : 0.5;
  double y = a.postY + pull * (gy - a.postY);
  if (std::abs(y - gy) > magnet) y = gy + (y > gy ? magnet : -magnet) * 0.8;
  a.postY = std::clamp(y, 16.0, 464.0);
  a.slackY = std::max(a.slackY, 10.0);
}

// What the thrown weapon would grind through, thrown now: it flies level
// and strikes whatever lies within twice an enemy's squared radius, one
// enemy a frame, and an armoured one stops it. The hit points it would
// take, in the order it meets them.
inline double ThrowWorth(const Field& f, int& enemies) {
  const Self& me = f.me;
  const int dir = me.facing == 0 ? 1 : -1;
  struct Met { double at; const Foe* e; };
  Met met[ACTOR_SLOTS];
  int n = 0;
  for (const Foe& e : f.foes) {
    if (e.hitRadiusSq < 1 || e.hp <= 0 || (e.x - me.x) * dir < -8) continue;
    const double reach = std::sqrt(2.0 * e.hitRadiusSq) - 4;
    const double dy = std::abs(e.y - me.y);
    if (dy >= reach || e.x < -16 || e.x > 656) continue;
    met[n++] = {(e.x - me.x) * dir - std::sqrt(reach * reach - dy * dy), &e};
  }
  std::sort(met, met + n, [](const Met& a, const Met& b) { return a.at < b.at; });
  double worth = 0;
  enemies = 0;
  for (int i = 0; i < n; ++i) {
    if (met[i].e->armoured) break;
    worth += std::min(met[i].e->hp, IsBig(*met[i].e) ? 70 : 12);
    enemies += 1;
  }
  return worth;
}

// What a bomb launched now would do: the hit points it would take off the
// enemies within its reach (bullets it would clear count too).
inline double BombWorth(const Field& f) {
  const Self& me = f.me;
  const int dir = me.facing == 0 ? 1 : -1;
  double worth = 0;
  for (const Foe& e : f.foes) {
    if (e.hitRadiusSq <= 0 || e.armoured || e.hp <= 0) continue;
    if (e.x < 0 || e.x > 640 || e.y < 0 || e.y > 480) continue;
    const double big = IsBig(e) ? 1.5 : 1.0;
    switch (me.weapon) {
      case 0: {   // the cannon, level and ahead, with a wide reach
        const double reach = std::sqrt(e.hitRadiusSq + 14400.0);
        if (std::abs(e.y - me.y) < reach * 0.8 && (e.x - me.x) * dir > -40) worth += big * std::min(e.hp, 168);
        break;
      }
      case 1: worth += big * std::min(e.hp, 40); break;    // a strike at each enemy in turn
      case 3:      // stars from the bomb, all around it
        if (std::hypot(e.x - me.x, e.y - me.y) < 220) worth += big * std::min(e.hp, 60);
        break;
      case 4:      // beams through the half of the screen ahead
        if ((e.x - 320) * dir > -40) worth += big * std::min(e.hp, 200);
        break;
      case 6: worth += big * std::min(e.hp, 120); break;   // the sweep reaches everything
      default: break;
    }
  }
  if (me.weapon == 2 || me.weapon == 5) worth += 0.5 * f.bullets;
  return worth;
}

// The angle the familiar turns to while a move's direction is held: it
// trails opposite the held direction.
inline int32_t AngleOfMove(int m) { return GetAngleTo(32 * (m % 3 - 1), 32 * (m / 3 - 1), 0, 0); }
inline int32_t AngleGap(int32_t a, int32_t b) { return std::abs(((a - b) % 1024 + 1024 + 512) % 1024 - 512); }

// The familiar's cost of each first move. Kind 1 rams: it swings through
// the target, 45 degrees either side of it, one held direction starting
// each swing (the familiar keeps turning toward it while nothing is held),
// with a step toward the target now and then to make up for the drift those
// directions give. The other kinds should stand in front (kind 2 turns the
// blades that pass it into lances, kind 3 shields).
inline void FamiliarCosts(GoodPlayer& run, const Field& f, const Foe* target, MoveRequest& req) {
  if (!f.familiarSlot) return;
  const auto& A = ActorPool.field;
  const int s = f.familiarSlot;
  const int32_t kind = A[ACTOR_FAMILIAR_KIND][s];
  const int32_t angle = A[ACTOR_ANGLE][s];
  const int32_t goal = A[FAMILIAR_TARGET_ANGLE][s];
  const Self& me = f.me;
  if (kind != FAMILIAR_RAM) {
    // In front; but kind 2 stands aside while the blades themselves must
    // land (a lance's hits start no slow motion).
    int32_t front = me.facing == 0 ? 0 : 512;
    if (kind == FAMILIAR_LANCE && target && NeedsSlowMotion(run, *target)) front += 512;
    for (int m = 0; m < 9; ++m) {
      const int32_t g = m == 4 ? goal : AngleOfMove(m);
      int32_t a = angle;
      for (int i = 0; i < 23; ++i) a = TurnToward(a, g);
      req.moveCost[m] += 0.12 * AngleGap(a, front);
    }
    return;
  }
  if (!target || !IsBig(*target)) return;
  if (std::hypot(target->x - me.x, target->y - me.y) > 240) return;
  // Each move played out: the familiar turning toward the goal the move
  // leaves, for a few frames, its spin rising while it swings and falling
  // while it stands or strikes; the value is the damage it deals (its power
  // is a quarter of its spin) and the spin it keeps.
  const double reach2 = 0.9 * (std::max(A[ACTOR_HIT_RADIUS][target->slot], 0) + 6400.0);
  const int32_t spin0 = A[FAMILIAR_SPIN][s];
  // A strike costs the spin it gains: the familiar first spins up where it
  // strikes nothing, then swings through the target at full power.
  if (spin0 < 12) run.ramSpinUp = true;
  if (spin0 >= 28) run.ramSpinUp = false;
  double value[9];
  double best = 0;
  for (int m = 0; m < 9; ++m) {
    const int32_t g = m == 4 ? goal : AngleOfMove(m);
    const double px = std::clamp(me.x + (m % 3 - 1) * req.baseSpeed, FIELD_LEFT, FIELD_RIGHT);
    const double py = std::clamp(me.y + (m / 3 - 1) * req.baseSpeed, FIELD_TOP, FIELD_BOTTOM);
    int32_t a = angle, spin = spin0;
    double v = 0;
    for (int k = 0; k < 12; ++k) {
      const int32_t before = a;
      for (int i = 0; i < 23; ++i) a = TurnToward(a, g);
      // The familiar stands where the player stood at the frame's start.
      const double ox = k == 0 ? me.x : px, oy = k == 0 ? me.y : py;
      const double fx = ox + CosLength(a, 80), fy = oy + SinLength(a, 80);
      const double tx = target->x + target->vx * k, ty = target->y + target->vy * k;
      const double d2 = (fx - tx) * (fx - tx) + (fy - ty) * (fy - ty);
      const bool swings = std::abs(a - before) >= 5;
      if (!swings) spin = std::max(spin - 1, 0);
      else spin = std::min(spin + 1, 30);
      if (d2 < reach2 && spin / 4 > 0) {
        v += run.ramSpinUp ? -1.0 : spin / 4;
        spin -= 1;
      } else if (run.ramSpinUp && swings) {
        v += 1;
      }
    }
    v = 6.0 * v + 1.5 * spin;
    value[m] = v;
    best = std::max(best, v);
  }
  for (int m = 0; m < 9; ++m) req.moveCost[m] += best - value[m];
}

// What the player does with SHOT and MANA ACTION this frame.
struct Fire {
  bool shot = false;       // SHOT down this frame
  bool holdShot = false;   // SHOT stays down in the frames to come (it slows the player)
  bool mana = false;       // a MANA ACTION press
};

// Character 1: taps while a burst runs (two shots of 2 for 3 charge; the
// gun overheats above 99 and cools a point every fourth frame), from a low
// charge up to just below the top, then SHOT only on the frames the gun is
// ready (one shot of 3 every eighth frame, no charge, and the player keeps
// its speed, which a held SHOT would take). A boss nearly down gets taps
// whatever the charge. The throw where it would grind through much, or
// through anything that starts slow motion when the target needs it.
inline Fire FireCharacter1(GoodPlayer& run, const Field& f, const KeyBits& keys, const Foe* inLine, bool blocked,
                           bool kindling) {
  const Self& me = f.me;
  Fire fire;
  const bool worth = inLine && (IsBig(*inLine) || inLine->hp > 3);
  if (me.charge >= 93) run.tapping = false;
  else if (me.charge <= 30) run.tapping = true;
  const bool finishing = inLine && IsBig(*inLine) && inLine->hp < 40;
  if (worth && (run.tapping || (finishing && me.charge < 93))) {
    fire.shot = (run.lastKeys & keys.shot) == 0 || me.shotCooldown < 1;
  } else if (!blocked) {
    fire.shot = me.shotCooldown < 1;
  }
  if (me.mana > 32 && me.manaCooldown < 1) {
    int enemies = 0;
    const double worth = ThrowWorth(f, enemies);
    if (worth >= 30 || enemies >= 3 || (kindling && worth >= 8)) fire.mana = true;
  }
  return fire;
}

// Character 2: SHOT held for a lance every third frame while the target is
// in line or close; ALTER on while a target that only slow motion opens is
// near, off when it is not or the mana is spent.
inline Fire FireCharacter2(const GoodPlayer& run, const Field& f, const Foe* target, bool inLine, bool blocked) {
  const Self& me = f.me;
  Fire fire;
  fire.shot = !blocked && (inLine || (target && std::abs(target->y - me.y) < 60 && std::abs(target->x - me.x) < 240));
  fire.holdShot = fire.shot;
  const bool wantSlow =
      target && NeedsSlowMotion(run, *target) && std::hypot(target->x - me.x, target->y - me.y) < 200;
  fire.mana = me.modeTimer > 0 ? !wantSlow || me.mana < 2 : wantSlow && me.mana > 30;
  return fire;
}

// Character 3: SHOT on the frames a blade is ready (every fourth), which
// keeps the player at full speed.
inline Fire FireCharacter3(const Field& f, bool blocked) {
  Fire fire;
  fire.shot = !blocked && f.me.shotCooldown < 1;
  return fire;
}

}  // namespace detail

// The raw bits of the player's next frame.
inline uint32_t GoodInput(GoodPlayer& run) {
  using namespace detail;
  run.frame += 1;
  const KeyBits keys = KeysOf(run.playerNo);
  Field& f = run.field;
  ReadField(run.playerNo, f, run.memory);
  Observe(run, f);
  const Self& me = f.me;
  const uint32_t last = run.lastKeys;
  uint32_t out = 0;
  auto press = [&out, last](uint32_t key) {
    if ((last & key) == 0) out |= key;   // a press needs the key up in the frame before
  };
  auto finish = [&run, &out]() {
    run.lastKeys = out;
    return out;
  };
  if (!me.slot || me.life <= 0) return finish();

  // A hit: the counter bomb while it is accepted (after it, the auto bomb
  // may still save the life).
  // The hidden boss heals from bomb waves and from invulnerable players: no
  // bombs and no dodges for invulnerability by it.
  const bool healsFromBombs =
      std::any_of(f.foes.begin(), f.foes.end(), [](const Foe& foe) { return foe.type == 626; });
  const bool canBomb = me.character < 3 && AreaPhase < 5 && !healsFromBombs;
  if (me.hitCountdown > 0) {
    const int threshold = me.character == 2 ? 34 : 69;
    if (canBomb && me.gauge > threshold && me.hitCountdown > PhaseLevel) press(keys.bomb);
    return finish();
  }
  if (me.vx != 0 || me.vy != 0) return finish();   // knocked back or gliding in: no control

  // Where slow motion runs on, the enemies it opens count as open.
  const bool slowOn = SlowMotion > 2 || HitStop > 0 || (me.character == 2 && me.modeTimer > 0);
  if (slowOn)
    for (Foe& e : f.foes)
      if (e.hitRadiusSq <= 0 && e.hp > 0 && !e.armoured && NeedsSlowMotion(run, e)) e.hitRadiusSq = ReachRadiusSq(run, e);

  // --- aim ---
  Aim aim = ChooseAim(run, f);
  // A target only slow motion opens, and none running: first something
  // that starts it (the thrown weapon's hits, the blades'), unless ALTER or
  // a ramming familiar does without.
  bool kindling = false;
  if (aim.foe >= 0 && !slowOn && f.foes[aim.foe].hitRadiusSq <= 0 && me.character != 2 && !RamsWithFamiliar(f)) {
    const Aim spark = ChooseAim(run, f, true);
    if (spark.foe >= 0) {
      aim = spark;
      kindling = true;
    }
  }
  const Foe* target = aim.foe >= 0 ? &f.foes[aim.foe] : nullptr;
  const bool bossFight = target && IsBig(*target);
  LeanTowardGems(f, aim, bossFight);
  const int line = InLineNow(f);
  const Foe* inLine = line >= 0 ? &f.foes[line] : nullptr;
  const bool blocked = line == -2;
  const bool scripted = f.areaTimer >= 0 && f.areaTimer < f.timeLimit;

  // --- fire ---
  Fire fire;
  switch (me.character) {
    case 1: fire = FireCharacter1(run, f, keys, inLine, blocked, kindling); break;
    case 2: fire = FireCharacter2(run, f, target, inLine != nullptr, blocked); break;
    default: fire = FireCharacter3(f, blocked); break;
  }

  // --- facing: character 3's turn is its dodge, which costs mana in the
  // scripted part; it turns only for a target its blades can reach ---
  bool flip = false;
  if (target && aim.face != me.facing) {
    flip = me.character != 3 || !scripted || me.mana < 26 ||
           (std::abs(target->x - me.x) < 200 && target->hitRadiusSq > 0);
  }

  // --- moves ---
  MoveRequest req;
  req.postX = aim.postX;
  req.postY = aim.postY;
  static const int SPEED[4] = {6, 6, 4, 8};
  req.baseSpeed = SPEED[me.character >= 0 && me.character <= 3 ? me.character : 1];
  req.slowHold = me.slowHold;
  req.shotSlows = keys.shotSlows;
  req.holdShot = fire.holdShot;
  req.immuneFrames = me.invulnerable;
  // Character 3 by a big enemy it rams: a dodge's invulnerability lets it
  // stay in reach (and graze the mana back) while the mana is plenty.
  // With little time left it spends the last of its mana so.
  const bool hurry = bossFight && f.timeLimit - f.areaTimer < 600;
  bool attackDodge = false;
  if (me.character == 3 && RamsWithFamiliar(f) && bossFight && scripted && me.invulnerable < 2 && !healsFromBombs &&
      me.mana >= (hurry ? 26 : 52) &&
      me.manaCooldown < 10 && std::hypot(target->x - me.x, target->y - me.y) < RangeOf(me, *target, true) + 60) {
    attackDodge = true;
    req.immuneFrames = 36;
  }
  if (me.character == 3) FamiliarCosts(run, f, target, req);
  // Slack around the post while the line of fire from here is good.
  const bool lineGood = inLine && (!target || line == aim.foe || !IsBig(*target));
  if (lineGood && std::abs(me.x - aim.postX) < aim.slackX) req.postX = me.x;
  if (lineGood && std::abs(me.y - aim.postY) < aim.slackY) req.postY = me.y;
  // Ramming: close by the target, nearer while nothing can hit the player;
  // near there the familiar's swing decides the moves.
  if (RamsWithFamiliar(f) && bossFight) {
    const double want = me.invulnerable > 8 || attackDodge ? 45 : 80;
    const double dx = me.x - target->x, dy = me.y - target->y;
    const double d = std::max(std::hypot(dx, dy), 1.0);
    req.postX = std::clamp(target->x + dx / d * want, 16.0, 624.0);
    req.postY = std::clamp(target->y + dy / d * want, 16.0, 464.0);
    if (std::abs(d - want) < 16) {
      req.postX = me.x;
      req.postY = me.y;
    }
  }
  MoveChoice move = run.planner.Choose(f, req);
  if (move.hitAhead && fire.holdShot) {
    // Too slow to get away: let go of SHOT for the full speed.
    req.holdShot = false;
    const MoveChoice quick = run.planner.Choose(f, req);
    if (!quick.hitAhead || quick.danger < move.danger) {
      move = quick;
      fire.shot = false;
    }
  }

  // --- bombs and dodges ---
  const bool immune = me.invulnerable > 1;
  bool bomb = false;
  if (canBomb && me.gauge >= 100 && !immune) {
    // A hit no move gets away from.
    if (move.hitAhead && move.danger > 3000) bomb = true;
    // Where it would do much: on a boss in reach, on a crowd.
    if (scripted && BombWorth(f) >= 150) bomb = true;
    // A boss whose time is running out.
    if (bossFight && scripted && f.timeLimit - f.areaTimer < 300 && target->hp > 20) bomb = true;
  }
  if (me.character == 3 && scripted && !immune && me.mana >= 26 && me.manaCooldown < 10 &&
      ((move.hitAhead && move.danger > 3000) || attackDodge))
    fire.mana = true;

  // --- buttons ---
  if (move.dx < 0) out |= KEY_LEFT;
  if (move.dx > 0) out |= KEY_RIGHT;
  if (move.dy < 0) out |= KEY_UP;
  if (move.dy > 0) out |= KEY_DOWN;
  if (fire.shot) out |= keys.shot;
  if (fire.mana) press(keys.mana);
  if (bomb) press(keys.bomb);
  // Character 3's dodge turns it already.
  if (flip && !(fire.mana && me.character == 3)) press(keys.flip);
  return finish();
}

}  // namespace playtest_player
