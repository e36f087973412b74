// Drawing for the stand-in asset generator: an RGB canvas with hard-edged
// shapes (sprites are colour keyed, so no edge may fade into the key green),
// text from the system font, and PNG encoding in memory.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace assetgen {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";

struct Rgb {
  int r, g, b;
};
constexpr Rgb kKey{0, 255, 0};
constexpr Rgb kInk{24, 8, 40};   // outlines
constexpr double kPi = 3.14159265358979;

struct Canvas {
  int w = 0, h = 0;
  std::vector<uint8_t> px;  // RGB rows
  // Drawing is clipped to this rectangle (a cell while a sprite is drawn).
  int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
};

inline void InitCanvas(Canvas& c, int w, int h, Rgb fill) {
  c.w = w;
  c.h = h;
  c.px.assign(static_cast<size_t>(w) * h * 3, 0);
  for (size_t i = 0; i < c.px.size(); i += 3) {
    c.px[i] = static_cast<uint8_t>(fill.r);
    c.px[i + 1] = static_cast<uint8_t>(fill.g);
    c.px[i + 2] = static_cast<uint8_t>(fill.b);
  }
  c.clipX0 = 0, c.clipY0 = 0, c.clipX1 = w, c.clipY1 = h;
}

inline void SetClip(Canvas& c, int x, int y, int w, int h) {
  c.clipX0 = x < 0 ? 0 : x;
  c.clipY0 = y < 0 ? 0 : y;
  c.clipX1 = x + w > c.w ? c.w : x + w;
  c.clipY1 = y + h > c.h ? c.h : y + h;
}
inline void ResetClip(Canvas& c) { SetClip(c, 0, 0, c.w, c.h); }

// A well-mixed 32-bit value of v: the generator's only source of variety.
inline uint32_t Hash(uint32_t v) {
  v ^= v >> 16;
  v *= 0x7feb352dU;
  v ^= v >> 15;
  v *= 0x846ca68bU;
  v ^= v >> 16;
  return v;
}

inline int Clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Drawn colours never equal the key: a pure green is nudged off it.
inline Rgb Safe(Rgb c) {
  c = {Clamp255(c.r), Clamp255(c.g), Clamp255(c.b)};
  if (c.r == 0 && c.g == 255 && c.b == 0) c.r = 8;
  return c;
}

inline Rgb Mix(Rgb a, Rgb b, int t256) {
  return {a.r + (b.r - a.r) * t256 / 256, a.g + (b.g - a.g) * t256 / 256, a.b + (b.b - a.b) * t256 / 256};
}
inline Rgb Scale(Rgb a, int pct) { return {a.r * pct / 100, a.g * pct / 100, a.b * pct / 100}; }

inline void Plot(Canvas& c, int x, int y, Rgb col) {
  if (x < c.clipX0 || y < c.clipY0 || x >= c.clipX1 || y >= c.clipY1) return;
  col = Safe(col);
  uint8_t* p = &c.px[(static_cast<size_t>(y) * c.w + x) * 3];
  p[0] = static_cast<uint8_t>(col.r);
  p[1] = static_cast<uint8_t>(col.g);
  p[2] = static_cast<uint8_t>(col.b);
}

inline Rgb Get(const Canvas& c, int x, int y) {
  const uint8_t* p = &c.px[(static_cast<size_t>(y) * c.w + x) * 3];
  return {p[0], p[1], p[2]};
}
inline bool IsKey(const Canvas& c, int x, int y) {
  Rgb v = Get(c, x, y);
  return v.r == 0 && v.g == 255 && v.b == 0;
}

inline void FillRect(Canvas& c, int x, int y, int w, int h, Rgb col) {
  for (int j = y; j < y + h; j++)
    for (int i = x; i < x + w; i++) Plot(c, i, j, col);
}

// Vertical gradient from top to bottom colour.
inline void GradientRect(Canvas& c, int x, int y, int w, int h, Rgb top, Rgb bottom) {
  for (int j = 0; j < h; j++) {
    Rgb col = Mix(top, bottom, h > 1 ? j * 256 / (h - 1) : 0);
    for (int i = 0; i < w; i++) Plot(c, x + i, y + j, col);
  }
}

inline void FrameRect(Canvas& c, int x, int y, int w, int h, Rgb col) {
  FillRect(c, x, y, w, 1, col);
  FillRect(c, x, y + h - 1, w, 1, col);
  FillRect(c, x, y, 1, h, col);
  FillRect(c, x + w - 1, y, 1, h, col);
}

// Filled ellipse centred on (cx, cy) with radii rx, ry (in half pixels so
// that even sizes centre on a pixel edge).
inline void FillEllipse(Canvas& c, double cx, double cy, double rx, double ry, Rgb col) {
  if (rx <= 0 || ry <= 0) return;
  for (int j = static_cast<int>(cy - ry) - 1; j <= static_cast<int>(cy + ry) + 1; j++)
    for (int i = static_cast<int>(cx - rx) - 1; i <= static_cast<int>(cx + rx) + 1; i++) {
      double dx = (i + 0.5 - cx) / rx, dy = (j + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) Plot(c, i, j, col);
    }
}

inline void FillCircle(Canvas& c, double cx, double cy, double r, Rgb col) { FillEllipse(c, cx, cy, r, r, col); }

// A disc shading from inner colour at the centre to outer at the rim.
inline void RadialDisc(Canvas& c, double cx, double cy, double r, Rgb inner, Rgb outer) {
  if (r <= 0) return;
  for (int j = static_cast<int>(cy - r) - 1; j <= static_cast<int>(cy + r) + 1; j++)
    for (int i = static_cast<int>(cx - r) - 1; i <= static_cast<int>(cx + r) + 1; i++) {
      double dx = i + 0.5 - cx, dy = j + 0.5 - cy;
      double d = std::sqrt(dx * dx + dy * dy) / r;
      if (d <= 1.0) Plot(c, i, j, Mix(inner, outer, static_cast<int>(d * d * 256)));
    }
}

inline void Ring(Canvas& c, double cx, double cy, double r0, double r1, Rgb col) {
  for (int j = static_cast<int>(cy - r1) - 1; j <= static_cast<int>(cy + r1) + 1; j++)
    for (int i = static_cast<int>(cx - r1) - 1; i <= static_cast<int>(cx + r1) + 1; i++) {
      double dx = i + 0.5 - cx, dy = j + 0.5 - cy;
      double d = std::sqrt(dx * dx + dy * dy);
      if (d >= r0 && d <= r1) Plot(c, i, j, col);
    }
}

// Filled polygon by the even-odd rule, sampled at pixel centres.
inline void FillPolygon(Canvas& c, const double* xs, const double* ys, int n, Rgb col) {
  double minY = ys[0], maxY = ys[0];
  for (int k = 1; k < n; k++) minY = std::fmin(minY, ys[k]), maxY = std::fmax(maxY, ys[k]);
  for (int j = static_cast<int>(std::floor(minY)); j <= static_cast<int>(std::ceil(maxY)); j++) {
    double py = j + 0.5;
    double cross[32];
    int count = 0;
    for (int k = 0; k < n && count < 32; k++) {
      int l = (k + 1) % n;
      if ((ys[k] <= py && ys[l] > py) || (ys[l] <= py && ys[k] > py))
        cross[count++] = xs[k] + (py - ys[k]) * (xs[l] - xs[k]) / (ys[l] - ys[k]);
    }
    for (int a = 0; a < count; a++)
      for (int b = a + 1; b < count; b++)
        if (cross[b] < cross[a]) std::swap(cross[a], cross[b]);
    for (int a = 0; a + 1 < count; a += 2)
      for (int i = static_cast<int>(std::ceil(cross[a] - 0.5)); i < static_cast<int>(std::ceil(cross[a + 1] - 0.5)); i++)
        Plot(c, i, j, col);
  }
}

inline void Triangle(Canvas& c, double x0, double y0, double x1, double y1, double x2, double y2, Rgb col) {
  double xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
  FillPolygon(c, xs, ys, 3, col);
}

// A star of `points` points around (cx, cy).
inline void Star(Canvas& c, double cx, double cy, double r0, double r1, int points, double turn, Rgb col) {
  double xs[32], ys[32];
  int n = points * 2 > 32 ? 32 : points * 2;
  for (int k = 0; k < n; k++) {
    double a = turn + k * kPi / points;
    double r = (k % 2) ? r0 : r1;
    xs[k] = cx + std::cos(a) * r;
    ys[k] = cy + std::sin(a) * r;
  }
  FillPolygon(c, xs, ys, n, col);
}

inline void Line(Canvas& c, double x0, double y0, double x1, double y1, double width, Rgb col) {
  double dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
  if (len <= 0) return FillCircle(c, x0, y0, width / 2, col);
  double nx = -dy / len * width / 2, ny = dx / len * width / 2;
  double xs[4] = {x0 + nx, x1 + nx, x1 - nx, x0 - nx}, ys[4] = {y0 + ny, y1 + ny, y1 - ny, y0 - ny};
  FillPolygon(c, xs, ys, 4, col);
}

// --- text ------------------------------------------------------------------

struct Fonts {
  TTF_Font* sizes[64] = {};
};

inline TTF_Font* FontOfSize(Fonts& f, int size) {
  if (size < 6) size = 6;
  if (size > 63) size = 63;
  if (f.sizes[size] == nullptr) f.sizes[size] = TTF_OpenFont(kFontPath, size);
  return f.sizes[size];
}

inline void CloseFonts(Fonts& f) {
  for (TTF_Font*& font : f.sizes)
    if (font != nullptr) TTF_CloseFont(font), font = nullptr;
}

// Blends a rendered surface onto the canvas. Over the key colour (a
// sprite's transparent background) a pixel is either drawn whole or not at
// all, so no greenish fringe appears; elsewhere it is blended.
inline void BlitSurface(Canvas& c, SDL_Surface* s, int x, int y, Rgb col) {
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  if (argb == nullptr) return;
  for (int j = 0; j < argb->h; j++) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + j * argb->pitch);
    for (int i = 0; i < argb->w; i++) {
      int a = static_cast<int>(row[i] >> 24);
      int px = x + i, py = y + j;
      if (a == 0 || px < c.clipX0 || py < c.clipY0 || px >= c.clipX1 || py >= c.clipY1) continue;
      if (IsKey(c, px, py)) {
        if (a >= 128) Plot(c, px, py, col);
      } else {
        Plot(c, px, py, Mix(Get(c, px, py), col, a));
      }
    }
  }
  SDL_FreeSurface(argb);
}

inline int TextWidth(Fonts& f, const char* text, int size) {
  int w = 0, h = 0;
  TTF_Font* font = FontOfSize(f, size);
  if (font == nullptr || TTF_SizeUTF8(font, text, &w, &h) != 0) return 0;
  return w;
}

// Text with its top-left at (x, y); an outline of `edge` pixels first when given.
inline void Text(Canvas& c, Fonts& f, int x, int y, const char* text, int size, Rgb col, int edge = 0,
                 Rgb edgeCol = {0, 0, 0}) {
  TTF_Font* font = FontOfSize(f, size);
  if (font == nullptr || text == nullptr || text[0] == 0) return;
  SDL_Color white{255, 255, 255, 255};
  if (edge > 0) {
    TTF_SetFontOutline(font, edge);
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, white)) {
      BlitSurface(c, s, x - edge, y - edge, edgeCol);
      SDL_FreeSurface(s);
    }
    TTF_SetFontOutline(font, 0);
  }
  if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, white)) {
    BlitSurface(c, s, x, y, col);
    SDL_FreeSurface(s);
  }
}

// Text centred in a box, shrunk until it fits the box's width.
inline void TextInBox(Canvas& c, Fonts& f, int x, int y, int w, int h, const char* text, int size, Rgb col,
                      int edge = 1, Rgb edgeCol = {0, 0, 0}) {
  while (size > 7 && TextWidth(f, text, size) + 2 * edge > w) size--;
  TTF_Font* font = FontOfSize(f, size);
  if (font == nullptr) return;
  int tw = TextWidth(f, text, size), th = TTF_FontHeight(font);
  Text(c, f, x + (w - tw) / 2, y + (h - th) / 2, text, size, col, edge, edgeCol);
}

// --- PNG -------------------------------------------------------------------

inline void PngWriteToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
inline void PngFlushNothing(png_structp) {}

// The canvas as PNG bytes (8-bit RGB), or empty on failure.
inline std::vector<uint8_t> EncodePng(const Canvas& c) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return out;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    out.clear();
    return out;
  }
  png_set_write_fn(png, &out, PngWriteToVector, PngFlushNothing);
  png_set_IHDR(png, info, c.w, c.h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 6);
  png_write_info(png, info);
  for (int j = 0; j < c.h; j++) png_write_row(png, const_cast<png_bytep>(&c.px[static_cast<size_t>(j) * c.w * 3]));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace assetgen
