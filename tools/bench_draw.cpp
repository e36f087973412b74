// Drawing speed, headless on the GL renderer: frames of 800 rotated additive
// 32x32 sprites plus 800 alpha sprites, in frames per second and heap
// allocations per frame (the GL driver's included); then the same frames with
// the draw trace only (no renderer), the trace cleared each frame; and the
// peak memory of the whole run.
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include <png.h>

#include "platform/headless.h"
#include "platform/platform.h"
#include "tools/bench_allocations.h"

namespace {

// Builds a 256x256 RGB PNG in memory. Each 32x32 cell holds a disc coloured by its position and
// set on pure green, which Run makes transparent. Returns an empty vector if libpng reports an
// error.
std::vector<uint8_t> SpriteSheet() {
  constexpr int N = 256;  // an 8x8 grid of 32x32 cells
  std::vector<uint8_t> rgb(N * N * 3);
  for (int y = 0; y < N; ++y) {
    for (int x = 0; x < N; ++x) {
      uint8_t* p = &rgb[(y * N + x) * 3];
      // Distance from the cell centre, for example pixel (40,10): dx=-8, dy=-6, and 64+36=100 is
      // under 196, so it is inside the disc with red 40 and green 10.
      int dx = x % 32 - 16, dy = y % 32 - 16;
      bool in = dx * dx + dy * dy < 14 * 14;
      p[0] = in ? static_cast<uint8_t>(x) : 0;
      p[1] = in ? static_cast<uint8_t>(y) : 255;
      p[2] = in ? 200 : 0;
    }
  }
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng jumps back here on an error, and the sheet comes back empty.
  if (setjmp(png_jmpbuf(png))) return {};
  // Each encoded chunk is appended to out, reached through the io pointer.
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep d, png_size_t n) {
        auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        v->insert(v->end(), d, d + n);
      },
      nullptr);
  png_set_IHDR(png, info, N, N, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Rows start N*3 bytes apart.
  for (int y = 0; y < N; ++y) png_write_row(png, &rgb[y * N * 3]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

struct Figures {
  double framesPerSecond = 0;
  double allocationsPerFrame = 0;
};

// Starts the library in the given mode, loads the sheet and cuts it into 64 cells. The clock and
// the allocation count cover only the frame loop, not start-up or loading.
Figures Run(bool render, int frames) {
  HeadlessOptions o;
  o.render = render;
  o.trace = !render;  // trace-only: every call recorded, cleared each frame
  HeadlessStart(o);
  if (StartDxLib() != 0) {
    fprintf(stderr, "the library did not start\n");
    return {};
  }
  // Set before the sheet is loaded, so the green around each disc is treated as transparent.
  SetTransparentColor(0, 255, 0);
  std::vector<uint8_t> bytes = SpriteSheet();
  int sheet = LoadGraphFromMemory(bytes.data(), static_cast<int>(bytes.size()));
  int cells[64];
  // Cell i is at column i%8 and row i/8. For example, i=10 is at (64,32).
  for (int i = 0; i < 64; ++i) cells[i] = DeriveGraph(32 * (i % 8), 32 * (i / 8), 32, 32, sheet);
  const uint64_t allocations0 = AllocationCount();
  auto t0 = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) {
    ProcessWindowMessages();
    HeadlessTraceClear();
    SetBlendingMode(BLEND_NONE, 255);
    DrawRectangle(0, 0, 640, 480, 0x101020, 1);
    SetDrawFilterMode(1);
    SetBlendingMode(BLEND_ADD, 192);
    for (int i = 0; i < 800; ++i) {
      // Positions move a few pixels per frame and wrap at 640x480. For example, i=1 and f=0 gives
      // (37,91).
      int x = (i * 37 + f * 3) % 640, y = (i * 91 + f * 2) % 480;
      DrawRotaGraph(x, y, 1.0, (i + f) * 0.05, cells[i % 64], 1);
    }
    SetDrawFilterMode(0);
    SetBlendingMode(BLEND_ALPHA, 160);
    // The -16 offset lets sprites hang over the left and top edges.
    for (int i = 0; i < 800; ++i) DrawGraph((i * 53 + f) % 640 - 16, (i * 29 + f) % 480 - 16, cells[(i * 7) % 64], 1);
    FlipScreen();
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const uint64_t allocations = AllocationCount() - allocations0;
  EndDxLib();
  // If the library failed to start, the early return gives zero figures.
  return {frames / seconds, double(allocations) / frames};
}

}  // namespace

int main() {
  // The result of this short run is discarded.
  Run(true, 10);  // warm up the renderer
  const Figures gl = Run(true, 300);
  const Figures traceOnly = Run(false, 300);
  // ru_maxrss is in KiB, hence the division by 1024. It is the peak over all three runs.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  printf("800 rotated additive + 800 alpha 32x32 sprites per frame\n");
  printf("  GL renderer (llvmpipe, headless): %.1f frames per second, %.1f allocations per frame\n", gl.framesPerSecond,
         gl.allocationsPerFrame);
  printf("  trace only (no renderer):          %.1f frames per second, %.1f allocations per frame\n",
         traceOnly.framesPerSecond, traceOnly.allocationsPerFrame);
  printf("  peak memory: %.1f MiB\n", usage.ru_maxrss / 1024.0);
  return 0;
}
