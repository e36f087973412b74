// Drawing speed: frames of 800 rotated additive 32x32 sprites (smoothed)
// plus 800 alpha sprites (sharp) into the 640x480 back buffer, each frame
// presented into a hidden window and finished.
//
//   1. Our game library (headless) against a plain SDL2 program drawing the
//      same sprites the same way (the same GL renderer, a 640x480 target
//      texture copied into the window): frames per second of each and their
//      ratio, in alternating rounds so that both see the same machine; the
//      frame-time distribution, heap allocations per frame (the GL driver's
//      included) and the peak memory of ours. Then the same frames with the
//      draw trace only (no renderer).
//   2. The present alone, in plain SDL2, into a 1280x960 window (the window
//      a 1920x1080 desktop gets) and a 640x480 one: the back buffer copied
//      with the window cleared first or not, sharp or smoothed; and the
//      frame drawn straight into the window at twice the size, with no
//      back buffer.
//
// On one core and with llvmpipe's default threads, each in a child process
// set up before its renderer starts.
//
//   bench_draw [--frames N]      frames per round (default 200)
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

namespace {

constexpr int SHEET = 256;   // an 8x8 grid of 32x32 cells
constexpr int SPRITES = 800;
constexpr int ROUNDS = 3;

// The sheet's pixels: a disc per cell on the colour key (0, 255, 0).
std::vector<uint8_t> SheetRgb() {
  std::vector<uint8_t> rgb(SHEET * SHEET * 3);
  for (int y = 0; y < SHEET; ++y) {
    for (int x = 0; x < SHEET; ++x) {
      uint8_t* p = &rgb[(y * SHEET + x) * 3];
      int dx = x % 32 - 16, dy = y % 32 - 16;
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

// The same pixels keyed as a plain program would key them: alpha 0 on the key.
std::vector<uint8_t> SheetRgba() {
  const std::vector<uint8_t> rgb = SheetRgb();
  std::vector<uint8_t> rgba(SHEET * SHEET * 4);
  for (int i = 0; i < SHEET * SHEET; ++i) {
    const bool key = rgb[3 * i] == 0 && rgb[3 * i + 1] == 255 && rgb[3 * i + 2] == 0;
    rgba[4 * i + 0] = key ? 0 : rgb[3 * i + 0];
    rgba[4 * i + 1] = key ? 0 : rgb[3 * i + 1];
    rgba[4 * i + 2] = key ? 0 : rgb[3 * i + 2];
    rgba[4 * i + 3] = key ? 0 : 255;
  }
  return rgba;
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

using GlFinish = void (*)();

// --- our library ---------------------------------------------------------------

struct Ours {
  bench::FrameTimes times;
  uint64_t allocations = 0;
};

// frames of the scene on our library; render false: the draw trace only.
void RunOurs(bool render, int frames, Ours& out) {
  HeadlessOptions o;
  o.render = render;
  o.trace = !render;   // trace-only: every call recorded, cleared each frame
  o.keepPresentedFrames = false;
  o.presentFrames = true;
  HeadlessStart(o);
  if (StartDxLib() != 0) {
    std::fprintf(stderr, "the library did not start\n");
    return;
  }
  SetTransparentColor(0, 255, 0);
  const std::vector<uint8_t> bytes = SheetPng();
  const int sheet = LoadGraphFromMemory(bytes.data(), static_cast<int>(bytes.size()));
  int cells[64];
  for (int i = 0; i < 64; ++i) cells[i] = DeriveGraph(32 * (i % 8), 32 * (i / 8), 32, 32, sheet);
  auto frame = [&](int f) {
    ProcessWindowMessages();
    HeadlessTraceClear();
    SetBlendingMode(BLEND_NONE, 255);
    DrawRectangle(0, 0, 640, 480, 0x101020, 1);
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
  const uint64_t allocations0 = AllocationCount();
  for (int f = 0; f < frames; ++f) {
    const auto t0 = std::chrono::steady_clock::now();
    frame(f);
    out.times.Add(MsSince(t0));
  }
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

// The scene into whatever target is set, at scale times its size.
void DrawPlainScene(Plain& p, int f) {
  SDL_SetRenderDrawBlendMode(p.renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(p.renderer, 0x10, 0x10, 0x20, 255);
  SDL_RenderFillRect(p.renderer, nullptr);
  for (int i = 0; i < SPRITES; ++i) {
    const Placement s = Rotated(i, f);
    const SDL_Rect from{32 * (s.cell % 8), 32 * (s.cell / 8), 32, 32};
    const SDL_FRect to{s.x - 16.0f, s.y - 16.0f, 32, 32};
    SDL_RenderCopyExF(p.renderer, p.smooth, &from, &to, std::fmod(s.angle * 180.0 / M_PI, 360.0), nullptr, SDL_FLIP_NONE);
  }
  for (int i = 0; i < SPRITES; ++i) {
    const Placement s = Upright(i, f);
    const SDL_Rect from{32 * (s.cell % 8), 32 * (s.cell / 8), 32, 32};
    const SDL_FRect to{static_cast<float>(s.x), static_cast<float>(s.y), 32, 32};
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

// frames of the scene in plain SDL2 through a back buffer, as ours draws it.
bool RunPlain(int frames, bench::FrameTimes& times) {
  Plain p;
  const bool ok = OpenPlain(p, 640, 480);
  if (ok) {
    PlainFrame(p, 0, SHARP, true);
    for (int f = 0; f < frames; ++f) {
      const auto t0 = std::chrono::steady_clock::now();
      PlainFrame(p, f, SHARP, true);
      times.Add(MsSince(t0));
    }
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
  int frames = 200;
  if (argc == 3 && !std::strcmp(argv[1], "--frames")) frames = std::atoi(argv[2]);
  if (frames < 10) {
    std::fprintf(stderr, "bench_draw: --frames takes 10 or more\n");
    return 2;
  }
  std::printf("%d rotated additive + %d alpha 32x32 sprites a frame into the 640x480 back buffer, presented and "
              "finished; %d rounds of %d frames\n", SPRITES, SPRITES, ROUNDS, frames);
  int status = 0;
  for (bench::Cores cores : {bench::ONE_CORE, bench::DEFAULT_THREADS}) {
    const bool done = !bench::InChild(cores, [&] {
                         Ours ours;
                         bench::FrameTimes plain;
                         bool ok = true;
                         for (int round = 0; round < ROUNDS && ok; ++round) {
                           RunOurs(true, frames, ours);
                           ok = RunPlain(frames, plain);
                         }
                         if (!ok || ours.times.Count() == 0) return std::vector<double>{};
                         std::printf("%s:\n", bench::CoresName(cores).c_str());
                         std::printf("  our library:  %s\n", ours.times.Describe().c_str());
                         std::printf("  plain SDL2:   %s\n", plain.Describe().c_str());
                         std::printf("  ours / plain: %.2fx the frames per second; ours %.1f allocations per frame, "
                                     "peak memory %.1f MiB; %s\n",
                                     ours.times.FramesPerSecond() / plain.FramesPerSecond(),
                                     double(ours.allocations) / ours.times.Count(), bench::PeakMemoryMiB(),
                                     bench::LoadAverage().c_str());
                         Ours trace;
                         RunOurs(false, frames, trace);
                         std::printf("  our library, draw trace only: %.1f frames per second, %.1f allocations per frame\n",
                                     trace.times.FramesPerSecond(), double(trace.allocations) / trace.times.Count());
                         for (int scale : {2, 1}) {
                           double present[4] = {0, 0, 0, 0}, whole[4] = {0, 0, 0, 0};
                           if (!RunPresents(640 * scale, 480 * scale, frames, false, present) ||
                               !RunPresents(640 * scale, 480 * scale, frames, true, whole))
                             return std::vector<double>{};
                           std::printf("  a %dx%d window, ms a frame (present alone | with the frame drawn):\n",
                                       640 * scale, 480 * scale);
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
