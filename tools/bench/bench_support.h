// What the benchmark programs share: where the renderer runs (one core, the
// least busy one, or llvmpipe's own threads), each set up in a child process
// before anything starts a renderer; the window a GL frame is presented into
// (--window WxH, 1280x960 unless told); the frame-time distribution and the
// conditions of a run (window, core, load); and the stand-in data set made in
// a temporary folder that the program works in.
#pragma once

#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/headless.h"
#include "tools/assetgen/assetgen_core.h"
#include "tools/kvrun/arguments.h"
#include "tools/kvrun/headless_session.h"

namespace bench {

// --- the window -------------------------------------------------------------------

// The window every GL frame is presented into: the window a 1920x1080
// desktop gets unless --window says otherwise (1920x1080: its full screen).
struct WindowSize {
  int width = 1280, height = 960;
};
inline WindowSize Window;

// --mode trace|gl|both: which runs a benchmark makes; false for any other word.
inline bool ReadRunMode(const std::string& word, bool& trace, bool& gl) {
  trace = word == "trace" || word == "both";
  gl = word == "gl" || word == "both";
  return trace || gl;
}

// Takes "--window WxH" out of argv (so that a program's own options are read
// as before) into Window; refuses a bad size as the tool refuses any value
// (exit 2).
inline void TakeWindowOption(int& argc, char** argv, const char* tool) {
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--window") != 0) {
      argv[kept++] = argv[i];
      continue;
    }
    if (i + 1 >= argc) tool_arguments::RefuseCommandLine(tool, "--window needs a value");
    int w = 0, h = 0;
    char rest = 0;
    if (std::sscanf(argv[i + 1], "%dx%d%c", &w, &h, &rest) != 2 || w < 1 || h < 1 || w > 8192 || h > 8192) {
      tool_arguments::RefuseCommandLine(
          tool, "--window takes WxH, e.g. 1280x960 or 1920x1080, not \"" + std::string(argv[i + 1]) + "\"");
    }
    Window = WindowSize{w, h};
    ++i;
  }
  argc = kept;
  argv[kept] = nullptr;
}

inline std::string WindowName() { return std::to_string(Window.width) + "x" + std::to_string(Window.height) + " window"; }

inline void UseWindow(HeadlessOptions& o) {
  o.windowWidth = Window.width;
  o.windowHeight = Window.height;
}
inline void UseWindow(headless_session::Session& s) {
  s.windowWidth = Window.width;
  s.windowHeight = Window.height;
}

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

// The core a one-core run took (-1: none yet) and how busy it was just before.
inline int TakenCpu = -1;
inline double TakenCpuBusy = 0;

// Busy and total ticks of each processor so far (/proc/stat), by number.
struct CpuTicks {
  unsigned long long busy = 0, total = 0;
};
inline std::vector<CpuTicks> ReadCpuTicks() {
  std::vector<CpuTicks> ticks;
  FILE* f = std::fopen("/proc/stat", "r");
  if (!f) return ticks;
  char line[512];
  while (std::fgets(line, sizeof line, f)) {
    int cpu = -1;
    unsigned long long v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    if (std::sscanf(line, "cpu%d %llu %llu %llu %llu %llu %llu %llu %llu", &cpu, &v[0], &v[1], &v[2], &v[3], &v[4],
                    &v[5], &v[6], &v[7]) < 5 ||
        cpu < 0 || cpu >= CPU_SETSIZE)
      continue;
    if (static_cast<size_t>(cpu) >= ticks.size()) ticks.resize(cpu + 1);
    for (unsigned long long x : v) ticks[cpu].total += x;
    ticks[cpu].busy = ticks[cpu].total - v[3] - v[4];   // all but idle and waiting for the disk
  }
  std::fclose(f);
  return ticks;
}

// Of the cores this process may use, the least busy over the next 0.2 s
// (the lowest number among equals); -1 when none can be read. busy: its
// share of that time spent on other work.
inline int LeastBusyCpu(const cpu_set_t& allowed, double& busy) {
  const std::vector<CpuTicks> before = ReadCpuTicks();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const std::vector<CpuTicks> after = ReadCpuTicks();
  int best = -1;
  busy = 1;
  for (size_t cpu = 0; cpu < after.size() && cpu < before.size(); ++cpu) {
    if (!CPU_ISSET(cpu, &allowed)) continue;
    const double total = static_cast<double>(after[cpu].total - before[cpu].total);
    const double share = total > 0 ? (after[cpu].busy - before[cpu].busy) / total : 1;
    if (best < 0 || share < busy) {
      best = static_cast<int>(cpu);
      busy = share;
    }
  }
  return best;
}

// Sets this process up for c. Must run before anything starts a renderer:
// llvmpipe takes its thread count when its first context is made, and its
// threads keep the cores they were started on. One core is the least busy
// one this process may use (benchmarks run side by side then spread out).
// False when it could not pin.
inline bool UseCores(Cores c) {
  TakenCpu = -1;
  if (c == DEFAULT_THREADS) {
    unsetenv("LP_NUM_THREADS");
    return true;
  }
  setenv("LP_NUM_THREADS", "0", 1);
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
  int cpu = LeastBusyCpu(allowed, TakenCpuBusy);
  if (cpu < 0) {
    for (cpu = 0; cpu < CPU_SETSIZE && !CPU_ISSET(cpu, &allowed); ++cpu) {
    }
    if (cpu == CPU_SETSIZE) return false;
    TakenCpuBusy = -1;
  }
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  if (sched_setaffinity(0, sizeof one, &one) != 0) return false;
  TakenCpu = cpu;
  return true;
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

// Where a run ran, for the line beside its figures: "CPU 5 (3 % busy before);
// load average 0.52 0.61 0.70" (no CPU for a run on default threads).
inline std::string RunConditions() {
  std::string out;
  if (TakenCpu >= 0) {
    char cpu[64];
    if (TakenCpuBusy >= 0) std::snprintf(cpu, sizeof cpu, "CPU %d (%.0f %% busy before); ", TakenCpu, 100 * TakenCpuBusy);
    else std::snprintf(cpu, sizeof cpu, "CPU %d; ", TakenCpu);
    out = cpu;
  }
  return out + LoadAverage();
}

// The same with the window a GL run presented into in front.
inline std::string GlConditions() { return WindowName() + "; " + RunConditions(); }

// The largest the process has been, in MiB.
inline double PeakMemoryMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

// Where the process's memory is now, for the line beside a GL run's peak:
// "184.0 MiB resident: the libraries 72.5 (libLLVM 53.9), anonymous 111.5;
// malloc's blocks in use 94.1 (our pictures' textures 47.3, 4.0 of them
// unkeyed; our kept files and shown bits 2.5), free 11.0 (not all resident)".
inline std::string MemoryBreakdown() {
  double files = 0, llvm = 0, anonymous = 0;
  if (FILE* f = std::fopen("/proc/self/smaps", "r")) {
    char line[512];
    bool file = false, isLlvm = false;
    while (std::fgets(line, sizeof line, f)) {
      unsigned long from = 0, to = 0;
      char path[400] = "";
      int at = 0;
      // A mapping's first line: "from-to perms offset device inode [path]".
      if (std::sscanf(line, "%lx-%lx%n", &from, &to, &at) == 2 && at > 0 && line[at] == ' ') {
        std::sscanf(line, "%*s %*s %*s %*s %*s %399s", path);
        file = path[0] == '/';
        isLlvm = std::strstr(path, "libLLVM") != nullptr;
        continue;
      }
      double kib = 0;
      if (std::sscanf(line, "Rss: %lf kB", &kib) != 1) continue;
      if (file) files += kib / 1024;
      else anonymous += kib / 1024;
      if (isLlvm) llvm += kib / 1024;
    }
    std::fclose(f);
  }
  const struct mallinfo2 heap = mallinfo2();
  const HeadlessImageBytes images = HeadlessImageMemory();
  const double mib = 1024.0 * 1024.0;
  char out[512];
  std::snprintf(out, sizeof out,
                "%.1f MiB resident: the libraries %.1f (libLLVM %.1f), anonymous %.1f; malloc's blocks in use %.1f "
                "(our pictures' textures %.1f, %.1f of them unkeyed; our kept files and shown bits %.1f), free %.1f "
                "(not all resident)",
                files + anonymous, files, llvm, anonymous, (heap.uordblks + heap.hblkhd) / mib, images.textures / mib,
                images.unkeyedTextures / mib, (images.keptFiles + images.shownBits) / mib, heap.fordblks / mib);
  return out;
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
