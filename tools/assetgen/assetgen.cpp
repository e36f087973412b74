// Writes the stand-in data set into a folder, with the title's demonstrations
// recorded by the skilled player (tools/kvrun/demo_recorder.h):
//
//   assetgen FOLDER           the pictures, sounds, music and demonstrations
//   assetgen --demos FOLDER   the demonstrations alone, when this build did
//                             not make them (the build runs this after every
//                             link of the game)
//
// Demonstration files assetgen did not write itself are never overwritten.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/assetgen/assetgen_core.h"
#include "tools/kvrun/demo_recorder.h"

int main(int argc, char** argv) {
  const bool demosOnly = argc == 3 && !std::strcmp(argv[1], "--demos");
  if (argc != 2 && !demosOnly) {
    std::fprintf(stderr, "usage: assetgen [--demos] <folder>\n");
    return 2;
  }
  const std::string folder = argv[argc - 1];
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
