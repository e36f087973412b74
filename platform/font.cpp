// The default font: VL Gothic through SDL_ttf, drawn with a one-pixel edge.
// Rendered strings are kept in a small cache, since the screens draw the
// same lines every frame.
#include <cstdio>
#include <cstring>
#include <string>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

constexpr const char* FONT_PATH = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";
constexpr int CACHE_SIZE = 256;

struct CachedText {
  bool used;
  uint32_t hash;
  uint32_t colour, edge;
  int edged;
  std::string text;
  SDL_Texture* texture;
  int w, h;
  uint64_t lastUse;
};

TTF_Font* Face = nullptr;
bool TtfOpen = false;
int OpenSize = 0;
CachedText Cache[CACHE_SIZE];
uint64_t UseClock = 0;

void CloseFaces() {
  if (Face) TTF_CloseFont(Face);
  Face = nullptr;
  OpenSize = 0;
}

void ClearCache() {
  for (CachedText& c : Cache) {
    if (c.texture) SDL_DestroyTexture(c.texture);
    c.texture = nullptr;
    c.used = false;
    c.text.clear();
  }
}

bool OpenFaces(int size) {
  if (Face && OpenSize == size) return true;
  CloseFaces();
  ClearCache();
  Face = TTF_OpenFont(FONT_PATH, size);
  if (!Face) {
    ReportOnce("cannot open the default font " "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf");
    CloseFaces();
    return false;
  }
  TTF_SetFontHinting(Face, TTF_HINTING_MONO);
  OpenSize = size;
  return true;
}

SDL_Color ToSdl(uint32_t c) {
  return SDL_Color{static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8), static_cast<Uint8>(c), 255};
}

// Renders a string (with its edge) into a new texture; nullptr on failure.
// The edged default font is drawn without smoothing: every pixel is the
// text colour, the edge colour (any pixel next to the text, diagonals
// included) or empty.
SDL_Texture* RenderText(const char* text, uint32_t colour, uint32_t edge, int edged, int* w, int* h) {
  SDL_Surface* glyphs = TTF_RenderUTF8_Solid(Face, text, ToSdl(colour));
  if (!glyphs) return nullptr;
  const int margin = edged ? 1 : 0;
  const int gw = glyphs->w, gh = glyphs->h;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, gw + 2 * margin, gh + 2 * margin, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Texture* t = nullptr;
  if (out && glyphs->format->BytesPerPixel == 1 && SDL_LockSurface(glyphs) == 0) {
    // A solid rendering holds palette index 0 where there is no text.
    auto ink = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < gw && y < gh && static_cast<const uint8_t*>(glyphs->pixels)[y * glyphs->pitch + x] != 0;
    };
    const uint32_t text32 = 0xFF000000u | colour, edge32 = 0xFF000000u | edge;
    for (int y = 0; y < out->h; ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
      for (int x = 0; x < out->w; ++x) {
        const int gx = x - margin, gy = y - margin;
        uint32_t p = 0;
        if (ink(gx, gy)) {
          p = text32;
        } else if (edged) {
          for (int dy = -1; dy <= 1 && !p; ++dy) {
            for (int dx = -1; dx <= 1 && !p; ++dx) {
              if (ink(gx + dx, gy + dy)) p = edge32;
            }
          }
        }
        row[x] = p;
      }
    }
    SDL_UnlockSurface(glyphs);
    t = SDL_CreateTextureFromSurface(Lib.renderer, out);
    *w = out->w;
    *h = out->h;
  }
  SDL_FreeSurface(glyphs);
  if (out) SDL_FreeSurface(out);
  return t;
}

}  // namespace

bool FontStart() {
  if (!Lib.renderer) return true;
  if (TTF_Init() != 0) {
    ReportOnce("cannot start the font renderer");
    return false;
  }
  TtfOpen = true;
  UseClock = 0;
  // A missing font leaves the texts out but does not stop the game.
  OpenFaces(Lib.fontSize);
  return true;
}

void FontEnd() {
  ClearCache();
  CloseFaces();
  if (TtfOpen) TTF_Quit();
  TtfOpen = false;
}

int SetDefaultFontSize(int size) {
  if (size < 1 || size > 256) return -1;
  Lib.fontSize = size;
  if (TtfOpen) OpenFaces(size);
  return 0;
}

int SetDefaultFontType(int type) {
  Lib.fontEdged = type == 1 ? 1 : 0;
  return 0;
}

int DrawStringDefaultFont(int x, int y, const char* utf8Text, uint32_t colour, uint32_t edgeColour) {
  const int32_t c[3] = {x, y, static_cast<int32_t>(edgeColour)};
  TraceDraw(TRACE_STRING, static_cast<int32_t>(colour), Lib.fontEdged, c, 3, 0.0, 0.0, TraceTextHash(utf8Text));
  if (!utf8Text) return -1;
  if (!HasRenderer() || !utf8Text[0]) return 0;
  if (!Face) return -1;
  colour &= 0xFFFFFF;
  edgeColour &= 0xFFFFFF;
  const int edged = Lib.fontEdged;
  const uint32_t hash = TraceTextHash(utf8Text);
  CachedText* hit = nullptr;
  CachedText* victim = &Cache[0];
  for (CachedText& e : Cache) {
    if (e.used && e.hash == hash && e.colour == colour && e.edged == edged && (!edged || e.edge == edgeColour) &&
        e.text == utf8Text) {
      hit = &e;
      break;
    }
    if (!e.used || (victim->used && e.lastUse < victim->lastUse)) victim = &e;
  }
  if (!hit) {
    int w = 0, h = 0;
    SDL_Texture* t = RenderText(utf8Text, colour, edgeColour, edged, &w, &h);
    if (!t) {
      ReportOnce("cannot render a text");
      return -1;
    }
    if (victim->texture) SDL_DestroyTexture(victim->texture);
    victim->used = true;
    victim->hash = hash;
    victim->colour = colour;
    victim->edge = edgeColour;
    victim->edged = edged;
    victim->text = utf8Text;
    victim->texture = t;
    victim->w = w;
    victim->h = h;
    hit = victim;
  }
  hit->lastUse = ++UseClock;
  if (!PrepareTextTexture(hit->texture)) return -1;
  // The glyphs start at (x, y); the edge reaches one pixel beyond.
  SDL_Rect dst{edged ? x - 1 : x, edged ? y - 1 : y, hit->w, hit->h};
  if (Headless.on) CountFillRect(static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.w), static_cast<float>(dst.h));
  if (SDL_RenderCopy(Lib.renderer, hit->texture, nullptr, &dst) != 0) {
    ReportOnce("cannot draw a text");
    return -1;
  }
  return 0;
}
