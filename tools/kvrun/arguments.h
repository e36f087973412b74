// Reading the numbers of a tool's command line (the runner's, the
// playtest's, the benchmarks'): a value is a whole number in decimal or in
// hex (0x...), with nothing before or after it, within the range its option
// takes; anything else is refused, never read as 0 or wrapped around.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tool_arguments {

// --help: the tool's usage on standard output, and exit 0.
[[noreturn]] inline void PrintUsage(const char* usage) {
  std::fputs(usage, stdout);
  std::exit(0);
}

// A command line the tool cannot use: what is wrong, in one line on standard
// error with where the options are told, and exit 2, before anything runs.
[[noreturn]] inline void RefuseCommandLine(const char* tool, const std::string& message) {
  std::fprintf(stderr, "%s: %s (%s --help lists the options)\n", tool, message.c_str(), tool);
  std::exit(2);
}

inline bool ReadNumber(const std::string& text, uint64_t min, uint64_t max, uint64_t& out) {
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string digits = hex ? text.substr(2) : text;
  if (digits.empty()) return false;
  for (const char c : digits) {
    const bool digit = c >= '0' && c <= '9';
    const bool hexLetter = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!digit && !(hex && hexLetter)) return false;
  }
  errno = 0;
  const unsigned long long value = std::strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
  if (errno == ERANGE || value < min || value > max) return false;
  out = value;
  return true;
}

template <typename T>
bool ReadNumber(const std::string& text, uint64_t min, uint64_t max, T& out) {
  uint64_t value = 0;
  if (!ReadNumber(text, min, max, value)) return false;
  out = static_cast<T>(value);
  return true;
}

// Two numbers A:B, each within its range.
template <typename A, typename B>
bool ReadPair(const std::string& text, uint64_t minA, uint64_t maxA, uint64_t minB, uint64_t maxB, A& a, B& b) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  A first{};
  B second{};
  if (!ReadNumber(text.substr(0, colon), minA, maxA, first) || !ReadNumber(text.substr(colon + 1), minB, maxB, second))
    return false;
  a = first;
  b = second;
  return true;
}

}  // namespace tool_arguments
