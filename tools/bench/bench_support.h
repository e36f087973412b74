// What the benchmark programs share: where the renderer runs (one core, or
// llvmpipe's own threads), each set up in a child process before anything
// starts a renderer; the frame-time distribution and the load average; and
// the stand-in data set made in a temporary folder that the program works in.
#pragma once

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "tools/assetgen/assetgen_core.h"

namespace bench {

// --- where the renderer runs ---------------------------------------------------

enum Cores {
  ONE_CORE,          // the process pinned to one core, llvmpipe rasterising on the game's thread
  DEFAULT_THREADS,   // every core the process may use, llvmpipe's own rasteriser threads
};

inline int AllowedCores() {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 1;
  return CPU_COUNT(&allowed);
}

inline std::string CoresName(Cores c) {
  if (c == ONE_CORE) return "one core";
  return "default threads (" + std::to_string(AllowedCores()) + " cores)";
}

// Sets this process up for c. Must run before anything starts a renderer:
// llvmpipe takes its thread count when its first context is made, and its
// threads keep the cores they were started on. False when it could not pin.
inline bool UseCores(Cores c) {
  if (c == DEFAULT_THREADS) {
    unsetenv("LP_NUM_THREADS");
    return true;
  }
  setenv("LP_NUM_THREADS", "0", 1);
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

// Runs work in a child process set up for c (before work starts anything),
// and hands back the numbers work returned; empty when the child failed.
// What the child prints comes out in order with the parent's lines.
inline std::vector<double> InChild(Cores c, const std::function<std::vector<double>()>& work) {
  std::fflush(nullptr);
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return {};
  }
  if (pid == 0) {
    close(fds[0]);
    int status = 1;
    if (UseCores(c)) {
      const std::vector<double> figures = work();
      const size_t bytes = figures.size() * sizeof(double);
      status = figures.empty() || write(fds[1], figures.data(), bytes) != static_cast<ssize_t>(bytes) ? 1 : 0;
    } else {
      std::fprintf(stderr, "cannot pin the process to one core\n");
    }
    std::fflush(nullptr);
    _exit(status);
  }
  close(fds[1]);
  std::vector<double> figures;
  double value;
  while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) figures.push_back(value);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return figures;
}

// --- figures -------------------------------------------------------------------

constexpr double FRAME_BUDGET_MS = 1000.0 / 60;

// The times of the frames of a timed run, in milliseconds.
struct FrameTimes {
  std::vector<double> ms;

  void Add(double milliseconds) { ms.push_back(milliseconds); }
  int Count() const { return static_cast<int>(ms.size()); }
  double Total() const {
    double t = 0;
    for (double m : ms) t += m;
    return t;
  }
  double FramesPerSecond() const { return Total() > 0 ? Count() * 1000.0 / Total() : 0; }
  // The time that p of the frames (0..1) took at most.
  double Percentile(double p) const {
    if (ms.empty()) return 0;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    size_t i = static_cast<size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(i, sorted.size() - 1)];
  }
  double Worst() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
  double ShareOver(double budgetMs) const {
    if (ms.empty()) return 0;
    return static_cast<double>(std::count_if(ms.begin(), ms.end(), [&](double m) { return m > budgetMs; })) / ms.size();
  }
  // "34.5 frames per second; frame median 23.0 ms, p95 .., p99 .., worst ..; 81.2 % over 16.7 ms"
  std::string Describe() const {
    char line[256];
    std::snprintf(line, sizeof line,
                  "%.1f frames per second; frame median %.2f ms, p95 %.2f, p99 %.2f, worst %.2f; %.1f %% over %.1f ms",
                  FramesPerSecond(), Percentile(0.5), Percentile(0.95), Percentile(0.99), Worst(),
                  100.0 * ShareOver(FRAME_BUDGET_MS), FRAME_BUDGET_MS);
    return line;
  }
};

// "load average 0.52 0.61 0.70": how busy the machine was (other work takes
// cores from a benchmark with several threads).
inline std::string LoadAverage() {
  double load[3] = {0, 0, 0};
  if (getloadavg(load, 3) != 3) return "load average unknown";
  char line[64];
  std::snprintf(line, sizeof line, "load average %.2f %.2f %.2f", load[0], load[1], load[2]);
  return line;
}

// The largest the process has been, in MiB.
inline double PeakMemoryMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

// --- the stand-in set -------------------------------------------------------------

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
