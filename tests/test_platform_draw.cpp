// The game library's drawing and images, headless on the GL renderer:
// each operation checked on chosen pixels of the presented frame.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "platform/headless.h"
#include "platform/platform.h"
#include "support/test_files.h"

namespace {

constexpr double PI = 3.1415927410125732;

// --- making small images in memory -------------------------------------------

struct PngSpec {
  int width = 0, height = 0;
  int colourType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  std::vector<uint8_t> rows = {};       // packed rows as libpng expects them
  std::vector<png_color> palette = {};
  std::vector<uint8_t> paletteAlpha = {};  // tRNS for palette images
};

void AppendBytes(png_structp p, png_bytep data, png_size_t n) {
  auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
  v->insert(v->end(), data, data + n);
}

std::vector<uint8_t> EncodePng(const PngSpec& s) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, AppendBytes, nullptr);
  png_set_IHDR(png, info, s.width, s.height, s.bitDepth, s.colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), static_cast<int>(s.palette.size()));
  if (!s.paletteAlpha.empty()) {
    png_set_tRNS(png, info, s.paletteAlpha.data(), static_cast<int>(s.paletteAlpha.size()), nullptr);
  }
  png_write_info(png, info);
  const size_t stride = s.rows.size() / s.height;
  for (int y = 0; y < s.height; ++y) png_write_row(png, const_cast<uint8_t*>(&s.rows[y * stride]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// An RGB picture from a function of (x, y) giving 0xRRGGBB.
template <typename F>
std::vector<uint8_t> RgbPng(int w, int h, F colourAt) {
  PngSpec s{w, h};
  s.rows.resize(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t c = colourAt(x, y);
      uint8_t* p = &s.rows[(static_cast<size_t>(y) * w + x) * 3];
      p[0] = static_cast<uint8_t>(c >> 16);
      p[1] = static_cast<uint8_t>(c >> 8);
      p[2] = static_cast<uint8_t>(c);
    }
  }
  return EncodePng(s);
}

std::vector<uint8_t> SolidJpeg(int w, int h, uint32_t colour) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = w;
  c.image_height = h;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(w * 3);
  for (int x = 0; x < w; ++x) {
    row[3 * x] = static_cast<uint8_t>(colour >> 16);
    row[3 * x + 1] = static_cast<uint8_t>(colour >> 8);
    row[3 * x + 2] = static_cast<uint8_t>(colour);
  }
  while (c.next_scanline < c.image_height) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::vector<uint8_t> out(mem, mem + size);
  free(mem);
  return out;
}

int Load(const std::vector<uint8_t>& bytes) { return LoadGraphFromMemory(bytes.data(), static_cast<int>(bytes.size())); }

constexpr uint32_t RED = 0xFF0000, BLUE = 0x0000FF, GREEN_KEY = 0x00FF00, WHITE = 0xFFFFFF, BLACK = 0;

// Every test starts the library headless on the GL renderer with the trace on.
class Draw : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessOptions o;
    o.trace = true;
    HeadlessStart(o);
    ASSERT_EQ(StartDxLib(), 0);
    SetTransparentColor(0, 255, 0);
    Clear(BLACK);
  }
  void TearDown() override { EndDxLib(); }

  static void Clear(uint32_t colour) {
    SetBlendingMode(BLEND_NONE, 255);
    DrawRectangle(0, 0, 640, 480, colour, 1);
  }
  static uint32_t Pixel(int x, int y) { return static_cast<uint32_t>(HeadlessReadPixel(x, y)); }
  // Every pixel of the presented frame, row by row.
  static std::vector<uint32_t> Screen() {
    std::vector<uint32_t> pixels;
    pixels.reserve(640 * 480);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) pixels.push_back(Pixel(x, y));
    return pixels;
  }
  // How many pixels two frames differ in.
  static int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    int n = 0;
    for (size_t k = 0; k < a.size() && k < b.size(); ++k) n += a[k] != b[k];
    return n + static_cast<int>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
  }
  static void ExpectNear(uint32_t actual, uint32_t expected, int tolerance, const char* where) {
    for (int shift = 0; shift <= 16; shift += 8) {
      int a = (actual >> shift) & 0xFF, e = (expected >> shift) & 0xFF;
      EXPECT_NEAR(a, e, tolerance) << where << std::hex << ": got 0x" << actual << " want 0x" << expected;
    }
  }
};

// Decoding from memory needs no started library: the pixels as RGBA rows,
// the colour key not yet applied; they can be freed.
TEST(DecodeImage, PngAndJpegFromMemoryWithoutTheLibrary) {
  const std::vector<uint8_t> png = RgbPng(3, 2, [](int x, int y) { return x == 2 && y == 1 ? GREEN_KEY : RED; });
  DecodedImage image;
  ASSERT_TRUE(DecodeImage(png.data(), int(png.size()), &image));
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  const uint8_t* last = image.pixels + (1 * 3 + 2) * 4;
  EXPECT_EQ(std::vector<uint8_t>(last, last + 4), (std::vector<uint8_t>{0, 255, 0, 255}));
  EXPECT_EQ(std::vector<uint8_t>(image.pixels, image.pixels + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
  FreeDecodedImage(&image);
  EXPECT_EQ(image.pixels, nullptr);
  EXPECT_EQ(image.width, 0);
  const std::vector<uint8_t> jpeg = SolidJpeg(5, 4, BLUE);
  ASSERT_TRUE(DecodeImage(jpeg.data(), int(jpeg.size()), &image));
  EXPECT_EQ(image.width, 5);
  EXPECT_EQ(image.height, 4);
  FreeDecodedImage(&image);
  const std::vector<uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
  for (const std::vector<uint8_t>& bytes : {truncated, std::vector<uint8_t>(64, 0x89)}) {
    EXPECT_FALSE(DecodeImage(bytes.data(), int(bytes.size()), &image));
    EXPECT_EQ(image.pixels, nullptr);
  }
}

TEST_F(Draw, ColourKeyOnlyInTransparentDraws) {
  int h = Load(RgbPng(4, 4, [](int x, int y) { return x == 0 && y == 0 ? GREEN_KEY : RED; }));
  ASSERT_GT(h, 0);
  Clear(BLUE);
  EXPECT_EQ(DrawGraph(10, 10, h, 1), 0);
  EXPECT_EQ(DrawGraph(20, 10, h, 0), 0);
  FlipScreen();
  EXPECT_EQ(Pixel(10, 10), BLUE);       // keyed pixel left out
  EXPECT_EQ(Pixel(11, 10), RED);
  EXPECT_EQ(Pixel(20, 10), GREEN_KEY);  // drawn as it is
  EXPECT_EQ(Pixel(23, 13), RED);
  EXPECT_EQ(Pixel(24, 13), BLUE);       // four pixels wide, no more
}

TEST_F(Draw, MirroredKeepsFootprint) {
  int h = Load(RgbPng(8, 2, [](int x, int) { return x < 4 ? RED : BLUE; }));
  DrawMirroredGraph(100, 50, h, 1);
  FlipScreen();
  EXPECT_EQ(Pixel(100, 50), BLUE);
  EXPECT_EQ(Pixel(107, 51), RED);
  EXPECT_EQ(Pixel(99, 50), BLACK);
  EXPECT_EQ(Pixel(108, 50), BLACK);
}

TEST_F(Draw, RotaGraphTurnsClockwiseAndHalfTurnsOnNegativeScale) {
  // Left half red, right half blue.
  int h = Load(RgbPng(16, 8, [](int x, int) { return x < 8 ? RED : BLUE; }));
  DrawRotaGraph(100, 100, 1.0, PI / 2, h, 1);   // right side turns down
  DrawRotaGraph(200, 100, -1.0, 0.0, h, 1);     // half a turn: blue on the left
  DrawRotaGraph(300, 100, 2.0, 0.0, h, 1);      // 32x16 centred
  EXPECT_EQ(DrawRotaGraph(400, 100, 0.0, 0.0, h, 1), 0);  // nothing
  FlipScreen();
  EXPECT_EQ(Pixel(99, 94), RED);
  EXPECT_EQ(Pixel(99, 105), BLUE);
  EXPECT_EQ(Pixel(94, 100), BLACK);   // only 8 wide after the turn
  EXPECT_EQ(Pixel(193, 100), BLUE);
  EXPECT_EQ(Pixel(206, 100), RED);
  EXPECT_EQ(Pixel(284, 92), RED);
  EXPECT_EQ(Pixel(315, 107), BLUE);
  EXPECT_EQ(Pixel(316, 100), BLACK);
  EXPECT_EQ(Pixel(400, 100), BLACK);
}

TEST_F(Draw, BlendModesAndBrightness) {
  int grey = Load(RgbPng(8, 8, [](int, int) { return 0x404040u; }));
  int white = Load(RgbPng(8, 8, [](int, int) { return WHITE; }));
  DrawRectangle(0, 0, 640, 100, 0x643200, 1);   // (100, 50, 0)
  DrawRectangle(0, 100, 640, 200, 0xC8C8C8, 1);  // (200, 200, 200)
  SetBlendingMode(BLEND_ADD, 255);
  DrawGraph(10, 10, grey, 1);
  SetBlendingMode(BLEND_ADD, 128);
  DrawGraph(30, 10, grey, 1);
  SetBlendingMode(BLEND_SUB, 255);
  DrawGraph(10, 110, grey, 1);
  SetBlendingMode(BLEND_ALPHA, 128);
  DrawGraph(30, 110, white, 1);
  SetBlendingMode(BLEND_NONE, 0);  // strength means nothing without blending
  SetDrawBrightness(128, 255, 0);
  DrawGraph(50, 110, white, 1);
  DrawRectangle(70, 110, 80, 120, WHITE, 1);
  SetDrawBrightness(255, 255, 255);
  FlipScreen();
  ExpectNear(Pixel(12, 12), 0xA47240, 1, "additive");
  ExpectNear(Pixel(32, 12), 0x845220, 2, "additive at half strength");
  ExpectNear(Pixel(12, 112), 0x888888, 1, "subtractive");
  ExpectNear(Pixel(32, 112), 0xE4E4E4, 2, "alpha");
  ExpectNear(Pixel(52, 112), 0x80FF00, 1, "brightness on an image");
  ExpectNear(Pixel(72, 112), 0x80FF00, 1, "brightness on a rectangle");
}

TEST_F(Draw, ExtendAndModiGraph) {
  // Quadrants: red, blue / white, green.
  int h = Load(RgbPng(2, 2, [](int x, int y) {
    static const uint32_t q[4] = {RED, BLUE, WHITE, 0x008000};
    return q[y * 2 + x];
  }));
  EXPECT_EQ(DrawExtendGraph(10, 10, 30, 30, h, 1), 0);
  EXPECT_EQ(DrawExtendGraph(80, 80, 60, 100, h, 1), 0);  // inverted: nothing
  EXPECT_EQ(DrawModiGraph(100, 10, 140, 10, 140, 50, 100, 50, h, 1), 0);
  EXPECT_EQ(DrawModiGraph(190, 10, 150, 10, 150, 50, 190, 50, h, 1), 0);  // mirrored corners
  FlipScreen();
  EXPECT_EQ(Pixel(10, 10), RED);
  EXPECT_EQ(Pixel(29, 10), BLUE);
  EXPECT_EQ(Pixel(10, 29), WHITE);
  EXPECT_EQ(Pixel(30, 10), BLACK);
  EXPECT_EQ(Pixel(70, 90), BLACK);
  EXPECT_EQ(Pixel(105, 15), RED);
  EXPECT_EQ(Pixel(135, 15), BLUE);
  EXPECT_EQ(Pixel(105, 45), WHITE);
  EXPECT_EQ(Pixel(135, 45), 0x008000u);
  EXPECT_EQ(Pixel(185, 15), RED);
  EXPECT_EQ(Pixel(155, 15), BLUE);
}

TEST_F(Draw, ModiGraphTakesBrightnessAndStrengthOnce) {
  int h = Load(RgbPng(4, 4, [](int, int) { return WHITE; }));
  SetBlendingMode(BLEND_ALPHA, 128);
  SetDrawBrightness(255, 0, 0);
  DrawModiGraph(10, 10, 30, 10, 30, 30, 10, 30, h, 1);
  FlipScreen();
  ExpectNear(Pixel(20, 20), 0x800000, 2, "modi");
}

TEST_F(Draw, RectangleRightAndBottomExclusive) {
  DrawRectangle(10, 10, 20, 20, WHITE, 1);
  DrawRectangle(40, 10, 50, 20, RED, 0);
  DrawRectangle(70, 20, 60, 10, BLUE, 1);  // corners given the other way round
  SetBlendingMode(BLEND_ALPHA, 128);
  DrawRectangle(100, 10, 110, 20, WHITE, 0);  // blended outline: corners drawn once
  FlipScreen();
  EXPECT_EQ(Pixel(10, 10), WHITE);
  EXPECT_EQ(Pixel(19, 19), WHITE);
  EXPECT_EQ(Pixel(20, 15), BLACK);
  EXPECT_EQ(Pixel(15, 20), BLACK);
  for (auto [x, y] : {std::pair{40, 10}, {49, 10}, {40, 19}, {49, 19}, {45, 10}, {49, 15}}) {
    EXPECT_EQ(Pixel(x, y), RED) << x << "," << y;
  }
  EXPECT_EQ(Pixel(45, 15), BLACK);
  EXPECT_EQ(Pixel(50, 15), BLACK);
  EXPECT_EQ(Pixel(60, 10), BLUE);
  EXPECT_EQ(Pixel(70, 15), BLACK);
  EXPECT_EQ(Pixel(100, 10), Pixel(105, 10));
  EXPECT_EQ(Pixel(109, 19), Pixel(109, 15));
}

TEST_F(Draw, Circles) {
  DrawCircle(100, 100, 10, WHITE, 1);
  DrawCircle(200, 100, 10, WHITE, 0);
  SetBlendingMode(BLEND_ALPHA, 128);
  DrawCircle(300, 100, 10, WHITE, 0);
  FlipScreen();
  EXPECT_EQ(Pixel(100, 100), WHITE);
  EXPECT_EQ(Pixel(110, 100), WHITE);
  EXPECT_EQ(Pixel(100, 90), WHITE);
  EXPECT_EQ(Pixel(111, 100), BLACK);
  EXPECT_EQ(Pixel(108, 108), BLACK);
  EXPECT_EQ(Pixel(200, 100), BLACK);
  EXPECT_EQ(Pixel(210, 100), WHITE);
  EXPECT_EQ(Pixel(193, 93), WHITE);   // on the ring at 45 degrees
  // A blended ring: every pixel drawn once, so all of them alike.
  uint32_t ring = Pixel(310, 100);
  EXPECT_NE(ring, BLACK);
  EXPECT_EQ(Pixel(300, 110), ring);
  EXPECT_EQ(Pixel(307, 107), ring);
}

TEST_F(Draw, FilterPerDrawEvenOnOneTexture) {
  // Black then white: stretched to 64, bilinear makes a ramp, nearest does not.
  int h = Load(RgbPng(2, 1, [](int x, int) { return x ? WHITE : BLACK; }));
  SetDrawFilterMode(1);
  DrawExtendGraph(0, 10, 64, 12, h, 0);
  SetDrawFilterMode(0);
  DrawExtendGraph(0, 20, 64, 22, h, 0);
  FlipScreen();
  uint32_t smooth = Pixel(32, 10) & 0xFF, sharp = Pixel(31, 20) & 0xFF;
  EXPECT_GT(smooth, 60u);
  EXPECT_LT(smooth, 200u);
  EXPECT_EQ(sharp, 0u);
  EXPECT_EQ(Pixel(32, 20), WHITE);
}

TEST_F(Draw, DefaultFontDrawsEdgedText) {
  EXPECT_EQ(DrawStringDefaultFont(10, 10, "ケストラヴァン", WHITE, 0x3F007F), 0);
  FlipScreen();
  int white = 0, edge = 0;
  for (int y = 8; y < 26; ++y) {
    for (int x = 8; x < 100; ++x) {
      uint32_t p = Pixel(x, y);
      white += p == WHITE;
      edge += p == 0x3F007Fu;
    }
  }
  EXPECT_GT(white, 20);
  EXPECT_GT(edge, 20);
  EXPECT_EQ(Pixel(200, 15), BLACK);
}

// --- images -----------------------------------------------------------------

TEST_F(Draw, PngPaletteWithTransparencyAndSixteenBitGrey) {
  PngSpec pal{2, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1}, {{255, 0, 0}, {0, 0, 255}}, {0}};  // entry 0 fully transparent
  int p = Load(EncodePng(pal));
  PngSpec grey{2, 1, PNG_COLOR_TYPE_GRAY, 16, {0xFF, 0xFF, 0x80, 0x00}};
  int g = Load(EncodePng(grey));
  PngSpec lowBit{4, 1, PNG_COLOR_TYPE_GRAY, 2, {0x1B}};  // 0, 1, 2, 3 of 3
  int l = Load(EncodePng(lowBit));
  ASSERT_GT(p, 0);
  ASSERT_GT(g, 0);
  ASSERT_GT(l, 0);
  Clear(0x00FF00 / 2);
  DrawGraph(10, 10, p, 0);
  DrawGraph(20, 10, g, 0);
  DrawGraph(30, 10, l, 0);
  FlipScreen();
  EXPECT_EQ(Pixel(10, 10), 0x007F80u);  // alpha 0: background shows
  EXPECT_EQ(Pixel(11, 10), BLUE);
  EXPECT_EQ(Pixel(20, 10), WHITE);
  EXPECT_EQ(Pixel(21, 10), 0x808080u);
  EXPECT_EQ(Pixel(30, 10), BLACK);
  EXPECT_EQ(Pixel(31, 10), 0x555555u);
  EXPECT_EQ(Pixel(33, 10), WHITE);
}

TEST_F(Draw, JpegFromMemory) {
  int h = Load(SolidJpeg(16, 8, 0x3060C0));
  ASSERT_GT(h, 0);
  int w = 0, ht = 0;
  EXPECT_EQ(GetGraphSize(h, &w, &ht), 0);
  EXPECT_EQ(w, 16);
  EXPECT_EQ(ht, 8);
  DrawGraph(0, 0, h, 1);
  FlipScreen();
  ExpectNear(Pixel(8, 4), 0x3060C0, 6, "jpeg");
}

TEST_F(Draw, CorruptImagesFailWithoutEndingTheProgram) {
  std::vector<uint8_t> png = RgbPng(32, 32, [](int x, int y) { return static_cast<uint32_t>(x * 7 + y * 1000); });
  std::vector<uint8_t> jpeg = SolidJpeg(32, 32, 0x123456);
  std::vector<uint8_t> truncatedPng(png.begin(), png.begin() + png.size() / 2);
  std::vector<uint8_t> truncatedJpeg(jpeg.begin(), jpeg.begin() + 40);
  std::vector<uint8_t> badChunk = png;
  badChunk[40] ^= 0xFF;  // checksum or data no longer agree
  std::vector<uint8_t> garbage(100, 0x5A);
  for (const auto* bytes : {&truncatedPng, &truncatedJpeg, &badChunk, &garbage}) {
    EXPECT_EQ(Load(*bytes), -1);
  }
  EXPECT_EQ(LoadGraphFromMemory(nullptr, 10), -1);
  EXPECT_EQ(LoadGraphFile("/nonexistent/picture.png"), -1);
  EXPECT_GT(Load(png), 0);  // the loader still works afterwards
}

TEST_F(Draw, LoadGraphFileReadsAFile) {
  std::vector<uint8_t> png = RgbPng(3, 5, [](int, int) { return RED; });
  char path[] = "/tmp/kv_gfx_test_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  FILE* f = fdopen(fd, "wb");
  fwrite(png.data(), 1, png.size(), f);
  fclose(f);
  int h = LoadGraphFile(path);
  remove(path);
  int w = 0, ht = 0;
  ASSERT_EQ(GetGraphSize(h, &w, &ht), 0);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(ht, 5);
}

TEST_F(Draw, DeriveGraphClipsAndSharesPixels) {
  // Each pixel's colour encodes its position.
  int sheet = Load(RgbPng(64, 32, [](int x, int y) { return static_cast<uint32_t>(x << 16 | y << 8 | 0x80); }));
  int cell = DeriveGraph(10, 4, 8, 8, sheet);
  int inner = DeriveGraph(2, 3, 100, 100, cell);  // clipped to the 8x8 cell
  int clipped = DeriveGraph(60, 30, 16, 16, sheet);
  int empty = DeriveGraph(5, 5, 0, 4, sheet);
  int outside = DeriveGraph(70, 0, 4, 4, sheet);
  struct Case { int handle, w, h; };
  for (Case c : {Case{cell, 8, 8}, {inner, 6, 5}, {clipped, 4, 2}, {empty, 0, 0}, {outside, 0, 0}}) {
    int w = -1, h = -1;
    ASSERT_GT(c.handle, 0);
    EXPECT_EQ(GetGraphSize(c.handle, &w, &h), 0);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
  }
  EXPECT_EQ(DeriveGraph(0, 0, 4, 4, 0), -1);
  EXPECT_EQ(DeriveGraph(0, 0, 4, 4, 99999), -1);
  DrawGraph(100, 100, inner, 1);
  DrawGraph(200, 100, clipped, 1);
  EXPECT_EQ(DrawGraph(300, 100, empty, 1), -1);
  EXPECT_EQ(DrawRotaGraph(300, 100, 1.0, 0.0, empty, 1), -1);
  FlipScreen();
  EXPECT_EQ(Pixel(100, 100), 0x0C0780u);  // sheet pixel (12, 7)
  EXPECT_EQ(Pixel(105, 104), 0x110B80u);  // (17, 11)
  EXPECT_EQ(Pixel(106, 100), BLACK);
  EXPECT_EQ(Pixel(203, 101), 0x3F1F80u);  // (63, 31)
  EXPECT_EQ(Pixel(300, 100), BLACK);
}

// The fill count: each draw's shape clipped to the screen, in pixels.
TEST_F(Draw, FillCountsWhatEachDrawCoversOnScreen) {
  const int h = Load(RgbPng(20, 20, [](int, int) { return RED; }));
  struct Case {
    const char* what;
    void (*draw)(int handle);
    double pixels;
  };
  const Case cases[] = {
      {"the whole screen", [](int) { DrawRectangle(-10, -10, 700, 500, BLUE, 1); }, 640.0 * 480},
      {"a corner off the screen", [](int g) { DrawGraph(-5, -15, g, 1); }, 15.0 * 5},
      {"turned an eighth", [](int g) { DrawRotaGraph(100, 100, 1.0, PI / 4, g, 1); }, 400},
      {"turned, centred on the corner", [](int g) { DrawRotaGraph(0, 0, 1.0, PI / 4, g, 1); }, 100},
      {"twice the size, half off", [](int g) { DrawRotaGraph(640, 100, 2.0, 0.0, g, 1); }, 20.0 * 40},
      {"an outline", [](int) { DrawRectangle(10, 10, 30, 20, BLUE, 0); }, 2 * 20 + 2 * 8},
      {"stretched", [](int g) { DrawExtendGraph(0, 0, 100, 10, g, 1); }, 1000},
      {"four points", [](int g) { DrawModiGraph(0, 0, 10, 0, 10, 10, 0, 10, g, 1); }, 100},
  };
  for (const Case& c : cases) {
    const uint64_t before = HeadlessFilledPixels();
    c.draw(h);
    EXPECT_NEAR(static_cast<double>(HeadlessFilledPixels() - before), c.pixels, 1.0) << c.what;
  }
}

// A keyed draw covers only the part of the cell that shows (and one clear
// pixel round it): the same pixels as a draw of the whole cell, less fill.
// The reference is the same picture with its margin black and almost clear
// (alpha 1), which nothing trims and which adds nothing when drawn
// additively. (The sizes put no pixel centre on the edge of a texel that
// shows, where either texel would be as right as the other.)
TEST_F(Draw, KeyedDrawsCoverOnlyWhatShows) {
  auto picture = [](bool keyed) {
    PngSpec s{32, 32, PNG_COLOR_TYPE_RGB_ALPHA};
    s.rows.resize(32 * 32 * 4);
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        uint8_t* p = &s.rows[(y * 32 + x) * 4];
        const bool shows = x >= 5 && x < 11 && y >= 7 && y < 11;
        const uint8_t margin[4] = {0, static_cast<uint8_t>(keyed ? 255 : 0), 0, static_cast<uint8_t>(keyed ? 255 : 1)};
        const uint8_t inside[4] = {static_cast<uint8_t>(40 * (x - 4)), static_cast<uint8_t>(50 * (y - 6)), 200, 255};
        for (int k = 0; k < 4; ++k) p[k] = shows ? inside[k] : margin[k];
      }
    }
    return EncodePng(s);
  };
  const int sheets[2] = {Load(picture(true)), Load(picture(false))};
  std::vector<uint32_t> frames[2];
  double fill[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    ASSERT_GT(sheets[i], 0);
    const int cell = DeriveGraph(0, 0, 32, 32, sheets[i]);
    Clear(0x203040);
    const uint64_t before = HeadlessFilledPixels();
    SetBlendingMode(BLEND_ADD, 255);
    DrawGraph(10, 10, cell, 1);
    DrawMirroredGraph(60, 10, cell, 1);
    DrawExtendGraph(100, 10, 173, 50, cell, 1);
    DrawRotaGraph(300, 100, 3.2, 0.7, cell, 1);
    DrawRotaGraph(450, 100, -4.8, 2.1, cell, 1);
    DrawRotaGraph(300, 300, 2.0, 0.0, cell, 1);
    fill[i] = static_cast<double>(HeadlessFilledPixels() - before);
    SetBlendingMode(BLEND_NONE, 255);
    FlipScreen();
    frames[i] = Screen();
  }
  EXPECT_EQ(Differing(frames[0], frames[1]), 0);
  EXPECT_LT(fill[0], fill[1] / 10);   // 8 x 6 of 32 x 32 pixels
  EXPECT_GT(fill[0], fill[1] / 30);
}

// A draw that covers everything it touches at full alpha (an opaque picture,
// a shape) unblended or alpha-blended at full strength goes to the renderer
// without blending: every pixel the same as the blended draw. The scene (every
// kind of picture, blend and draw, over a patterned ground) is drawn blended
// throughout and then the quick way.
TEST_F(Draw, OpaqueDrawsWithoutBlendingLookTheSame) {
  auto noise = [](int x, int y) { return (static_cast<uint32_t>(x * 73 + y * 151) * 2654435761u) >> 8; };
  auto withAlpha = [&noise](bool halfClear) {
    PngSpec s{16, 16, PNG_COLOR_TYPE_RGB_ALPHA};
    s.rows.resize(16 * 16 * 4);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        uint8_t* p = &s.rows[(y * 16 + x) * 4];
        const uint32_t c = noise(x, y);
        p[0] = static_cast<uint8_t>(c >> 16);
        p[1] = static_cast<uint8_t>(c >> 8);
        p[2] = static_cast<uint8_t>(c);
        p[3] = halfClear && (x + y) % 3 == 0 ? 128 : 255;
      }
    }
    return EncodePng(s);
  };
  const int ground = Load(RgbPng(40, 30, noise));
  struct Picture {
    const char* what;
    int handle;
    int transparent;
  };
  const int keyedSheet = Load(RgbPng(16, 16, [&noise](int x, int y) { return x > y + 4 ? GREEN_KEY : noise(x, y); }));
  const Picture pictures[] = {
      {"opaque", Load(RgbPng(16, 16, noise)), 1},
      {"opaque with a full alpha channel", Load(withAlpha(false)), 1},
      {"keyed, drawn keyed", keyedSheet, 1},
      {"keyed, drawn as it is", keyedSheet, 0},
      {"a cell of a keyed sheet", DeriveGraph(0, 8, 8, 8, keyedSheet), 1},
      {"a cell of a keyed sheet clear of its key, drawn as it is", DeriveGraph(0, 8, 8, 8, keyedSheet), 0},
      {"half clear pixels", Load(withAlpha(true)), 1},
      {"a photograph", Load(SolidJpeg(16, 16, 0x3080C0)), 0},
  };
  const int modes[][2] = {{BLEND_NONE, 0}, {BLEND_ALPHA, 255}, {BLEND_ALPHA, 128}, {BLEND_ADD, 255}, {BLEND_SUB, 200}};
  auto scene = [&] {
    SetBlendingMode(BLEND_NONE, 255);
    SetDrawFilterMode(1);
    DrawExtendGraph(0, 0, 640, 480, ground, 0);
    int cell = 0;
    for (const auto& mode : modes) {
      for (const Picture& p : pictures) {
        const int x = 24 + (cell % 13) * 48, y = 24 + (cell / 13) * 48;
        SetBlendingMode(mode[0], mode[1]);
        SetDrawBrightness(255, cell % 2 ? 160 : 255, 255);
        SetDrawFilterMode(cell % 3 == 0);
        DrawGraph(x - 20, y - 20, p.handle, p.transparent);
        DrawRotaGraph(x + 4, y, 1.7, 0.3 * cell, p.handle, p.transparent);
        DrawModiGraph(x - 22, y + 4, x + 2, y + 2, x + 6, y + 22, x - 18, y + 20, p.handle, p.transparent);
        DrawExtendGraph(x + 6, y + 6, x + 23, y + 19, p.handle, p.transparent);
        ++cell;
      }
      const int y = 24 + (cell / 13 + 1) * 48;
      DrawRectangle(10, y - 20, 90, y + 10, noise(cell, 1), 1);
      DrawRectangle(40, y - 10, 130, y + 20, noise(cell, 2), 0);
      DrawCircle(180, y, 20, noise(cell, 3), 1);
      DrawCircle(200, y, 18, noise(cell, 4), 0);
      cell += 13 - cell % 13 + 13;
    }
    SetDrawBrightness(255, 255, 255);
    SetDrawFilterMode(0);
    SetBlendingMode(BLEND_NONE, 255);
    FlipScreen();
    return Screen();
  };
  for (const Picture& p : pictures) ASSERT_GT(p.handle, 0) << p.what;
  HeadlessSetBlendEveryDraw(true);
  const std::vector<uint32_t> blended = scene();
  HeadlessSetBlendEveryDraw(false);
  const std::vector<uint32_t> quick = scene();
  int differing = 0, first = -1;
  for (size_t k = 0; k < blended.size(); ++k) {
    if (blended[k] == quick[k]) continue;
    if (first < 0) first = static_cast<int>(k);
    ++differing;
  }
  EXPECT_EQ(differing, 0) << "first at " << first % 640 << "," << first / 640;
}

// The part of a keyed cell that a draw covers is the smallest box of the
// cell's pixels that show, with one clear pixel round it, kept inside the
// cell; nothing when nothing shows. Swept over cells of a picture 45 pixels
// wide (its rows start anywhere in a byte of the shown bits), with pixels
// that show at the edges of bytes, of the cells and of the picture.
TEST_F(Draw, KeyedCellsCoverTheBoxOfWhatShows) {
  constexpr int W = 45, H = 37;
  struct Point {
    int x, y;
  };
  const Point shown[] = {{0, 0}, {7, 3}, {8, 3}, {15, 10}, {16, 10}, {23, 5}, {24, 30}, {31, 12},
                         {32, 12}, {39, 20}, {40, 2}, {44, 36}, {3, 36}, {44, 1}, {20, 20}, {9, 17}};
  auto shows = [&shown](int x, int y) {
    for (const Point& p : shown)
      if (p.x == x && p.y == y) return true;
    return false;
  };
  const int sheet = Load(RgbPng(W, H, [&](int x, int y) { return shows(x, y) ? RED : GREEN_KEY; }));
  ASSERT_GT(sheet, 0);
  struct Rows {
    int y, h;
  };
  const Rows rows[] = {{0, H}, {3, 1}, {2, 9}, {10, 11}, {21, 16}};
  for (const Rows& r : rows) {
    for (int x = 0; x < W; ++x) {
      for (int w = 1; x + w <= W; w += (w < 18 ? 1 : 7)) {
        int left = w, right = -1, top = r.h, bottom = -1;
        for (const Point& p : shown) {
          if (p.x < x || p.x >= x + w || p.y < r.y || p.y >= r.y + r.h) continue;
          left = std::min(left, p.x - x);
          right = std::max(right, p.x - x);
          top = std::min(top, p.y - r.y);
          bottom = std::max(bottom, p.y - r.y);
        }
        double expected = 0;
        if (right >= 0) {
          const int boxW = std::min(right + 1, w - 1) - std::max(left - 1, 0) + 1;
          const int boxH = std::min(bottom + 1, r.h - 1) - std::max(top - 1, 0) + 1;
          expected = static_cast<double>(boxW) * boxH;
        }
        const int cell = DeriveGraph(x, r.y, w, r.h, sheet);
        ASSERT_GT(cell, 0);
        const uint64_t before = HeadlessFilledPixels();
        DrawGraph(100, 100, cell, 1);
        ASSERT_EQ(static_cast<double>(HeadlessFilledPixels() - before), expected)
            << "cell " << x << "," << r.y << " " << w << "x" << r.h;
      }
    }
  }
}

// An unkeyed draw of a cell with no key-coloured pixel in it or in the ring
// of pixels round it takes the keyed texture: the image gets no second
// texture, and every kind of draw shows the same pixels as from the picture
// loaded without a key. A cell with a key-coloured pixel beside it still
// gets the unkeyed texture (and the same pixels too).
TEST_F(Draw, UnkeyedDrawsMakeASecondTextureOnlyForCellsNearTheKey) {
  // A key-green column at x 20: the cell at x 2..17 has none in its ring
  // (x 1..18), the cell at x 21..36 has it in its ring (x 20..37).
  auto colour = [](int x, int y) {
    return x == 20 ? GREEN_KEY : static_cast<uint32_t>((x * 6) << 16 | (y * 12) << 8 | 0x40);
  };
  const std::vector<uint8_t> png = RgbPng(40, 20, colour);
  const int keyed = Load(png);
  SetTransparentColor(255, 0, 255);   // a colour the picture does not hold: nothing keyed
  const int reference = Load(png);
  SetTransparentColor(0, 255, 0);
  ASSERT_GT(keyed, 0);
  ASSERT_GT(reference, 0);
  auto frame = [](int sheet, int cellX) {
    const int cell = DeriveGraph(cellX, 2, 16, 16, sheet);
    Clear(0x203040);
    SetBlendingMode(BLEND_ALPHA, 200);
    SetDrawFilterMode(0);
    DrawGraph(10, 10, cell, 0);
    DrawMirroredGraph(40, 10, cell, 0);
    DrawExtendGraph(80, 10, 157, 44, cell, 0);
    DrawModiGraph(220, 10, 180, 14, 186, 60, 224, 50, cell, 0);
    SetDrawFilterMode(1);
    DrawRotaGraph(300, 100, 2.3, 0.4, cell, 0);
    DrawRotaGraph(400, 100, -3.1, 1.9, cell, 0);
    DrawExtendGraph(80, 200, 131, 273, cell, 0);
    DrawModiGraph(220, 200, 180, 204, 186, 260, 224, 250, cell, 0);
    SetDrawFilterMode(0);
    SetBlendingMode(BLEND_NONE, 255);
    FlipScreen();
    return Screen();
  };
  const uint64_t texture = 40 * 20 * 4;
  const std::vector<uint32_t> clearOfKey = frame(keyed, 2);
  EXPECT_EQ(HeadlessImageMemory().unkeyedTextures, 0u);
  EXPECT_EQ(Differing(clearOfKey, frame(reference, 2)), 0);
  const std::vector<uint32_t> besideKey = frame(keyed, 21);
  EXPECT_EQ(HeadlessImageMemory().unkeyedTextures, texture);
  EXPECT_EQ(Differing(besideKey, frame(reference, 21)), 0);
}

// Pictures read ahead on the loading thread (before the library starts, as
// the game's start names them) are taken by the loads that name them, in the
// loads' order: the same pixels as pictures read when asked, the preparation
// run once for each; one read ahead under another colour key is keyed again;
// a file that cannot be read still gives -1.
TEST(DrawReadAhead, PicturesReadAheadDrawAsPicturesReadWhenAsked) {
  const std::string dir = testfiles::MakeTempFolder("kv_ahead_");
  ASSERT_FALSE(dir.empty());
  const std::string picture = dir + "/picture.png", other = dir + "/other.png", missing = dir + "/missing.png";
  // A key-green corner.
  const std::vector<uint8_t> pictureBytes =
      RgbPng(8, 8, [](int x, int y) { return x < 2 && y < 2 ? GREEN_KEY : x == 7 && y == 7 ? RED : 0x406080u; });
  const std::vector<uint8_t> otherBytes = RgbPng(4, 4, [](int x, int) { return x == 0 ? RED : BLUE; });
  ASSERT_TRUE(testfiles::WriteFileBytes(picture, pictureBytes.data(), pictureBytes.size()));
  ASSERT_TRUE(testfiles::WriteFileBytes(other, otherBytes.data(), otherBytes.size()));
  static int prepared = 0;   // how often the preparation ran, and on which thread last
  static std::thread::id preparedOn;
  auto prepare = [](uint8_t*, size_t) {
    prepared += 1;
    preparedOn = std::this_thread::get_id();
  };
  HeadlessOptions o;
  HeadlessStart(o);
  PreloadGraphFile(picture.c_str(), prepare);
  PreloadGraphFile(missing.c_str(), nullptr);
  PreloadGraphFile(other.c_str(), nullptr);
  PreloadGraphFile(picture.c_str(), nullptr);   // never taken: dropped at the end
  ASSERT_EQ(StartDxLib(), 0);
  SetTransparentColor(0, 255, 0);
  const int ahead = LoadPreparedGraphFile(picture.c_str(), prepare);
  EXPECT_EQ(prepared, 1);
  EXPECT_NE(preparedOn, std::this_thread::get_id());
  EXPECT_EQ(LoadGraphFile(missing.c_str()), -1);
  SetTransparentColor(255, 0, 0);   // other.png was read ahead under the green key
  const int otherAhead = LoadGraphFile(other.c_str());
  SetTransparentColor(0, 255, 0);
  const int asked = LoadPreparedGraphFile(picture.c_str(), prepare);
  EXPECT_EQ(prepared, 2);
  EXPECT_EQ(preparedOn, std::this_thread::get_id());
  ASSERT_GT(ahead, 0);
  ASSERT_GT(otherAhead, 0);
  ASSERT_GT(asked, 0);
  DrawRectangle(0, 0, 640, 480, WHITE, 1);
  DrawGraph(10, 10, ahead, 1);
  DrawGraph(30, 10, asked, 1);
  DrawGraph(50, 10, otherAhead, 1);
  FlipScreen();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(HeadlessReadPixel(10 + x, 10 + y), HeadlessReadPixel(30 + x, 10 + y)) << x << "," << y;
  EXPECT_EQ(HeadlessReadPixel(10, 10), WHITE);   // keyed
  EXPECT_EQ(HeadlessReadPixel(50, 10), WHITE);   // keyed red
  EXPECT_EQ(HeadlessReadPixel(51, 10), BLUE);
  // The thread keeps only a little ahead of the loads, yet a load that
  // skips pictures read ahead still gets its own.
  std::string later[4];
  for (int i = 0; i < 4; ++i) {
    later[i] = dir + "/later" + std::to_string(i) + ".png";
    ASSERT_TRUE(testfiles::WriteFileBytes(later[i], otherBytes.data(), otherBytes.size()));
    PreloadGraphFile(later[i].c_str(), nullptr);
  }
  EXPECT_GT(LoadGraphFile(later[3].c_str()), 0);
  EXPECT_GT(LoadGraphFile(later[0].c_str()), 0);
  EndDxLib();
  testfiles::RemoveFolder(dir);
}

// While the start loads, nobody reads the window's messages: a quit asked
// for then (here SIGTERM, which the library turns into a quit message) ends
// a load's wait for the loading thread, whatever keeps the thread (here a
// preparation that waits for the load to end first), and the window then
// counts as closing. A watchdog ends the child process still waiting
// after 20 s.
TEST(DrawReadAhead, AQuitEndsTheWaitForAPictureStillBeingRead) {
  const std::string dir = testfiles::MakeTempFolder("kv_ahead_quit_");
  ASSERT_FALSE(dir.empty());
  const std::string picture = dir + "/picture.png";
  const std::vector<uint8_t> bytes = RgbPng(4, 4, [](int, int) { return RED; });
  ASSERT_TRUE(testfiles::WriteFileBytes(picture, bytes.data(), bytes.size()));
  const testfiles::ChildEnd end = testfiles::RunInChild(20, [&] {
    static std::atomic<bool> loadEnded{false};
    auto prepare = [](uint8_t*, size_t) {
      while (!loadEnded) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    HeadlessOptions o;
    o.render = false;
    HeadlessStart(o);
    PreloadGraphFile(picture.c_str(), prepare);
    if (StartDxLib() != 0) return 10;
    std::thread terminate([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      kill(getpid(), SIGTERM);
    });
    const int handle = LoadPreparedGraphFile(picture.c_str(), prepare);
    loadEnded = true;
    terminate.join();
    const bool closing = ProcessWindowMessages() == -1;
    EndDxLib();
    return handle == -1 && closing ? 0 : 1;
  });
  EXPECT_TRUE(end.Exited(0)) << end;
  testfiles::RemoveFolder(dir);
}

TEST_F(Draw, InvalidHandlesDrawNothing) {
  for (int h : {0, -1, 12345}) {
    EXPECT_EQ(DrawGraph(0, 0, h, 1), -1);
    EXPECT_EQ(DrawModiGraph(0, 0, 9, 0, 9, 9, 0, 9, h, 1), -1);
    EXPECT_EQ(GetGraphSize(h, nullptr, nullptr), -1);
  }
}

// --- trace and screenshots ----------------------------------------------------

TEST_F(Draw, TraceRecordsEveryCallWithItsState) {
  int h = Load(RgbPng(4, 4, [](int, int) { return RED; }));
  HeadlessTraceClear();
  SetBlendingMode(BLEND_ADD, 300);
  SetDrawBrightness(1, 2, 3);
  SetDrawFilterMode(1);
  DrawRotaGraph(5, 6, 1.5, 0.25, h, 1);
  DrawRectangle(1, 2, 3, 4, 0x123456, 0);
  DrawStringDefaultFont(7, 8, "abc", WHITE, 0x3F007F);
  FlipScreen();
  ASSERT_EQ(HeadlessTraceCount(), 4);
  const TraceEntry* e = HeadlessTraceEntries();
  EXPECT_EQ(e[0].op, TRACE_ROTA);
  EXPECT_EQ(e[0].handle, h);
  EXPECT_EQ(e[0].blendMode, BLEND_ADD);
  EXPECT_EQ(e[0].blendStrength, 255);  // clamped
  EXPECT_EQ(e[0].brightG, 2);
  EXPECT_EQ(e[0].filter, 1);
  EXPECT_EQ(e[0].coords[1], 6);
  EXPECT_EQ(e[0].scale, 1.5);
  EXPECT_EQ(e[0].angle, 0.25);
  EXPECT_EQ(e[1].op, TRACE_RECTANGLE);
  EXPECT_EQ(e[1].handle, 0x123456);
  EXPECT_EQ(e[1].transparentOrFill, 0);
  EXPECT_EQ(e[1].coords[3], 4);
  EXPECT_EQ(e[2].op, TRACE_STRING);
  EXPECT_NE(e[2].textHash, 0u);
  EXPECT_EQ(e[3].op, TRACE_FLIP);

  // The digest follows the entries: the same calls give the same digest.
  uint64_t first = HeadlessTraceDigest();
  HeadlessTraceClear();
  DrawRotaGraph(5, 6, 1.5, 0.25, h, 1);
  DrawRectangle(1, 2, 3, 4, 0x123456, 0);
  DrawStringDefaultFont(7, 8, "abc", WHITE, 0x3F007F);
  FlipScreen();
  EXPECT_EQ(HeadlessTraceDigest(), first);
  DrawStringDefaultFont(7, 8, "abd", WHITE, 0x3F007F);
  EXPECT_NE(HeadlessTraceDigest(), first);
}

TEST_F(Draw, ScreenshotIsTheLastPresentedFrame) {
  DrawRectangle(0, 0, 10, 10, RED, 1);
  FlipScreen();
  DrawRectangle(0, 0, 10, 10, BLUE, 1);  // drawn but not presented
  EXPECT_EQ(Pixel(5, 5), RED);
  EXPECT_EQ(HeadlessReadPixel(640, 0), -1);
  const char* path = "/tmp/kv_gfx_shot.png";
  ASSERT_EQ(HeadlessSaveScreenshot(path), 0);
  std::vector<uint8_t> bytes = testfiles::ReadFileBytes<uint8_t>(path);
  ASSERT_FALSE(bytes.empty());
  remove(path);
  // Read back through the library's own loader.
  int h = Load(bytes);
  int w = 0, ht = 0;
  ASSERT_EQ(GetGraphSize(h, &w, &ht), 0);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(ht, 480);
  DrawGraph(0, 0, h, 0);
  FlipScreen();
  EXPECT_EQ(Pixel(5, 5), RED);
}

// A run that keeps no frames draws all the same but cannot read them back.
TEST(DrawWithoutKeptFrames, FlipsKeepNothingToRead) {
  HeadlessOptions o;
  o.trace = true;
  o.keepPresentedFrames = false;
  HeadlessStart(o);
  ASSERT_EQ(StartDxLib(), 0);
  EXPECT_EQ(DrawRectangle(0, 0, 640, 480, RED, 1), 0);
  EXPECT_EQ(FlipScreen(), 0);
  EXPECT_EQ(HeadlessTraceCount(), 2);
  EXPECT_EQ(HeadlessReadPixel(0, 0), -1);
  EXPECT_EQ(HeadlessSaveScreenshot("/tmp/kv_gfx_unkept.png"), -1);
  EndDxLib();
}

TEST(DrawTraceOnly, NoRendererButSizesAndTrace) {
  HeadlessOptions o;
  o.render = false;
  o.trace = true;
  HeadlessStart(o);
  ASSERT_EQ(StartDxLib(), 0);
  EXPECT_EQ(GetMainWindow(), nullptr);
  int h = Load(RgbPng(5, 7, [](int, int) { return RED; }));
  int w = 0, ht = 0;
  ASSERT_EQ(GetGraphSize(h, &w, &ht), 0);
  EXPECT_EQ(w, 5);
  EXPECT_EQ(ht, 7);
  int cell = DeriveGraph(1, 1, 2, 2, h);
  EXPECT_GT(cell, 0);
  DrawGraph(0, 0, cell, 1);
  DrawStringDefaultFont(0, 0, "x", WHITE, 0);
  FlipScreen();
  EXPECT_EQ(HeadlessTraceCount(), 3);
  EXPECT_EQ(HeadlessReadPixel(0, 0), -1);
  EXPECT_EQ(HeadlessSaveScreenshot("/tmp/kv_gfx_none.png"), -1);
  EndDxLib();
}

}  // namespace
