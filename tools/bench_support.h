// What the benchmark programs share: one core to run on, and the stand-in
// data set made in a temporary folder that the program works in.
#pragma once

#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/assetgen_core.h"

namespace bench {

// Pins the process to the first core it may use, and asks the GL driver's
// rasteriser to run on that thread too (for contexts made from now on).
// False when the process could not be pinned.
inline bool UseOneCore() {
  setenv("LP_NUM_THREADS", "0", 0);
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (!CPU_ISSET(cpu, &allowed)) continue;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    return sched_setaffinity(0, sizeof one, &one) == 0;
  }
  return false;
}

// Makes the stand-in set in a fresh folder /tmp/<prefix>XXXXXX, leaves its
// path in folder and makes it the working folder. False (with the reason on
// stderr, and no folder left behind) when it cannot.
inline bool EnterStandInFolder(const char* prefix, std::string& folder) {
  std::string error;
  if (assetgen::GenerateAssetsInTempFolder(prefix, folder, error) < 0) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  if (chdir(folder.c_str()) == 0) return true;
  std::fprintf(stderr, "cannot enter %s\n", folder.c_str());
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return false;
}

// Removes a folder made by EnterStandInFolder.
inline void RemoveFolder(const std::string& folder) {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace bench
