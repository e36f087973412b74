// The script record shared by the area scripts and the enemy programs, their
// operation codes, and the two constant tables that tools/levelc assembles
// from battle/data/*.txt at build time (see battle/data/README.md).
//
// A script position counts integers, four per record: record r sits at
// position 4r, and the next instruction is 4 further on. Jumps are relative
// and count records from the jumping instruction (-1 = the record before).
//
// This header is also compiled into the host tool tools/levelc: keep it free
// of everything but <cstdint>.
#pragma once

#include <cstdint>

struct ScriptInstruction {
  int32_t op;
  int32_t a;
  int32_t b;
  int32_t c;
  friend bool operator==(const ScriptInstruction&, const ScriptInstruction&) = default;
};
static_assert(sizeof(ScriptInstruction) == 16, "four integers, no padding");

// ---------------------------------------------------------------------------
// Area scripts (StageScriptTable), run by the area controller
// ---------------------------------------------------------------------------
// Operands that an operation does not name are 0.
enum StageOp : int32_t {
  SOP_WAIT = 0,            // c frames: wait += 1, next instruction when wait = c; ends the run
  SOP_SPAWN = 17,          // a enemy type, b x, c y (9999 = random: x 32..640, then y 32..416); continues
  SOP_STORY_DEMO = 65,     // a story 1..5 (c the starting picture group); goes on after 40 frames; ends the run
  SOP_NEXT_AREA = 129,     // a area: leaves for area a (in practice only steps on); ends the frame
  SOP_WAIT_CLEAR = 240,    // c frames: as SOP_WAIT, or on as soon as no counted enemy is left; ends the run
  SOP_SET = 248,           // a controller field 1..30, b value; continues
  SOP_LOOP = 249,          // a field 1..30, b limit, c jump: field += 1, while below b jump c records; continues
  SOP_SECTION = 255,       // section marker; as an instruction the script is finished
};

constexpr int32_t SPAWN_RANDOM_POS = 9999;     // SOP_SPAWN b or c: a random position
constexpr int STAGE_FIELD_MIN = 1;             // fields SOP_SET and SOP_LOOP may name
constexpr int STAGE_FIELD_MAX = 30;
// Section n (1..25) starts just after the n-th marker; record 0 is the first
// marker and the 26th ends the table. Area a, phase p runs section (a - 1) * 5 + p;
// the missions run section 22.
constexpr int STAGE_SECTIONS = 25;
constexpr int STAGE_SECTION_MARKERS = 26;
constexpr int STAGE_MISSION_SECTION = 22;

// ---------------------------------------------------------------------------
// Enemy programs (EnemyScriptTable), run by the enemy engine
// ---------------------------------------------------------------------------
// The low seven bits select the operation; EOP_CONTACT_FLAG adds contact
// damage to any instruction. "counted" = the instruction lasts c frames
// (scriptWait += 1, next instruction when it equals c) and ends the run.
enum EnemyOp : int32_t {
  EOP_WAIT = 0,              // c frames: nothing; counted
  EOP_WAIT_OR_FEW = 8,       // a count, b frames, c frames: on after c frames, or once EnemyCount < a and more than b frames passed
  EOP_SKIP_UNLESS_FEW = 9,   // a count, c jump: next instruction (run goes on) when EnemyCount < a, else jump c and end the run
  EOP_SET_VELOCITY = 17,     // a vx, b vy, c frames: velocity set every frame before time over; counted
  EOP_ACCELERATE = 18,       // a dvx, b dvy, c frames: velocity += (a, b) every frame; counted
  EOP_ACCELERATE_SLOW = 19,  // a dvx, b dvy, c frames: velocity += (a, b) on every 4th frame; counted
  EOP_DECELERATE = 20,       // c frames: velocity one unit toward 0 every frame; counted
  EOP_DECELERATE_SLOW = 21,  // c frames: as EOP_DECELERATE on every 4th frame of age; counted
  EOP_AIM = 24,              // no operands: turn up to 32 units toward the target player, velocity from heading; ends the run
  EOP_CURVE = 25,            // a speed step, b turn, c frames: moveSpeed += a, heading += b, velocity from both; counted
  EOP_SPAWN_CHILD = 28,      // a enemy type, b, c offset from this enemy: spawns a child; continues
  EOP_SPAWN = 29,            // a enemy type, b x, c y; continues
  EOP_SHOT_LEVELS = 55,      // a speed per level, b min level, c max level (fires while b < spawn level < c); continues
  EOP_MUZZLE = 57,           // a angle (+ random 0..c when c != 0), b distance of the fire origin; continues
  EOP_SHOT_LOOK = 62,        // a bullet graphic, c bullet flags; continues
  EOP_SHOT_SETUP = 63,       // a bullet graphic, b fire angle (b < 0: age * -b), c bullet flags; continues
  EOP_SET_FIELD = 72,        // a field 0..31, b value, c random: field = b (+ random 0..c when c > 0); continues
  EOP_LOOP = 73,             // a field 0..31, b limit, c jump: field += 1, while below b jump c; ends the run
  EOP_ADD_FIELD = 74,        // a field 0..31, b value, c random: field += b (+ random 0..c when c > 0); continues
  EOP_SOUND = 76,            // a sound effect; continues
  EOP_SET_AREA_TIMER = 77,   // a clock (when > 0), b step (added when != 0), before time over only; continues
  EOP_VANISH = 78,           // a: removes the enemy without score (a < 1: its children die too); ends the update
  EOP_END = 79,              // no operands: the program idles here for good; ends the run
};

// The fire group: EOP_FIRE_FLAG | kind, plus EOP_AIMED_FLAG for aimed fire.
// a is the bullet speed (plus shotSpeedPerLevel x spawn level) in every kind.
enum FireKind : int32_t {
  FIRE_SINGLE = 1,   // a speed: one bullet
  FIRE_LINE = 2,     // a speed, b bullets, c divisor (never 0): b + PhaseLevel / c bullets along one angle
  FIRE_FAN = 3,      // a speed, b bullets, c spacing in angle units
  FIRE_SPREAD = 4,   // a speed, b bullets, c spread in angle units: a random spray and a shell casing
  FIRE_LASER = 5,    // a speed, b and c the laser's own two values
  FIRE_MISSILE = 6,  // a speed: launches an enemy missile (type 524)
};

constexpr int32_t EOP_FIRE_FLAG = 0x20;
constexpr int32_t EOP_AIMED_FLAG = 0x8;
constexpr int32_t EOP_CONTACT_FLAG = 0x80;
constexpr int32_t EOP_OPERATION_MASK = 0x7f;

constexpr int32_t FireOp(FireKind kind, bool aimed) {
  return EOP_FIRE_FLAG | (aimed ? EOP_AIMED_FLAG : 0) | kind;
}

constexpr int ENEMY_FIELD_MIN = 0;   // fields EOP_SET_FIELD, EOP_ADD_FIELD and EOP_LOOP may name
constexpr int ENEMY_FIELD_MAX = 31;
// One program per type 512..630, each ending in its only EOP_END: type 512 + n
// starts just after the n-th EOP_END (type 512 at record 0).
constexpr int32_t ENEMY_PROGRAM_FIRST_TYPE = 512;
constexpr int32_t ENEMY_PROGRAM_LAST_TYPE = 630;
constexpr int ENEMY_PROGRAMS = ENEMY_PROGRAM_LAST_TYPE - ENEMY_PROGRAM_FIRST_TYPE + 1;

// ---------------------------------------------------------------------------
// The assembled tables (build/generated/level_data.cpp)
// ---------------------------------------------------------------------------
extern const ScriptInstruction StageScriptTable[];
extern const int32_t StageScriptRecords;
extern const ScriptInstruction EnemyScriptTable[];
extern const int32_t EnemyScriptRecords;
// LevelDataDigestOf both tables, worked out when they were assembled: the
// runner prints it so that a change of level data is told from a change of
// code when replay digests differ.
extern const uint64_t LevelDataDigest;

// 64-bit FNV-1a over the record count and the little-endian bytes of every
// integer of each table, the area scripts first.
inline uint64_t LevelDataDigestOf(const ScriptInstruction* stage, int32_t stageRecords,
                                  const ScriptInstruction* enemy, int32_t enemyRecords) {
  uint64_t h = 14695981039346656037ull;
  auto word = [&h](int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; i++) {
      h ^= (u >> (8 * i)) & 0xffu;
      h *= 1099511628211ull;
    }
  };
  auto table = [&word](const ScriptInstruction* t, int32_t n) {
    word(n);
    for (int32_t r = 0; r < n; r++) {
      word(t[r].op);
      word(t[r].a);
      word(t[r].b);
      word(t[r].c);
    }
  };
  table(stage, stageRecords);
  table(enemy, enemyRecords);
  return h;
}
