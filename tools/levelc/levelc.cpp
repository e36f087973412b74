// levelc: assembles the level data (area scripts and enemy programs) written
// as text in battle/data/*.txt into the game's constant tables. `levelc
// --help` prints its use (USAGE below); the format is described in
// battle/data/README.md.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "tools/levelc/assembler.h"

namespace {

constexpr char USAGE[] = R"(levelc: assembles the level data (battle/data/*.txt) into the game's tables

  levelc --out FILE.cpp SOURCE.txt...   write the generated C++ file (only when it changes)
  levelc --list SOURCE.txt...           print the assembled tables back as source
  levelc --help                         this text
Refusals are printed as "file:line: message", and the exit status is 1 (also when a
file cannot be read or written); a command line it refuses exits 2.
)";

[[noreturn]] void Usage(const std::string& message) {
  std::fprintf(stderr, "levelc: %s (levelc --help tells its use)\n", message.c_str());
  std::exit(2);
}

// Reads a regular file whole. A named pipe, a device or a folder is refused
// without waiting on it (opened without blocking, then looked at).
bool ReadFile(const char* path, std::string& text, std::string& why) {
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = "not a regular file";
    close(fd);
    return false;
  }
  text.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      why = std::strerror(errno);
      close(fd);
      return false;
    }
    text.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return true;
}

// Writes only when the contents change, so an unchanged table is not
// compiled again. Only a regular file (or none yet) is written.
bool WriteFile(const char* path, const std::string& text, std::string& why) {
  struct stat st;
  if (stat(path, &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      why = "not a regular file";
      return false;
    }
    std::string old;
    if (ReadFile(path, old, why) && old == text) return true;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) why = std::strerror(errno);
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  const char* outPath = nullptr;
  bool list = false;
  std::vector<levelc::SourceFile> files;
  std::string why;
  for (int i = 1; i < argc; i++) {
    if (!std::strcmp(argv[i], "--help")) {
      std::fputs(USAGE, stdout);
      return 0;
    } else if (!std::strcmp(argv[i], "--out")) {
      if (i + 1 >= argc) Usage("--out needs a value");
      outPath = argv[++i];
    } else if (!std::strcmp(argv[i], "--list")) {
      list = true;
    } else if (argv[i][0] == '-') {
      Usage(std::string("unknown option ") + argv[i]);
    } else {
      levelc::SourceFile f{argv[i], ""};
      if (!ReadFile(argv[i], f.text, why)) {
        std::fprintf(stderr, "%s: cannot be read: %s\n", argv[i], why.c_str());
        return 1;
      }
      files.push_back(std::move(f));
    }
  }
  if (!outPath && !list) Usage("give --out FILE or --list");

  levelc::Tables tables;
  std::vector<std::string> errors = levelc::Assemble(files, tables);
  for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
  if (!errors.empty()) return 1;

  if (list) std::fputs(levelc::ListSource(tables).c_str(), stdout);
  if (outPath && !WriteFile(outPath, levelc::GenerateCpp(tables), why)) {
    std::fprintf(stderr, "levelc: cannot write %s: %s\n", outPath, why.c_str());
    return 1;
  }
  return 0;
}
