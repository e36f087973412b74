// Running the whole game without a person: start-up on the headless library,
// scripted input per frame, a new game or a replay straight into the game
// loop, and digests of the game state and of what was drawn. Shared by the
// headless runner (kvrun) and the tests.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "battle/area_controller.h"
#include "battle/background_state.h"
#include "battle/game_loop.h"
#include "battle/game_start.h"
#include "battle/game_state.h"
#include "battle/object_dispatch.h"
#include "battle/player.h"
#include "battle/pools.h"
#include "battle/replay_state.h"
#include "frontend/screens.h"
#include "frontend/title_menu.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "program/startup.h"
#include "shell/config.h"
#include "shell/file_io.h"
#include "shell/frame_pacing.h"
#include "shell/hiscore.h"
#include "shell/random.h"
#include "shell/replay.h"
#include "tools/preset_screens.h"

namespace headless_session {

// Raw input of one device from a pump count on (until the next step of the
// same device).
struct InputStep {
  uint64_t fromPump;
  int device;        // 0 keyboard, 1..4 joypads
  uint32_t rawBits;
};

// The keyboard bits of the quit combination with the default key masks:
// Z (SHOT), X (MANA ACTION), C (BOMB), Escape (PAUSE).
constexpr uint32_t QUIT_COMBINATION_KEYS = 0x10 | 0x20 | 0x40 | 0x1000;

struct DigestLine {
  std::string what;     // "area 1 phase 1" or "end"
  uint64_t frame;       // pumps so far
  uint64_t state;
  uint64_t trace;
};

struct Session {
  std::vector<InputStep> script;
  size_t nextStep = 0;
  uint64_t stopAtPump = 0;          // 0: never
  uint64_t screenshotAtPump = 0;    // 0: none
  std::string screenshotPath;
  std::vector<DigestLine> digests;
  int32_t lastArea = -1;
  int32_t lastPhase = -1;
  bool inGame = false;
  uint64_t lastState = 0;
  uint64_t lastTrace = 0;
  uint64_t lastPump = 0;
  int virtualControllers = 0;       // SDL virtual controllers plugged in at start
  int joypads = 0;                  // joypads read from the injected bits (HeadlessSetRawInput)
};

// The digest of the game's last frame.
inline void RecordGameEnd(Session& s) {
  s.digests.push_back({"end", s.lastPump, s.lastState, s.lastTrace});
}

inline Session* Current = nullptr;

class Fnv {
 public:
  void Add(const void* data, size_t bytes) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < bytes; i++) {
      h_ ^= p[i];
      h_ *= 1099511628211ull;
    }
  }
  void Add32(int32_t v) { Add(&v, sizeof v); }
  void Add64(uint64_t v) { Add(&v, sizeof v); }
  uint64_t Value() const { return h_; }

 private:
  uint64_t h_ = 1469598103934665603ull;
};

// The replay stream as the game has consumed it, hashed as the cursor
// passes each word (a seek back starts over). The header's summary words
// (9..32) are left out: recording fills them in behind the cursor, while a
// replay file holds their final values from the start.
struct StreamHash {
  uint64_t value = 1469598103934665603ull;
  int32_t hashedUpTo = 0;
};
inline StreamHash Stream;

inline uint64_t StreamDigest() {
  int32_t cursor = ReplayCursor;
  if (cursor < 0) cursor = 0;
  if (cursor > REPLAY_BUFFER_WORDS) cursor = REPLAY_BUFFER_WORDS;
  if (cursor < Stream.hashedUpTo) Stream = StreamHash{};
  for (int32_t i = Stream.hashedUpTo; i < cursor; i++) {
    if (i >= 9 && i <= 32) continue;
    uint32_t w = static_cast<uint32_t>(ReplayBuffer[i]);
    for (int b = 0; b < 4; b++) {
      Stream.value ^= (w >> (8 * b)) & 0xFFu;
      Stream.value *= 1099511628211ull;
    }
  }
  Stream.hashedUpTo = cursor;
  return Stream.value;
}

// Everything a replay must reproduce (the registry of battle/replay_state.cpp)
// and the stream the game has consumed.
inline uint64_t GameStateDigest() {
  Fnv f;
  f.Add64(ReplayStateDigest());
  f.Add64(StreamDigest());
  return f.Value();
}

inline void RecordDigest(const std::string& what, uint64_t frame, uint64_t state) {
  if (!Current) return;
  Current->digests.push_back({what, frame, state, HeadlessTraceDigest()});
}

// Called at every pump: sets the scripted input of the coming frame and notes
// each new area phase.
inline void FrameHook(uint64_t pump, void*) {
  Session* s = Current;
  if (!s) return;
  while (s->nextStep < s->script.size() && s->script[s->nextStep].fromPump <= pump) {
    const InputStep& step = s->script[s->nextStep++];
    HeadlessSetRawInput(step.device, step.rawBits);
  }
  if (s->inGame) {
    // The game's state as of this frame's message pump; the last one taken
    // is the game's end (before the result screen books it).
    s->lastState = GameStateDigest();
    s->lastTrace = HeadlessTraceDigest();
    s->lastPump = pump;
    if (AreaNumber != s->lastArea || AreaPhase != s->lastPhase) {
      s->lastArea = AreaNumber;
      s->lastPhase = AreaPhase;
      char what[64];
      std::snprintf(what, sizeof what, "area %d phase %d", AreaNumber, AreaPhase);
      RecordDigest(what, pump, s->lastState);
    }
  }
  if (s->screenshotAtPump != 0 && pump == s->screenshotAtPump) HeadlessSaveScreenshot(s->screenshotPath.c_str());
  if (s->stopAtPump != 0 && pump >= s->stopAtPump) HeadlessRequestClose();
}

// Starts the headless library in the current folder (the game's folder with
// its data files) and loads everything, as the program's start does.
inline bool Start(Session& session, bool render, bool trace) {
  Current = &session;
  HeadlessOptions options;
  options.render = render;
  options.trace = trace;
  options.joypadCount = session.joypads;
  // A kept copy of every presented frame only when a screenshot is wanted.
  options.keepPresentedFrames = session.screenshotAtPump != 0;
  // Nobody hears a headless run: the sound's positions move on undecoded.
  options.mixSound = false;
  options.virtualControllers = session.virtualControllers;
  HeadlessStart(options);
  HeadlessSetFrameHook(FrameHook, nullptr);
  InitUpdateTable();
  FillGameScreens();
  if (LoadConfig() == -1) return false;
  if (LoadHiscore() == -1) return false;
  TotalTimeClock = GetTimeMilliseconds(0);
  if (InitSystem() == -1) return false;
  RestartRequested = false;
  LastTitleChoice = 0;
  DemoCounter = 0;
  return true;
}

inline void Stop() {
  HeadlessSetFrameHook(nullptr, nullptr);
  EndDxLib();
  Current = nullptr;
}

// A new normal (or practice) game with the players named, recorded; true
// unless the window closed. The game's end is booked without its pages.
inline bool RecordGame(Session& session, const PresetPlayer players[2], int area, bool practice) {
  const GameScreenTable screens = GameScreens;
  UsePresetScreens();
  ResetForChoice();
  PresetPlayers[0] = players[0];
  PresetPlayers[1] = players[1];
  PresetArea = area;
  AreaNumber = practice ? 1 : area;
  PracticeMode = practice;
  session.inGame = true;
  Stream = StreamHash{};
  bool closed = StartNormalGame(0) ? RunGameLoop(0) : false;
  session.inGame = false;
  GameScreens = screens;
  RecordGameEnd(session);
  return !closed;
}

// Plays the stream in ReplayBuffer (already loaded and checked) straight
// into a game; true unless the window closed.
inline bool PlayStream(Session& session, bool mission) {
  ResetForChoice();
  ReplayPlayback = true;
  int32_t marker = ReplayBuffer[REPLAY_GAME_HEADER_WORDS];
  AreaNumber = (marker >> 24) & 0xFF;
  if (mission) {
    GameMode = GAME_MODE_CHALLENGE;
    MissionNumber = ReplayBuffer[RH_AREA_STATUS];
    MissionCharacter = ReplayBuffer[RH_AREA_SCORES];
  }
  session.inGame = true;
  Stream = StreamHash{};
  bool started = mission ? StartDemonicChallenge(0) : StartNormalGame(0);
  bool closed = started ? RunGameLoop(0) : false;
  session.inGame = false;
  RecordGameEnd(session);
  return !closed;
}

// Writes the recorded stream (words 0 .. cursor + 7) to a file.
inline bool SaveStream(const char* path) {
  int bytes = ReplayCursor * 4 + 32;
  return WriteWholeFile(path, ReplayBuffer, bytes) == bytes;
}

inline std::string FormatDigests(const Session& session) {
  std::string out;
  char line[160];
  for (const DigestLine& d : session.digests) {
    std::snprintf(line, sizeof line, "%s frame %llu state %016llx trace %016llx\n", d.what.c_str(),
                  static_cast<unsigned long long>(d.frame), static_cast<unsigned long long>(d.state),
                  static_cast<unsigned long long>(d.trace));
    out += line;
  }
  return out;
}

}  // namespace headless_session
