// The lists assetgen keeps beside the files it made (the demonstrations in
// dat/kvdemo.made, the pictures, sounds and music in dat/kvdata.made): a
// digest of each file as written. A file whose bytes are not those of its
// line was put there or changed by someone else, and is never overwritten.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace made_list {

// A 64-bit digest of bytes (FNV-1a).
inline uint64_t Digest(const std::vector<uint8_t>& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

inline bool ReadBytes(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// The build that made the files (a digest of the program's own file; the
// demonstrations' list alone uses it) and each file's digest by its name.
struct MadeList {
  uint64_t build = 0;
  std::map<std::string, uint64_t> files;
};

inline MadeList ReadMadeList(const std::string& path) {
  MadeList list;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string name, hex;
    if (!(words >> name >> hex) || name[0] == '#') continue;
    const uint64_t value = std::strtoull(hex.c_str(), nullptr, 16);
    if (name == "build") list.build = value;
    else list.files[name] = value;
  }
  return list;
}

// `what` names the files in the list's heading; withBuild writes the build's
// line.
inline bool WriteMadeList(const std::string& path, const MadeList& list, const char* what = "demonstrations",
                          bool withBuild = true) {
  std::ofstream out(path);
  char hex[32];
  out << "# The " << what << " assetgen made here: "
      << (withBuild ? "the build that made them and each file's digest.\n" : "each file's digest.\n")
      << "# A file whose digest differs is someone else's and is never overwritten.\n";
  if (withBuild) {
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(list.build));
    out << "build " << hex << "\n";
  }
  for (const auto& [name, digest] : list.files) {
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
    out << name << " " << hex << "\n";
  }
  return static_cast<bool>(out);
}

}  // namespace made_list
