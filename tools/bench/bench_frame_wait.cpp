// The frame wait on the real clock (TIMER frame control): the game loop's
// 17, 17, 16 ms frames with no work in them. Reports how long the three-frame
// cycles took (50 ms each when the pacing is exact), the latest frame end,
// and the processor time the waiting took per frame.
// `bench_frame_wait --help` prints its use (USAGE below).
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/config.h"
#include "shell/frame_pacing.h"
#include "tools/kvrun/arguments.h"

namespace {

constexpr char USAGE[] = R"(bench_frame_wait: the game loop's 17/17/16 ms frame wait on the real clock

  bench_frame_wait [--frames N]
  --frames N            frames to wait, a multiple of 3 (default 300)
  --help                this text

Prints how long the three-frame cycles took (50 ms each when the pacing is exact), the latest
frame end and the processor time the waiting took a frame.
Exit status: 0 done; 2 the command line is refused.
)";

[[noreturn]] void Usage(const std::string& message) { tool_arguments::RefuseCommandLine("bench_frame_wait", message); }

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 300;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help") {
      tool_arguments::PrintUsage(USAGE);
    } else if (a == "--frames") {
      if (i + 1 >= argc) Usage("--frames needs a value");
      const std::string v = argv[++i];
      if (!tool_arguments::ReadNumber(v, 3, INT32_MAX, frames) || frames % 3 != 0)
        Usage("--frames takes a multiple of 3, not \"" + v + "\"");
    } else {
      Usage("unknown option " + a);
    }
  }
  Config.frameControl = FRAME_TIMER;
  const int pacing[3] = {17, 17, 16};
  std::vector<int> cycles;
  int latest = 0;  // ms past its due time that a frame ended, at worst
  LastFrameTime = GetTimeMilliseconds(0);
  int cycleStart = LastFrameTime;
  const double cpu0 = CpuSeconds();
  for (int f = 0; f < frames; ++f) {
    const int due = LastFrameTime + pacing[f % 3];
    WaitFrame(pacing[f % 3]);
    latest = std::max(latest, LastFrameTime - due);
    if (f % 3 == 2) {
      cycles.push_back(LastFrameTime - cycleStart);
      cycleStart = LastFrameTime;
    }
  }
  const double cpu = CpuSeconds() - cpu0;
  std::sort(cycles.begin(), cycles.end());
  const size_t exact = static_cast<size_t>(std::count(cycles.begin(), cycles.end(), 50));
  std::printf("%d frames of 17/17/16 ms: cycles %d..%d ms (median %d, %zu of %zu exactly 50), latest frame end +%d ms, "
              "processor %.3f ms per frame\n",
              frames, cycles.front(), cycles.back(), cycles[cycles.size() / 2], exact, cycles.size(), latest,
              cpu * 1000.0 / frames);
  return 0;
}
