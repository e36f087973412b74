// levelc: assembles the level data (area scripts and enemy programs) written
// as text in battle/data/*.txt into the game's constant tables.
//
//   levelc --out FILE.cpp SOURCE.txt...   write the generated C++ file
//   levelc --list SOURCE.txt...           print the assembled tables back as source
//
// Refusals are printed as "file:line: message", and the exit status is 1.
// The format is described in battle/data/README.md.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tools/levelc/assembler.h"

namespace {

bool ReadFile(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

// Writes only when the contents change, so an unchanged table is not compiled again.
bool WriteFile(const char* path, const std::string& text) {
  std::string old;
  if (ReadFile(path, old) && old == text) return true;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  const char* outPath = nullptr;
  bool list = false;
  std::vector<levelc::SourceFile> files;
  for (int i = 1; i < argc; i++) {
    if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
      outPath = argv[++i];
    } else if (!std::strcmp(argv[i], "--list")) {
      list = true;
    } else if (argv[i][0] == '-') {
      std::fprintf(stderr, "levelc: unknown option %s (see the top of tools/levelc/levelc.cpp)\n", argv[i]);
      return 2;
    } else {
      levelc::SourceFile f{argv[i], ""};
      if (!ReadFile(argv[i], f.text)) {
        std::fprintf(stderr, "%s: cannot be read\n", argv[i]);
        return 1;
      }
      files.push_back(std::move(f));
    }
  }
  if (!outPath && !list) {
    std::fprintf(stderr, "levelc: give --out FILE or --list (see the top of tools/levelc/levelc.cpp)\n");
    return 2;
  }

  levelc::Tables tables;
  std::vector<std::string> errors = levelc::Assemble(files, tables);
  for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
  if (!errors.empty()) return 1;

  if (list) std::fputs(levelc::ListSource(tables).c_str(), stdout);
  if (outPath && !WriteFile(outPath, levelc::GenerateCpp(tables))) {
    std::fprintf(stderr, "levelc: cannot write %s\n", outPath);
    return 1;
  }
  return 0;
}
