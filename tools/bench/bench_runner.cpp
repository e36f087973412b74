// The headless runner's speed: a recorded battle played back as the runner
// plays it, with the draw trace and every frame's digests of the state, the
// trace and the stream (the runner's own checks): without a renderer on one
// core, and on the GL renderer (every frame presented into the hidden
// window, 1280x960 unless --window WxH says otherwise, and finished) on one
// core and with llvmpipe's default threads,
// each a child process set up before its renderer starts. Reports the
// start-up (loading every file), the game frames per second (and on GL the
// frame-time distribution), the heap allocations per game frame (every
// malloc of the process, the GL driver's included) and the peak memory.
//
// `bench_runner --help` prints its use (USAGE below).
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include <system_error>

#include "tools/assetgen/assetgen_core.h"
#include "tools/bench/bench_support.h"   // the C library's allocator declarations ahead of the stand-ins
#include "tools/bench/bench_allocations.h"
#include "tools/kvrun/arguments.h"
#include "tools/kvrun/headless_session.h"

namespace hs = headless_session;

namespace {

constexpr uint32_t RAW_SHOT = 0x10, RAW_BOMB = 0x40;

constexpr char USAGE[] = R"(bench_runner: a recorded battle played back as the runner plays it

  bench_runner [--data DIR] [--frames N] [--mode trace|gl|both] [--window WxH]
  --data DIR            keep the stand-in set and the recorded battle in DIR, made on the first
                        run; later runs only play (for whole-process timings); without it they are
                        made in a temporary folder and removed at the end
  --frames N            the battle's game frames (10 or more; default 3000): player 1 (character
                        1, weapon 0) in area 1, moving, firing and bombing, then quitting
  --mode trace|gl|both  which runs (default both; "trace": without a renderer, with the runner's
                        digests; "gl": the GL renderer)
  --window WxH          the window GL frames are presented into (default 1280x960)
  --help                this text

Prints the start-up (loading every file), the game frames per second (on GL with the frame-time
distribution), the allocations a game frame and the peak memory of each run.
Exit status: 0 done; 1 the set, the battle or a run failed; 2 the command line is refused.
)";

[[noreturn]] void Usage(const std::string& message) { tool_arguments::RefuseCommandLine("bench_runner", message); }

// Something the benchmark could not do: said, and exit 1.
[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "bench_runner: %s\n", message.c_str());
  std::exit(1);
}

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Records the battle into path; false when the game did not start.
bool RecordBattle(const std::string& path, uint64_t frames) {
  hs::Session session;
  // Keyboard: a walk through the eight directions with shots in bursts and a
  // bomb now and then; SHOT alone the frame before the quit combination.
  for (uint64_t f = 0; f + 2 < frames; f += 5) {
    uint32_t bits = static_cast<uint32_t>((f / 35) % 16) | RAW_SHOT;
    if (f % 600 == 300) bits |= RAW_BOMB;
    session.script.push_back({f, 0, bits});
    session.script.push_back({f + 2, 0, bits & ~RAW_SHOT & ~RAW_BOMB});
  }
  session.script.push_back({frames, 0, RAW_SHOT});
  session.script.push_back({frames + 1, 0, hs::QUIT_COMBINATION_KEYS});
  if (!hs::Start(session, false, true)) return false;
  const PresetPlayer players[2] = {{1, 0}, {0, 0}};
  hs::RecordGame(session, players, 1, false);
  bool saved = hs::SaveStream(path.c_str());
  hs::Stop();
  return saved;
}

bool Play(const std::string& replay, bool render, const std::string& what) {
  hs::Session session;
  session.keepFrames = false;
  session.presentFrames = true;
  bench::UseWindow(session);
  bench::FrameTimes times;
  auto last = std::chrono::steady_clock::now();
  session.onFrame = [&](const hs::FrameDigest&) {
    const auto now = std::chrono::steady_clock::now();
    times.Add(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  };
  auto startup = std::chrono::steady_clock::now();
  if (!hs::Start(session, render, true)) return false;
  const double startupMs = MsSince(startup);
  if (LoadReplayFile(replay.c_str(), false) < 0) {
    std::fprintf(stderr, "bench_runner: %s refused: %s\n", replay.c_str(), ReplayLoadError);
    hs::Stop();
    return false;
  }
  const uint64_t allocationsBefore = AllocationCount();
  auto begin = std::chrono::steady_clock::now();
  last = begin;
  hs::PlayStream(session);
  const double ms = MsSince(begin);
  const uint64_t allocations = AllocationCount() - allocationsBefore;
  const uint64_t frames = static_cast<uint64_t>(GameFrames);  // counted from the game's start
  hs::Stop();
  std::printf("%-32s start-up %7.1f ms | %llu game frames in %7.1f ms: %8.1f frames per second | "
              "%7.2f allocations per frame | peak memory %6.1f MiB\n",
              what.c_str(), startupMs, static_cast<unsigned long long>(frames), ms,
              frames > 0 && ms > 0 ? frames * 1000.0 / ms : 0.0, frames > 0 ? double(allocations) / frames : 0.0,
              bench::PeakMemoryMiB());
  if (render) std::printf("%-32s %s; %s\n", "", times.Describe().c_str(), bench::GlConditions().c_str());
  else std::printf("%-32s %s\n", "", bench::RunConditions().c_str());
  return frames > 0;
}

}  // namespace

int main(int argc, char** argv) {
  bench::TakeWindowOption(argc, argv, "bench_runner");
  std::string data;
  uint64_t frames = 3000;
  bool trace = true, gl = true;
  for (int i = 1; i < argc; i++) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(a + " needs a value");
      return argv[++i];
    };
    if (a == "--help") {
      tool_arguments::PrintUsage(USAGE);
    } else if (a == "--data") {
      data = std::filesystem::absolute(value()).string();   // the battle's file is named from inside it
    } else if (a == "--frames") {
      const std::string v = value();
      if (!tool_arguments::ReadNumber(v, 10, UINT32_MAX, frames)) Usage("--frames takes 10 or more, not \"" + v + "\"");
    } else if (a == "--mode") {
      const std::string m = value();
      if (!bench::ReadRunMode(m, trace, gl)) Usage("--mode takes trace, gl or both, not \"" + m + "\"");
    } else {
      Usage("unknown option " + a);
    }
  }

  std::string error;
  const bool temporary = data.empty();
  if (temporary) {
    if (assetgen::GenerateAssetsInTempFolder("kv_bench_runner_", data, error) < 0) Fail(error);
  } else {
    std::error_code ignored;
    std::filesystem::create_directories(data, ignored);
    if (!std::filesystem::exists(data + "/kvbgm9.ogg") && assetgen::GenerateAssets(data, error) < 0) Fail(error);
  }
  if (chdir(data.c_str()) != 0) Fail("cannot enter the data folder " + data);
  const std::string replay = data + "/bench_" + std::to_string(frames) + ".rpy";
  if (!std::filesystem::exists(replay) && !RecordBattle(replay, frames)) Fail("could not record the battle");

  bool ok = true;
  auto play = [&](bench::Cores cores, bool render, const std::string& what) {
    return !bench::InChild(cores, [&] {
              return Play(replay, render, what) ? std::vector<double>{1} : std::vector<double>{};
            }).empty();
  };
  if (trace) ok = play(bench::ONE_CORE, false, "trace and digests, one core:") && ok;
  for (bench::Cores cores : {bench::ONE_CORE, bench::DEFAULT_THREADS})
    if (gl) ok = play(cores, true, "GL, " + bench::CoresName(cores) + ":") && ok;
  if (temporary) {
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
  }
  return ok ? 0 : 1;
}
