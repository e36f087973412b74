// Running the library without a person: the virtual clock, injected input,
// the frame hook, the draw trace and the presented frame.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <SDL2/SDL.h>
#include <png.h>

#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

HeadlessState Headless;

namespace {

std::vector<TraceEntry> Trace;
bool TraceOnFlag = false;
uint64_t Digest = 14695981039346656037ull;

// The presented frame read back once per flip, on demand.
std::vector<uint32_t> FramePixels;
uint64_t FramePixelsFlip = ~0ull;

void DigestBytes(const void* data, size_t n) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < n; ++i) Digest = (Digest ^ p[i]) * 1099511628211ull;
}

void DigestEntry(const TraceEntry& e) {
  const uint8_t bytes[8] = {e.op, e.blendMode, e.blendStrength, e.filter, e.brightR, e.brightG, e.brightB, e.transparentOrFill};
  DigestBytes(bytes, sizeof bytes);
  DigestBytes(&e.handle, sizeof e.handle);
  DigestBytes(e.coords, sizeof e.coords);
  DigestBytes(&e.scale, sizeof e.scale);
  DigestBytes(&e.angle, sizeof e.angle);
  DigestBytes(&e.textHash, sizeof e.textHash);
}

bool ReadFrame() {
  if (!Lib.started || !Lib.presented || !Headless.options.keepPresentedFrames) return false;
  if (FramePixelsFlip == Headless.flipCount && !FramePixels.empty()) return true;
  FramePixels.resize(static_cast<size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT);
  bool ok = SDL_SetRenderTarget(Lib.renderer, Lib.presented) == 0 &&
            SDL_RenderReadPixels(Lib.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, FramePixels.data(), SCREEN_WIDTH * 4) == 0;
  ok = SDL_SetRenderTarget(Lib.renderer, Lib.target) == 0 && ok;
  if (!ok) return false;
  FramePixelsFlip = Headless.flipCount;
  return true;
}

}  // namespace

void HeadlessStart(const HeadlessOptions& options) {
  Headless = HeadlessState{};
  Headless.on = true;
  Headless.options = options;
  if (Headless.options.joypadCount < 0) Headless.options.joypadCount = 0;
  if (Headless.options.joypadCount > 4) Headless.options.joypadCount = 4;
  if (Headless.options.virtualControllers < 0) Headless.options.virtualControllers = 0;
  if (Headless.options.virtualControllers > 4) Headless.options.virtualControllers = 4;
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  TraceOnFlag = options.trace;
  HeadlessTraceClear();
  FramePixels.clear();
  FramePixelsFlip = ~0ull;
}

bool IsHeadless() { return Headless.on; }

uint64_t HeadlessClockMicros() { return Headless.clockMicros; }

void HeadlessAdvanceMicros(uint64_t micros) {
  if (micros == 0) return;
  Headless.clockMicros += micros;
  if (Lib.started) AudioAdvanceClock(micros);
}

void HeadlessSetRawInput(int device, uint32_t rawBits) {
  if (device < 0 || device > 4) return;
  Headless.rawInput[device] = rawBits;
}

void HeadlessSetFrameHook(HeadlessFrameHook hook, void* context) {
  Headless.hook = hook;
  Headless.hookContext = hook ? context : nullptr;
}

void HeadlessRequestClose() { Headless.closeRequested = true; }

uint64_t HeadlessBlendCallCount() { return Headless.blendCalls; }

void HeadlessEndLibrary() {
  Headless.closeRequested = false;
  FramePixels.clear();
  FramePixelsFlip = ~0ull;
}

void HeadlessCaptureFlip() {
  if (!Headless.options.keepPresentedFrames) {
    // Nothing is kept; the frame's queued draws still go out, so that the
    // queue does not grow from flip to flip.
    if (SDL_RenderFlush(Lib.renderer) != 0) ReportOnce("cannot send the frame's draws");
    return;
  }
  // Keep the frame as presented: the game may draw into the back buffer
  // before anyone asks for a screenshot.
  if (SDL_SetRenderTarget(Lib.renderer, Lib.presented) != 0 ||
      SDL_RenderCopy(Lib.renderer, Lib.target, nullptr, nullptr) != 0 ||
      SDL_SetRenderTarget(Lib.renderer, Lib.target) != 0 || SDL_RenderFlush(Lib.renderer) != 0) {
    ReportOnce("cannot keep the presented frame");
  }
}

// --- trace -------------------------------------------------------------------

void TraceDraw(TraceOp op, int32_t handle, int transparentOrFill, const int32_t* coords, int count, double scale,
               double angle, uint32_t textHash) {
  if (!TraceOnFlag) return;
  TraceEntry e{};
  e.op = op;
  e.blendMode = static_cast<uint8_t>(Lib.blendMode);
  e.blendStrength = static_cast<uint8_t>(Lib.blendStrength);
  e.filter = static_cast<uint8_t>(Lib.filter);
  e.brightR = Lib.bright[0];
  e.brightG = Lib.bright[1];
  e.brightB = Lib.bright[2];
  e.transparentOrFill = static_cast<uint8_t>(transparentOrFill);
  e.handle = handle;
  for (int i = 0; i < count && i < 8; ++i) e.coords[i] = coords[i];
  e.scale = scale;
  e.angle = angle;
  e.textHash = textHash;
  if (Headless.options.keepTraceEntries) Trace.push_back(e);
  DigestEntry(e);
}

void HeadlessTraceEnable(bool on) { TraceOnFlag = on; }
int HeadlessTraceCount() { return static_cast<int>(Trace.size()); }
const TraceEntry* HeadlessTraceEntries() { return Trace.data(); }

void HeadlessTraceClear() {
  Trace.clear();
  Digest = 14695981039346656037ull;
}

uint64_t HeadlessTraceDigest() { return Digest; }

// --- screen ------------------------------------------------------------------

int64_t HeadlessReadPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT || !ReadFrame()) return -1;
  return FramePixels[static_cast<size_t>(y) * SCREEN_WIDTH + x] & 0xFFFFFF;
}

int HeadlessSaveScreenshot(const char* path) {
  if (!path || !ReadFrame()) return -1;
  FILE* f = fopen(path, "wb");
  if (!f) return -1;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<uint8_t> row(SCREEN_WIDTH * 3);
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    fclose(f);
    remove(path);
    return -1;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, SCREEN_WIDTH, SCREEN_HEIGHT, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
      uint32_t p = FramePixels[static_cast<size_t>(y) * SCREEN_WIDTH + x];
      row[3 * x + 0] = static_cast<uint8_t>(p >> 16);
      row[3 * x + 1] = static_cast<uint8_t>(p >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return fclose(f) == 0 ? 0 : -1;
}
