// Bitmap-font text and numbers, read back from the draw trace: which cell is
// drawn where. Cell k carries the fake handle 1000 + k, so the trace names it.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/bitmap_font.h"
#include "shell/frame_pacing.h"
#include "shell/graphics.h"

namespace {

struct Glyph {
  int x, y, cell;
  bool operator==(const Glyph& o) const { return x == o.x && y == o.y && cell == o.cell; }
};
void PrintTo(const Glyph& g, std::ostream* os) { *os << "{" << g.x << "," << g.y << ",cell " << g.cell << "}"; }

class BitmapFont : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    HeadlessOptions options;
    options.render = false;
    options.trace = true;
    HeadlessStart(options);
    ASSERT_EQ(StartDxLib(), 0);
    for (int k = 0; k < SPRITE_IDS; k++) GraphHandles[k] = 1000 + k;
  }
  static void TearDownTestSuite() { EndDxLib(); }
  void SetUp() override { HeadlessTraceClear(); }

  // The glyphs drawn since the last clear, in order.
  static std::vector<Glyph> Drawn() {
    std::vector<Glyph> out;
    const TraceEntry* e = HeadlessTraceEntries();
    for (int i = 0; i < HeadlessTraceCount(); i++) {
      EXPECT_EQ(e[i].op, TRACE_GRAPH);
      EXPECT_EQ(e[i].transparentOrFill, 1);
      out.push_back({e[i].coords[0], e[i].coords[1], e[i].handle - 1000});
    }
    HeadlessTraceClear();
    return out;
  }
};

TEST_F(BitmapFont, TextAdvancesTwelveAndSpacesSix) {
  DrawText(10, 20, "AB C");
  EXPECT_EQ(Drawn(), (std::vector<Glyph>{{10, 20, 17}, {22, 20, 18}, {40, 20, 19}}));
  // codes without a cell ('/' and those above 127) leave a glyph-wide gap
  DrawText(0, 0, "a/\xC3" "0");
  EXPECT_EQ(Drawn(), (std::vector<Glyph>{{0, 0, 49}, {36, 0, 0}}));
  DrawText(0, 0, "\x7F");
  EXPECT_EQ(Drawn(), (std::vector<Glyph>{{0, 0, 79}}));
}

TEST_F(BitmapFont, WavyTextFollowsTheWave) {
  FrameCounter = 0;
  DrawWavyText(0, 100, "ABCD");
  EXPECT_EQ(Drawn(), (std::vector<Glyph>{{0, 100, 17}, {12, 99, 18}, {24, 98, 19}, {36, 97, 20}}));
  // a space counts as a glyph of the wave; 4 frames later the wave moved one step
  FrameCounter = 4;
  DrawWavyText(0, 100, "A B");
  EXPECT_EQ(Drawn(), (std::vector<Glyph>{{0, 99, 17}, {18, 97, 18}}));
  FrameCounter = 0;
}

TEST_F(BitmapFont, Numbers) {
  struct Case {
    const char* what;
    void (*draw)();
    std::vector<Glyph> expect;
  };
  const Case kCases[] = {
      {"7 in 3", [] { DrawNumber(100, 50, 7, 3); }, {{128, 50, 7}}},
      {"-7 in 3", [] { DrawNumber(100, 50, -7, 3); }, {{128, 50, 7}, {116, 50, 15}}},
      {"0 shows one zero", [] { DrawNumber(0, 0, 0, 4); }, {{40, 0, 0}}},
      {"1000 in 3", [] { DrawNumber(0, 0, 1000, 3); }, {{28, 0, 0}, {16, 0, 0}, {4, 0, 0}}},
      {"12345 in 3", [] { DrawNumber(0, 0, 12345, 3); }, {{28, 0, 5}, {16, 0, 4}, {4, 0, 3}}},
      {"5 padded in 3", [] { DrawNumberZeroPadded(0, 0, 5, 3); }, {{28, 0, 5}, {16, 0, 0}, {4, 0, 0}}},
      {"icon alone for 0", [] { DrawNumberWithIcon(0, 0, 0, 4, 84); }, {{40, 0, 84}}},
      {"25 with icon", [] { DrawNumberWithIcon(0, 0, 25, 4, 84); }, {{40, 0, 84}, {28, 0, 5}, {16, 0, 2}}},
      {"-3 with icon", [] { DrawNumberWithIcon(0, 0, -3, 2, 84); }, {{16, 0, 84}, {4, 0, 3}, {-8, 0, 15}}},
      {"INT_MIN by its magnitude", [] { DrawNumber(0, 0, INT_MIN, 10); },
       {{112, 0, 8}, {100, 0, 4}, {88, 0, 6}, {76, 0, 3}, {64, 0, 8}, {52, 0, 4}, {40, 0, 7}, {28, 0, 4},
        {16, 0, 1}, {4, 0, 2}, {-8, 0, 15}}},
  };
  for (const Case& c : kCases) {
    c.draw();
    EXPECT_EQ(Drawn(), c.expect) << c.what;
  }
}

TEST_F(BitmapFont, Durations) {
  // 61 seconds: 0:00:01:01 — seconds, minutes and hours padded to two digits
  DrawDuration(0, 0, 61);
  EXPECT_EQ(Drawn(), (std::vector<Glyph>{{112, 0, 1}, {90, 0, 10}, {100, 0, 0},  // seconds
                                         {80, 0, 1}, {58, 0, 10}, {68, 0, 0},    // minutes
                                         {48, 0, 0}, {26, 0, 10}, {36, 0, 0},    // hours
                                         {16, 0, 0}}));                          // days
  DrawDuration(0, 0, -1);
  EXPECT_TRUE(Drawn().empty());
  // the day count stops at 9999
  DrawDuration(0, 0, 9999 * 86400 + 86400 * 5);
  std::vector<Glyph> g = Drawn();
  ASSERT_GE(g.size(), 4u);
  EXPECT_EQ((std::vector<Glyph>(g.end() - 4, g.end())),
            (std::vector<Glyph>{{16, 0, 9}, {4, 0, 9}, {-8, 0, 9}, {-20, 0, 9}}));
}

}  // namespace
