// Running the library without a person: the virtual clock, injected input,
// the frame hook, the draw trace and the presented frame.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <SDL2/SDL.h>
#include <png.h>

#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

// The one headless state the library reads; HeadlessStart replaces it with a default-built value,
// so each start begins from the defaults and the given options.
HeadlessState Headless;

namespace {

// Filled only when keepTraceEntries is set; the digest takes in every traced draw either way.
std::vector<TraceEntry> Trace;
bool TraceOnFlag = false;
// Running digest since the last clear; HeadlessTraceClear and HeadlessTraceDigestFrom start from
// this same value, so with entries kept HeadlessTraceDigestFrom(0) equals HeadlessTraceDigest.
uint64_t Digest = 14695981039346656037ull;

// The presented frame read back once per flip, on demand.
std::vector<uint32_t> FramePixels;
// The flip whose frame FramePixels holds; all ones matches no flip count before wrap-round, so the
// first ReadFrame after a start or end reads back.
uint64_t FramePixelsFlip = ~0ull;

// One entry as eight 64-bit words, each times its own odd constant, summed
// and chained into the digest: a change of any single word always changes
// its product and so the result, and the products have no chain between
// them (a byte at a time cost more than the rest of a trace-only frame).
constexpr uint64_t ENTRY_MULTIPLIERS[8] = {
    0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull, 0xD6E8FEB86659FD93ull,
    0xFF51AFD7ED558CCDull, 0xC4CEB9FE1A85EC53ull, 0x94D049BB133111EBull, 0xBF58476D1CE4E5B9ull,
};

// Copies the double's bits so scale and angle enter the digest exactly, with no conversion to an
// integer value.
uint64_t Bits(double d) {
  uint64_t u;
  memcpy(&u, &d, sizeof u);
  return u;
}

// Casting through uint32_t first keeps a negative low half from sign-extending over the high half:
// Pair(-1, 2) gives 0x00000002FFFFFFFF.
uint64_t Pair(int32_t low, int32_t high) {
  return static_cast<uint64_t>(static_cast<uint32_t>(low)) | static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32;
}

void DigestEntry(uint64_t& digest, const TraceEntry& e) {
  // The eight one-byte fields packed into one word, op in the lowest byte and transparentOrFill in
  // the highest.
  const uint64_t state = static_cast<uint64_t>(e.op) | static_cast<uint64_t>(e.blendMode) << 8 |
                         static_cast<uint64_t>(e.blendStrength) << 16 | static_cast<uint64_t>(e.filter) << 24 |
                         static_cast<uint64_t>(e.brightR) << 32 | static_cast<uint64_t>(e.brightG) << 40 |
                         static_cast<uint64_t>(e.brightB) << 48 | static_cast<uint64_t>(e.transparentOrFill) << 56;
  const uint64_t words[8] = {state,
                             Pair(e.handle, static_cast<int32_t>(e.textHash)),
                             Pair(e.coords[0], e.coords[1]),
                             Pair(e.coords[2], e.coords[3]),
                             Pair(e.coords[4], e.coords[5]),
                             Pair(e.coords[6], e.coords[7]),
                             Bits(e.scale),
                             Bits(e.angle)};
  // Unsigned arithmetic, so the products and their sum wrap modulo 2^64.
  uint64_t sum = 0;
  for (int i = 0; i < 8; ++i) sum += words[i] * ENTRY_MULTIPLIERS[i];
  // After the multiply, the shift folds the upper bits down into the lower ones before the next
  // entry is chained in.
  digest = (digest ^ sum) * 0x100000001B3ull;
  digest ^= digest >> 29;
}

bool ReadFrame() {
  // Without a started library, a presented-frame texture or kept frames there is nothing to read,
  // and callers report -1.
  if (!Lib.started || !Lib.presented || !Headless.options.keepPresentedFrames) return false;
  // A second read within the same flip reuses the pixels already fetched.
  if (FramePixelsFlip == Headless.flipCount && !FramePixels.empty()) return true;
  // One ARGB8888 word per pixel, matching the pitch of SCREEN_WIDTH * 4 bytes passed below.
  FramePixels.resize(static_cast<size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT);
  bool ok = SDL_SetRenderTarget(Lib.renderer, Lib.presented) == 0 &&
            SDL_RenderReadPixels(Lib.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, FramePixels.data(), SCREEN_WIDTH * 4) == 0;
  // The target goes back to Lib.target even when the read failed, so later draws still reach the
  // back buffer; the result is true only if every step succeeded.
  ok = SDL_SetRenderTarget(Lib.renderer, Lib.target) == 0 && ok;
  // FramePixelsFlip stays unchanged here, so the next call tries the read again.
  if (!ok) return false;
  FramePixelsFlip = Headless.flipCount;
  return true;
}

}  // namespace

void HeadlessStart(const HeadlessOptions& options) {
  Headless = HeadlessState{};
  Headless.on = true;
  Headless.options = options;
  // Both counts are clamped to 0..4.
  if (Headless.options.joypadCount < 0) Headless.options.joypadCount = 0;
  if (Headless.options.joypadCount > 4) Headless.options.joypadCount = 4;
  if (Headless.options.virtualControllers < 0) Headless.options.virtualControllers = 0;
  if (Headless.options.virtualControllers > 4) Headless.options.virtualControllers = 4;
  // Set here, before StartDxLib, so SDL finds the offscreen video and dummy audio drivers when it
  // starts; the 1 overwrites any value already set.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  TraceOnFlag = options.trace;
  // Also resets the digest to its start value.
  HeadlessTraceClear();
  FramePixels.clear();
  FramePixelsFlip = ~0ull;
}


uint64_t HeadlessClockMicros() { return Headless.clockMicros; }

void HeadlessAdvanceMicros(uint64_t micros) {
  if (micros == 0) return;
  Headless.clockMicros += micros;
  // The sound clock follows only while the library runs; before that only the virtual time moves.
  if (Lib.started) AudioAdvanceClock(micros);
}

void HeadlessSetRawInput(int device, uint32_t rawBits) {
  // Device 0 is the keyboard and 1..4 the joypads; any other device is ignored.
  if (device < 0 || device > 4) return;
  Headless.rawInput[device] = rawBits;
}

void HeadlessSetFrameHook(HeadlessFrameHook hook, void* context) {
  Headless.hook = hook;
  // The context is dropped with the hook, so a removed hook leaves no old pointer behind.
  Headless.hookContext = hook ? context : nullptr;
}

void HeadlessRequestClose() { Headless.closeRequested = true; }

uint64_t HeadlessBlendCallCount() { return Headless.blendCalls; }

void HeadlessSetRendering(bool on) { Headless.renderingOff = !on; }

void HeadlessSetBlendEveryDraw(bool on) { Headless.blendEveryDraw = on; }

// Adding 0.5 before truncating rounds a non-negative area to the nearest whole pixel.
uint64_t HeadlessFilledPixels() { return static_cast<uint64_t>(Headless.filledPixels + 0.5); }

void CountFill(const float* xs, const float* ys, int n) {
  // The polygon clipped to the screen one edge at a time, then its area.
  constexpr int MAX_POINTS = 16;
  double px[MAX_POINTS], py[MAX_POINTS], qx[MAX_POINTS], qy[MAX_POINTS];
  // At most eight input points are taken.
  int count = n < 8 ? n : 8;
  for (int i = 0; i < count; ++i) {
    px[i] = xs[i];
    py[i] = ys[i];
  }
  // Edges 0 and 1 keep x >= 0 and x <= SCREEN_WIDTH, edges 2 and 3 keep y >= 0 and y <=
  // SCREEN_HEIGHT; the loop stops early once nothing is left.
  for (int edge = 0; edge < 4 && count > 0; ++edge) {
    const bool vertical = edge < 2;
    const double limit = edge == 0 || edge == 2 ? 0.0 : (vertical ? SCREEN_WIDTH : SCREEN_HEIGHT);
    const double sign = edge == 0 || edge == 2 ? 1.0 : -1.0;
    auto inside = [&](int i) { return sign * ((vertical ? px[i] : py[i]) - limit) >= 0; };
    int out = 0;
    // One input point can add two output points, so the loop runs only while two slots remain.
    for (int i = 0; i < count && out + 2 <= MAX_POINTS; ++i) {
      const int j = (i + 1) % count;
      const bool a = inside(i), b = inside(j);
      if (a) {
        qx[out] = px[i];
        qy[out++] = py[i];
      }
      // Inside and outside differ, so ai and aj differ and t never divides by zero; from x = -10
      // to x = 30 against limit 0, t = 0.25, giving x = 0.
      if (a != b) {
        const double ai = vertical ? px[i] : py[i], aj = vertical ? px[j] : py[j];
        const double t = (limit - ai) / (aj - ai);
        qx[out] = px[i] + (px[j] - px[i]) * t;
        qy[out++] = py[i] + (py[j] - py[i]) * t;
      }
    }
    count = out;
    for (int i = 0; i < count; ++i) {
      px[i] = qx[i];
      py[i] = qy[i];
    }
  }
  // Shoelace formula; the absolute value counts either winding. The square (0,0), (10,0), (10,10),
  // (0,10) gives twice = 200, so 100 pixels.
  double twice = 0;
  for (int i = 0; i < count; ++i) {
    const int j = (i + 1) % count;
    twice += px[i] * py[j] - px[j] * py[i];
  }
  Headless.filledPixels += (twice < 0 ? -twice : twice) / 2;
}

// Returns false and adds nothing unless the whole circle around the pivot lies on screen; then the
// turned rectangle does too and its full area counts. Pivot at the centre of a 100x60 rectangle:
// dx 50, dy 30, reach about 58.3.
bool CountFillTurnedInside(float x, float y, float w, float h, float pivotX, float pivotY) {
  // However it turns about the pivot, the rectangle stays within its
  // farthest corner's distance of it.
  const double dx = pivotX - x > x + w - pivotX ? pivotX - x : x + w - pivotX;
  const double dy = pivotY - y > y + h - pivotY ? pivotY - y : y + h - pivotY;
  const double reach = std::sqrt(dx * dx + dy * dy);
  if (pivotX - reach < 0 || pivotX + reach > SCREEN_WIDTH || pivotY - reach < 0 || pivotY + reach > SCREEN_HEIGHT)
    return false;
  Headless.filledPixels += static_cast<double>(w) * h;
  return true;
}

void CountFillRect(float x, float y, float w, float h) {
  // Clipped to the screen: x = 630, w = 20 gives x0 630, x1 640, ten columns; an empty result adds
  // nothing.
  double x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
  double x1 = x + w > SCREEN_WIDTH ? SCREEN_WIDTH : x + w, y1 = y + h > SCREEN_HEIGHT ? SCREEN_HEIGHT : y + h;
  if (x1 > x0 && y1 > y0) Headless.filledPixels += (x1 - x0) * (y1 - y0);
}

void HeadlessEndLibrary() {
  // A restarted library does not begin as closing, and its first pixel read fetches a new frame.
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
  // With tracing off nothing is recorded or hashed.
  if (!TraceOnFlag) return;
  TraceEntry e{};
  e.op = op;
  // The blend, filter and bright state at the time of the draw is recorded, so the same call under
  // another state gives another entry and digest.
  e.blendMode = static_cast<uint8_t>(Lib.blendMode);
  e.blendStrength = static_cast<uint8_t>(Lib.blendStrength);
  e.filter = static_cast<uint8_t>(Lib.filter);
  e.brightR = Lib.bright[0];
  e.brightG = Lib.bright[1];
  e.brightB = Lib.bright[2];
  e.transparentOrFill = static_cast<uint8_t>(transparentOrFill);
  e.handle = handle;
  // At most eight coordinates; the rest stay zero from the value initialisation above.
  for (int i = 0; i < count && i < 8; ++i) e.coords[i] = coords[i];
  e.scale = scale;
  e.angle = angle;
  e.textHash = textHash;
  if (Headless.options.keepTraceEntries) Trace.push_back(e);
  DigestEntry(Digest, e);
}

int HeadlessTraceCount() { return static_cast<int>(Trace.size()); }
// Points into the vector, which a later push_back may move.
const TraceEntry* HeadlessTraceEntries() { return Trace.data(); }

void HeadlessTraceClear() {
  Trace.clear();
  Digest = 14695981039346656037ull;
}

uint64_t HeadlessTraceDigest() { return Digest; }

uint64_t HeadlessTraceDigestFrom(int first) {
  uint64_t digest = 14695981039346656037ull;
  // A negative first counts as 0; a first at or past the end gives the start value.
  for (size_t i = first < 0 ? 0 : static_cast<size_t>(first); i < Trace.size(); ++i) DigestEntry(digest, Trace[i]);
  return digest;
}

// --- screen ------------------------------------------------------------------

int64_t HeadlessReadPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT || !ReadFrame()) return -1;
  // Alpha is masked off, leaving 0x00RRGGBB.
  return FramePixels[static_cast<size_t>(y) * SCREEN_WIDTH + x] & 0xFFFFFF;
}

int HeadlessSaveScreenshot(const char* path) {
  if (!path || !ReadFrame()) return -1;
  FILE* f = fopen(path, "wb");
  if (!f) return -1;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<uint8_t> row(SCREEN_WIDTH * 3);
  // libpng jumps back here on a write error; the partial file is closed and removed.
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
      // ARGB8888 becomes three RGB bytes; alpha is dropped.
      row[3 * x + 0] = static_cast<uint8_t>(p >> 16);
      row[3 * x + 1] = static_cast<uint8_t>(p >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered write errors may only show at close, so its result decides the return.
  return fclose(f) == 0 ? 0 : -1;
}
