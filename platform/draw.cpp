// Drawing into the 640x480 back buffer: blend state, brightness, filter and
// every draw operation, each also recorded in the draw trace when it is on.
#include <cmath>
#include <cstdio>
#include <utility>

#include <SDL2/SDL.h>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

// Converts the radians that DrawRotaGraph takes into the degrees the renderer turns by, and
// degrees back to radians for TurnedCorners.
constexpr double PI = 3.14159265358979323846;

// Reverse subtraction takes the source, weighted by its alpha, away from what lies beneath, so the
// colour darkens by source times alpha. The alpha factors (ZERO for the source, ONE for the
// destination) leave the destination's own alpha as it was.
SDL_BlendMode SubtractiveBlend() {
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_REV_SUBTRACT,
                                    SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_REV_SUBTRACT);
}

// "None" still skips the keyed pixels, so it is an alpha blend at full strength.
SDL_BlendMode SdlBlend(int mode) {
  // Both BLEND_NONE and BLEND_ALPHA fall to the default; Strength() is what tells them apart.
  switch (mode) {
    case BLEND_ADD: return SDL_BLENDMODE_ADD;
    case BLEND_SUB: return SubtractiveBlend();
    default: return SDL_BLENDMODE_BLEND;
  }
}

// BLEND_NONE ignores the stored strength and always draws at 255. Every other mode uses the value
// SetBlendingMode clamped to 0..255.
uint8_t Strength() { return Lib.blendMode == BLEND_NONE ? 255 : static_cast<uint8_t>(Lib.blendStrength); }

// The blend of a draw whose every pixel is at full alpha (an opaque picture,
// a shape): without blending, alpha at full strength replaces what lies
// beneath exactly as the blend would, and the renderer need not read it.
SDL_BlendMode SdlBlendCovering() {
  // Only an alpha blend at 255 (or none) can replace the pixels beneath. ALPHA at 128 mixes with
  // them, and ADD at 255 still adds, so both keep their real blend. Headless.blendEveryDraw keeps
  // the real blend even for covering draws.
  const bool replaces = Lib.blendMode == BLEND_NONE || (Lib.blendMode == BLEND_ALPHA && Strength() == 255);
  return replaces && !Headless.blendEveryDraw ? SDL_BLENDMODE_NONE : SdlBlend(Lib.blendMode);
}

// A blend mode this renderer refused draws nothing rather than something wrong.
bool BlendUsable() {
  // Lib.blendSupported is filled by DrawStart. An unsupported mode sends its message through
  // ReportOnce and makes the caller draw nothing.
  if (Lib.blendSupported[Lib.blendMode]) return true;
  ReportOnce("the renderer refuses this blend mode: such draws are left out");
  return false;
}

// SDL calls return 0 on success. On failure the step name and SDL's error text are joined, cut to
// fit 255 characters by snprintf, and passed to ReportOnce.
bool Check(int sdlResult, const char* what) {
  if (sdlResult == 0) return true;
  char message[256];
  snprintf(message, sizeof message, "%s: %s", what, SDL_GetError());
  ReportOnce(message);
  return false;
}

// The filter is set only when this texture's recorded filterState differs from Lib.filter, so
// repeated draws with one filter cost no flush. The blend, alpha and colour modulation are set on
// every draw, because other draws of the same texture may have changed them.
bool PrepareTexture(const GraphSource& src) {
  if (!BlendUsable()) return false;
  if (*src.filterState != Lib.filter) {
    // The filter is bound to the texture at once while draws are still
    // queued: send those out with the old filter first.
    if (!Check(SDL_RenderFlush(Lib.renderer), "flush")) return false;
    if (!Check(SDL_SetTextureScaleMode(src.texture, Lib.filter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest),
               "texture filter")) {
      return false;
    }
    *src.filterState = Lib.filter;
  }
  const SDL_BlendMode blend = src.opaque ? SdlBlendCovering() : SdlBlend(Lib.blendMode);
  return Check(SDL_SetTextureBlendMode(src.texture, blend), "texture blend mode") &&
         Check(SDL_SetTextureAlphaMod(src.texture, Strength()), "texture alpha") &&
         Check(SDL_SetTextureColorMod(src.texture, Lib.bright[0], Lib.bright[1], Lib.bright[2]), "texture colour");
}

// Brightness scales each channel of the 0xRRGGBB colour. For example, 0xFF8000 at brightness
// (128,255,255) gives r 255*128/255 = 128, g 128 and b 0, with the blend strength as alpha.
bool PrepareShapes(uint32_t colour) {
  if (!BlendUsable()) return false;
  uint8_t r = static_cast<uint8_t>(((colour >> 16) & 0xFF) * Lib.bright[0] / 255);
  uint8_t g = static_cast<uint8_t>(((colour >> 8) & 0xFF) * Lib.bright[1] / 255);
  uint8_t b = static_cast<uint8_t>((colour & 0xFF) * Lib.bright[2] / 255);
  return Check(SDL_SetRenderDrawBlendMode(Lib.renderer, SdlBlendCovering()), "draw blend mode") &&
         Check(SDL_SetRenderDrawColor(Lib.renderer, r, g, b, Strength()), "draw colour");
}

// The four corners of dst turned by degrees about dst's point `centre`
// (relative to dst), as the renderer turns them.
void TurnedCorners(const SDL_FRect& dst, const SDL_FPoint& centre, double degrees, float* xs, float* ys) {
  // Each corner, relative to the centre, is rotated by the usual matrix and moved back. With dst
  // {0,0,10,10}, centre (5,5) and 90 degrees, the top-left corner (-5,-5) lands at (10,0). The
  // order stays top-left, top-right, bottom-right, bottom-left.
  const double radians = degrees * PI / 180.0;
  const double c = std::cos(radians), s = std::sin(radians);
  const double ox = dst.x + centre.x, oy = dst.y + centre.y;
  const double px[4] = {-centre.x, dst.w - centre.x, dst.w - centre.x, -centre.x};
  const double py[4] = {-centre.y, -centre.y, dst.h - centre.y, dst.h - centre.y};
  for (int i = 0; i < 4; ++i) {
    xs[i] = static_cast<float>(ox + px[i] * c - py[i] * s);
    ys[i] = static_cast<float>(oy + px[i] * s + py[i] * c);
  }
}

// Returns -1 when there is no renderer, the handle does not resolve or preparing the texture
// fails, and 0 when the draw succeeds or nothing of the cell shows. ResolveGraph supplies the
// cell's place in its texture and the part of it that shows.
int CopyGraph(int handle, int transparent, const SDL_FRect& dst, double degrees, SDL_RendererFlip flip) {
  GraphSource src;
  if (!HasRenderer() || !ResolveGraph(handle, transparent != 0, &src)) return -1;
  if (!PrepareTexture(src)) return -1;
  if (src.shownW <= 0 || src.shownH <= 0) return 0;  // nothing of the cell shows
  SDL_Rect from{src.x, src.y, src.w, src.h};
  SDL_FRect to = dst;
  SDL_FPoint centre{dst.w / 2, dst.h / 2};
  if (src.shownW < src.w || src.shownH < src.h) {
    // Only the part that shows, placed where it lies in the whole cell's
    // draw and turned about the whole cell's centre.
    const float sx = dst.w / src.w, sy = dst.h / src.h;
    // A horizontal flip mirrors where the shown part sits. For a cell 32 wide with shownX 4 and
    // shownW 20, left is 4 unflipped but 32-4-20 = 8 flipped. At twice the size (sx 2), the part
    // starts 16 pixels into dst and centre.x becomes 32-16 = 16.
    const int left = (flip & SDL_FLIP_HORIZONTAL) ? src.w - src.shownX - src.shownW : src.shownX;
    from = SDL_Rect{src.x + src.shownX, src.y + src.shownY, src.shownW, src.shownH};
    to = SDL_FRect{dst.x + left * sx, dst.y + src.shownY * sy, src.shownW * sx, src.shownH * sy};
    centre = SDL_FPoint{dst.w / 2 - left * sx, dst.h / 2 - src.shownY * sy};
  }
  // Without a turn or a flip the plain copy is used. When headless, the draw's rectangle is
  // counted as filled.
  if (degrees == 0.0 && flip == SDL_FLIP_NONE) {
    if (Headless.on) CountFillRect(to.x, to.y, to.w, to.h);
    return Check(SDL_RenderCopyF(Lib.renderer, src.texture, &from, &to), "draw") ? 0 : -1;
  }
  // When headless and CountFillTurnedInside does not take the draw, the four turned corners are
  // counted as a polygon instead.
  if (Headless.on && !CountFillTurnedInside(to.x, to.y, to.w, to.h, to.x + centre.x, to.y + centre.y)) {
    float xs[4], ys[4];
    TurnedCorners(to, centre, degrees, xs, ys);
    CountFill(xs, ys, 4);
  }
  return Check(SDL_RenderCopyExF(Lib.renderer, src.texture, &from, &to, degrees, &centre, flip), "draw") ? 0 : -1;
}

// This is the 32-bit FNV-1a hash: each byte is XORed in, then multiplied by the FNV prime. It
// stops at the first NUL byte.
uint32_t HashText(const char* text) {
  uint32_t h = 2166136261u;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) h = (h ^ *p) * 16777619u;
  return h;
}

// Horizontal spans and single pixels of circles, sent in batches.
constexpr int RECT_BATCH = 1024;
// Shared by DrawRectangle and DrawCircle. RectBatchOk is set back to true at the start of each of
// those draws and turns false if any flush fails, so one failure marks the whole shape.
SDL_Rect RectBatch[RECT_BATCH];
int RectBatchCount = 0;
bool RectBatchOk = true;

// When headless, each rectangle is counted before the batch is sent. The count is cleared even
// when the fill fails, so failed rectangles are not sent again.
void FlushRects() {
  if (RectBatchCount > 0 && Headless.on) {
    for (int i = 0; i < RectBatchCount; ++i) {
      const SDL_Rect& r = RectBatch[i];
      CountFillRect(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h));
    }
  }
  if (RectBatchCount > 0 && !Check(SDL_RenderFillRects(Lib.renderer, RectBatch, RectBatchCount), "fill")) RectBatchOk = false;
  RectBatchCount = 0;
}

// A full batch is sent before the next rectangle is added. An outline circle of radius 8192 makes
// tens of thousands of pixels and so flushes many times within one draw.
void AddRect(int x, int y, int w, int h) {
  if (RectBatchCount == RECT_BATCH) FlushRects();
  RectBatch[RectBatchCount++] = SDL_Rect{x, y, w, h};
}

}  // namespace

// Resets the draw state: no blend, full strength and brightness, nearest filter, and a pure green
// key. Without a renderer every mode counts as supported. Returns false when the probe texture
// cannot be made or alpha or additive blending is refused. A missing subtractive blend only
// disables those draws.
bool DrawStart() {
  Lib.blendMode = BLEND_NONE;
  Lib.blendStrength = 255;
  Lib.bright[0] = Lib.bright[1] = Lib.bright[2] = 255;
  Lib.filter = 0;
  Lib.key[0] = 0;
  Lib.key[1] = 255;
  Lib.key[2] = 0;
  for (bool& b : Lib.blendSupported) b = false;
  if (!HasRenderer()) {
    for (bool& b : Lib.blendSupported) b = true;
    return true;
  }
  // Ask the renderer for each blend mode once: a refused mode would
  // otherwise draw as a plain copy without a word.
  SDL_Texture* probe = SDL_CreateTexture(Lib.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
  if (!probe) return false;
  // The loop relies on BLEND_NONE through BLEND_SUB being consecutive indexes into blendSupported.
  // A mode counts only if both the texture path and the shape path accept it.
  for (int mode = BLEND_NONE; mode <= BLEND_SUB; ++mode) {
    Lib.blendSupported[mode] = SDL_SetTextureBlendMode(probe, SdlBlend(mode)) == 0 &&
                               SDL_SetRenderDrawBlendMode(Lib.renderer, SdlBlend(mode)) == 0;
  }
  SDL_DestroyTexture(probe);
  if (!Lib.blendSupported[BLEND_ALPHA] || !Lib.blendSupported[BLEND_ADD]) {
    fprintf(stderr, "game library: the renderer refuses alpha or additive blending\n");
    return false;
  }
  if (!Lib.blendSupported[BLEND_SUB]) {
    fprintf(stderr, "game library: the renderer refuses subtractive blending; subtractive draws are left out\n");
  }
  return true;
}

// Rectangles still batched are dropped without being drawn. The key colour and blendSupported are
// left as they are.
void DrawEnd() {
  RectBatchCount = 0;
  Lib.blendMode = BLEND_NONE;
  Lib.blendStrength = 255;
  Lib.bright[0] = Lib.bright[1] = Lib.bright[2] = 255;
  Lib.filter = 0;
}

// Packs the colour as 0xRRGGBB after clamping each part to 0..255. For example, (300, -5, 128)
// gives 0xFF0080.
uint32_t GetColorValue(int r, int g, int b) {
  auto clamp = [](int v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return (clamp(r) << 16) | (clamp(g) << 8) | clamp(b);
}

// An unknown mode is refused and the state is left unchanged. Headless.blendCalls counts every
// accepted call, whether headless or not.
int SetBlendingMode(int mode, int strength) {
  if (mode < BLEND_NONE || mode > BLEND_SUB) return -1;
  Headless.blendCalls += 1;
  Lib.blendMode = mode;
  Lib.blendStrength = strength < 0 ? 0 : strength > 255 ? 255 : strength;
  return 0;
}

int SetDrawBrightness(int r, int g, int b) {
  auto clamp = [](int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  Lib.bright[0] = clamp(r);
  Lib.bright[1] = clamp(g);
  Lib.bright[2] = clamp(b);
  return 0;
}

// Any nonzero mode means linear filtering. PrepareTexture binds it to each texture only when that
// texture is next drawn.
int SetDrawFilterMode(int mode) {
  Lib.filter = mode ? 1 : 0;
  return 0;
}

// Goes through GetColorValue so that out-of-range parts are clamped before they are split back
// into bytes.
int SetTransparentColor(int r, int g, int b) {
  uint32_t c = GetColorValue(r, g, b);
  Lib.key[0] = static_cast<uint8_t>(c >> 16);
  Lib.key[1] = static_cast<uint8_t>(c >> 8);
  Lib.key[2] = static_cast<uint8_t>(c);
  return 0;
}

// The draw is traced before the handle is checked, so failing calls appear in the trace too. A
// handle that GetGraphSize rejects returns -1.
int DrawGraph(int x, int y, int handle, int transparent) {
  const int32_t c[2] = {x, y};
  TraceDraw(TRACE_GRAPH, handle, transparent != 0, c, 2);
  int w, h;
  if (GetGraphSize(handle, &w, &h) != 0) return -1;
  SDL_FRect dst{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
  return CopyGraph(handle, transparent, dst, 0.0, SDL_FLIP_NONE);
}

int DrawMirroredGraph(int x, int y, int handle, int transparent) {
  const int32_t c[2] = {x, y};
  TraceDraw(TRACE_MIRRORED, handle, transparent != 0, c, 2);
  int w, h;
  if (GetGraphSize(handle, &w, &h) != 0) return -1;
  SDL_FRect dst{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
  return CopyGraph(handle, transparent, dst, 0.0, SDL_FLIP_HORIZONTAL);
}

// (x, y) is the centre of the draw and angle is in radians. A zero or non-finite scale or angle
// draws nothing and returns 0. For a picture 32 wide at scale 2, dw is 64 and dst.x is x-32. fmod
// keeps the turn within ±360 degrees.
int DrawRotaGraph(int x, int y, double scale, double angle, int handle, int transparent) {
  const int32_t c[2] = {x, y};
  TraceDraw(TRACE_ROTA, handle, transparent != 0, c, 2, scale, angle);
  int w, h;
  if (GetGraphSize(handle, &w, &h) != 0) return -1;
  if (scale == 0.0 || !std::isfinite(scale) || !std::isfinite(angle)) return 0;
  double degrees = angle * 180.0 / PI;
  if (scale < 0) {
    // A negative scale is the same picture turned through half a turn.
    scale = -scale;
    degrees += 180.0;
  }
  double dw = w * scale, dh = h * scale;
  SDL_FRect dst{static_cast<float>(x - dw / 2), static_cast<float>(y - dh / 2), static_cast<float>(dw),
                static_cast<float>(dh)};
  return CopyGraph(handle, transparent, dst, std::fmod(degrees, 360.0), SDL_FLIP_NONE);
}

// x2 and y2 are exclusive, and a reversed or empty box draws nothing. The widths are subtracted in
// 64 bits, so even x1 = INT_MIN with x2 = INT_MAX gives the right width.
int DrawExtendGraph(int x1, int y1, int x2, int y2, int handle, int transparent) {
  const int32_t c[4] = {x1, y1, x2, y2};
  TraceDraw(TRACE_EXTEND, handle, transparent != 0, c, 4);
  if (GetGraphSize(handle, nullptr, nullptr) != 0) return -1;
  if (x2 <= x1 || y2 <= y1) return 0;
  SDL_FRect dst{static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(static_cast<int64_t>(x2) - x1),
                static_cast<float>(static_cast<int64_t>(y2) - y1)};
  return CopyGraph(handle, transparent, dst, 0.0, SDL_FLIP_NONE);
}

// The corners come in cell order: top-left, top-right, bottom-right, bottom-left. Texture
// coordinates are divided by the whole texture's size because the cell may lie anywhere within it.
// The quad is drawn as two triangles, 0-1-2 and 0-2-3, and each is counted separately when
// headless.
int DrawModiGraph(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int handle, int transparent) {
  const int32_t c[8] = {x1, y1, x2, y2, x3, y3, x4, y4};
  TraceDraw(TRACE_MODI, handle, transparent != 0, c, 8);
  GraphSource src;
  if (GetGraphSize(handle, nullptr, nullptr) != 0) return -1;
  if (!HasRenderer() || !ResolveGraph(handle, transparent != 0, &src)) return -1;
  if (!PrepareTexture(src)) return -1;
  // Geometry takes its colour from the vertices: keep the texture's own
  // modulation neutral so brightness and strength apply once.
  if (!Check(SDL_SetTextureColorMod(src.texture, 255, 255, 255), "texture colour") ||
      !Check(SDL_SetTextureAlphaMod(src.texture, 255), "texture alpha")) {
    return -1;
  }
  const float u0 = static_cast<float>(src.x) / src.textureWidth;
  const float v0 = static_cast<float>(src.y) / src.textureHeight;
  const float u1 = static_cast<float>(src.x + src.w) / src.textureWidth;
  const float v1 = static_cast<float>(src.y + src.h) / src.textureHeight;
  const SDL_Color colour{Lib.bright[0], Lib.bright[1], Lib.bright[2], Strength()};
  const SDL_Vertex v[4] = {
      {{static_cast<float>(x1), static_cast<float>(y1)}, colour, {u0, v0}},
      {{static_cast<float>(x2), static_cast<float>(y2)}, colour, {u1, v0}},
      {{static_cast<float>(x3), static_cast<float>(y3)}, colour, {u1, v1}},
      {{static_cast<float>(x4), static_cast<float>(y4)}, colour, {u0, v1}},
  };
  static const int indices[6] = {0, 1, 2, 0, 2, 3};
  if (Headless.on) {
    for (int t = 0; t < 2; ++t) {
      const float xs[3] = {v[0].position.x, v[1 + t].position.x, v[2 + t].position.x};
      const float ys[3] = {v[0].position.y, v[1 + t].position.y, v[2 + t].position.y};
      CountFill(xs, ys, 3);
    }
  }
  return Check(SDL_RenderGeometry(Lib.renderer, src.texture, v, 4, indices, 6), "geometry") ? 0 : -1;
}

// The corners may come in either order and x2, y2 are exclusive. The outline strips for a 10x5
// rectangle at (0,0) are (0,0,10,1), (0,4,10,1), (0,1,1,3) and (9,1,1,3). With a width or height
// of 2 or less the outline would cover everything, so the whole rectangle is filled instead.
int DrawRectangle(int x1, int y1, int x2, int y2, uint32_t colour, int fill) {
  const int32_t c[4] = {x1, y1, x2, y2};
  TraceDraw(TRACE_RECTANGLE, static_cast<int32_t>(colour), fill != 0, c, 4);
  if (!HasRenderer()) return 0;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  // Keep far-off rectangles within what the renderer's floats hold exactly.
  auto clampX = [](int v) { return v < -4096 ? -4096 : v > SCREEN_WIDTH + 4096 ? SCREEN_WIDTH + 4096 : v; };
  auto clampY = [](int v) { return v < -4096 ? -4096 : v > SCREEN_HEIGHT + 4096 ? SCREEN_HEIGHT + 4096 : v; };
  x1 = clampX(x1); x2 = clampX(x2); y1 = clampY(y1); y2 = clampY(y2);
  const int w = x2 - x1, h = y2 - y1;
  if (w <= 0 || h <= 0) return 0;
  if (!PrepareShapes(colour)) return -1;
  RectBatchOk = true;
  if (fill || w <= 2 || h <= 2) {
    AddRect(x1, y1, w, h);
  } else {
    // The one-pixel outline as four strips that never overlap, so a
    // blended outline has even corners.
    AddRect(x1, y1, w, 1);
    AddRect(x1, y2 - 1, w, 1);
    AddRect(x1, y1 + 1, 1, h - 2);
    AddRect(x2 - 1, y1 + 1, 1, h - 2);
  }
  FlushRects();
  return RectBatchOk ? 0 : -1;
}

// A negative radius draws nothing and returns 0, and radius 0 draws one pixel. In the filled
// circle, rows off the screen are skipped but spans are not clipped sideways. Radius 2 gives spans
// 1, 3, 5, 3 and 1 pixels wide, because sqrt(3) is cut to 1.
int DrawCircle(int x, int y, int radius, uint32_t colour, int fill) {
  const int32_t c[3] = {x, y, radius};
  TraceDraw(TRACE_CIRCLE, static_cast<int32_t>(colour), fill != 0, c, 3);
  if (!HasRenderer() || radius < 0) return 0;
  if (radius > 8192) radius = 8192;
  if (!PrepareShapes(colour)) return -1;
  RectBatchOk = true;
  if (radius == 0) {
    AddRect(x, y, 1, 1);
  } else if (fill) {
    // One span per row: |dx| <= sqrt(r^2 - dy^2).
    for (int dy = -radius; dy <= radius; ++dy) {
      int row = y + dy;
      if (row < 0 || row >= SCREEN_HEIGHT) continue;
      int dx = static_cast<int>(std::sqrt(static_cast<double>(radius) * radius - static_cast<double>(dy) * dy));
      AddRect(x - dx, row, 2 * dx + 1, 1);
    }
  } else {
    // Midpoint circle, each pixel once so that a blended ring is even.
    int px = radius, py = 0, err = 1 - radius;
    while (px >= py) {
      if (py == 0) {
        AddRect(x + px, y, 1, 1);
        AddRect(x - px, y, 1, 1);
        AddRect(x, y + px, 1, 1);
        AddRect(x, y - px, 1, 1);
      } else if (px == py) {
        AddRect(x + px, y + py, 1, 1);
        AddRect(x - px, y + py, 1, 1);
        AddRect(x + px, y - py, 1, 1);
        AddRect(x - px, y - py, 1, 1);
      } else {
        const int ox[8] = {px, -px, px, -px, py, -py, py, -py};
        const int oy[8] = {py, py, -py, -py, px, px, -px, -px};
        for (int k = 0; k < 8; ++k) AddRect(x + ox[k], y + oy[k], 1, 1);
      }
      ++py;
      if (err < 0) {
        err += 2 * py + 1;
      } else {
        --px;
        err += 2 * (py - px) + 1;
      }
    }
  }
  FlushRects();
  return RectBatchOk ? 0 : -1;
}

// Used by the font part: the draw state as it applies to text textures.
bool PrepareTextTexture(SDL_Texture* texture) {
  if (!BlendUsable()) return false;
  return Check(SDL_SetTextureBlendMode(texture, SdlBlend(Lib.blendMode)), "text blend mode") &&
         Check(SDL_SetTextureAlphaMod(texture, Strength()), "text alpha") &&
         Check(SDL_SetTextureColorMod(texture, Lib.bright[0], Lib.bright[1], Lib.bright[2]), "text colour");
}

// A null text hashes to 0 instead of being read.
uint32_t TraceTextHash(const char* text) { return text ? HashText(text) : 0; }
