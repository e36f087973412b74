// Writes the stand-in data set into a folder, with the title's demonstrations
// recorded by the skilled player (tools/kvrun/demo_recorder.h). `assetgen
// --help` prints its use (USAGE below).
//
// Demonstration files assetgen did not write itself are never overwritten.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/assetgen/assetgen_core.h"
#include "tools/kvrun/demo_recorder.h"

namespace {

constexpr char USAGE[] = R"(assetgen: the stand-in data set and the title's demonstrations

  assetgen FOLDER           the pictures, sounds, music and demonstrations, into FOLDER
                            (a folder that exists)
  assetgen --demos FOLDER   the demonstrations alone, when this build did not make them
                            (the build runs this after every link of the game)
  assetgen --help           this text
Demonstration files assetgen did not write itself (FOLDER/dat/kvdemo.made lists what it
wrote) are never overwritten. Exit status: 0 written; 1 a file could not be written or a
demonstration not recorded; 2 the command line is refused.
)";

[[noreturn]] void Usage(const std::string& message) {
  std::fprintf(stderr, "assetgen: %s (assetgen --help tells its use)\n", message.c_str());
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  bool demosOnly = false;
  const char* folderArg = nullptr;
  for (int i = 1; i < argc; i++) {
    const char* a = argv[i];
    if (!std::strcmp(a, "--help")) {
      std::fputs(USAGE, stdout);
      return 0;
    } else if (!std::strcmp(a, "--demos")) {
      demosOnly = true;
    } else if (a[0] == '-') {
      Usage(std::string("unknown option ") + a);
    } else if (folderArg) {
      Usage(std::string("one folder only, not also ") + a);
    } else {
      folderArg = a;
    }
  }
  if (!folderArg) Usage("give the folder to write into");
  const std::string folder = folderArg;
  std::string error;
  if (!demosOnly) {
    const int files = assetgen::GenerateAssets(folder, error);
    if (files < 0) {
      std::fprintf(stderr, "assetgen: %s\n", error.c_str());
      return 1;
    }
    std::printf("assetgen: %d files written to %s\n", files, folder.c_str());
  }
  std::string report;
  const bool made = demo_recorder::MakeDemos(folder, report, error);
  std::fputs(report.c_str(), stdout);
  if (!made) {
    std::fprintf(stderr, "assetgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
