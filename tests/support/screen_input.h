// Support for the tests of the screens outside a game: a second player's
// pad (joypad 2, player 2's default pad) scripted beside the keyboard, and
// what the last presented frame drew, read back from the draw trace.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform_internal.h"
#include "shell/graphics.h"
#include "tests/support/game_folder.h"

namespace testgame {

// Joypad raw bits: the directions as on the keyboard, button n is 0x10 << n.
// Player 2's default masks read button 0 as SHOT, 1 as MANA ACTION, 2 as BOMB.
constexpr uint32_t PAD_LEFT = 0x2;
constexpr uint32_t PAD_RIGHT = 0x4;
constexpr uint32_t PAD_SHOT = 0x10;
constexpr uint32_t PAD_MANA = 0x20;
constexpr int PLAYER2_DEVICE = 2;
constexpr uint32_t RAW_LEFT = 0x2;
constexpr uint32_t RAW_RIGHT = 0x4;

inline InputScript Pad2Script;

inline void TwoPadHook(uint64_t pump, void* context) {
  InputHook(pump, context);
  HeadlessSetRawInput(PLAYER2_DEVICE, Pad2Script ? Pad2Script(Input.pumps) : 0);
}

// As ArmInput, with player 2's pad scripted too (by the same pump count).
inline void ArmTwoPads(InputScript keyboard, InputScript pad2, uint64_t closeAtPump = 0) {
  ArmInput(std::move(keyboard), closeAtPump);
  Pad2Script = std::move(pad2);
  HeadlessSetRawInput(PLAYER2_DEVICE, Pad2Script ? Pad2Script(0) : 0);
  HeadlessSetFrameHook(TwoPadHook, nullptr);
}

// Scripted frames: frame n + 1 reads frames[n]; nothing after the list.
inline InputScript Frames(std::vector<uint32_t> frames) {
  return [frames = std::move(frames)](uint64_t n) { return n < frames.size() ? frames[n] : 0u; };
}

// The draws of the frame presented last (between the last two flips).
inline std::vector<TraceEntry> LastFrameDraws() {
  const TraceEntry* e = HeadlessTraceEntries();
  int end = HeadlessTraceCount() - 1;
  while (end >= 0 && e[end].op != TRACE_FLIP) end--;
  int begin = end - 1;
  while (begin >= 0 && e[begin].op != TRACE_FLIP) begin--;
  return std::vector<TraceEntry>(e + begin + 1, e + std::max(end, begin + 1));
}

// The draws of every frame presented since the trace was last cleared, one
// list per frame.
inline std::vector<std::vector<TraceEntry>> TraceFrames() {
  std::vector<std::vector<TraceEntry>> frames(1);
  const TraceEntry* e = HeadlessTraceEntries();
  for (int i = 0; i < HeadlessTraceCount(); i++) {
    if (e[i].op == TRACE_FLIP) {
      frames.emplace_back();
    } else {
      frames.back().push_back(e[i]);
    }
  }
  frames.pop_back();   // draws after the last flip were never presented
  return frames;
}

// The bitmap-font glyphs drawn at row y (within `lift` pixels, for wavy
// text) with x in x0..x1, left to right, as characters; a gap wider than a
// glyph becomes one space.
inline std::string FontTextAt(const std::vector<TraceEntry>& draws, int y, int x0 = 0, int x1 = 10000, int lift = 0) {
  std::vector<std::pair<int, char>> glyphs;
  for (const TraceEntry& t : draws) {
    if (t.op != TRACE_GRAPH || t.coords[0] < x0 || t.coords[0] > x1 || std::abs(t.coords[1] - y) > lift) continue;
    for (int k = 0; k < 80; k++) {
      if (GraphHandles[k] != 0 && GraphHandles[k] == t.handle) glyphs.push_back({t.coords[0], static_cast<char>(48 + k)});
    }
  }
  std::sort(glyphs.begin(), glyphs.end());
  std::string text;
  for (size_t i = 0; i < glyphs.size(); i++) {
    if (i > 0 && glyphs[i].first - glyphs[i - 1].first > 12) text += ' ';
    text += glyphs[i].second;
  }
  return text;
}

// Whether a default-font text was drawn at (x, y) in those draws.
inline bool DrewString(const std::vector<TraceEntry>& draws, int x, int y, const char* text) {
  for (const TraceEntry& t : draws) {
    if (t.op == TRACE_STRING && t.coords[0] == x && t.coords[1] == y && t.textHash == TraceTextHash(text)) return true;
  }
  return false;
}

// Whether sprite id was drawn with its top-left (or centre) at (x, y).
inline bool DrewSprite(const std::vector<TraceEntry>& draws, int id, int x, int y) {
  for (const TraceEntry& t : draws) {
    if (t.handle == GraphHandles[id] && t.coords[0] == x && t.coords[1] == y) return true;
  }
  return false;
}

}  // namespace testgame
