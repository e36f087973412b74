// The game's images: seventeen masked PNG files, loaded once at start-up and
// cut into cells whose handles GraphHandles holds by sprite id.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shell/sprite_rects.h"

constexpr int SPRITE_IDS = 4096;
constexpr int IMAGE_FILES = 19;           // 17 and 18 are listed but never loaded
constexpr int LOADED_IMAGE_FILES = 17;
constexpr int SHEET_IMAGES = 8;           // images 0..7 are cut into cells

// The library handle of every sprite id; 0 for an id that is never cut.
extern int32_t GraphHandles[SPRITE_IDS];
// The handle of a sprite id; 0 (which draws nothing) for an id outside the table.
inline int32_t SpriteHandle(int32_t id) { return id >= 0 && id < SPRITE_IDS ? GraphHandles[id] : 0; }
extern const char* const ImageFileNames[IMAGE_FILES];
// Handles of the eight whole sheets, as loaded.
extern int32_t SheetHandles[SHEET_IMAGES];

// The stored files begin with these four bytes in place of the PNG signature.
constexpr uint8_t IMAGE_MASK_BYTES[4] = {0xFF, 0xFF, 0xFF, 0xFF};
constexpr uint8_t PNG_SIGNATURE_BYTES[4] = {0x89, 0x50, 0x4E, 0x47};

// Puts the PNG signature back over the stored mask of an image file's bytes
// held in memory (files shorter than four bytes are left as they are).
void UnmaskImageBytes(uint8_t* bytes, size_t size);
// Reads image file `image` whole into memory, puts the PNG signature back in
// that copy (the file on disk is never written) and hands it to the library.
// Shows the loading screen once more. The library's handle, or -1.
int LoadMaskedPng(int image);
// The order LoadGraphics loads the image files in: the loading picture's
// sheet first, the other sheets, then the whole pictures.
constexpr int IMAGE_LOAD_ORDER[LOADED_IMAGE_FILES] = {2, 0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
// Names the image files to the library's loading thread, in that order,
// so that they are decoded while the loading screen shows.
void PreloadGraphics();
// Loads every image and fills GraphHandles. Called once at start-up after the
// loading screen has been shown for the first time.
void LoadGraphics();
// The handle LoadGraphics got for image file `image` (its sheet or its whole
// picture): -1 when that load failed, 0 before loading and for the files
// that are never loaded.
int32_t ImageFileHandle(int image);

// Cuts the rows of one table into GraphHandles from firstId on, up to its end
// marker. sheetCount 1: every row from sheets[0]; 2: the sheet is y / 1024
// and the cell's y is y % 1024. stepHook, when given, runs once for every row
// read (end row included). Returns the number of rows cut.
int CutSpriteRects(const SpriteRect* table, int firstId, const int32_t* sheets, int sheetCount,
                   void (*stepHook)());
