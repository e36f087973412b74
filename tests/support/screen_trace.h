// What a screen drew, read back from the draw trace frame by frame: the
// bitmap font's glyphs as text and numbers, sprites by id, default-font
// strings, each with the blend it was drawn at.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "shell/bitmap_font.h"
#include "shell/graphics.h"
#include "tests/support/game_folder.h"

namespace screentrace {

using Frame = std::vector<TraceEntry>;

// The draws of every frame since ArmCapture, each taken at the frame's
// message pump (a screen draws before it pumps): Frames[n] holds what was
// drawn before the (n + 1)-th pump.
inline std::vector<Frame> Frames;

inline void CaptureHook(uint64_t pump, void* context) {
  const int n = HeadlessTraceCount();
  const TraceEntry* e = HeadlessTraceEntries();
  Frames.emplace_back(e, e + n);
  HeadlessTraceClear();
  testgame::InputHook(pump, context);
}

// As testgame::ArmInput, keeping every frame's draws.
inline void ArmCapture(testgame::InputScript script, uint64_t closeAtPump = 0) {
  testgame::ArmInput(std::move(script), closeAtPump);
  Frames.clear();
  HeadlessTraceClear();
  HeadlessSetFrameHook(CaptureHook, nullptr);
}

// The last frame drawn before the window pump that read input n.
inline const Frame& FrameAt(size_t pumpIndex) {
  static const Frame none;
  return pumpIndex < Frames.size() ? Frames[pumpIndex] : none;
}

// The sprite id of a library handle, or -1.
inline int SpriteOf(int32_t handle) {
  if (handle <= 0) return -1;
  for (int id = 0; id < SPRITE_IDS; id++)
    if (GraphHandles[id] == handle) return id;
  return -1;
}

struct Sprite {
  int id;
  int x, y;
  int blendMode;
  int alpha;
};

// Every DrawGraph of the frame, by sprite id.
inline std::vector<Sprite> Sprites(const Frame& frame) {
  std::vector<Sprite> out;
  for (const TraceEntry& e : frame) {
    if (e.op != TRACE_GRAPH) continue;
    out.push_back({SpriteOf(e.handle), e.coords[0], e.coords[1], e.blendMode, e.blendStrength});
  }
  return out;
}

inline const Sprite* SpriteAt(const std::vector<Sprite>& sprites, int x, int y, int idFrom, int idTo) {
  for (const Sprite& s : sprites)
    if (s.x == x && s.y == y && s.id >= idFrom && s.id <= idTo) return &s;
  return nullptr;
}

// The glyph drawn at (x, y), or 0.
inline char GlyphAt(const std::vector<Sprite>& sprites, int x, int y) {
  const Sprite* s = SpriteAt(sprites, x, y, 0, FONT_LAST_CODE - FONT_FIRST_CODE);
  return s ? static_cast<char>(s->id + FONT_FIRST_CODE) : 0;
}

// Bitmap-font text from (x, y) on: glyphs 12 pixels apart, a gap of 6 read
// as a space; it ends where no glyph follows.
inline std::string TextAt(const Frame& frame, int x, int y) {
  const std::vector<Sprite> sprites = Sprites(frame);
  std::string text;
  for (;;) {
    if (char c = GlyphAt(sprites, x, y)) {
      text += c;
      x += FONT_ADVANCE;
    } else if (char d = GlyphAt(sprites, x + FONT_SPACE_ADVANCE, y); d && !text.empty()) {
      text += ' ';
      x += FONT_SPACE_ADVANCE;
    } else {
      return text;
    }
  }
}

// The number DrawNumber(x, y, value, cells) shows, as its digits (and a
// leading '?', the cell of the minus sign); "" when none is drawn there.
inline std::string NumberAt(const Frame& frame, int x, int y, int cells) {
  const std::vector<Sprite> sprites = Sprites(frame);
  std::string digits;
  int pen = x + FONT_ADVANCE * cells - 8;
  for (int i = 0; i <= cells; i++, pen -= FONT_ADVANCE) {
    char c = GlyphAt(sprites, pen, y);
    if (!c) break;
    digits.insert(digits.begin(), c);
  }
  return digits;
}

// The blend strength the glyph or sprite at (x, y) was drawn with, or -1.
inline int AlphaAt(const Frame& frame, int x, int y) {
  for (const Sprite& s : Sprites(frame))
    if (s.x == x && s.y == y) return s.blendMode == 0 ? 255 : s.alpha;
  return -1;
}

// Keys of a run of screens: each screen's first frame reads the input after
// `at` pumps, its keys come every other frame from its frame 2 on, and the
// last of them leaves it (then 30 frames of fade). Other stretches (a game
// played back) are added to `at` as they run.
struct Visits {
  std::map<uint64_t, uint32_t> taps;
  uint64_t at = 0;
  void Screen(const std::vector<uint32_t>& keys) {
    for (size_t i = 0; i < keys.size(); i++) taps[at + 1 + 2 * i] = keys[i];
    at += 2 * keys.size() + 29;
  }
};

inline uint32_t TextHash(const char* text) {
  uint32_t h = 2166136261u;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) h = (h ^ *p) * 16777619u;
  return h;
}

// Whether the default font drew this text at (x, y).
inline bool StringAt(const Frame& frame, const char* text, int x, int y) {
  const uint32_t hash = TextHash(text);
  for (const TraceEntry& e : frame)
    if (e.op == TRACE_STRING && e.coords[0] == x && e.coords[1] == y && e.textHash == hash) return true;
  return false;
}

// Whether a picture was stretched over (x1, y1)-(x2, y2).
inline bool StretchedAt(const Frame& frame, int id, int x1, int y1, int x2, int y2) {
  for (const TraceEntry& e : frame)
    if (e.op == TRACE_EXTEND && SpriteOf(e.handle) == id && e.coords[0] == x1 && e.coords[1] == y1 &&
        e.coords[2] == x2 && e.coords[3] == y2)
      return true;
  return false;
}

}  // namespace screentrace
