// The level-data assembler: area scripts and enemy programs written as text
// (battle/data/README.md describes the format) become the game's constant
// ScriptInstruction tables. Host code only: it links nothing of the game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/script_ops.h"

namespace levelc {

struct SourceFile {
  std::string path;   // as shown in messages ("battle/data/area1.txt")
  std::string text;
};

struct Record {
  ScriptInstruction ins;
  std::string where;  // "file:line" of the source line, for the generated file's comments
};

struct Tables {
  std::vector<Record> stage;   // with its 26 section markers
  std::vector<Record> enemy;   // 119 programs, type 512 first
};

// Assembles every section and program found in the files (in any file, in
// any order of files). Returns the refusals, each "file:line: message", in
// the order of the files and lines; the tables are filled only when there is
// none.
std::vector<std::string> Assemble(const std::vector<SourceFile>& files, Tables& out);

// The generated C++ file defining StageScriptTable, EnemyScriptTable, their
// record counts and LevelDataDigest.
std::string GenerateCpp(const Tables& tables);

// Source text that assembles to the same tables (jumps as record counts,
// operands in the short form unless an unused one is not 0).
std::string ListSource(const Tables& tables);

}  // namespace levelc
