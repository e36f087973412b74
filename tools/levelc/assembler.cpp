/*
 * Turns the text of area scripts and enemy programs into two tables of ScriptInstruction records,
 * and turns those tables back into C++ source or listing text. Assemble reads every file line by
 * line into Blocks of Pending instructions, one Block per 'section N' or 'type N' header, keeping
 * operands as text and labels as instruction indexes. Only after all files are read does it check
 * each block, resolve operands against the OpSpec rows (labels become relative record counts) and
 * check that each section and each program type is given once. When no error was recorded, it lays
 * the records out by number: a SOP_SECTION marker before each section plus a closing one, then the
 * enemy programs in type order. GenerateCpp and ListSource read only the finished Tables.
 */
#include "tools/levelc/assembler.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <optional>

#include "battle/pools.h"

namespace levelc {
namespace {

// ---------------------------------------------------------------------------
// What each operation reads
// ---------------------------------------------------------------------------

enum class Kind {
  Unused,   // not read: 0 in the short form
  Int,      // any 32-bit integer
  Field,    // a field number or name, within the table's range
  Type,     // an enemy type with a program (512..630), number or name
  Jump,     // a label, or a record count relative to this instruction
  Pos,      // a coordinate, or RANDOM (9999)
  Divisor,  // an integer that is never 0
  Story,    // a story demonstration 1..5
  Frames,   // a wait that ends: 1 frame or more
};

// One row of an operation table: the source spelling, the code written into op, and for each
// operand a, b, c the Kind that Operand checks it against. CountUsed counts the non-Unused kinds
// to fix the short form's operand count, and OpName and SpecOf search these rows back from a code.
struct OpSpec {
  const char* name;
  int32_t code;
  Kind kinds[3];            // a, b, c
  const char* operands;     // for arity messages
  bool contactAllowed;      // enemy programs: may carry +CONTACT
  bool fire;                // enemy programs: a fire kind (may carry +AIMED)
};

// One-letter aliases so each table row fits on one line; in a row the three letters are operands
// a, b, c in order.
constexpr Kind U = Kind::Unused, I = Kind::Int, F = Kind::Field, T = Kind::Type, J = Kind::Jump,
               P = Kind::Pos, D = Kind::Divisor, S = Kind::Story, W = Kind::Frames;

// SOP_SECTION has no row, so a 'SECTION' word is refused with a hint, and section markers come
// only from 'section N' headers.
const OpSpec STAGE_OPS[] = {
    // A wait counts up until it equals its frames: 0 or less would hold the
    // section until the time over.
    {"WAIT", SOP_WAIT, {U, U, W}, "frames", false, false},
    {"WAIT_CLEAR", SOP_WAIT_CLEAR, {U, U, I}, "frames", false, false},
    {"SPAWN", SOP_SPAWN, {T, P, P}, "type x y", false, false},
    {"SET", SOP_SET, {F, I, U}, "field value", false, false},
    {"LOOP", SOP_LOOP, {F, I, J}, "field limit jump", false, false},
    {"STORY_DEMO", SOP_STORY_DEMO, {S, U, U}, "story", false, false},
    {"NEXT_AREA", SOP_NEXT_AREA, {I, U, U}, "area", false, false},
};

// Fire rows take their code from FireOp with false as its second argument; ParseInstruction ORs in
// the +AIMED bit, and OpName and SpecOf strip it again before matching a fire row.
const OpSpec ENEMY_OPS[] = {
    {"WAIT", EOP_WAIT, {U, U, I}, "frames", true, false},
    {"WAIT_OR_FEW", EOP_WAIT_OR_FEW, {I, I, I}, "count frames frames", true, false},
    {"SKIP_UNLESS_FEW", EOP_SKIP_UNLESS_FEW, {I, U, J}, "count jump", true, false},
    {"SET_VELOCITY", EOP_SET_VELOCITY, {I, I, I}, "vx vy frames", true, false},
    {"ACCELERATE", EOP_ACCELERATE, {I, I, I}, "dvx dvy frames", true, false},
    {"ACCELERATE_SLOW", EOP_ACCELERATE_SLOW, {I, I, I}, "dvx dvy frames", true, false},
    {"DECELERATE", EOP_DECELERATE, {U, U, I}, "frames", true, false},
    {"DECELERATE_SLOW", EOP_DECELERATE_SLOW, {U, U, I}, "frames", true, false},
    {"AIM", EOP_AIM, {U, U, U}, "nothing", true, false},
    {"CURVE", EOP_CURVE, {I, I, I}, "speed-step turn frames", true, false},
    {"SPAWN_CHILD", EOP_SPAWN_CHILD, {T, I, I}, "type dx dy", true, false},
    {"SPAWN", EOP_SPAWN, {T, I, I}, "type x y", true, false},
    {"SET_FIELD", EOP_SET_FIELD, {F, I, I}, "field value random", true, false},
    {"LOOP", EOP_LOOP, {F, I, J}, "field limit jump", true, false},
    {"ADD_FIELD", EOP_ADD_FIELD, {F, I, I}, "field value random", true, false},
    {"SOUND", EOP_SOUND, {I, U, U}, "effect", true, false},
    {"SET_AREA_TIMER", EOP_SET_AREA_TIMER, {I, I, U}, "clock step", true, false},
    {"VANISH", EOP_VANISH, {I, U, U}, "children-too", true, false},
    // The interpreter finds programs by counting these: never with a flag.
    {"END", EOP_END, {U, U, U}, "nothing", false, false},
    // Fire settings: a flag would turn them into (silent) fire instructions.
    {"SHOT_LEVELS", EOP_SHOT_LEVELS, {I, I, I}, "speed-per-level min max", false, false},
    {"MUZZLE", EOP_MUZZLE, {I, I, I}, "angle distance random", false, false},
    {"SHOT_LOOK", EOP_SHOT_LOOK, {I, U, I}, "graphic flags", false, false},
    {"SHOT_SETUP", EOP_SHOT_SETUP, {I, I, I}, "graphic angle flags", false, false},
    {"FIRE_SINGLE", FireOp(FIRE_SINGLE, false), {I, U, U}, "speed", true, true},
    {"FIRE_LINE", FireOp(FIRE_LINE, false), {I, I, D}, "speed bullets divisor", true, true},
    {"FIRE_FAN", FireOp(FIRE_FAN, false), {I, I, I}, "speed bullets spacing", true, true},
    {"FIRE_SPREAD", FireOp(FIRE_SPREAD, false), {I, I, I}, "speed bullets spread", true, true},
    {"FIRE_LASER", FireOp(FIRE_LASER, false), {I, I, I}, "speed b c", true, true},
    {"FIRE_MISSILE", FireOp(FIRE_MISSILE, false), {I, U, U}, "speed", true, true},
};

// A spelling paired with the constant it stands for, so a field or type may be written by name and
// listed back by name.
struct Name {
  const char* text;
  int32_t value;
};
// Both the spelling and the value come from the one identifier, so a table entry's text always
// matches the constant it names.
#define NAME(x) Name{#x, x}

// First name of each number is the one the listing uses.
const Name STAGE_FIELDS[] = {
    NAME(CTRL_TYPE), NAME(CTRL_AREA_NUMBER), NAME(CTRL_STAGE_PC), NAME(CTRL_STAGE_WAIT),
    NAME(CTRL_BREAK_FLASH), NAME(CTRL_BREAK_QUOTA), NAME(CTRL_TIME_LIMIT), NAME(CTRL_TITLE_ANIM),
    NAME(CTRL_TITLE_FADE), NAME(CTRL_AREA_CLOCK), NAME(CTRL_LINE_TIMER), NAME(CTRL_LINE_COMBO),
    NAME(CTRL_MISSION_BOSS_SLOT), NAME(CTRL_MISSION_BOSS_TYPE), NAME(CTRL_MISSION_COUNTER),
    NAME(CTRL_LOOP_A), NAME(CTRL_LOOP_B), NAME(CTRL_MISSION_STATE), NAME(CTRL_QUOTA_BIT),
    NAME(CTRL_STORY_STEP), NAME(CTRL_STORY_PICTURE), NAME(CTRL_SERIAL),
};

// Names accepted for Field operands in enemy programs; a number not listed here is still accepted
// when it lies within ENEMY_FIELD_MIN..ENEMY_FIELD_MAX.
const Name ENEMY_FIELDS[] = {
    NAME(ACTOR_TYPE), NAME(ACTOR_POS_X), NAME(ACTOR_POS_Y), NAME(ACTOR_VEL_X), NAME(ACTOR_VEL_Y),
    NAME(ACTOR_REL_X), NAME(ACTOR_FIX_X), NAME(ACTOR_REL_Y), NAME(ACTOR_FIX_Y), NAME(ACTOR_HIT_FLASH),
    NAME(ACTOR_HP), NAME(ACTOR_MAX_HP), NAME(ACTOR_MOVE_SPEED), NAME(ACTOR_HIT_RADIUS),
    NAME(ACTOR_SCRIPT_WAIT), NAME(ACTOR_SCRIPT_START), NAME(ACTOR_SCRIPT_PC), NAME(ACTOR_AGE),
    NAME(ACTOR_SHOT_GFX), NAME(ACTOR_SHOT_ANGLE), NAME(ACTOR_SHOT_FLAGS),
    NAME(ACTOR_SHOT_SPEED_PER_LEVEL), NAME(ACTOR_SHOT_MIN_LEVEL), NAME(ACTOR_SHOT_MAX_LEVEL),
    NAME(ACTOR_SUB_STATE), NAME(ACTOR_SPAWN_LEVEL), NAME(ACTOR_STATE), NAME(ACTOR_HEADING),
    NAME(ACTOR_MUZZLE_ANGLE), NAME(ACTOR_MUZZLE_DIST), NAME(ACTOR_ANIM), NAME(ACTOR_LAST_HITTER),
    NAME(ACTOR_PARENT), NAME(ACTOR_SERIAL),
};

// Names accepted wherever a type is written, in 'type' headers and Type operands; a name whose
// value lies outside the program slots is parsed but then refused by the range checks.
const Name TYPE_NAMES[] = {
    NAME(OBJ_ENEMY_MISSILE), NAME(OBJ_PUZZLE_HOST), NAME(OBJ_PUZZLE_BLOCK), NAME(OBJ_BOSS_DRONE),
    NAME(OBJ_ENEMY_LAST),
};
#undef NAME

// ---------------------------------------------------------------------------
// Parsing
// ---------------------------------------------------------------------------

struct Pending {
  // An instruction as parsed: operands stay text until Resolve, because a jump may name a label
  // defined further down.
  const OpSpec* spec;
  // EOP_CONTACT_FLAG and EOP_AIMED_FLAG bits, ORed into the code by Resolve.
  int32_t flags;
  bool full;                    // written with all three operands
  std::string operand[3];       // a, b, c as written ("" = unused and short)
  std::string file;
  int line;
};

// All instructions under one header, up to the next header in the same file. Blocks with the same
// number are not merged; CheckWhole reports the second one.
struct Block {
  bool enemy;
  int32_t number;               // section 1..25 or type 512..630
  std::string file;
  int line;
  std::vector<Pending> ins;
  // A label's index is the instruction count when it was read, so it names the next instruction
  // appended; a label after the last instruction points one past the end, which CheckBlock
  // reports.
  std::map<std::string, int> labels;          // name -> instruction index
  std::map<std::string, int> labelLines;
  bool damaged = false;         // an instruction was refused: the block is not checked further
};

// The 'file:line' prefix shared by every message and every Record's where text.
std::string Where(const std::string& file, int line) { return file + ":" + std::to_string(line); }

std::string BlockName(const Block& b) {
  return (b.enemy ? "the program of type " : "section ") + std::to_string(b.number);
}

// Accepts an optional sign, then decimal digits or 0x hex digits, only if the whole token is
// consumed and the value fits in int32_t; e.g. '-0x10' gives -16, '08' gives 8, while '12abc' and
// '0x' give nullopt.
std::optional<int32_t> ParseNumber(const std::string& t) {
  if (t.empty()) return std::nullopt;
  // Decimal, or hexadecimal after 0x; a leading 0 is no octal.
  size_t digits = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  // Requires a digit right after the optional sign, so strtoll never sees a token it would partly
  // accept, such as a bare sign or a name.
  if (digits >= t.size() || !std::isdigit(static_cast<unsigned char>(t[digits]))) return std::nullopt;
  bool hex = t.size() > digits + 1 && t[digits] == '0' && (t[digits + 1] == 'x' || t[digits + 1] == 'X');
  const char* s = t.c_str();
  char* end = nullptr;
  // strtoll only sets errno on failure, so a stale value left from earlier would refuse a good
  // number.
  errno = 0;
  long long v = std::strtoll(s, &end, hex ? 16 : 10);
  if (errno != 0 || *end != '\0' || end == s) return std::nullopt;
  // strtoll holds 64 bits, so a value such as 3000000000 parses and is refused here rather than
  // wrapping.
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(v);
}

// Label names: a letter or underscore, then letters, digits or underscores; '1a' and 'a-b' are
// refused.
bool IsIdentifier(const std::string& t) {
  if (t.empty() || !(std::isalpha(static_cast<unsigned char>(t[0])) || t[0] == '_')) return false;
  for (char ch : t) {
    if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_')) return false;
  }
  return true;
}

// Exact, case-sensitive match of t against each name; the first match wins.
template <size_t N>
std::optional<int32_t> Lookup(const Name (&names)[N], const std::string& t) {
  for (const Name& n : names) {
    if (t == n.text) return n.value;
  }
  return std::nullopt;
}

// Returns a pointer into the static table, so Pending.spec stays valid for the whole run.
template <size_t N>
const OpSpec* FindOp(const OpSpec (&ops)[N], const std::string& name) {
  for (const OpSpec& op : ops) {
    if (name == op.name) return &op;
  }
  return nullptr;
}

// Splits on spaces, tabs, commas and carriage returns and drops everything from the first '#';
// 'SPAWN 512, 10, 20' and 'SPAWN 512 10 20' give the same four tokens, and a comment-only line
// gives none.
std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  for (char ch : line) {
    if (ch == '#') break;
    if (ch == ' ' || ch == '\t' || ch == ',' || ch == '\r') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// The operand count of the short form; e.g. WAIT with {U, U, W} gives 1, so 'WAIT 30' fills only
// c.
int CountUsed(const OpSpec& op) {
  int n = 0;
  for (Kind k : op.kinds) n += k != Kind::Unused;
  return n;
}

// Holds the state the passes share: the error list every check appends to, and the blocks read
// from all files.
class Assembler {
 public:
  std::vector<std::string> errors;
  // push_back on a deque leaves earlier elements in place, so the Block* current in ParseFile and
  // the Block pointers kept in CheckWhole stay valid.
  std::deque<Block> blocks;   // stable addresses while files are read

  void Error(const std::string& file, int line, const std::string& message) {
    errors.push_back(Where(file, line) + ": " + message);
  }

  // A number is taken as it stands, otherwise the token must be one of TYPE_NAMES; the range is
  // checked by the caller.
  std::optional<int32_t> ParseType(const std::string& t) {
    if (auto v = ParseNumber(t)) return v;
    return Lookup(TYPE_NAMES, t);
  }

  // A header starts a new Block and makes it current; every other non-empty line goes to the
  // current block. After a refused header current is null, so the lines under it are reported as
  // outside any section rather than added to an earlier block.
  void ParseFile(const SourceFile& f) {
    Block* current = nullptr;
    // Indexed by enemy (section 0, type 1); -1 lets the first header of each kind pass the order
    // check.
    int32_t previous[2] = {-1, -1};   // last section / type number in this file
    size_t pos = 0;
    int line = 0;
    // Uses <= so a last line without a trailing newline is still read; a file ending in '\n' gives
    // one extra empty line, which Tokens turns into no tokens.
    while (pos <= f.text.size()) {
      size_t nl = f.text.find('\n', pos);
      if (nl == std::string::npos) nl = f.text.size();
      std::string text = f.text.substr(pos, nl - pos);
      pos = nl + 1;
      line++;
      std::vector<std::string> tok = Tokens(text);
      if (tok.empty()) continue;
      if (tok[0] == "section" || tok[0] == "type") {
        bool enemy = tok[0] == "type";
        if (tok.size() < 2) {
          Error(f.path, line, tok[0] + " needs a number");
          current = nullptr;
          continue;
        }
        std::optional<int32_t> n = enemy ? ParseType(tok[1]) : ParseNumber(tok[1]);
        if (!n) {
          Error(f.path, line, "'" + tok[1] + "' is not a " + (enemy ? "type" : "section number"));
          current = nullptr;
          continue;
        }
        // An out-of-range or descending header is reported but still opens its block, so the
        // instructions under it are still checked; CheckWhole skips out-of-range numbers.
        if (!enemy && (*n < 1 || *n > STAGE_SECTIONS)) {
          Error(f.path, line, "section " + std::to_string(*n) + " outside 1.." + std::to_string(STAGE_SECTIONS));
        } else if (enemy && (*n < ENEMY_PROGRAM_FIRST_TYPE || *n > ENEMY_PROGRAM_LAST_TYPE)) {
          Error(f.path, line,
                "type " + std::to_string(*n) + " has no program slot (types " +
                    std::to_string(ENEMY_PROGRAM_FIRST_TYPE) + ".." + std::to_string(ENEMY_PROGRAM_LAST_TYPE) + ")");
        } else if (*n < previous[enemy]) {
          Error(f.path, line,
                tok[0] + " " + std::to_string(*n) + " after " + tok[0] + " " + std::to_string(previous[enemy]) +
                    ": keep a file's " + (enemy ? "programs" : "sections") + " in ascending order");
        }
        // max keeps the highest number so far, so after 'section 5' and a reported 'section 3', a
        // later 'section 4' is reported too.
        previous[enemy] = std::max(previous[enemy], *n);
        blocks.push_back(Block{enemy, *n, f.path, line, {}, {}, {}, false});
        current = &blocks.back();
        // Drops the header words so an instruction may follow on the same line, e.g. 'type 512
        // END'.
        tok.erase(tok.begin(), tok.begin() + 2);
        if (tok.empty()) continue;
      }
      if (!current) {
        Error(f.path, line, "instruction outside any section or program (start one with 'section N' or 'type N')");
        continue;
      }
      // Any error from this instruction marks the block damaged, so CheckBlock and Resolve skip it
      // and a refused instruction does not bring follow-on jump or END messages.
      size_t before = errors.size();
      ParseInstruction(*current, tok, f.path, line);
      if (errors.size() != before) current->damaged = true;
    }
  }

  // Takes leading 'name:' labels, then the operation word with its '+' flags, then the operands,
  // and appends one Pending; on any refusal it records an error and appends nothing.
  void ParseInstruction(Block& b, std::vector<std::string> tok, const std::string& file, int line) {
    // size() > 1 keeps a lone ':' from being read as a label; several labels may precede one
    // instruction, and a line of only labels marks the next instruction of the block.
    while (!tok.empty() && tok[0].size() > 1 && tok[0].back() == ':') {
      std::string label = tok[0].substr(0, tok[0].size() - 1);
      tok.erase(tok.begin());
      if (!IsIdentifier(label)) {
        Error(file, line, "'" + label + "' is not a label name");
      } else if (b.labels.count(label)) {
        Error(file, line,
              "label '" + label + "' already marks line " + std::to_string(b.labelLines[label]) + " of " +
                  BlockName(b));
      } else {
        b.labels[label] = static_cast<int>(b.ins.size());
        b.labelLines[label] = line;
      }
    }
    if (tok.empty()) return;

    // The operation, with its flags: FIRE_FAN+AIMED+CONTACT.
    std::string word = tok[0];
    std::vector<std::string> parts;
    size_t start = 0;
    // Splits at every '+': 'FIRE_FAN+AIMED+CONTACT' gives FIRE_FAN, AIMED and CONTACT; a trailing
    // '+' gives an empty flag, refused below as unknown.
    while (true) {
      size_t plus = word.find('+', start);
      parts.push_back(word.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
      if (plus == std::string::npos) break;
      start = plus + 1;
    }
    const OpSpec* spec = b.enemy ? FindOp(ENEMY_OPS, parts[0]) : FindOp(STAGE_OPS, parts[0]);
    if (!spec) {
      std::string hint;
      const char* prefix = b.enemy ? "EOP_" : "SOP_";
      // rfind(prefix, 0) tests for a leading prefix; substr(4) drops it, as both prefixes are four
      // characters.
      if (parts[0].rfind(prefix, 0) == 0 &&
          (b.enemy ? FindOp(ENEMY_OPS, parts[0].substr(4)) : FindOp(STAGE_OPS, parts[0].substr(4)))) {
        hint = std::string(" (write it without the ") + prefix + " prefix)";
      } else if (parts[0] == "SECTION" && !b.enemy) {
        hint = " (markers are written as 'section N' lines)";
      } else if (b.enemy ? FindOp(STAGE_OPS, parts[0]) != nullptr : FindOp(ENEMY_OPS, parts[0]) != nullptr) {
        hint = b.enemy ? " (an area-script operation)" : " (an enemy-program operation)";
      }
      Error(file, line,
            "unknown operation '" + parts[0] + "' in " + (b.enemy ? "an enemy program" : "an area script") + hint);
      return;
    }
    int32_t flags = 0;
    // A repeated flag sets the same bit again. Stage scripts only reach the last branch, so any
    // flag there is unknown.
    for (size_t i = 1; i < parts.size(); i++) {
      const std::string& flag = parts[i];
      if (b.enemy && flag == "CONTACT" && spec->contactAllowed) {
        flags |= EOP_CONTACT_FLAG;
      } else if (b.enemy && flag == "AIMED" && spec->fire) {
        flags |= EOP_AIMED_FLAG;
      } else if (b.enemy && (flag == "CONTACT" || flag == "AIMED")) {
        Error(file, line, std::string(spec->name) + " cannot carry +" + flag);
        return;
      } else {
        Error(file, line, "unknown flag '+" + flag + "' (enemy programs know +CONTACT, and +AIMED on FIRE_*)");
        return;
      }
    }

    Pending p{spec, flags, false, {}, file, line};
    // given counts the tokens after the operation word.
    size_t given = tok.size() - 1;
    size_t used = static_cast<size_t>(CountUsed(*spec));
    // Short form: exactly the used operands, in a, b, c order with Unused slots skipped, e.g.
    // 'WAIT 30' sets c = 30. Full form: all three, Unused ones included. When an operation uses
    // three, both forms match and this first branch takes it.
    if (given == used) {
      size_t k = 1;
      for (int i = 0; i < 3; i++) {
        if (spec->kinds[i] != Kind::Unused) p.operand[i] = tok[k++];
      }
    } else if (given == 3) {
      p.full = true;
      for (int i = 0; i < 3; i++) p.operand[i] = tok[i + 1];
    } else {
      // E.g. WAIT given 2 operands gives 'WAIT takes 1 operand (frames) or all three a b c, not
      // 2'.
      std::string takes = used == 0   ? "no operand"
                          : used == 1 ? "1 operand (" + std::string(spec->operands) + ")"
                                      : std::to_string(used) + " operands (" + spec->operands + ")";
      if (used != 3) takes += " or all three a b c";
      Error(file, line, std::string(spec->name) + " takes " + takes + ", not " + std::to_string(given));
      return;
    }
    b.ins.push_back(p);
  }

  // Resolves one operand; false after an error.
  bool Operand(const Block& b, const Pending& p, int index, int at, int32_t& out) {
    // An empty operand is an Unused slot of the short form and becomes 0. at is the instruction's
    // own index, from which jumps are counted.
    const std::string& t = p.operand[index];
    Kind kind = p.spec->kinds[index];
    if (t.empty()) {
      out = 0;
      return true;
    }
    // 'abc'[index] picks the operand letter, so messages read e.g. 'LOOP c: ...'.
    std::string what = std::string(p.spec->name) + " " + "abc"[index];
    switch (kind) {
      // In the full form an Unused slot is parsed as a plain integer and its value reaches the
      // table; ListRecord prints the full form whenever such a value is not 0.
      case Kind::Unused:
      case Kind::Int:
      case Kind::Divisor:
      case Kind::Story:
      case Kind::Frames: {
        std::optional<int32_t> v = ParseNumber(t);
        if (!v) {
          Error(p.file, p.line, what + ": '" + t + "' is not a number");
          return false;
        }
        if (kind == Kind::Divisor && *v == 0) {
          Error(p.file, p.line, what + " divides PhaseLevel: it must not be 0");
          return false;
        }
        if (kind == Kind::Frames && *v < 1) {
          Error(p.file, p.line, what + ": a wait of " + std::to_string(*v) + " frames never ends (at least 1)");
          return false;
        }
        if (kind == Kind::Story && (*v < 1 || *v > 5)) {
          Error(p.file, p.line, what + ": story " + std::to_string(*v) + " outside 1..5");
          return false;
        }
        out = *v;
        return true;
      }
      case Kind::Pos: {
        if (t == "RANDOM") {
          out = SPAWN_RANDOM_POS;
          return true;
        }
        std::optional<int32_t> v = ParseNumber(t);
        if (!v) {
          Error(p.file, p.line, what + ": '" + t + "' is not a number nor RANDOM");
          return false;
        }
        out = *v;
        return true;
      }
      case Kind::Field: {
        std::optional<int32_t> v = ParseNumber(t);
        if (!v) v = b.enemy ? Lookup(ENEMY_FIELDS, t) : Lookup(STAGE_FIELDS, t);
        if (!v) {
          Error(p.file, p.line,
                what + ": '" + t + "' is not a field (a number or " + (b.enemy ? "an ACTOR_" : "a CTRL_") +
                    " name)");
          return false;
        }
        int lo = b.enemy ? ENEMY_FIELD_MIN : STAGE_FIELD_MIN;
        int hi = b.enemy ? ENEMY_FIELD_MAX : STAGE_FIELD_MAX;
        if (*v < lo || *v > hi) {
          Error(p.file, p.line,
                what + ": field " + std::to_string(*v) + " outside " + std::to_string(lo) + ".." +
                    std::to_string(hi));
          return false;
        }
        out = *v;
        return true;
      }
      case Kind::Type: {
        std::optional<int32_t> v = ParseType(t);
        if (!v) {
          Error(p.file, p.line, what + ": '" + t + "' is not an enemy type");
          return false;
        }
        if (*v < ENEMY_PROGRAM_FIRST_TYPE || *v > ENEMY_PROGRAM_LAST_TYPE) {
          Error(p.file, p.line,
                what + ": type " + std::to_string(*v) + " outside " + std::to_string(ENEMY_PROGRAM_FIRST_TYPE) +
                    ".." + std::to_string(ENEMY_PROGRAM_LAST_TYPE));
          return false;
        }
        out = *v;
        return true;
      }
      // A number is already a record count relative to this instruction and is only
      // bounds-checked: at index 3, '-3' targets 0 and passes, '-4' targets -1 and is refused. A
      // label becomes its index minus at: a label on index 1 seen from a LOOP at index 5 gives -4.
      case Kind::Jump: {
        int target;
        std::optional<int32_t> v = ParseNumber(t);
        if (v) {
          target = at + *v;
          if (target < 0 || target >= static_cast<int>(b.ins.size())) {
            Error(p.file, p.line, what + ": a jump of " + t + " leaves " + BlockName(b));
            return false;
          }
          out = *v;
          return true;
        }
        auto found = b.labels.find(t);
        if (found == b.labels.end()) {
          // Only for the message: a label defined in another block is named with its place, as a
          // jump never reaches outside its own block.
          for (const Block& other : blocks) {
            if (&other != &b && other.labels.count(t)) {
              Error(p.file, p.line,
                    what + ": label '" + t + "' is in " + BlockName(other) + " (" +
                        Where(other.file, other.labelLines.at(t)) + "), outside " + BlockName(b));
              return false;
            }
          }
          Error(p.file, p.line, what + ": no label '" + t + "' in " + BlockName(b));
          return false;
        }
        // Assemble runs CheckBlock before Resolve on the same block, and CheckBlock reports such a
        // label.
        if (found->second >= static_cast<int>(b.ins.size())) return false;  // told at the label
        out = found->second - at;
        return true;
      }
    }
    return false;
  }

  // Checks what needs the whole block: every label marks an instruction, and in an enemy program
  // END appears once, as the last instruction. Damaged blocks are skipped because their
  // instruction indexes may be off.
  void CheckBlock(const Block& b) {
    if (b.damaged) return;
    for (auto& [label, index] : b.labels) {
      if (index >= static_cast<int>(b.ins.size())) {
        Error(b.file, b.labelLines.at(label), "label '" + label + "' marks no instruction of " + BlockName(b));
      }
    }
    if (!b.enemy) return;
    // Checks all but the last instruction; writing i + 1 < size() keeps an empty block from
    // wrapping size() - 1.
    for (size_t i = 0; i + 1 < b.ins.size(); i++) {
      if (b.ins[i].spec->code == EOP_END) {
        Error(b.ins[i].file, b.ins[i].line,
              "END before the end of " + BlockName(b) + " (each program holds one END, its last instruction)");
      }
    }
    if (b.ins.empty() || b.ins.back().spec->code != EOP_END) {
      // An empty program is reported at its header line.
      int line = b.ins.empty() ? b.line : b.ins.back().line;
      Error(b.ins.empty() ? b.file : b.ins.back().file, line, BlockName(b) + " does not end in END");
    }
  }

  // Builds one Record per instruction, with the flags ORed into the code and each operand resolved
  // by Operand. An operand error is added to errors and leaves that field 0, and Assemble then
  // returns the errors without filling the tables. A damaged block gives no records.
  std::vector<Record> Resolve(const Block& b) {
    std::vector<Record> out;
    if (b.damaged) return out;
    for (size_t i = 0; i < b.ins.size(); i++) {
      const Pending& p = b.ins[i];
      ScriptInstruction s{p.spec->code | p.flags, 0, 0, 0};
      int32_t* dst[3] = {&s.a, &s.b, &s.c};
      // i is passed as at, the instruction's own index, for relative jumps.
      for (int k = 0; k < 3; k++) Operand(b, p, k, static_cast<int>(i), *dst[k]);
      // where keeps the source place for the generated file's comments.
      out.push_back(Record{s, Where(p.file, p.line)});
    }
    return out;
  }

  // Every section 1..25 and every type 512..630 exactly once.
  void CheckWhole(bool enemy, const std::vector<SourceFile>& files) {
    // first..last is the range that must be covered; blocks outside it were already reported by
    // ParseFile and are skipped here.
    int32_t first = enemy ? ENEMY_PROGRAM_FIRST_TYPE : 1;
    int32_t last = enemy ? ENEMY_PROGRAM_LAST_TYPE : STAGE_SECTIONS;
    std::map<int32_t, const Block*> seen;
    for (const Block& b : blocks) {
      if (b.enemy != enemy || b.number < first || b.number > last) continue;
      // emplace keeps the first block of a number, so a duplicate is reported at its own line with
      // the first one's place.
      auto [it, fresh] = seen.emplace(b.number, &b);
      if (!fresh) {
        Error(b.file, b.line,
              BlockName(b) + " is given twice (first at " + Where(it->second->file, it->second->line) + ")");
      }
    }
    for (int32_t n = first; n <= last; n++) {
      if (seen.count(n)) continue;
      // Told at the next block given, else at the last one, else at the end of the last file.
      auto next = seen.upper_bound(n);
      const Block* at = next != seen.end() ? next->second : (seen.empty() ? nullptr : seen.rbegin()->second);
      std::string message = enemy ? "type " + std::to_string(n) + " has no program (every type " +
                                        std::to_string(first) + ".." + std::to_string(last) +
                                        " needs one; a lone END will do)"
                                  : "section " + std::to_string(n) + " is missing (sections 1.." +
                                        std::to_string(last) + " must each be given once; an empty one will do)";
      if (at) {
        Error(at->file, at->line, message);
      } else if (!files.empty()) {
        int lines = 1;
        for (char ch : files.back().text) lines += ch == '\n';
        Error(files.back().path, lines, message);
      } else {
        // With no files there is no place to name.
        errors.push_back("levelc: " + message);
      }
    }
  }
};

}  // namespace

// Runs the passes in order: parse every file, check and resolve each block, check coverage for
// both kinds, then build the tables only when no pass recorded an error.
std::vector<std::string> Assemble(const std::vector<SourceFile>& files, Tables& out) {
  Assembler as;
  for (const SourceFile& f : files) as.ParseFile(f);
  // Resolving needs every label of every block (for the messages), so it
  // comes after all files are read; blocks are kept by number below.
  std::map<int32_t, std::vector<Record>> stage, enemy;
  for (const Block& b : as.blocks) {
    as.CheckBlock(b);
    std::vector<Record> records = as.Resolve(b);
    (b.enemy ? enemy : stage).emplace(b.number, std::move(records));
  }
  as.CheckWhole(false, files);
  as.CheckWhole(true, files);
  if (!as.errors.empty()) return as.errors;

  // out is reset so nothing from an earlier call remains.
  out = Tables{};
  for (int32_t n = 1; n <= STAGE_SECTIONS; n++) {
    // All checks have passed, so exactly one stage block has number n and header is set by the
    // loop.
    const Block* header = nullptr;
    for (const Block& b : as.blocks) {
      if (!b.enemy && b.number == n) header = &b;
    }
    // Each section is preceded by a SOP_SECTION marker whose where text names the section and its
    // header place.
    out.stage.push_back(
        Record{{SOP_SECTION, 0, 0, 0}, "section " + std::to_string(n) + "  " + Where(header->file, header->line)});
    // stage[n] holds the records Resolve made for that one block.
    for (Record& r : stage[n]) out.stage.push_back(r);
  }
  // The closing marker follows the last section's records, so every section's records lie between
  // two markers.
  out.stage.push_back(Record{{SOP_SECTION, 0, 0, 0}, "end of the table"});
  for (int32_t t = ENEMY_PROGRAM_FIRST_TYPE; t <= ENEMY_PROGRAM_LAST_TYPE; t++) {
    // Programs have no marker: each ends in END, as CheckBlock requires, so a record's type
    // follows from the ENDs before it. front() exists because an empty program was refused.
    std::vector<Record>& program = enemy[t];
    // Only the first record's where carries the type, e.g. 'type 512  file:line'.
    program.front().where = "type " + std::to_string(t) + "  " + program.front().where;
    for (Record& r : program) out.enemy.push_back(r);
  }
  return {};
}

namespace {

// Strips the where texts and hands the bare instructions of both tables to LevelDataDigestOf, so
// the digest depends on the instructions alone, not on source places.
uint64_t DigestOf(const Tables& t) {
  std::vector<ScriptInstruction> s, e;
  for (const Record& r : t.stage) s.push_back(r.ins);
  for (const Record& r : t.enemy) e.push_back(r.ins);
  return LevelDataDigestOf(s.data(), static_cast<int32_t>(s.size()), e.data(), static_cast<int32_t>(e.size()));
}

// Writes one initializer row per record, commented with its index and source place, then a
// constant holding the record count.
void EmitTable(std::string& out, const char* name, const char* count, const std::vector<Record>& records) {
  char line[256];
  out += std::string("const ScriptInstruction ") + name + "[] = {\n";
  for (size_t i = 0; i < records.size(); i++) {
    const ScriptInstruction& s = records[i].ins;
    std::snprintf(line, sizeof line, "    {%d, %d, %d, %d},  // %zu  %s\n", s.op, s.a, s.b, s.c, i,
                  records[i].where.c_str());
    out += line;
  }
  out += "};\n";
  out += std::string("const int32_t ") + count + " = " + std::to_string(records.size()) + ";\n\n";
}

// The spelling of an operation code (with its flags) in a table.
std::string OpName(bool enemy, int32_t code) {
  // Stage codes carry no flags, so they must match a row exactly; an unmatched code gives the
  // empty string, which ListRecord reports as unknown.
  if (!enemy) {
    for (const OpSpec& op : STAGE_OPS) {
      if (op.code == code) return op.name;
    }
    return "";
  }
  // CONTACT is removed first; AIMED is removed only when testing fire rows, so a non-fire code
  // with the AIMED bit matches no row, and a row that may not carry CONTACT is passed over when
  // the bit is set.
  int32_t base = code & ~EOP_CONTACT_FLAG;
  for (const OpSpec& op : ENEMY_OPS) {
    int32_t plain = op.fire ? base & ~EOP_AIMED_FLAG : base;
    if (op.code != plain) continue;
    if ((code & EOP_CONTACT_FLAG) && !op.contactAllowed) continue;
    std::string name = op.name;
    // Flags are spelled AIMED then CONTACT; ParseInstruction accepts them in either order.
    if (op.fire && (base & EOP_AIMED_FLAG)) name += "+AIMED";
    if (code & EOP_CONTACT_FLAG) name += "+CONTACT";
    return name;
  }
  return "";
}

// Finds the row as OpName does but without the CONTACT check; ListRecord needs both to succeed
// before it prints.
const OpSpec* SpecOf(bool enemy, int32_t code) {
  int32_t base = code & ~EOP_CONTACT_FLAG;
  if (!enemy) {
    for (const OpSpec& op : STAGE_OPS) {
      if (op.code == code) return &op;
    }
    return nullptr;
  }
  for (const OpSpec& op : ENEMY_OPS) {
    if (op.code == (op.fire ? base & ~EOP_AIMED_FLAG : base)) return &op;
  }
  return nullptr;
}

// Number back to name; a field with no name is printed as its number, which Operand accepts again.
template <size_t N>
std::string FieldName(const Name (&names)[N], int32_t v) {
  for (const Name& n : names) {
    if (n.value == v) return n.text;
  }
  return std::to_string(v);
}

// Prints one instruction in the source syntax, jumps as record counts, so ListSource's output can
// be assembled again.
void ListRecord(std::string& out, bool enemy, const ScriptInstruction& s) {
  const OpSpec* spec = SpecOf(enemy, s.op);
  std::string name = OpName(enemy, s.op);
  if (!spec || name.empty()) {
    out += "  # unknown operation " + std::to_string(s.op) + "\n";
    return;
  }
  int32_t v[3] = {s.a, s.b, s.c};
  bool full = false;
  // The full form is needed once any Unused slot holds a non-zero value, as the short form would
  // lose it; WAIT with a = 7 and c = 30 prints 'WAIT 7 0 30'.
  for (int k = 0; k < 3; k++) full |= spec->kinds[k] == Kind::Unused && v[k] != 0;
  out += "  " + name;
  for (int k = 0; k < 3; k++) {
    if (!full && spec->kinds[k] == Kind::Unused) continue;
    std::string text = std::to_string(v[k]);
    if (spec->kinds[k] == Kind::Field) text = enemy ? FieldName(ENEMY_FIELDS, v[k]) : FieldName(STAGE_FIELDS, v[k]);
    // SPAWN_RANDOM_POS is printed back as RANDOM only in Pos slots.
    if (spec->kinds[k] == Kind::Pos && v[k] == SPAWN_RANDOM_POS) text = "RANDOM";
    out += " " + text;
  }
  out += "\n";
}

}  // namespace

// Concatenates a header, both tables and the digest of their instructions into one C++ source
// text.
std::string GenerateCpp(const Tables& tables) {
  std::string out =
      "// Generated by tools/levelc from battle/data/*.txt: edit those files, not this one.\n"
      "// Each record's comment gives its index and the source line it came from.\n"
      "#include \"battle/script_ops.h\"\n\n";
  EmitTable(out, "StageScriptTable", "StageScriptRecords", tables.stage);
  EmitTable(out, "EnemyScriptTable", "EnemyScriptRecords", tables.enemy);
  char line[96];
  // %016 with PRIx64 prints the digest as 16 hex digits with leading zeros; the ull suffix makes
  // the literal unsigned 64-bit.
  std::snprintf(line, sizeof line, "const uint64_t LevelDataDigest = 0x%016" PRIx64 "ull;\n", DigestOf(tables));
  out += line;
  return out;
}

// Rebuilds headers from the tables alone: stage headers from the SOP_SECTION markers, enemy
// headers by counting END records from the first program type.
std::string ListSource(const Tables& tables) {
  std::string out = "# area scripts\n";
  int section = 0;
  for (size_t i = 0; i < tables.stage.size(); i++) {
    const ScriptInstruction& s = tables.stage[i].ins;
    if (s.op == SOP_SECTION) {
      // The n-th marker opens section n; the closing marker takes section past STAGE_SECTIONS and
      // prints nothing.
      if (++section <= STAGE_SECTIONS) out += "section " + std::to_string(section) + "\n";
      continue;
    }
    ListRecord(out, false, s);
  }
  out += "\n# enemy programs\n";
  int32_t type = ENEMY_PROGRAM_FIRST_TYPE;
  bool open = false;
  for (const Record& r : tables.enemy) {
    // A header is printed before the first record after each END, so the types come in order: 512,
    // then 513 after the first END, and so on.
    if (!open) out += "type " + std::to_string(type) + "\n";
    open = true;
    ListRecord(out, true, r.ins);
    // Compares op with EOP_END exactly, which holds because END's row refuses +CONTACT and has no
    // AIMED bit.
    if (r.ins.op == EOP_END) {
      type++;
      open = false;
    }
  }
  return out;
}

}  // namespace levelc
