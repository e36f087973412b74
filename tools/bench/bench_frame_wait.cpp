// The frame wait on the real clock (TIMER frame control): the game loop's
// 17, 17, 16 ms frames with no work in them. Reports how long the three-frame
// cycles took (50 ms each when the pacing is exact), the latest frame end,
// and the processor time the waiting took per frame.
//
//   bench_frame_wait [--frames N]      (default 300, a multiple of 3)
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "shell/config.h"
#include "shell/frame_pacing.h"

namespace {

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 300;
  if (argc == 3 && !std::strcmp(argv[1], "--frames")) frames = std::atoi(argv[2]);
  if (frames < 3 || frames % 3 != 0) {
    std::fprintf(stderr, "bench_frame_wait: --frames takes a multiple of 3\n");
    return 2;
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
