// Images: PNG and JPEG decoding from memory, the colour key, and graphic
// handles in a fixed table. A derived handle is a rectangle of its source's
// texture, so every cell of a sheet shares one texture. An image with keyed
// pixels gets its second, unkeyed texture only when it is first drawn without
// transparency: until then it keeps its encoded file, far smaller than a
// texture, to decode again.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <SDL2/SDL.h>
#include <jpeglib.h>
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
};

struct GraphSlot {
  bool used;
  int image;
  int x, y, w, h;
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

bool IsKey(const uint8_t* p) { return p[0] == Lib.key[0] && p[1] == Lib.key[1] && p[2] == Lib.key[2]; }

// Keyed pixels become transparent. Their colour is taken from a neighbour
// that is drawn, so bilinear filtering does not bleed the key colour into
// the edges of a sprite.
bool ApplyColourKey(Decoded& d) {
  const int w = d.width, h = d.height;
  std::vector<uint8_t> keyed(static_cast<size_t>(w) * h, 0);
  bool any = false;
  for (size_t i = 0; i < keyed.size(); ++i) {
    if (IsKey(d.pixels + 4 * i)) {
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

int NewGraph(int image, int x, int y, int w, int h) {
  for (int i = 0; i < MAX_GRAPHS; ++i) {
    if (Graphs[i].used) continue;
    Graphs[i] = GraphSlot{true, image, x, y, w, h};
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
  s = ImageSlot{};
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

int LoadGraphFromMemory(const void* data, int size) {
  if (!Lib.started || !data || size <= 0) return -1;
  int slot = -1;
  for (int i = 0; i < MAX_IMAGES; ++i) {
    if (!Images[i].used) {
      slot = i;
      break;
    }
  }
  if (slot < 0) {
    ReportOnce("image table full");
    return -1;
  }
  Decoded d;
  if (!DecodeImage(data, size, &d)) return -1;
  ImageSlot img{};
  img.used = true;
  img.width = d.width;
  img.height = d.height;
  bool ok = true;
  if (HasRenderer()) {
    if (ApplyColourKey(d)) {
      img.keyed = MakeTexture(d);
      img.encoded = static_cast<uint8_t*>(malloc(static_cast<size_t>(size)));
      if (img.encoded) {
        memcpy(img.encoded, data, static_cast<size_t>(size));
        img.encodedSize = static_cast<size_t>(size);
      }
      ok = img.keyed != nullptr && img.encoded != nullptr;
    } else {
      img.keyed = img.plain = MakeTexture(d);
      ok = img.keyed != nullptr;
    }
  }
  FreeDecodedImage(&d);
  if (ok) {
    Images[slot] = img;
    int handle = NewGraph(slot, 0, 0, img.width, img.height);
    if (handle > 0) return handle;
  }
  FreeImage(img);
  Images[slot] = ImageSlot{};
  return -1;
}

int LoadGraphFile(const char* path) {
  if (!Lib.started || !path) return -1;
  FILE* f = OpenRegularFile(path);
  if (!f) return -1;
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  bool readError = ferror(f) != 0;
  fclose(f);
  if (readError || bytes.empty() || bytes.size() > 0x7FFFFFFF) return -1;
  return LoadGraphFromMemory(bytes.data(), static_cast<int>(bytes.size()));
}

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
  SDL_Texture* t = transparent ? img.keyed : PlainTexture(img);
  if (!t) return false;
  int* filterState = t == img.keyed ? &img.keyedFilter : &img.plainFilter;
  *out = GraphSource{t, filterState, g->x, g->y, g->w, g->h, img.width, img.height};
  return true;
}

