// The cut tables: their lengths and end markers, the rows the game relies
// on, every cell on its sheet, and no two different cells sharing pixels.
#include <gtest/gtest.h>

#include <vector>

#include "shell/graphics.h"
#include "shell/sprite_rects.h"

namespace {

// Each table holds its rows, how many come before the end marker row, the sprite id of row 0, and
// the sheet that stored y values below SHEET_SIZE fall on.
struct Table {
  const char* name;
  const SpriteRect* rows;
  int count;
  int firstId;
  int firstSheet;  // image of stored y 0..1023
};
// Table C's rows start on sheet 1 and table D's on sheet 3, so the overlap test compares them with
// the right neighbours.
const Table kTables[] = {
    {"A", SpriteRectsA, SPRITE_RECTS_A_ROWS, SPRITE_RECTS_A_FIRST, 0},
    {"B", SpriteRectsB, SPRITE_RECTS_B_ROWS, SPRITE_RECTS_B_FIRST, 0},
    {"C", SpriteRectsC, SPRITE_RECTS_C_ROWS, SPRITE_RECTS_C_FIRST, 1},
    {"D", SpriteRectsD, SPRITE_RECTS_D_ROWS, SPRITE_RECTS_D_FIRST, 3},
};

struct Cell {
  int id, sheet, x, y, w, h;
};

// Every cut cell of sheets 0..3 with its sheet, as the loader cuts it.
std::vector<Cell> AllTableCells() {
  std::vector<Cell> cells;
  // Font cells run 16 to a row, so k = 17 gives x 16 and y FONT_TOP + 16.
  for (int k = 0; k < FONT_CELLS; k++) cells.push_back({k, 0, 16 * (k % 16), FONT_TOP + 16 * (k / 16), 16, 16});
  for (int k = 0; k < GRID_CELLS; k++)
    cells.push_back({GRID_FIRST + k, 0, GRID_LEFT + 32 * (k % 16), GRID_TOP + 32 * (k / 16), 32, 32});
  for (const Table& t : kTables)
    for (int i = 0; i < t.count; i++) {
      const SpriteRect& r = t.rows[i];
      // A stored y picks its sheet by whole multiples of SHEET_SIZE: in table C, y = SHEET_SIZE +
      // 5 lands on sheet 2 at y 5.
      cells.push_back({t.firstId + i, t.firstSheet + r.y / SHEET_SIZE, r.x, r.y % SHEET_SIZE, r.w, r.h});
    }
  return cells;
}

bool Same(const SpriteRect& r, int x, int y, int w, int h) { return r.x == x && r.y == y && r.w == w && r.h == h; }

TEST(SpriteRects, EachTableEndsRightAfterItsRows) {
  for (const Table& t : kTables) {
    SCOPED_TRACE(t.name);
    for (int i = 0; i < t.count; i++) EXPECT_GE(t.rows[i].x, 0) << "row " << i;
    // The row at index count is the end marker, with x -1, while every real row has x of at least
    // 0.
    EXPECT_EQ(t.rows[t.count].x, -1);
  }
}

TEST(SpriteRects, TellingRows) {
  EXPECT_TRUE(Same(SpriteRectsA[0], 0, 912, 320, 32));
  for (int k = 0; k < 6; k++) EXPECT_TRUE(Same(SpriteRectsB[k], 80 * (k % 3), 64 * (k / 3), 80, 64)) << k;
  EXPECT_TRUE(Same(SpriteRectsC[0], 0, 896, 640, 128));
  EXPECT_TRUE(Same(SpriteRectsD[0], 128, 0, 128, 512));
  EXPECT_TRUE(Same(SpriteRectsD[2], 257, 1, 198, 198));
}

TEST(SpriteRects, TableCSheetsAndPlaceholders) {
  // Rows 0..40 of table C lie on its first sheet, and row 41 is the first on the next.
  for (int i = 0; i < 41; i++) EXPECT_LT(SpriteRectsC[i].y, SHEET_SIZE) << "row " << i << " belongs to image 1";
  EXPECT_GE(SpriteRectsC[41].y, SHEET_SIZE);
  for (int i = 0; i < SPRITE_RECTS_C_ROWS; i++) {
    // Placeholder rows are exactly those with both w and h zero.
    const bool placeholder = i == 45 || (i >= 213 && i <= 223);
    const SpriteRect& r = SpriteRectsC[i];
    EXPECT_EQ(placeholder, r.w == 0 && r.h == 0) << "row " << i;
    EXPECT_LT(r.y, 2 * SHEET_SIZE) << "row " << i;
  }
}

TEST(SpriteRects, EveryCellLiesOnItsSheet) {
  for (const Cell& c : AllTableCells()) {
    EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.w >= 0 && c.h >= 0 && c.x + c.w <= SHEET_SIZE && c.y + c.h <= SHEET_SIZE)
        << "sprite " << c.id;
  }
  // FixedCells name their own sheet and are not in AllTableCells, so the overlap test leaves them
  // out.
  for (const FixedCell& f : FixedCells) {
    EXPECT_TRUE(f.x >= 0 && f.y >= 0 && f.x + f.w <= SHEET_SIZE && f.y + f.h <= SHEET_SIZE) << "sprite " << f.id;
    EXPECT_TRUE(f.sheet >= 2 && f.sheet < SHEET_IMAGES) << "sprite " << f.id;
  }
}

// Different cells never share pixels (rows that repeat one rectangle on
// purpose are the same cell).
TEST(SpriteRects, DifferentCellsDoNotOverlap) {
  std::vector<Cell> cells = AllTableCells();
  for (size_t a = 0; a < cells.size(); a++)
    for (size_t b = a + 1; b < cells.size(); b++) {
      const Cell &p = cells[a], &q = cells[b];
      // Cells on different sheets cannot collide, and zero-width placeholders hold no pixels.
      if (p.sheet != q.sheet || p.w == 0 || q.w == 0) continue;
      if (p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h) continue;
      // The intervals are half-open, so cells that only touch, with p.x + p.w == q.x, do not
      // overlap.
      const bool overlap = p.x < q.x + q.w && q.x < p.x + p.w && p.y < q.y + q.h && q.y < p.y + p.h;
      EXPECT_FALSE(overlap) << "sprites " << p.id << " and " << q.id;
    }
}

int StepsSeen = 0;
void CountStep() { StepsSeen++; }

TEST(SpriteRects, TableEndingAtItsFirstRowCutsNothing) {
  // The first row is already the end marker, so the 16x16 row after it must not be cut.
  const SpriteRect empty[2] = {{-1, 0, 0, 0}, {0, 0, 16, 16}};
  const int32_t sheets[1] = {-1};
  // Zeroing the slot first lets the last check show that nothing was stored there.
  GraphHandles[SPRITE_RECTS_A_FIRST] = 0;
  StepsSeen = 0;
  EXPECT_EQ(CutSpriteRects(empty, SPRITE_RECTS_A_FIRST, sheets, 1, CountStep), 0);
  EXPECT_EQ(StepsSeen, 1);  // the end row itself counts as read
  EXPECT_EQ(GraphHandles[SPRITE_RECTS_A_FIRST], 0);
}

}  // namespace
