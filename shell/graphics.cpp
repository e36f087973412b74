/*
 * Loads the masked image files, puts the PNG signature back in memory, and cuts the sheets into
 * sprite cells whose handles GraphHandles holds by id. LoadGraphics loads the loading picture's
 * sheet and cuts its cell first, so that every later DrawLoadingScreen can show it. It then loads
 * the other sheets, cuts the font, grid, tables and strips, loads the whole pictures, and cuts
 * every fixed cell.
 */
#include "shell/graphics.h"

#include <cstdio>
#include <vector>

#include "platform/platform.h"
#include "shell/frame_pacing.h"
#include "shell/loading_screen.h"

int32_t GraphHandles[SPRITE_IDS];
int32_t SheetHandles[SHEET_IMAGES];

const char* const ImageFileNames[IMAGE_FILES] = {
    "dat/kv01p.dat", "dat/kv02p.dat", "dat/kv03p.dat", "dat/kv11p.dat", "dat/kv20p.dat",
    "dat/kv21p.dat", "dat/kv22p.dat", "dat/kv23p.dat", "dat/kv12p.dat", "dat/kv13p.dat",
    "dat/kv14p.dat", "dat/kv15p.dat", "dat/kv16p.dat", "dat/kv17p.dat", "dat/kv18p.dat",
    "dat/kv19p.dat", "dat/kv24p.dat", "dat/kv09p.dat", "dat/kv10p.dat",
};

namespace {

// Rows read, strips, pictures: the loading bar moves on every eighth.
int LoadStepCounter = 0;

void CountLoadStep() {
  LoadStepCounter += 1;
  // Each redraw adds one tick to the bar through FrameCounter, so the bar grows once per eight
  // steps.
  if (LoadStepCounter % 8 == 0) DrawLoadingScreen();
}

int CutCell(int id, int x, int y, int w, int h, int sheet) {
  GraphHandles[id] = DeriveGraph(x, y, w, h, sheet);
  return GraphHandles[id];
}

}  // namespace

void UnmaskImageBytes(uint8_t* bytes, size_t size) {
  // Only the first four bytes are overwritten; the rest of the copy is left untouched.
  if (bytes == nullptr || size < sizeof PNG_SIGNATURE_BYTES) return;
  for (size_t i = 0; i < sizeof PNG_SIGNATURE_BYTES; i++) bytes[i] = PNG_SIGNATURE_BYTES[i];
}

int LoadMaskedPng(int image) {
  // Only our copy is unmasked: the data files stay as they are on disk, so
  // a read-only install works and a crash mid-load leaves nothing changed.
  int handle = -1;
  // An out-of-range image gives -1 without a load but still redraws the loading screen.
  if (image >= 0 && image < IMAGE_FILES) handle = LoadPreparedGraphFile(ImageFileNames[image], UnmaskImageBytes);
  DrawLoadingScreen();
  return handle;
}

void PreloadGraphics() {
  for (int image : IMAGE_LOAD_ORDER) PreloadGraphFile(ImageFileNames[image], UnmaskImageBytes);
}

int32_t ImageFileHandle(int image) {
  if (image >= 0 && image < SHEET_IMAGES) return SheetHandles[image];
  // A picture's handle sits at PICTURE_FIRST plus its place among the pictures in load order:
  // image 8 is IMAGE_LOAD_ORDER[8], so k is 0.
  for (int k = 0; k < PICTURE_COUNT; k++)
    if (IMAGE_LOAD_ORDER[SHEET_IMAGES + k] == image) return GraphHandles[PICTURE_FIRST + k];
  return 0;
}

int CutSpriteRects(const SpriteRect* table, int firstId, const int32_t* sheets, int sheetCount,
                   void (*stepHook)()) {
  int cut = 0;
  for (int row = 0; row < SPRITE_RECTS_MAX_ROWS; row++) {
    const SpriteRect& r = table[row];
    // Runs before the end test, so the end row is counted too.
    if (stepHook != nullptr) stepHook();
    if (r.x <= -1) break;
    const int id = firstId + row;
    if (id < 0 || id >= SPRITE_IDS) break;
    int sheet = sheets[0];
    int y = r.y;
    if (sheetCount > 1) {
      // Two stacked sheets: y = SHEET_SIZE + 76 cuts y 76 from sheets[1]; an index past sheetCount
      // gives sheet -1.
      const int index = r.y / SHEET_SIZE;
      y = r.y % SHEET_SIZE;
      sheet = (index >= 0 && index < sheetCount) ? sheets[index] : -1;
    }
    CutCell(id, r.x, y, r.w, r.h, sheet);
    cut += 1;
  }
  return cut;
}

void LoadGraphics() {
  // Reset so the loading bar starts empty; DrawLoadingScreen adds one per draw.
  FrameCounter = 0;
  SetTransparentColor(0, 255, 0);
  LoadingStep += 1;

  // The loading picture first, so that the screen shows it while the rest loads.
  SheetHandles[2] = LoadMaskedPng(2);
  // Only the loading picture's cell is cut now; the loop at the end cuts every fixed cell, this
  // one again.
  for (const FixedCell& cell : FixedCells) {
    if (cell.id == SPRITE_LOADING_PICTURE) CutCell(cell.id, cell.x, cell.y, cell.w, cell.h, SheetHandles[2]);
  }
  // k starts at 1 because IMAGE_LOAD_ORDER[0], image 2, is already loaded.
  for (int k = 1; k < SHEET_IMAGES; k++) SheetHandles[IMAGE_LOAD_ORDER[k]] = LoadMaskedPng(IMAGE_LOAD_ORDER[k]);
  LoadingStep += 1;

  LoadStepCounter = 0;
  for (int k = 0; k < FONT_CELLS; k++) {
    // Sixteen cells per row: k 17 is column 1, row 1.
    CutCell(k, FONT_CELL_SIZE * (k % 16), FONT_TOP + FONT_CELL_SIZE * (k / 16), FONT_CELL_SIZE, FONT_CELL_SIZE,
            SheetHandles[0]);
  }
  CutSpriteRects(SpriteRectsA, SPRITE_RECTS_A_FIRST, &SheetHandles[0], 1, CountLoadStep);
  for (int k = 0; k < GRID_CELLS; k++) {
    CutCell(GRID_FIRST + k, GRID_LEFT + GRID_CELL_SIZE * (k % 16), GRID_TOP + GRID_CELL_SIZE * (k / 16),
            GRID_CELL_SIZE, GRID_CELL_SIZE, SheetHandles[0]);
  }
  CutSpriteRects(SpriteRectsB, SPRITE_RECTS_B_FIRST, &SheetHandles[0], 1, CountLoadStep);
  // Table C spans SheetHandles[1] and SheetHandles[2] as two stacked sheets.
  CutSpriteRects(SpriteRectsC, SPRITE_RECTS_C_FIRST, &SheetHandles[1], 2, CountLoadStep);
  CutSpriteRects(SpriteRectsD, SPRITE_RECTS_D_FIRST, &SheetHandles[3], 1, CountLoadStep);
  for (int k = 0; k < STRIP_COUNT; k++) {
    CutCell(STRIPS_SKY + k, 64 * k, 512, 64, 512, SheetHandles[5]);
    CutCell(STRIPS_WRECK + k, 64 * k, 0, 64, 512, SheetHandles[6]);
    CutCell(BANDS_DEEP + k, 0, 64 * k, 384, 64, SheetHandles[7]);
    // Same sheet as the wreck strips, taken from its lower half at y 512.
    CutCell(STRIPS_FLOOR + k, 64 * k, 512, 64, 512, SheetHandles[6]);
    CountLoadStep();
  }
  for (int k = 0; k < STRIPS_SIX_COUNT; k++) CutCell(STRIPS_SIX + k, 64 * k, 0, 64, 512, SheetHandles[7]);
  for (int k = 0; k < PICTURE_COUNT; k++) {
    GraphHandles[PICTURE_FIRST + k] = LoadMaskedPng(IMAGE_LOAD_ORDER[SHEET_IMAGES + k]);
    CountLoadStep();
  }
  for (const FixedCell& cell : FixedCells) {
    // A sheet index outside the eight sheets cuts from handle -1.
    const int sheet = (cell.sheet >= 0 && cell.sheet < SHEET_IMAGES) ? SheetHandles[cell.sheet] : -1;
    CutCell(cell.id, cell.x, cell.y, cell.w, cell.h, sheet);
  }
  CountLoadStep();
}
