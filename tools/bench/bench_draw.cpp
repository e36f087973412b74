// Drawing speed: frames of an opaque background rectangle (drawn without
// blending: our library sends a shape at full alpha unblended, and the
// plain program does the same), 800 rotated additive 32x32 colour-keyed
// sprites (smoothed) and 800 alpha ones (sharp) into the 640x480 back
// buffer, each frame presented into a hidden window (1280x960 unless
// --window WxH says otherwise: the window a 1920x1080 desktop gets) and
// finished.
//
//   1. Our game library (headless) against a plain SDL2 program doing the
//      same work: the same GL renderer, a 640x480 target texture copied
//      sharp into the same window, the same blend modes, and the same
//      rectangles (ours draws of a keyed cell only the part that shows,
//      with one clear pixel around it: the plain program draws that part
//      too, placed and turned as ours places it). Frames per second and
//      processor time a frame of the drawing thread (on one core that is
//      all the work, rasterising included, and other programs' load does
//      not count in it), and their ratios, in rounds that alternate (after an
//      untimed one of each) so that both see the same machine; the frame-time distribution, heap
//      allocations per frame (the GL driver's included) and the peak
//      memory of ours. Then the same frames with the draw trace only (no
//      renderer).
//   2. The present alone, in plain SDL2, into the window and a 640x480 one:
//      the back buffer copied with the window cleared first or not, sharp
//      or smoothed; and the frame drawn straight into the window at its
//      size, with no back buffer.
//
// On one core (the least busy one) and with llvmpipe's default threads,
// each in a child process set up before its renderer starts.
// `bench_draw --help` prints its options (USAGE below).
#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <png.h>

#include "platform/headless.h"
#include "platform/platform.h"
#include "tools/bench/bench_support.h"   // the C library's allocator declarations ahead of the stand-ins
#include "tools/bench/bench_allocations.h"
#include "tools/kvrun/arguments.h"

namespace {

namespace ta = tool_arguments;

constexpr char USAGE[] = R"(bench_draw: our library's drawing against a plain SDL2 program doing the same work

  bench_draw [--frames N] [--rounds R] [--window WxH]
  --frames N            frames per round (10 or more; default 200)
  --rounds R            timed rounds of each side (1 or more; default 3), taking turns after an
                        untimed one of each
  --window WxH          the window the frames are presented into, a whole multiple of 640x480
                        (default 1280x960)
  --help                this text

Each frame: an opaque background (drawn unblended), 800 rotated additive and 800 alpha 32x32
keyed sprites into the 640x480 back buffer, presented and finished; both sides' pictures are
compared pixel for pixel first. On one core and with llvmpipe's default threads: frames per
second and their ratio, on one core the drawing thread's processor time a frame and its ratio;
then the draw trace alone and the ways of presenting the back buffer.
Exit status: 0 done; 1 a run failed or the two sides drew different pictures; 2 the command
line is refused.
)";

[[noreturn]] void Usage(const std::string& message) { ta::RefuseCommandLine("bench_draw", message); }

constexpr int SHEET = 256;   // an 8x8 grid of 32x32 cells
constexpr int CELL = 32;
constexpr int SPRITES = 800;
constexpr double PI = 3.14159265358979323846;
constexpr uint32_t BACKGROUND = 0x101020;

// The sheet's pixels: a disc per cell on the colour key (0, 255, 0).
std::vector<uint8_t> SheetRgb() {
  std::vector<uint8_t> rgb(SHEET * SHEET * 3);
  for (int y = 0; y < SHEET; ++y) {
    for (int x = 0; x < SHEET; ++x) {
      uint8_t* p = &rgb[(y * SHEET + x) * 3];
      int dx = x % CELL - 16, dy = y % CELL - 16;
      bool in = dx * dx + dy * dy < 14 * 14;
      p[0] = in ? static_cast<uint8_t>(x) : 0;
      p[1] = in ? static_cast<uint8_t>(y) : 255;
      p[2] = in ? 200 : 0;
    }
  }
  return rgb;
}

std::vector<uint8_t> SheetPng() {
  const std::vector<uint8_t> rgb = SheetRgb();
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) return {};
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep d, png_size_t n) {
        auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        v->insert(v->end(), d, d + n);
      },
      nullptr);
  png_set_IHDR(png, info, SHEET, SHEET, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < SHEET; ++y) png_write_row(png, &rgb[y * SHEET * 3]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// The same pixels keyed as our library keys them: alpha 0 on the key, with
// the colour of the first drawn neighbour (left, right, above, below) so
// that a smoothed edge does not bleed the key colour.
std::vector<uint8_t> SheetRgba() {
  const std::vector<uint8_t> rgb = SheetRgb();
  auto key = [&rgb](int x, int y) {
    const uint8_t* p = &rgb[3 * (y * SHEET + x)];
    return p[0] == 0 && p[1] == 255 && p[2] == 0;
  };
  std::vector<uint8_t> rgba(SHEET * SHEET * 4);
  for (int y = 0; y < SHEET; ++y) {
    for (int x = 0; x < SHEET; ++x) {
      uint8_t* out = &rgba[4 * (y * SHEET + x)];
      const uint8_t* in = &rgb[3 * (y * SHEET + x)];
      if (!key(x, y)) {
        out[0] = in[0], out[1] = in[1], out[2] = in[2], out[3] = 255;
        continue;
      }
      out[0] = out[1] = out[2] = out[3] = 0;
      const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
      for (int k = 0; k < 4; ++k) {
        if (nx[k] < 0 || ny[k] < 0 || nx[k] >= SHEET || ny[k] >= SHEET || key(nx[k], ny[k])) continue;
        const uint8_t* n = &rgb[3 * (ny[k] * SHEET + nx[k])];
        out[0] = n[0], out[1] = n[1], out[2] = n[2];
        break;
      }
    }
  }
  return rgba;
}

// The part of each cell that shows: the box of its drawn pixels with one
// clear pixel around it, kept inside the cell (what our library draws of a
// keyed cell).
struct Box {
  int x, y, w, h;
};
std::vector<Box> ShownBoxes(const std::vector<uint8_t>& rgba) {
  std::vector<Box> boxes;
  for (int cell = 0; cell < 64; ++cell) {
    const int cx = CELL * (cell % 8), cy = CELL * (cell / 8);
    int left = CELL, right = -1, top = CELL, bottom = -1;
    for (int y = 0; y < CELL; ++y) {
      for (int x = 0; x < CELL; ++x) {
        if (rgba[4 * ((cy + y) * SHEET + cx + x) + 3] == 0) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    left = std::max(left - 1, 0);
    top = std::max(top - 1, 0);
    right = std::min(right + 1, CELL - 1);
    bottom = std::min(bottom + 1, CELL - 1);
    boxes.push_back({left, top, right - left + 1, bottom - top + 1});
  }
  return boxes;
}

// Where sprite i of frame f goes.
struct Placement {
  int x, y, cell;
  double angle;
};
Placement Rotated(int i, int f) { return {(i * 37 + f * 3) % 640, (i * 91 + f * 2) % 480, i % 64, (i + f) * 0.05}; }
Placement Upright(int i, int f) { return {(i * 53 + f) % 640 - 16, (i * 29 + f) % 480 - 16, (i * 7) % 64, 0}; }

double MsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + t.tv_nsec * 1e-6;
}

using GlFinish = void (*)();

// The figures of one side over its rounds.
struct Side {
  bench::FrameTimes times;
  double cpuMs = 0;   // the drawing thread's processor time over the timed frames
  std::vector<double> roundCpuMs;   // the same a frame, round by round
  uint64_t allocations = 0;
  double CpuMsPerFrame() const { return times.Count() ? cpuMs / times.Count() : 0; }
};

// --- our library ---------------------------------------------------------------

// The frame both sides' pictures are compared in.
constexpr int COMPARED_FRAME = 5;

// frames of the scene on our library; render false: the draw trace only.
// picture: nothing timed, the back buffer of COMPARED_FRAME read back into it
// (0x00RRGGBB a pixel).
void RunOurs(bool render, int frames, Side& out, std::vector<uint32_t>* picture = nullptr) {
  HeadlessOptions o;
  o.render = render;
  o.trace = !render;   // trace-only: every call recorded, cleared each frame
  o.keepPresentedFrames = picture != nullptr;
  o.presentFrames = true;
  bench::UseWindow(o);
  HeadlessStart(o);
  if (StartDxLib() != 0) {
    std::fprintf(stderr, "the library did not start\n");
    return;
  }
  SetTransparentColor(0, 255, 0);
  const std::vector<uint8_t> bytes = SheetPng();
  const int sheet = LoadGraphFromMemory(bytes.data(), static_cast<int>(bytes.size()));
  int cells[64];
  for (int i = 0; i < 64; ++i) cells[i] = DeriveGraph(CELL * (i % 8), CELL * (i / 8), CELL, CELL, sheet);
  auto frame = [&](int f) {
    ProcessWindowMessages();
    HeadlessTraceClear();
    SetBlendingMode(BLEND_ALPHA, 255);
    DrawRectangle(0, 0, 640, 480, BACKGROUND, 1);
    SetDrawFilterMode(1);
    SetBlendingMode(BLEND_ADD, 192);
    for (int i = 0; i < SPRITES; ++i) {
      const Placement p = Rotated(i, f);
      DrawRotaGraph(p.x, p.y, 1.0, p.angle, cells[p.cell], 1);
    }
    SetDrawFilterMode(0);
    SetBlendingMode(BLEND_ALPHA, 160);
    for (int i = 0; i < SPRITES; ++i) {
      const Placement p = Upright(i, f);
      DrawGraph(p.x, p.y, cells[p.cell], 1);
    }
    FlipScreen();
  };
  frame(0);   // the renderer's first use of each state
  if (picture) {
    frame(COMPARED_FRAME);
    picture->clear();
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) picture->push_back(static_cast<uint32_t>(HeadlessReadPixel(x, y)));
    EndDxLib();
    return;
  }
  const uint64_t allocations0 = AllocationCount();
  const double cpu0 = ThreadMs();
  for (int f = 0; f < frames; ++f) {
    const auto t0 = std::chrono::steady_clock::now();
    frame(f);
    out.times.Add(MsSince(t0));
  }
  out.cpuMs += ThreadMs() - cpu0;
  out.roundCpuMs.push_back((ThreadMs() - cpu0) / frames);
  out.allocations += AllocationCount() - allocations0;
  EndDxLib();
}

// --- plain SDL2 ------------------------------------------------------------------

struct Plain {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* target = nullptr;
  SDL_Texture* smooth = nullptr;   // the sheet, drawn smoothed
  SDL_Texture* sharp = nullptr;    // the same pixels, drawn sharp
  std::vector<Box> shown;          // of each cell
  GlFinish finish = nullptr;
};

bool OpenPlain(Plain& p, int windowW, int windowH) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  p.window = SDL_CreateWindow("plain", 0, 0, windowW, windowH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  p.renderer = p.window ? SDL_CreateRenderer(p.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE) : nullptr;
  if (!p.renderer) return false;
  p.target = SDL_CreateTexture(p.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 640, 480);
  const std::vector<uint8_t> rgba = SheetRgba();
  p.shown = ShownBoxes(rgba);
  for (SDL_Texture** t : {&p.smooth, &p.sharp}) {
    *t = SDL_CreateTexture(p.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, SHEET, SHEET);
    if (!*t || SDL_UpdateTexture(*t, nullptr, rgba.data(), SHEET * 4) != 0) return false;
  }
  SDL_SetTextureBlendMode(p.target, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(p.smooth, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(p.smooth, SDL_BLENDMODE_ADD);
  SDL_SetTextureAlphaMod(p.smooth, 192);
  SDL_SetTextureScaleMode(p.sharp, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(p.sharp, SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(p.sharp, 160);
  p.finish = reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
  return p.target && p.finish;
}

void ClosePlain(Plain& p) {
  if (p.renderer) SDL_DestroyRenderer(p.renderer);
  if (p.window) SDL_DestroyWindow(p.window);
  SDL_Quit();
  p = Plain{};
}

// The scene into whatever target is set: the shown part of each cell, where
// it lies in the whole cell's draw, turned about the whole cell's centre.
void DrawPlainScene(Plain& p, int f) {
  // The background at full alpha replaces what lies beneath: unblended, as ours sends it.
  SDL_SetRenderDrawBlendMode(p.renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(p.renderer, (BACKGROUND >> 16) & 0xFF, (BACKGROUND >> 8) & 0xFF, BACKGROUND & 0xFF, 255);
  SDL_RenderFillRect(p.renderer, nullptr);
  for (int i = 0; i < SPRITES; ++i) {
    const Placement s = Rotated(i, f);
    const Box& b = p.shown[s.cell];
    const SDL_Rect from{CELL * (s.cell % 8) + b.x, CELL * (s.cell / 8) + b.y, b.w, b.h};
    const float left = static_cast<float>(s.x - CELL / 2.0), top = static_cast<float>(s.y - CELL / 2.0);
    const SDL_FRect to{left + b.x, top + b.y, static_cast<float>(b.w), static_cast<float>(b.h)};
    const SDL_FPoint centre{CELL / 2.0f - b.x, CELL / 2.0f - b.y};
    SDL_RenderCopyExF(p.renderer, p.smooth, &from, &to, std::fmod(s.angle * 180.0 / PI, 360.0), &centre, SDL_FLIP_NONE);
  }
  for (int i = 0; i < SPRITES; ++i) {
    const Placement s = Upright(i, f);
    const Box& b = p.shown[s.cell];
    const SDL_Rect from{CELL * (s.cell % 8) + b.x, CELL * (s.cell / 8) + b.y, b.w, b.h};
    const SDL_FRect to{static_cast<float>(s.x + b.x), static_cast<float>(s.y + b.y), static_cast<float>(b.w),
                       static_cast<float>(b.h)};
    SDL_RenderCopyF(p.renderer, p.sharp, &from, &to);
  }
}

enum Present { CLEAR_SHARP, SHARP, CLEAR_SMOOTH, DIRECT };
const char* const PRESENT_NAMES[] = {"window cleared, copied sharp", "copied sharp, no clear",
                                     "window cleared, copied smoothed", "drawn straight into the window"};

// One frame: the scene into the back buffer and presented `how`, finished.
void PlainFrame(Plain& p, int f, Present how, bool scene) {
  if (how == DIRECT) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(p.renderer, &w, &h);
    SDL_SetRenderTarget(p.renderer, nullptr);
    SDL_RenderSetScale(p.renderer, w / 640.0f, h / 480.0f);
    if (scene) DrawPlainScene(p, f);
    SDL_RenderSetScale(p.renderer, 1, 1);
  } else {
    SDL_SetRenderTarget(p.renderer, p.target);
    if (scene) DrawPlainScene(p, f);
    SDL_SetRenderTarget(p.renderer, nullptr);
    SDL_SetTextureScaleMode(p.target, how == CLEAR_SMOOTH ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    if (how != SHARP) {
      SDL_SetRenderDrawColor(p.renderer, 0, 0, 0, 255);
      SDL_RenderClear(p.renderer);
    }
    SDL_RenderCopy(p.renderer, p.target, nullptr, nullptr);
  }
  SDL_RenderPresent(p.renderer);
  p.finish();
}

// frames of the scene in plain SDL2 through a back buffer copied sharp into
// the window, as ours presents it into a window of whole multiples.
// picture: as RunOurs.
bool RunPlain(int frames, Side& out, std::vector<uint32_t>* picture = nullptr) {
  Plain p;
  bool ok = OpenPlain(p, bench::Window.width, bench::Window.height);
  if (ok && picture) {
    PlainFrame(p, 0, SHARP, true);
    PlainFrame(p, COMPARED_FRAME, SHARP, true);
    picture->assign(640 * 480, 0);
    ok = SDL_SetRenderTarget(p.renderer, p.target) == 0 &&
         SDL_RenderReadPixels(p.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, picture->data(), 640 * 4) == 0;
    for (uint32_t& px : *picture) px &= 0xFFFFFF;
  } else if (ok) {
    PlainFrame(p, 0, SHARP, true);
    const double cpu0 = ThreadMs();
    for (int f = 0; f < frames; ++f) {
      const auto t0 = std::chrono::steady_clock::now();
      PlainFrame(p, f, SHARP, true);
      out.times.Add(MsSince(t0));
    }
    out.cpuMs += ThreadMs() - cpu0;
    out.roundCpuMs.push_back((ThreadMs() - cpu0) / frames);
  }
  ClosePlain(p);
  return ok;
}

// Milliseconds a frame of each way of presenting, in a window of w x h;
// scene false: the present alone (the back buffer as it is).
bool RunPresents(int w, int h, int frames, bool scene, double ms[4]) {
  Plain p;
  const bool ok = OpenPlain(p, w, h);
  for (int how = CLEAR_SHARP; ok && how <= DIRECT; ++how) {
    if (!scene && how == DIRECT) break;
    PlainFrame(p, 0, static_cast<Present>(how), scene);
    const auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) PlainFrame(p, f, static_cast<Present>(how), scene);
    ms[how] = MsSince(t0) / frames;
  }
  ClosePlain(p);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  bench::TakeWindowOption(argc, argv, "bench_draw");
  int frames = 200, rounds = 3;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) Usage(a + " needs a value");
      return argv[++i];
    };
    if (a == "--help") {
      ta::PrintUsage(USAGE);
    } else if (a == "--frames") {
      const char* v = value();
      if (!ta::ReadNumber(v, 10, INT32_MAX, frames)) Usage("--frames takes 10 or more, not \"" + std::string(v) + "\"");
    } else if (a == "--rounds") {
      const char* v = value();
      if (!ta::ReadNumber(v, 1, INT32_MAX, rounds)) Usage("--rounds takes 1 or more, not \"" + std::string(v) + "\"");
    } else {
      Usage("unknown option " + a);
    }
  }
  // A 640x480 back buffer copied sharp is ours' way only at whole multiples.
  const bool whole = bench::Window.width % 640 == 0 && bench::Window.height % 480 == 0 &&
                     bench::Window.width / 640 == bench::Window.height / 480;
  if (!whole) Usage("the plain program copies sharp: --window takes a whole multiple of 640x480");
  std::printf("an opaque background (unblended), %d rotated additive + %d alpha 32x32 keyed sprites a frame into the 640x480 back "
              "buffer, presented into a %s and finished; %d alternating rounds of %d frames each\n",
              SPRITES, SPRITES, bench::WindowName().c_str(), rounds, frames);
  // Equal work shows in equal pictures: a ratio of two sides that draw
  // different pictures would compare different work.
  const std::vector<double> differing = bench::InChild(bench::ONE_CORE, [] {
    std::vector<uint32_t> ours, plain;
    Side unused;
    RunOurs(true, 0, unused, &ours);
    if (!RunPlain(0, unused, &plain) || ours.size() != plain.size()) return std::vector<double>{};
    double differ = 0;
    for (size_t i = 0; i < ours.size(); ++i) differ += ours[i] != plain[i];
    return std::vector<double>{differ};
  });
  if (differing.size() != 1 || differing[0] != 0) {
    std::fprintf(stderr, "bench_draw: the two sides draw different pictures (%.0f pixels of frame %d differ): "
                 "their work is not the same\n", differing.empty() ? -1.0 : differing[0], COMPARED_FRAME);
    return 1;
  }
  std::printf("both sides draw the same picture (frame %d compared pixel for pixel)\n", COMPARED_FRAME);
  int status = 0;
  for (bench::Cores cores : {bench::ONE_CORE, bench::DEFAULT_THREADS}) {
    const bool done = !bench::InChild(cores, [&] {
                         // An untimed round of each first: a process's first renderer pays for
                         // faulting in the driver's memory, which would weigh on the side that
                         // comes first. Then the sides take turns to go first.
                         Side ours, plain, unused;
                         RunOurs(true, frames, unused);
                         bool ok = RunPlain(frames, unused);
                         for (int round = 0; round < rounds && ok; ++round) {
                           if (round % 2 == 0) {
                             RunOurs(true, frames, ours);
                             ok = RunPlain(frames, plain);
                           } else {
                             ok = RunPlain(frames, plain);
                             RunOurs(true, frames, ours);
                           }
                         }
                         if (!ok || ours.times.Count() == 0) return std::vector<double>{};
                         std::printf("%s:\n", bench::CoresName(cores).c_str());
                         std::printf("  our library:  %s\n", ours.times.Describe().c_str());
                         std::printf("  plain SDL2:   %s\n", plain.times.Describe().c_str());
                         if (cores == bench::ONE_CORE) {
                           // On one core the drawing thread does all the work, rasterising included.
                           double fewest = 1e9, most = 0;   // plain / ours round by round
                           for (size_t r = 0; r < ours.roundCpuMs.size() && r < plain.roundCpuMs.size(); ++r) {
                             fewest = std::min(fewest, plain.roundCpuMs[r] / ours.roundCpuMs[r]);
                             most = std::max(most, plain.roundCpuMs[r] / ours.roundCpuMs[r]);
                           }
                           std::printf("  processor time of the drawing thread a frame: ours %.2f ms, plain %.2f ms "
                                       "(plain / ours %.3f..%.3f round by round)\n",
                                       ours.CpuMsPerFrame(), plain.CpuMsPerFrame(), fewest, most);
                           std::printf("  ours / plain: %.3fx the frames per second, %.3fx by the thread's processor "
                                       "time; ",
                                       ours.times.FramesPerSecond() / plain.times.FramesPerSecond(),
                                       plain.CpuMsPerFrame() / ours.CpuMsPerFrame());
                         } else {
                           std::printf("  ours / plain: %.3fx the frames per second; ",
                                       ours.times.FramesPerSecond() / plain.times.FramesPerSecond());
                         }
                         std::printf("ours %.1f allocations per frame, peak memory %.1f MiB; %s\n",
                                     double(ours.allocations) / ours.times.Count(), bench::PeakMemoryMiB(),
                                     bench::GlConditions().c_str());
                         Side trace;
                         RunOurs(false, frames, trace);
                         std::printf("  our library, draw trace only: %.1f frames per second, %.1f allocations per frame\n",
                                     trace.times.FramesPerSecond(), double(trace.allocations) / trace.times.Count());
                         for (const bench::WindowSize size : {bench::Window, bench::WindowSize{640, 480}}) {
                           double present[4] = {0, 0, 0, 0}, whole[4] = {0, 0, 0, 0};
                           if (!RunPresents(size.width, size.height, frames, false, present) ||
                               !RunPresents(size.width, size.height, frames, true, whole))
                             return std::vector<double>{};
                           std::printf("  a %dx%d window, ms a frame (present alone | with the frame drawn):\n",
                                       size.width, size.height);
                           for (int how = CLEAR_SHARP; how <= DIRECT; ++how) {
                             if (how == DIRECT) std::printf("    %-34s      - | %6.2f\n", PRESENT_NAMES[how], whole[how]);
                             else std::printf("    %-34s %6.2f | %6.2f\n", PRESENT_NAMES[how], present[how], whole[how]);
                           }
                         }
                         return std::vector<double>{1};
                       }).empty();
    if (!done) status = 1;
  }
  return status;
}
