// Benchmark: the program's start on the real clock, as a player starts it:
// the settings and records read, the library started (window, renderer,
// sound device), the loading screen paced at 60 frames per second while
// the pictures, sounds and music load, its closing pause, and the title's
// first frame presented and finished. The loading screen's frames are
// paced by the game on purpose; what counts is the time beyond that pacing
// (the frames' 1/60 s each after the first, and the closing pause): the
// work that makes a player wait longer than the loading screen itself.
// Where it goes: to the first loading frame (the library's start), the
// loading frames' time over their 1/60 s, the closing pause's over its
// 240 ms, and the title's first frame. Beside it, a plain SDL2 program's
// start on the same display: video, a window of the same size, the same
// GL renderer and its first frame presented and finished.
// Each start runs in a child process of its own (nothing warmed up by an
// earlier one), on the stand-in set, with the default settings in a window
// (the first run's question answered so; a window's size is the largest
// whole multiple of 640x480 the desktop holds) or full screen. Every start
// of ours is followed by a plain one, and the two are compared as a pair:
// the headline difference is the median of the pairs' differences, which
// the load of the moment weighs on alike.
// `bench_startup --help` prints its options (USAGE below).
//
// The window is a real one on the X display DISPLAY names; without one, a
// virtual X server (Xvfb) is started for the run when it is installed, else
// the benchmark says that it needs a display and ends with 77 (the code
// ctest reads as a skipped test). The sound device is whatever SDL finds
// (its dummy when there is none).
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "battle/game_screens.h"
#include "battle/object_dispatch.h"
#include "frontend/title_menu.h"
#include "platform/platform.h"
#include "program/startup.h"
#include "shell/config.h"
#include "shell/frame_pacing.h"
#include "shell/hiscore.h"
#include "tools/bench/bench_support.h"
#include "tools/kvrun/arguments.h"
#include "tools/kvrun/virtual_display.h"

namespace {

namespace ta = tool_arguments;

constexpr char USAGE[] = R"(bench_startup: the program's start on the real clock to the title's first frame

  bench_startup [--runs N] [--full-screen] [--display WxH]
  --runs N              starts per configuration, each ours then a plain SDL2 one (1..1000;
                        default 5)
  --full-screen         start full screen (default: in a window)
  --display WxH         the size of the virtual display started when DISPLAY is unset (640x480 or
                        more; default 1920x1080)
  --help                this text

On default threads and on one core, the medians of: ours in all and beyond the loading screen's
paced frames, where that goes (to the first loading frame, the library's start alone, over the
loading frames, over the closing pause, the title's first frame), a plain SDL2 program's start,
and ours beyond the loading screen - plain, run by run: the median of each run's difference,
then each run's.
Exit status: 0 done; 1 a start failed; 2 the command line is refused; 77 no X display (set
DISPLAY, or install Xvfb).
)";

[[noreturn]] void Usage(const std::string& message) { ta::RefuseCommandLine("bench_startup", message); }

constexpr double LOADING_FRAME_MS = 1000.0 / 60;
constexpr double SETTLE_MS = 240;   // the loading screen's closing pause
constexpr int SKIP = 77;            // ctest's code for a skipped test

using Clock = std::chrono::steady_clock;
Clock::time_point Start;

double MsSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// When each frame of a start was presented (milliseconds since Start, as
// each present returned), written by the stand-in for SDL_RenderPresent.
constexpr int MAX_PRESENTS = 1024;
double Presents[MAX_PRESENTS];
int PresentCount = 0;

}  // namespace

// Every present of this program goes through here (the game library is
// linked in, SDL is not): timed, then handed to SDL's own.
extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Present = void (*)(SDL_Renderer*);
  static Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  if (real) real(renderer);
  if (PresentCount < MAX_PRESENTS) Presents[PresentCount++] = MsSince(Start);
}

namespace {

using GlFinish = void (*)();

void Finish() {
  if (auto finish = reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"))) finish();
}

// What a one-core child adds to its figures: the core it took and how busy
// that core was before (-1, -1 on default threads).
void AddPlace(std::vector<double>& figures) {
  figures.push_back(bench::TakenCpu);
  figures.push_back(bench::TakenCpu >= 0 ? bench::TakenCpuBusy : -1);
}

// One start: {milliseconds to the first title frame, loading frames, to the
// first loading frame, the loading frames' time over 1/60 s each, the
// closing pause's over 240 ms, the title's first frame, core, busy}.
std::vector<double> OneStart() {
  Start = Clock::now();
  PresentCount = 0;
  InitUpdateTable();
  FillGameScreens();
  if (LoadConfig() == -1 || LoadHiscore() == -1) return {};
  TotalTimeClock = GetTimeMilliseconds(0);
  if (InitSystem() == -1) return {};
  const double loaded = MsSince(Start);
  const int loadingFrames = FrameCounter + 1;   // the first one comes before the pictures' count starts
  const int loadingPresents = PresentCount;
  RestartRequested = false;
  LastTitleChoice = 0;
  DemoCounter = 0;
  // The title draws its first frame and, seeing the window closing, leaves
  // before presenting it: presented here, and finished.
  PostQuitMessage(0);
  RunTitleMenu();
  FlipScreen();
  Finish();
  const double total = MsSince(Start);
  EndDxLib();
  if (loadingPresents != loadingFrames) {
    std::fprintf(stderr, "bench_startup: %d loading frames, %d presented\n", loadingFrames, loadingPresents);
    return {};
  }
  const double first = Presents[0];
  const double last = Presents[loadingPresents - 1];
  std::vector<double> figures{total,
                              static_cast<double>(loadingFrames),
                              first,
                              last - first - (loadingFrames - 1) * LOADING_FRAME_MS,
                              loaded - last - SETTLE_MS,
                              total - loaded};
  AddPlace(figures);
  return figures;
}

// The library's start alone, with the settings' window: {milliseconds}.
std::vector<double> LibraryStart() {
  if (LoadConfig() == -1) return {};
  if (Config.windowed > 0) ChangeWindowMode(1);
  const auto t0 = Clock::now();
  if (StartDxLib() != 0) return {};
  const double ms = MsSince(t0);
  EndDxLib();
  return {ms};
}

// A plain SDL2 program's start on the same display: video, the window the
// game opens (the largest whole multiple of 640x480 the desktop's usable
// area holds with room for a frame, or the whole desktop, made at its
// size), the GL renderer
// the game asks for, a cleared frame presented and finished:
// {milliseconds, core, busy}.
std::vector<double> PlainStart(bool fullScreen) {
  const auto t0 = Clock::now();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return {};
  Uint32 flags = SDL_WINDOW_OPENGL;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  int w = 640, h = 480;
  SDL_Rect area;
  if (fullScreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_GetDisplayBounds(0, &area) == 0) {
      x = area.x;
      y = area.y;
      w = area.w;
      h = area.h;
    }
  } else if (SDL_GetDisplayUsableBounds(0, &area) == 0) {
    const int s = std::max(1, std::min((area.w - 16) / 640, (area.h - 48) / 480));
    w *= s;
    h *= s;
  }
  SDL_Window* window = SDL_CreateWindow("plain", x, y, w, h, flags);
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1,
                                  SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC)
             : nullptr;
  std::vector<double> figures;
  if (renderer) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    Finish();
    figures.push_back(MsSince(t0));
    AddPlace(figures);
    SDL_DestroyRenderer(renderer);
  }
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
  return figures;
}

// The middle value (of an even count, the mean of the two middle ones).
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t half = v.size() / 2;
  return v.size() % 2 ? v[half] : (v[half - 1] + v[half]) / 2;
}

// --- the display ------------------------------------------------------------------

std::string Place(const std::vector<double>& v, size_t at) {
  if (v.size() < at + 2 || v[at] < 0) return "";
  char s[64];
  std::snprintf(s, sizeof s, "CPU %.0f (%.0f %% busy before); ", v[at], 100 * v[at + 1]);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  bool fullScreen = false;
  int displayW = 1920, displayH = 1080;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(a + " needs a value");
      return argv[++i];
    };
    if (a == "--help") {
      ta::PrintUsage(USAGE);
    } else if (a == "--runs") {
      const std::string v = value();
      if (!ta::ReadNumber(v, 1, 1000, runs)) Usage("--runs takes 1..1000, not \"" + v + "\"");
    } else if (a == "--full-screen") {
      fullScreen = true;
    } else if (a == "--display") {
      const std::string v = value();
      const size_t x = v.find('x');
      if (x == std::string::npos || !ta::ReadNumber(v.substr(0, x), 640, 16384, displayW) ||
          !ta::ReadNumber(v.substr(x + 1), 480, 16384, displayH))
        Usage("--display takes WxH, 640x480 or more, not \"" + v + "\"");
    } else {
      Usage("unknown option " + a);
    }
  }
  std::string display = "X display " + std::string(std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
  kvrun::VirtualDisplay virtualDisplay;   // stopped however main returns
  if (!std::getenv("DISPLAY")) {
    if (!kvrun::VirtualDisplay::Installed()) {
      std::fprintf(stderr, "bench_startup: needs an X display to open the game's window on: set DISPLAY, or "
                           "install Xvfb for a virtual one\n");
      return SKIP;
    }
    if (!virtualDisplay.Start(displayW, displayH)) {
      std::fprintf(stderr, "bench_startup: the virtual X server (Xvfb) did not start\n");
      return SKIP;
    }
    setenv("DISPLAY", virtualDisplay.name.c_str(), 1);
    display = "virtual X display " + virtualDisplay.name + " (Xvfb, " + std::to_string(displayW) +
              "x" + std::to_string(displayH) + ")";
  }
  std::string folder;
  if (!bench::EnterStandInFolder("kv_bench_startup_", folder)) {
    return 1;
  }
  // The settings a first run makes, so that no start asks its question.
  std::memset(&Config, 0, sizeof Config);
  SetDefaultConfig();
  Config.windowed = fullScreen ? 0 : 1;
  int status = SaveConfig() < 0 ? 1 : 0;
  if (status != 0) std::fprintf(stderr, "bench_startup: cannot write the settings\n");
  if (status == 0)
    std::printf("start to the title's first frame on the %s, %s, %d starts each, medians:\n", display.c_str(),
                fullScreen ? "full screen" : "in a window", runs);
  for (bench::Cores cores : {bench::DEFAULT_THREADS, bench::ONE_CORE}) {
    if (status != 0) break;
    std::vector<double> totals, beyond, first, loadingOver, pauseOver, title, libraries, plains;
    std::vector<double> start, plain;
    int frames = 0;
    for (int i = 0; i < runs; ++i) {
      start = bench::InChild(cores, OneStart);
      plain = bench::InChild(cores, [fullScreen] { return PlainStart(fullScreen); });
      const std::vector<double> library = bench::InChild(cores, LibraryStart);
      if (start.size() != 8 || plain.size() != 3 || library.size() != 1) {
        status = 1;
        break;
      }
      frames = static_cast<int>(start[1]);
      const double paced = (frames - 1) * LOADING_FRAME_MS + SETTLE_MS;
      totals.push_back(start[0]);
      beyond.push_back(start[0] - paced);
      first.push_back(start[2]);
      loadingOver.push_back(start[3]);
      pauseOver.push_back(start[4]);
      title.push_back(start[5]);
      libraries.push_back(library[0]);
      plains.push_back(plain[0]);
    }
    if (status != 0) break;
    std::printf("  %s:\n", bench::CoresName(cores).c_str());
    std::printf("    ours: %.0f ms in all; %d loading frames paced over %.0f ms; %.0f ms beyond them: %.0f to the first "
                "loading frame (the library's start alone %.0f), %.0f over the loading frames' 1/60 s, %.0f over the "
                "closing pause, %.0f for the title's first frame\n",
                Median(totals), frames, (frames - 1) * LOADING_FRAME_MS + SETTLE_MS, Median(beyond), Median(first),
                Median(libraries), Median(loadingOver), Median(pauseOver), Median(title));
    std::printf("    plain SDL2 (video, window, renderer, first frame): %.0f ms\n", Median(plains));
    // Each start of ours and the plain one after it saw the same moment's
    // load: the difference is taken pair by pair, then its median.
    std::vector<double> differences;
    for (size_t i = 0; i < beyond.size(); ++i) differences.push_back(beyond[i] - plains[i]);
    std::printf("    ours beyond the loading screen - plain SDL2, run by run: median %+.0f ms (runs: ",
                Median(differences));
    for (size_t i = 0; i < differences.size(); ++i) std::printf("%s%+.0f", i ? ", " : "", differences[i]);
    std::printf("); %s%s\n", Place(start, 6).c_str(), bench::LoadAverage().c_str());
  }
  bench::RemoveFolder(folder);
  if (status != 0) std::fprintf(stderr, "bench_startup: the program did not start\n");
  return status;
}
