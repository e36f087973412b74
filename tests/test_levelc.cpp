// The level-data assembler: what it refuses, what it makes of valid source,
// and the tables the game is built with.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "battle/pools.h"
#include "battle/script_ops.h"
#include "tests/support/test_files.h"
#include "tools/levelc/assembler.h"

// gtest uses this to print a ScriptInstruction as {op, a, b, c} when an EXPECT_EQ on instruction
// vectors fails.
void PrintTo(const ScriptInstruction& s, std::ostream* o) {
  *o << "{" << s.op << ", " << s.a << ", " << s.b << ", " << s.c << "}";
}

namespace {

using levelc::SourceFile;

// The sections and types that a case's text gives itself ("section N", "type N").
void Headers(const std::string& text, std::set<int>& sections, std::set<int>& types) {
  std::istringstream in(text);
  std::string word;
  int n;
  std::string line;
  // Only a line whose first word is section or type, followed by an integer, counts. "type 530
  // END" yields 530, and instruction or label lines are skipped.
  while (std::getline(in, line)) {
    std::istringstream l(line);
    if (l >> word && (word == "section" || word == "type") && l >> n) (word == "type" ? types : sections).insert(n);
  }
}

// A case's text as case.txt, completed by skeleton.txt: one header line for
// every section 1..25 and a lone END for every type 512..630 that the case
// does not give, nor `omit` names.
std::vector<SourceFile> WithSkeleton(const std::string& caseText, int omit = 0) {
  std::set<int> sections, types;
  Headers(caseText, sections, types);
  std::string skeleton;
  for (int n = 1; n <= STAGE_SECTIONS; n++) {
    if (!sections.count(n) && n != omit) skeleton += "section " + std::to_string(n) + "\n";
  }
  for (int t = ENEMY_PROGRAM_FIRST_TYPE; t <= ENEMY_PROGRAM_LAST_TYPE; t++) {
    if (!types.count(t) && t != omit) skeleton += "type " + std::to_string(t) + " END\n";
  }
  // The case is a file of its own, so its types need only ascend among themselves even though they
  // fall between the skeleton's. Its messages still name case.txt.
  return {SourceFile{"skeleton.txt", skeleton}, SourceFile{"case.txt", caseText}};
}

std::string Joined(const std::vector<std::string>& lines) {
  // Each message gets its own trailing newline, and no messages give "", which is what a clean
  // assembly is checked against.
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

std::vector<ScriptInstruction> Instructions(const std::vector<levelc::Record>& records) {
  std::vector<ScriptInstruction> out;
  // Keeps only each record's instruction, so tables can be compared with plain instruction
  // vectors.
  for (const levelc::Record& r : records) out.push_back(r.ins);
  return out;
}

// The records of type t's program: after its (t - 512)-th END, up to its own.
std::vector<ScriptInstruction> Program(const ScriptInstruction* table, int records, int type) {
  // Each program ends in exactly one END, so counting ENDs finds a type's start. For type 513, the
  // scan stops after the first END, which closes type 512's program.
  int ends = 0, r = 0;
  while (r < records && ends < type - ENEMY_PROGRAM_FIRST_TYPE) ends += table[r++].op == EOP_END;
  std::vector<ScriptInstruction> out;
  while (r < records) {
    out.push_back(table[r]);
    // The END is kept in the result; a table cut short yields whatever records remain.
    if (table[r++].op == EOP_END) break;
  }
  return out;
}

// The records of section n: after the n-th marker, up to the next one.
std::vector<ScriptInstruction> Section(const ScriptInstruction* table, int records, int n) {
  // The table opens with a marker, so section 1 starts after the first marker and section n after
  // the n-th. An empty section yields an empty vector.
  int markers = 0, r = 0;
  while (r < records && markers < n) markers += table[r++].op == SOP_SECTION;
  std::vector<ScriptInstruction> out;
  while (r < records && table[r].op != SOP_SECTION) out.push_back(table[r++]);
  return out;
}

// Type 524's program as the built tables must hold it; OBJ_ENEMY_MISSILE assembles to 524. The
// LOOP's c of -1 is a jump relative to the LOOP record itself, back to AIM.
const std::vector<ScriptInstruction> MISSILE = {
    {EOP_WAIT, 0, 0, 12},       {EOP_CURVE, -64, 0, 24},
    {EOP_SET_FIELD, 24, 0, 0},  {EOP_AIM, 0, 0, 0},
    {EOP_LOOP, 24, 20, -1},     {EOP_CURVE | EOP_CONTACT_FLAG, 96, 0, 30},
    {EOP_WAIT | EOP_CONTACT_FLAG, 0, 0, 1000}, {EOP_END, 0, 0, 0},
};

// Each case must yield exactly the one message shown, with its file and line. Jump offsets count
// from the jumping record: a LOOP at index 0 with -1 aims at index -1, and a SKIP_UNLESS_FEW at
// index 0 with 2 aims at index 2 of a two-record program. Both targets lie outside the program.
TEST(LevelAssembler, RefusesFaultsNamingFileAndLine) {
  const struct {
    const char* what;
    const char* text;
    const char* error;
    // Nonzero only in the two cases that drop a section or a type from the skeleton.
    int omit = 0;
  } CASES[] = {
      {"unknown operation", "section 1\n  WIAT 20\n",
       "case.txt:2: unknown operation 'WIAT' in an area script"},
      {"an enemy operation in an area script", "section 1\n  AIM\n",
       "case.txt:2: unknown operation 'AIM' in an area script (an enemy-program operation)"},
      {"the table's prefix", "type 524\n  EOP_WAIT 12\n  END\n",
       "case.txt:2: unknown operation 'EOP_WAIT' in an enemy program (write it without the EOP_ prefix)"},
      {"too few operands", "section 1\n  SPAWN 514 672\n", "case.txt:2: SPAWN takes 3 operands (type x y), not 2"},
      {"a wait of 0 frames holds the section", "section 1\n  WAIT 20\n  WAIT 0\n",
       "case.txt:3: WAIT c: a wait of 0 frames never ends (at least 1)"},
      {"a negative wait, in the full form", "section 1\n  WAIT 0 0 -5\n",
       "case.txt:2: WAIT c: a wait of -5 frames never ends (at least 1)"},
      {"neither short nor full", "type 524\n  WAIT 0 12\n  END\n",
       "case.txt:2: WAIT takes 1 operand (frames) or all three a b c, not 2"},
      {"not a number", "section 1\n  SPAWN 514 6x2 64\n", "case.txt:2: SPAWN b: '6x2' is not a number nor RANDOM"},
      {"missing label", "section 1\n  SET CTRL_LOOP_A 0\n  LOOP CTRL_LOOP_A 2 again\n",
       "case.txt:3: LOOP c: no label 'again' in section 1"},
      {"label of another section", "section 1\nagain:\n  WAIT 1\nsection 2\n  LOOP 25 2 again\n",
       "case.txt:5: LOOP c: label 'again' is in section 1 (case.txt:2), outside section 2"},
      {"label after the last instruction", "type 524\n  END\ndone:\n",
       "case.txt:3: label 'done' marks no instruction of the program of type 524"},
      {"jump before the program", "type 524\n  LOOP ACTOR_STATE 20 -1\n  END\n",
       "case.txt:2: LOOP c: a jump of -1 leaves the program of type 524"},
      {"jump past the program", "type 524\n  SKIP_UNLESS_FEW 4 2\n  END\n",
       "case.txt:2: SKIP_UNLESS_FEW c: a jump of 2 leaves the program of type 524"},
      {"script field 31", "section 1\n  SET 31 0\n", "case.txt:2: SET a: field 31 outside 1..30"},
      {"script field 0 by name", "section 1\n  LOOP CTRL_TYPE 2 0\n", "case.txt:2: LOOP a: field 0 outside 1..30"},
      {"enemy field 32", "type 524\n  ADD_FIELD 32 1 0\n  END\n", "case.txt:2: ADD_FIELD a: field 32 outside 0..31"},
      {"unknown field name", "type 524\n  SET_FIELD ACTOR_FOO 1 0\n  END\n",
       "case.txt:2: SET_FIELD a: 'ACTOR_FOO' is not a field (a number or an ACTOR_ name)"},
      {"spawn of type 631", "section 1\n  SPAWN 631 100 100\n", "case.txt:2: SPAWN a: type 631 outside 512..630"},
      {"child of type 511", "type 524\n  SPAWN_CHILD 511 0 0\n  END\n",
       "case.txt:2: SPAWN_CHILD a: type 511 outside 512..630"},
      {"line divided by 0", "type 524\n  FIRE_LINE+AIMED 544 3 0\n  END\n",
       "case.txt:2: FIRE_LINE c divides PhaseLevel: it must not be 0"},
      {"story 6", "section 1\n  STORY_DEMO 6\n", "case.txt:2: STORY_DEMO a: story 6 outside 1..5"},
      {"contact on END", "type 524\n  END+CONTACT\n", "case.txt:2: END cannot carry +CONTACT"},
      {"aimed motion", "type 524\n  CURVE+AIMED 1 2 3\n  END\n", "case.txt:2: CURVE cannot carry +AIMED"},
      {"flag in an area script", "section 1\n  WAIT+CONTACT 5\n",
       "case.txt:2: unknown flag '+CONTACT' (enemy programs know +CONTACT, and +AIMED on FIRE_*)"},
      {"END inside a program", "type 524\n  END\n  WAIT 1\n  END\n",
       "case.txt:2: END before the end of the program of type 524 (each program holds one END, its last "
       "instruction)"},
      {"program without END", "type 524\n  WAIT 1\n", "case.txt:2: the program of type 524 does not end in END"},
      {"instruction before any header", "  WAIT 1\nsection 1\n",
       "case.txt:1: instruction outside any section or program (start one with 'section N' or 'type N')"},
      {"section 26", "section 26\n", "case.txt:1: section 26 outside 1..25"},
      {"section twice", "section 3\n  WAIT 1\nsection 3\n", "case.txt:3: section 3 is given twice (first at case.txt:1)"},
      {"type 631", "type 631\n  END\n", "case.txt:1: type 631 has no program slot (types 512..630)"},
      {"types out of order", "type 530 END\ntype 520 END\n",
       "case.txt:2: type 520 after type 530: keep a file's programs in ascending order"},
      // skeleton.txt holds a header a line: section 8 is its 7th line, type 601 its 114th.
      {"a section missing", "", "skeleton.txt:7: section 7 is missing (sections 1..25 must each be given once; "
       "an empty one will do)", 7},
      {"a type missing", "", "skeleton.txt:114: type 600 has no program (every type 512..630 needs one; a lone END "
       "will do)", 600},
  };
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    levelc::Tables tables;
    EXPECT_EQ(Joined(levelc::Assemble(WithSkeleton(c.text, c.omit), tables)), std::string(c.error) + "\n");
    // Any error leaves the stage table empty.
    EXPECT_TRUE(tables.stage.empty());
  }
}

TEST(LevelAssembler, AssemblesAndListsBackTheSameTables) {
  // The source exercises the forms the assembler accepts: # comments, labels on their own line or
  // before an instruction, a comma or a space between operands, hex numbers, names for types and
  // fields, RANDOM, flags joined with +, and both WAIT forms.
  const std::string text =
      "# a comment line\n"
      "section 1   # waves\n"
      "  WAIT 20\n"
      "  SET CTRL_LOOP_A 0\n"
      "again: SPAWN 514 672, 0x40\n"
      "  SPAWN OBJ_ENEMY_MISSILE RANDOM RANDOM\n"
      "  WAIT_CLEAR 120\n"
      "  LOOP CTRL_LOOP_A 2 again\n"
      "  WAIT 7 0 10           # the full form keeps an unused operand\n"
      "section 5\n"
      "  STORY_DEMO 1\n"
      "  NEXT_AREA 2\n"
      "type 513\n"
      "  SHOT_SETUP 816 -3 0\n"
      "fan:\n"
      "  FIRE_FAN+AIMED 384 6 96\n"
      "  MUZZLE 320 48 0\n"
      "  FIRE_SINGLE 512\n"
      "  ADD_FIELD ACTOR_SHOT_ANGLE 6 0\n"
      "  LOOP 25 4 fan\n"
      "  SET_VELOCITY+CONTACT -8 0 2\n"
      "  SKIP_UNLESS_FEW 4 1\n"
      "  END\n";
  levelc::Tables tables;
  std::vector<SourceFile> files = WithSkeleton(text);
  ASSERT_EQ(Joined(levelc::Assemble(files, tables)), "");

  // A short WAIT puts its frames in c. The label again marks the SPAWN at index 2, so the LOOP at
  // index 5 stores 2 - 5 = -3. RANDOM becomes SPAWN_RANDOM_POS, and OBJ_ENEMY_MISSILE becomes 524.
  const std::vector<ScriptInstruction> section1 = {
      {SOP_WAIT, 0, 0, 20},       {SOP_SET, 25, 0, 0},     {SOP_SPAWN, 514, 672, 64},
      {SOP_SPAWN, 524, SPAWN_RANDOM_POS, SPAWN_RANDOM_POS}, {SOP_WAIT_CLEAR, 0, 0, 120},
      {SOP_LOOP, 25, 2, -3},      {SOP_WAIT, 7, 0, 10}};
  std::vector<ScriptInstruction> stage = Instructions(tables.stage);
  EXPECT_EQ(Section(stage.data(), static_cast<int>(stage.size()), 1), section1);
  EXPECT_EQ(Section(stage.data(), static_cast<int>(stage.size()), 5),
            (std::vector<ScriptInstruction>{{SOP_STORY_DEMO, 1, 0, 0}, {SOP_NEXT_AREA, 2, 0, 0}}));
  // Only sections 1 and 5 hold instructions; every other section from the skeleton adds only its
  // marker.
  EXPECT_EQ(stage.size(), section1.size() + 2 + STAGE_SECTION_MARKERS);
  EXPECT_EQ(stage.back().op, SOP_SECTION);

  // The label fan marks index 1 and the LOOP sits at index 5, giving -4. ACTOR_SHOT_ANGLE names
  // field 17. SKIP_UNLESS_FEW's two operands fill a and c, and its jump of 1 lands on the END at
  // index 8, inside the program.
  const std::vector<ScriptInstruction> program513 = {
      {EOP_SHOT_SETUP, 816, -3, 0}, {FireOp(FIRE_FAN, true), 384, 6, 96}, {EOP_MUZZLE, 320, 48, 0},
      {FireOp(FIRE_SINGLE, false), 512, 0, 0}, {EOP_ADD_FIELD, 17, 6, 0}, {EOP_LOOP, 25, 4, -4},
      {EOP_SET_VELOCITY | EOP_CONTACT_FLAG, -8, 0, 2}, {EOP_SKIP_UNLESS_FEW, 4, 0, 1}, {EOP_END, 0, 0, 0}};
  std::vector<ScriptInstruction> enemy = Instructions(tables.enemy);
  EXPECT_EQ(Program(enemy.data(), static_cast<int>(enemy.size()), 513), program513);
  // Every other type is a lone END from the skeleton, one record each.
  EXPECT_EQ(enemy.size(), program513.size() + ENEMY_PROGRAMS - 1);

  // The listing is source again, and assembles to the very same tables.
  levelc::Tables again;
  // The listing is a single file, so it must give every section and type itself, with its programs
  // in ascending order.
  ASSERT_EQ(Joined(levelc::Assemble({SourceFile{"listing.txt", levelc::ListSource(tables)}}, again)), "");
  EXPECT_EQ(Instructions(again.stage), stage);
  EXPECT_EQ(Instructions(again.enemy), enemy);
}

// Checks the tables compiled into the game rather than tables assembled here: the marker and END
// counts, the stored digest, and a few known programs and sections.
TEST(LevelData, TheBuiltTablesHoldEverySectionAndProgram) {
  int markers = 0, ends = 0;
  for (int r = 0; r < StageScriptRecords; r++) markers += StageScriptTable[r].op == SOP_SECTION;
  for (int r = 0; r < EnemyScriptRecords; r++) ends += EnemyScriptTable[r].op == EOP_END;
  EXPECT_EQ(markers, STAGE_SECTION_MARKERS);
  EXPECT_EQ(StageScriptTable[0].op, SOP_SECTION);
  EXPECT_EQ(StageScriptTable[StageScriptRecords - 1].op, SOP_SECTION);
  EXPECT_EQ(ends, ENEMY_PROGRAMS);
  EXPECT_EQ(EnemyScriptTable[0].op, EOP_END);   // type 512
  EXPECT_EQ(EnemyScriptTable[EnemyScriptRecords - 1].op, EOP_END);
  // The digest stored with the tables must match one recomputed over the same records, so the
  // tables and the digest change together.
  EXPECT_EQ(LevelDataDigest,
            LevelDataDigestOf(StageScriptTable, StageScriptRecords, EnemyScriptTable, EnemyScriptRecords));

  EXPECT_EQ(Program(EnemyScriptTable, EnemyScriptRecords, OBJ_ENEMY_MISSILE), MISSILE);
  EXPECT_EQ(Section(StageScriptTable, StageScriptRecords, 4),
            (std::vector<ScriptInstruction>{{SOP_WAIT, 0, 0, 20}, {SOP_SPAWN, 534, 528, 704}}));
  EXPECT_EQ(Section(StageScriptTable, StageScriptRecords, 14),
            (std::vector<ScriptInstruction>{{SOP_SPAWN, 586, 320, 240},
                                            {SOP_WAIT_CLEAR, 0, 0, 300000},
                                            {SOP_SPAWN, 588, 480, 240},
                                            {SOP_WAIT, 0, 0, 4},
                                            {SOP_SPAWN, 584, 416, -64}}));
  // The mission section holds no instructions.
  EXPECT_TRUE(Section(StageScriptTable, StageScriptRecords, STAGE_MISSION_SECTION).empty());
}

#ifdef KV_BUILD_DIR
// The build stops on bad data: the tool exits with 1 and names the line.
TEST(LevelAssembler, ToolFailsOnBadSource) {
  // Runs the built levelc on a one-program file in a temporary folder. stderr goes to errors.txt
  // and only its first line is compared, so the other messages about the sections and types that
  // bad.txt lacks are not checked.
  testfiles::WorkFolder work;
  ASSERT_TRUE(testfiles::EnterTempFolder(work, "levelc"));
  std::ofstream("bad.txt") << "type 512\n  FIRE_LINE 1 2 0\n  END\n";
  const std::string command = std::string(KV_BUILD_DIR) + "/levelc --out out.cpp bad.txt 2> errors.txt";
  const int status = std::system(command.c_str());
  // The errors are read before leaving the temporary folder, since both files are named relative
  // to it.
  std::ifstream in("errors.txt");
  std::string first;
  std::getline(in, first);
  testfiles::LeaveTempFolder(work);
  // WIFEXITED rules out a death by signal before the exit code is read.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  EXPECT_EQ(first, "bad.txt:2: FIRE_LINE c divides PhaseLevel: it must not be 0");
}
#endif

}  // namespace
