// The games of a headless run that goes through the title's screens, told
// apart and digested frame by frame as the demonstration recorder digests a
// game (tools/kvrun/demo_recorder.h): every game frame's state, its own draws and
// the stream consumed since the game's start. A pump outside a game is one
// at which the stream's cursor has not moved since the pump before (a game
// moves it every frame, and these runs never pause); the trace is cleared
// there and after every game frame. A screen draws its last frame after its
// last pump: the first frame of a game drops what came up to that frame's
// flip (the session must keep the trace's entries). Games start on a whole
// millisecond of the virtual clock, as the recorder starts them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform_internal.h"
#include "shell/replay.h"
#include "tools/kvrun/headless_session.h"

namespace gamesegments {

struct Game {
  uint64_t firstPump = 0;   // the pumps counted when its first frame ended
  uint64_t lastPump = 0;    // ... and its last
  std::vector<headless_session::FrameDigest> frames;
};

struct Watch {
  std::vector<Game> games;
  bool inGame = false;
  int32_t cursorAtLastPump = -1;
  uint64_t pumps = 0;
};
inline Watch Games;

inline void Reset() { Games = Watch{}; }

// Call at every pump, before the input of the next frame is set.
inline void OnPump() {
  Games.pumps += 1;
  if (ReplayCursor == Games.cursorAtLastPump) {
    Games.inGame = false;
    HeadlessTraceClear();
    headless_session::Stream = headless_session::StreamHash{};
    // The frame rate the panel shows is a clock reading, which the clock's
    // phase within its millisecond sways: a screen's last frame flips after
    // its pump, and the game after it starts on a whole millisecond, as a
    // recording starts.
    const uint64_t start = HeadlessClockMicros() + VBLANK_MICROS;
    HeadlessAdvanceMicros((1000 - start % 1000) % 1000);
  }
  Games.cursorAtLastPump = ReplayCursor;
}

// Call at the end of every game frame (the session's onFrame).
inline void OnFrame(const headless_session::FrameDigest& d) {
  headless_session::FrameDigest own = d;
  if (!Games.inGame) {
    Games.inGame = true;
    Games.games.push_back(Game{Games.pumps, Games.pumps, {}});
    // The screen before: its last frame, up to the first flip, when the
    // game's own frame flipped after it.
    const TraceEntry* e = HeadlessTraceEntries();
    const int n = HeadlessTraceCount();
    for (int i = 0; i + 1 < n; i++)
      if (e[i].op == TRACE_FLIP) {
        own.trace = HeadlessTraceDigestFrom(i + 1);
        break;
      }
  }
  Game& game = Games.games.back();
  own.frame = game.frames.size() + 1;
  game.frames.push_back(own);
  game.lastPump = Games.pumps;
  HeadlessTraceClear();
}

// Where a game played differs from its recording: "" when every frame
// compared holds the same state, draws and stream, else the first frame
// that differs and in what. `upTo` limits the frames compared (0: all of
// `played`).
inline std::string FirstDifference(const std::vector<headless_session::FrameDigest>& recorded,
                                   const std::vector<headless_session::FrameDigest>& played, size_t upTo = 0) {
  const size_t n = upTo ? upTo : played.size();
  for (size_t i = 0; i < n; i++) {
    const std::string frame = "frame " + std::to_string(i + 1);
    if (i >= recorded.size() || i >= played.size()) return frame + ": missing";
    const auto& a = recorded[i];
    const auto& b = played[i];
    std::string what;
    if (a.state != b.state) what += " state";
    if (a.trace != b.trace) what += " trace";
    if (a.input != b.input) what += " stream";
    if (!what.empty()) return frame + ":" + what;
  }
  return "";
}

}  // namespace gamesegments
