// Shared by the fuzz harnesses: a failed property ends the run the way a
// crash does (libFuzzer keeps the input), and a scratch folder on a memory
// file system where one is mounted, for the readers that must touch files.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz {

// Reports the property that does not hold and aborts; libFuzzer saves the
// input as a crash.
[[noreturn]] inline void Fail(const char* property, const char* file, int line) {
  std::fprintf(stderr, "\n%s:%d: property does not hold: %s\n", file, line, property);
  std::fflush(stderr);
  std::abort();
}

#define FUZZ_CHECK(condition)                                   \
  do {                                                          \
    if (!(condition)) ::fuzz::Fail(#condition, __FILE__, __LINE__); \
  } while (0)

// Makes a fresh scratch folder (in /dev/shm when it exists, so that file
// writes and their flushes stay in memory) and enters it for the rest of the
// run. The folder is removed when the run ends normally.
inline void EnterScratchFolder(const char* prefix) {
  static std::string folder;
  std::string pattern = (access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/") + std::string(prefix) + "XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) {
    std::perror("fuzz: cannot make a scratch folder");
    std::exit(1);
  }
  folder = pattern;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  });
}

}  // namespace fuzz
