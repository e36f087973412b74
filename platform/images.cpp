// Images: PNG and JPEG decoding from memory, the colour key, and graphic
// handles in a fixed table. A derived handle is a rectangle of its source's
// texture, so every cell of a sheet shares one texture. An image with keyed
// pixels gets its second, unkeyed texture only when a cell with keyed pixels
// in or round it is first drawn without transparency: until then it keeps
// its encoded file, far smaller than a texture, to decode again.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <SDL2/SDL.h>
#include <jpeglib.h>
#include <sys/stat.h>
#include <png.h>

#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

constexpr int MAX_IMAGES = 1024;      // decoded pictures (each with its textures)
constexpr int MAX_GRAPHS = 16384;     // handles, whole pictures and cells
constexpr int MAX_IMAGE_SIDE = 16384;

struct ImageSlot {
  bool used;
  int width, height;
  SDL_Texture* keyed;   // colour-keyed pixels have alpha 0
  SDL_Texture* plain;   // as decoded; the same texture when nothing is keyed,
                        // nullptr until first drawn when something is
  int keyedFilter, plainFilter;
  uint8_t* encoded;     // the file, kept (malloc'd) until plain is made
  size_t encodedSize;
  bool plainFailed;     // plain could not be made: such draws show nothing
  bool opaque;          // every pixel as decoded is at full alpha (plain covers what it is drawn on)
  // One bit a pixel of the keyed texture, set where it shows (alpha above
  // 0), row by row (malloc'd); nullptr when every pixel shows.
  uint8_t* shown;
};

struct GraphSlot {
  bool used;
  int image;
  int x, y, w, h;
  // The part of the cell the keyed texture shows, relative to the cell: a
  // keyed draw covers only that (with one clear pixel around it, so that a
  // smoothed draw blends its edge with the same clear pixels as before).
  int shownX, shownY, shownW, shownH;
  // Whether an unkeyed draw of the cell may take the keyed texture (see
  // ShowsWhole): -1 until the cell is first drawn unkeyed.
  int onKeyed;
};

ImageSlot Images[MAX_IMAGES];
GraphSlot Graphs[MAX_GRAPHS];

// Decoded RGBA pixels are malloc'd, so that a longjmp out of a decoder leaks nothing.
using Decoded = DecodedImage;

// --- PNG ---------------------------------------------------------------------

struct PngReader {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

void PngRead(png_structp png, png_bytep out, png_size_t count) {
  PngReader* r = static_cast<PngReader*>(png_get_io_ptr(png));
  if (count > r->size - r->pos) png_error(png, "truncated");
  memcpy(out, r->data + r->pos, count);
  r->pos += count;
}

void PngWarning(png_structp, png_const_charp) {}
void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

bool DecodePng(const uint8_t* data, size_t size, Decoded* out) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  PngReader reader{data, size, 0};
  png_bytep* volatile rows = nullptr;  // volatile: read again after a longjmp
  if (setjmp(png_jmpbuf(png))) {
    free(rows);
    free(out->pixels);
    out->pixels = nullptr;
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &reader, PngRead);
  png_read_info(png, info);
  png_uint_32 w = png_get_image_width(png, info);
  png_uint_32 h = png_get_image_height(png, info);
  if (w == 0 || h == 0 || w > MAX_IMAGE_SIDE || h > MAX_IMAGE_SIDE) png_error(png, "size");
  int colourType = png_get_color_type(png, info);
  png_set_expand(png);  // palette to RGB, low-bit grey to 8 bits, tRNS to alpha
  png_set_strip_16(png);
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) png_error(png, "layout");
  out->width = static_cast<int>(w);
  out->height = static_cast<int>(h);
  out->pixels = static_cast<uint8_t*>(malloc(static_cast<size_t>(w) * h * 4));
  rows = static_cast<png_bytep*>(malloc(sizeof(png_bytep) * h));
  if (!out->pixels || !rows) png_error(png, "memory");
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = out->pixels + static_cast<size_t>(y) * w * 4;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  free(rows);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// --- JPEG --------------------------------------------------------------------

struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

// libjpeg's own handler ends the process: come back here instead.
void JpegErrorExit(j_common_ptr cinfo) { longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1); }
void JpegMessage(j_common_ptr) {}

bool DecodeJpeg(const uint8_t* data, size_t size, Decoded* out) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  uint8_t* volatile row = nullptr;  // volatile: read again after a longjmp
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JpegErrorExit;
  err.mgr.output_message = JpegMessage;
  if (setjmp(err.jump)) {
    free(row);
    free(out->pixels);
    out->pixels = nullptr;
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  unsigned w = cinfo.output_width, h = cinfo.output_height;
  if (w == 0 || h == 0 || w > MAX_IMAGE_SIDE || h > MAX_IMAGE_SIDE || cinfo.output_components != 3) {
    (*cinfo.err->error_exit)(reinterpret_cast<j_common_ptr>(&cinfo));
  }
  out->width = static_cast<int>(w);
  out->height = static_cast<int>(h);
  out->pixels = static_cast<uint8_t*>(malloc(static_cast<size_t>(w) * h * 4));
  row = static_cast<uint8_t*>(malloc(static_cast<size_t>(w) * 3));
  if (!out->pixels || !row) (*cinfo.err->error_exit)(reinterpret_cast<j_common_ptr>(&cinfo));
  while (cinfo.output_scanline < h) {
    unsigned y = cinfo.output_scanline;
    JSAMPROW rowPtr = const_cast<uint8_t*>(row);
    jpeg_read_scanlines(&cinfo, &rowPtr, 1);
    uint8_t* dst = out->pixels + static_cast<size_t>(y) * w * 4;
    for (unsigned x = 0; x < w; ++x) {
      dst[4 * x + 0] = row[3 * x + 0];
      dst[4 * x + 1] = row[3 * x + 1];
      dst[4 * x + 2] = row[3 * x + 2];
      dst[4 * x + 3] = 0xFF;
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  free(row);
  return true;
}


// --- textures ----------------------------------------------------------------

SDL_Texture* MakeTexture(const Decoded& d) {
  SDL_Texture* t = SDL_CreateTexture(Lib.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, d.width, d.height);
  if (!t) {
    ReportOnce("cannot create an image texture");
    return nullptr;
  }
  if (SDL_UpdateTexture(t, nullptr, d.pixels, d.width * 4) != 0 || SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest) != 0) {
    ReportOnce("cannot fill an image texture");
    SDL_DestroyTexture(t);
    return nullptr;
  }
  return t;
}

bool IsKey(const uint8_t* p, const uint8_t* key) { return p[0] == key[0] && p[1] == key[1] && p[2] == key[2]; }

// Keyed pixels become transparent. Their colour is taken from a neighbour
// that is drawn, so bilinear filtering does not bleed the key colour into
// the edges of a sprite.
bool ApplyColourKey(Decoded& d, const uint8_t* key) {
  const int w = d.width, h = d.height;
  std::vector<uint8_t> keyed(static_cast<size_t>(w) * h, 0);
  bool any = false;
  for (size_t i = 0; i < keyed.size(); ++i) {
    if (IsKey(d.pixels + 4 * i, key)) {
      keyed[i] = 1;
      any = true;
    }
  }
  if (!any) return false;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      size_t i = static_cast<size_t>(y) * w + x;
      if (!keyed[i]) continue;
      uint8_t* p = d.pixels + 4 * i;
      p[0] = p[1] = p[2] = 0;
      p[3] = 0;
      const int nx[4] = {x - 1, x + 1, x, x};
      const int ny[4] = {y, y, y - 1, y + 1};
      for (int k = 0; k < 4; ++k) {
        if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
        size_t j = static_cast<size_t>(ny[k]) * w + nx[k];
        if (keyed[j]) continue;
        memcpy(p, d.pixels + 4 * j, 3);
        break;
      }
    }
  }
  return true;
}

void TrimCell(GraphSlot& g);

int NewGraph(int image, int x, int y, int w, int h) {
  for (int i = 0; i < MAX_GRAPHS; ++i) {
    if (Graphs[i].used) continue;
    Graphs[i] = GraphSlot{true, image, x, y, w, h, 0, 0, w, h, -1};
    TrimCell(Graphs[i]);
    return i + 1;
  }
  ReportOnce("graphic handle table full");
  return -1;
}

GraphSlot* FindGraph(int handle) {
  if (handle < 1 || handle > MAX_GRAPHS) return nullptr;
  GraphSlot* g = &Graphs[handle - 1];
  return g->used ? g : nullptr;
}

void FreeImage(ImageSlot& s) {
  if (s.plain && s.plain != s.keyed) SDL_DestroyTexture(s.plain);
  if (s.keyed) SDL_DestroyTexture(s.keyed);
  free(s.encoded);
  free(s.shown);
  s = ImageSlot{};
}

// The bits of the pixels that show (alpha above 0), or nullptr when all do
// (or when there is no memory for them: then nothing is trimmed).
uint8_t* ShownBits(const Decoded& d) {
  const size_t count = static_cast<size_t>(d.width) * d.height;
  bool anyClear = false;
  for (size_t i = 0; i < count && !anyClear; ++i) anyClear = d.pixels[4 * i + 3] == 0;
  if (!anyClear) return nullptr;
  uint8_t* bits = static_cast<uint8_t*>(calloc((count + 7) / 8, 1));
  if (!bits) return nullptr;
  for (size_t i = 0; i < count; ++i)
    if (d.pixels[4 * i + 3] != 0) bits[i / 8] |= static_cast<uint8_t>(1u << (i % 8));
  return bits;
}

bool Shows(const uint8_t* bits, size_t i) { return (bits[i / 8] & (1u << (i % 8))) != 0; }

// The first and the last pixel that shows among bits from .. to - 1 (a row
// of a cell); false when none does. Whole bytes of clear pixels are passed
// over at once: the cells of a start cover millions of pixels.
bool ShownSpan(const uint8_t* bits, size_t from, size_t to, size_t& first, size_t& last) {
  size_t i = from;
  while (i < to && !Shows(bits, i)) {
    if (i % 8 == 0 && to - i >= 8) {
      const unsigned byte = bits[i / 8];
      if (byte != 0) {
        i += static_cast<size_t>(__builtin_ctz(byte));
        break;
      }
      i += 8;
    } else {
      i += 1;
    }
  }
  if (i >= to) return false;
  first = i;
  size_t end = to;   // the pixels from end on show nothing
  while (!Shows(bits, end - 1)) {
    if (end % 8 == 0 && end - first >= 8) {
      const unsigned byte = bits[end / 8 - 1];
      if (byte != 0) {
        end = end - 8 + static_cast<size_t>(32 - __builtin_clz(byte));
        break;
      }
      end -= 8;
    } else {
      end -= 1;
    }
  }
  last = end - 1;
  return true;
}

// Whether every pixel from .. to - 1 shows.
bool AllShown(const uint8_t* bits, size_t from, size_t to) {
  for (size_t i = from; i < to;) {
    if (i % 8 == 0 && to - i >= 8) {
      if (bits[i / 8] != 0xFF) return false;
      i += 8;
    } else {
      if (!Shows(bits, i)) return false;
      i += 1;
    }
  }
  return true;
}

// Sets a cell's shown part from its image's bits: the smallest rectangle
// holding every pixel that shows, grown by one pixel on each side and kept
// inside the cell; empty when nothing shows.
void TrimCell(GraphSlot& g) {
  g.shownX = g.shownY = 0;
  g.shownW = g.w;
  g.shownH = g.h;
  const ImageSlot& img = Images[g.image];
  if (!img.shown || g.w <= 0 || g.h <= 0) return;
  int left = g.w, right = -1, top = g.h, bottom = -1;
  for (int y = 0; y < g.h; ++y) {
    const size_t row = static_cast<size_t>(g.y + y) * img.width + g.x;
    size_t first = 0, last = 0;
    if (!ShownSpan(img.shown, row, row + g.w, first, last)) continue;
    left = std::min(left, static_cast<int>(first - row));
    right = std::max(right, static_cast<int>(last - row));
    if (y < top) top = y;
    bottom = y;
  }
  if (right < 0) {
    g.shownW = g.shownH = 0;
    return;
  }
  left = left > 0 ? left - 1 : 0;
  top = top > 0 ? top - 1 : 0;
  right = right + 1 < g.w ? right + 1 : g.w - 1;
  bottom = bottom + 1 < g.h ? bottom + 1 : g.h - 1;
  g.shownX = left;
  g.shownY = top;
  g.shownW = right - left + 1;
  g.shownH = bottom - top + 1;
}

// Whether every pixel of the cell, and of the ring of pixels round it that
// lies inside the image, shows in the keyed texture. Then the keyed texture
// holds the very texels an unkeyed draw of the cell samples (a smoothed one
// reaches one pixel beyond the cell, a sharp one at most that far), and the
// draw needs no unkeyed texture: the image's second texture, as large as the
// first, is made only for the cells that have keyed pixels in or round them.
bool ShowsWhole(const ImageSlot& img, const GraphSlot& g) {
  if (!img.shown) return true;
  const int x0 = std::max(g.x - 1, 0), x1 = std::min(g.x + g.w + 1, img.width);
  const int y0 = std::max(g.y - 1, 0), y1 = std::min(g.y + g.h + 1, img.height);
  for (int y = y0; y < y1; ++y) {
    const size_t row = static_cast<size_t>(y) * img.width;
    if (!AllShown(img.shown, row + x0, row + x1)) return false;
  }
  return true;
}

// The unkeyed texture of an image with keyed pixels, made from its file.
SDL_Texture* PlainTexture(ImageSlot& img) {
  if (img.plain || img.plainFailed) return img.plain;
  Decoded d;
  if (img.encoded && DecodeImage(img.encoded, static_cast<int>(img.encodedSize), &d)) {
    img.plain = MakeTexture(d);
    FreeDecodedImage(&d);
  }
  if (!img.plain) {
    ReportOnce("cannot make an image's unkeyed texture: such draws are left out");
    img.plainFailed = true;
    return nullptr;
  }
  free(img.encoded);
  img.encoded = nullptr;
  img.encodedSize = 0;
  return img.plain;
}

}  // namespace

bool DecodeImage(const void* data, int size, DecodedImage* out) {
  if (out == nullptr) return false;
  *out = DecodedImage{};
  if (data == nullptr || size <= 0) return false;
  static const uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  const size_t length = static_cast<size_t>(size);
  bool ok = false;
  if (length >= 8 && memcmp(bytes, pngSignature, 8) == 0) {
    ok = DecodePng(bytes, length, out);
  } else if (length >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
    ok = DecodeJpeg(bytes, length, out);
  }
  if (!ok) FreeDecodedImage(out);
  return ok;
}

void FreeDecodedImage(DecodedImage* image) {
  if (image == nullptr) return;
  free(image->pixels);
  *image = DecodedImage{};
}

bool ImagesStart() {
  for (ImageSlot& s : Images) s = ImageSlot{};
  for (GraphSlot& g : Graphs) g = GraphSlot{};
  return true;
}

void ImagesEnd() {
  for (ImageSlot& s : Images) FreeImage(s);
  for (GraphSlot& g : Graphs) g = GraphSlot{};
}

namespace {

// An image read and decoded, keyed when it is to get textures: all of a
// load that needs no renderer, which the loading thread may do.
struct StagedImage {
  bool ok;
  uint8_t* encoded;       // the file's bytes (malloc'd)
  size_t encodedSize;
  int width, height;
  Decoded pixels;         // only for an image that gets textures
  bool keyApplied;        // pixels keyed with `key`
  uint8_t key[3];
  bool anyKeyed;
  bool opaque;            // every pixel as decoded at full alpha
  uint8_t* shown;         // ShownBits of the keyed pixels
};

StagedImage Staged[MAX_PRELOADS];

void DropStaged(StagedImage& st) {
  free(st.encoded);
  FreeDecodedImage(&st.pixels);
  free(st.shown);
  st = StagedImage{};
}

bool FullAlpha(const Decoded& d) {
  const size_t count = static_cast<size_t>(d.width) * d.height;
  for (size_t i = 0; i < count; ++i)
    if (d.pixels[4 * i + 3] != 0xFF) return false;
  return true;
}

// Decodes bytes (malloc'd; st takes them) and keys the pixels when keyIt;
// without keyIt (an image that gets no textures) only its size is kept.
bool StageBytes(uint8_t* bytes, size_t size, const uint8_t key[3], bool keyIt, StagedImage& st) {
  st = StagedImage{};
  st.encoded = bytes;
  st.encodedSize = size;
  if (!bytes || size == 0 || size > 0x7FFFFFFF || !DecodeImage(bytes, static_cast<int>(size), &st.pixels)) {
    DropStaged(st);
    return false;
  }
  st.width = st.pixels.width;
  st.height = st.pixels.height;
  st.opaque = FullAlpha(st.pixels);
  if (keyIt) {
    st.keyApplied = true;
    memcpy(st.key, key, sizeof st.key);
    st.anyKeyed = ApplyColourKey(st.pixels, key);
    st.shown = ShownBits(st.pixels);
  } else {
    FreeDecodedImage(&st.pixels);
  }
  st.ok = true;
  return true;
}

// A free image slot, or -1 (reported).
int FreeImageSlot() {
  for (int i = 0; i < MAX_IMAGES; ++i)
    if (!Images[i].used) return i;
  ReportOnce("image table full");
  return -1;
}

// Makes a staged image's textures and handle; st is left empty.
int InstallStaged(StagedImage& st) {
  const int slot = st.ok ? FreeImageSlot() : -1;
  if (slot < 0) {
    DropStaged(st);
    return -1;
  }
  if (Lib.renderer && (!st.keyApplied || memcmp(st.key, Lib.key, sizeof st.key) != 0)) {
    // Staged for another key (or for no textures): keyed again from the file.
    uint8_t* bytes = st.encoded;
    const size_t size = st.encodedSize;
    st.encoded = nullptr;
    DropStaged(st);
    if (!StageBytes(bytes, size, Lib.key, true, st)) return -1;
  }
  ImageSlot img{};
  img.used = true;
  img.width = st.width;
  img.height = st.height;
  img.opaque = st.opaque;
  bool ok = true;
  if (Lib.renderer) {  // textures even while a headless run draws nothing
    img.shown = st.shown;
    st.shown = nullptr;
    if (st.anyKeyed) {
      img.keyed = MakeTexture(st.pixels);
      img.encoded = st.encoded;   // for the unkeyed texture, made when first needed
      img.encodedSize = st.encodedSize;
      st.encoded = nullptr;
      ok = img.keyed != nullptr;
    } else {
      img.keyed = img.plain = MakeTexture(st.pixels);
      ok = img.keyed != nullptr;
    }
  }
  DropStaged(st);
  if (ok) {
    Images[slot] = img;
    int handle = NewGraph(slot, 0, 0, img.width, img.height);
    if (handle > 0) return handle;
  }
  FreeImage(img);
  Images[slot] = ImageSlot{};
  return -1;
}

// The whole file (malloc'd) and its size; nullptr when it cannot be read,
// is empty or is larger than an image can be (refused before reading).
uint8_t* ReadImageFile(const char* path, size_t* size) {
  FILE* f = OpenRegularFile(path);
  if (!f) return nullptr;
  struct stat info;
  if (fstat(fileno(f), &info) != 0 || info.st_size > MAX_IMAGE_FILE_BYTES) {
    fclose(f);
    return nullptr;
  }
  uint8_t* bytes = nullptr;
  size_t used = 0, capacity = 0;
  uint8_t buffer[65536];
  size_t n;
  bool ok = true;
  while (ok && (n = fread(buffer, 1, sizeof buffer, f)) > 0) {
    if (used + n > 0x7FFFFFFF) {
      ok = false;
      break;
    }
    if (used + n > capacity) {
      capacity = (used + n) * 2;
      uint8_t* grown = static_cast<uint8_t*>(realloc(bytes, capacity));
      if (!grown) {
        ok = false;
        break;
      }
      bytes = grown;
    }
    memcpy(bytes + used, buffer, n);
    used += n;
  }
  ok = ok && ferror(f) == 0 && used > 0;
  fclose(f);
  if (!ok) {
    free(bytes);
    return nullptr;
  }
  *size = used;
  return bytes;
}

}  // namespace

size_t StageImage(int job, const char* path, PrepareImageBytes prepare, const uint8_t key[3], bool keyIt) {
  if (job < 0 || job >= MAX_PRELOADS) return 0;
  size_t size = 0;
  uint8_t* bytes = ReadImageFile(path, &size);
  if (bytes && prepare) prepare(bytes, size);
  StagedImage& st = Staged[job];
  if (!StageBytes(bytes, size, key, keyIt, st)) return 0;
  return st.pixels.pixels ? static_cast<size_t>(st.width) * st.height * 4 : 0;
}

void DropStagedImage(int job) {
  if (job >= 0 && job < MAX_PRELOADS) DropStaged(Staged[job]);
}

int LoadGraphFromMemory(const void* data, int size) {
  if (!Lib.started || !data || size <= 0) return -1;
  bool room = false;
  for (int i = 0; i < MAX_IMAGES && !room; ++i) room = !Images[i].used;
  if (!room) {
    ReportOnce("image table full");
    return -1;
  }
  uint8_t* bytes = static_cast<uint8_t*>(malloc(static_cast<size_t>(size)));
  if (!bytes) return -1;
  memcpy(bytes, data, static_cast<size_t>(size));
  StagedImage st;
  if (!StageBytes(bytes, static_cast<size_t>(size), Lib.key, Lib.renderer != nullptr, st)) return -1;
  return InstallStaged(st);
}

int LoadPreparedGraphFile(const char* path, PrepareImageBytes prepare) {
  if (!Lib.started || !path) return -1;
  const int job = TakePreload(PRELOAD_IMAGE, path, prepare, 0);
  if (job == PRELOAD_ABANDONED) return -1;
  if (job >= 0) return InstallStaged(Staged[job]);
  size_t size = 0;
  uint8_t* bytes = ReadImageFile(path, &size);
  if (!bytes) return -1;
  if (prepare) prepare(bytes, size);
  StagedImage st;
  if (!StageBytes(bytes, size, Lib.key, Lib.renderer != nullptr, st)) return -1;
  return InstallStaged(st);
}

int LoadGraphFile(const char* path) { return LoadPreparedGraphFile(path, nullptr); }

int DeriveGraph(int x, int y, int width, int height, int srcHandle) {
  GraphSlot* src = FindGraph(srcHandle);
  if (!src) return -1;
  // Clip the cell to its source; what is left may be empty (draws nothing).
  int64_t x0 = x, y0 = y;
  int64_t x1 = x0 + (width > 0 ? width : 0), y1 = y0 + (height > 0 ? height : 0);
  if (x0 < 0) x0 = 0;
  if (y0 < 0) y0 = 0;
  if (x1 > src->w) x1 = src->w;
  if (y1 > src->h) y1 = src->h;
  int w = x1 > x0 ? static_cast<int>(x1 - x0) : 0;
  int h = y1 > y0 ? static_cast<int>(y1 - y0) : 0;
  if (w == 0 || h == 0) {
    w = h = 0;
    x0 = y0 = 0;
  }
  const GraphSlot copy = *src;
  return NewGraph(copy.image, copy.x + static_cast<int>(x0), copy.y + static_cast<int>(y0), w, h);
}

HeadlessImageBytes HeadlessImageMemory() {
  HeadlessImageBytes out;
  for (const ImageSlot& img : Images) {
    if (!img.used) continue;
    const uint64_t pixels = static_cast<uint64_t>(img.width) * img.height * 4;
    if (img.keyed) out.textures += pixels;
    if (img.plain && img.plain != img.keyed) {
      out.textures += pixels;
      out.unkeyedTextures += pixels;
    }
    if (img.encoded) out.keptFiles += img.encodedSize;
    if (img.shown) out.shownBits += (static_cast<uint64_t>(img.width) * img.height + 7) / 8;
  }
  return out;
}

int HeadlessGraphOrigin(int handle, int* image, int* x, int* y) {
  GraphSlot* g = FindGraph(handle);
  if (!g) return -1;
  if (image) *image = g->image;
  if (x) *x = g->x;
  if (y) *y = g->y;
  return 0;
}

int GetGraphSize(int handle, int* width, int* height) {
  GraphSlot* g = FindGraph(handle);
  if (!g) return -1;
  if (width) *width = g->w;
  if (height) *height = g->h;
  return 0;
}

bool ResolveGraph(int handle, bool transparent, GraphSource* out) {
  GraphSlot* g = FindGraph(handle);
  if (!g || g->w <= 0 || g->h <= 0) return false;
  ImageSlot& img = Images[g->image];
  if (!transparent && g->onKeyed < 0) g->onKeyed = ShowsWhole(img, *g) ? 1 : 0;
  // A cell the keyed texture shows whole is shown whole by its trim too.
  SDL_Texture* t = transparent || g->onKeyed == 1 ? img.keyed : PlainTexture(img);
  if (!t) return false;
  int* filterState = t == img.keyed ? &img.keyedFilter : &img.plainFilter;
  // The keyed texture is the plain one when nothing was keyed; a cell drawn
  // unkeyed from the keyed texture has no keyed pixel in it or round it.
  const bool opaque = img.opaque && (t == img.plain || (!transparent && g->onKeyed == 1));
  *out = GraphSource{t, filterState, g->x, g->y, g->w, g->h, img.width, img.height, 0, 0, g->w, g->h, opaque};
  if (t == img.keyed) {
    out->shownX = g->shownX;
    out->shownY = g->shownY;
    out->shownW = g->shownW;
    out->shownH = g->shownH;
  }
  return true;
}

