// Writes the stand-in asset set into a folder: assetgen <folder>.
#include <cstdio>
#include <string>

#include "tools/assetgen_core.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: assetgen <folder>\n");
    return 2;
  }
  std::string error;
  const int files = assetgen::GenerateAssets(argv[1], error);
  if (files < 0) {
    std::fprintf(stderr, "assetgen: %s\n", error.c_str());
    return 1;
  }
  std::printf("assetgen: %d files written to %s\n", files, argv[1]);
  return 0;
}
