// Running the whole game without a person: start-up on the headless library,
// scripted or seeded random input, a game recorded or a replay played
// straight into the game loop, and per-game-frame digests of the state, of
// what was drawn and of the stream consumed. Shared by the headless runner
// (kvrun) and the tests.
//
// Frames: input scripts count window-message pumps (one per game frame, more
// while a pause or a story picture holds the game); digests, dumps and the
// quit are counted in game frames, 1 for a game's first.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "battle/area/area_controller.h"
#include "battle/game_loop.h"
#include "battle/game_start.h"
#include "battle/game_state.h"
#include "battle/object_dispatch.h"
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
#include "shell/input.h"
#include "shell/replay.h"
#include "tools/kvrun/preset_screens.h"

namespace headless_session {

// Raw input of one device from a pump count on (until the next step of the
// same device).
struct InputStep {
  uint64_t fromPump;
  int device;        // 0 keyboard, 1..4 joypads
  uint32_t rawBits;
};

// Raw bits with the default key assignment (keyboard and joypads alike).
constexpr uint32_t RAW_SHOT = 0x10, RAW_MANA = 0x20, RAW_BOMB = 0x40, RAW_FLIP = 0x800, RAW_PAUSE = 0x1000;
// The quit combination: SHOT, MANA ACTION, BOMB and PAUSE (Z, X, C, Escape).
constexpr uint32_t QUIT_COMBINATION_KEYS = RAW_SHOT | RAW_MANA | RAW_BOMB | RAW_PAUSE;
// The joypads the runner's library reports: player 2's among them.
constexpr int SESSION_JOYPADS = 4;

// The digests of one game frame, taken at its end.
struct FrameDigest {
  uint64_t frame;   // game frames since the game began (since the run began outside RecordGame/PlayStream)
  uint64_t state;   // every compared row of the replay state registry
  uint64_t trace;   // every draw since the game began
  uint64_t input;   // the stream words consumed so far
};

// A line of the summary: each area phase's first frame and the game's end.
struct DigestLine {
  std::string what;   // "area 1 phase 1" or "end"
  uint64_t frame;
  uint64_t state;
  uint64_t trace;
};

// Seeded random input: both players, every button, held and tapped, pauses
// included, never the quit combination. Its own generator, never the game's.
struct RandomInput {
  uint64_t seed = 0;   // 0: off
  uint64_t state = 0;
  uint32_t held[2] = {0, 0};      // buttons each player keeps holding
  uint32_t holdLeft[2] = {0, 0};  // pumps until the held buttons change
  uint32_t pauseLeft = 0;         // pumps until a pause is let go
};

struct Session {
  // Input.
  std::vector<InputStep> script;   // applied in pump order
  size_t nextStep = 0;
  RandomInput random;
  uint64_t quitAtFrame = 0;        // game frame that holds the quit combination; 0: none
  // Ends.
  uint64_t stopAtPump = 0;         // the window closes at this pump; 0: never
  uint64_t stopAfterFrame = 0;     // the window closes after this game frame; 0: never
  uint64_t screenshotAtPump = 0;   // 0: none
  std::string screenshotPath;
  bool screenshotWritten = false;
  // Digests.
  bool keepFrames = true;          // keep every frame's digests in `frames`
  bool keepTraceEntries = true;    // keep every draw for HeadlessTraceEntries
  int virtualControllers = 0;      // SDL virtual controllers plugged in at start
  int joypads = 0;                 // joypads read from the injected bits (HeadlessSetRawInput)
  bool presentFrames = false;      // every flip presented and finished (HeadlessOptions)
  bool keepPresentedFrames = false;   // every flip kept for HeadlessReadPixel (so with a screenshot)
  int windowWidth = 640;           // the hidden window a presented frame is scaled into
  int windowHeight = 480;
  // false: no frame's digests are taken (FrameDigest holds the frame number
  // alone), for timings of the game without the runner's own work.
  bool takeDigests = true;
  std::function<void(const FrameDigest&)> onFrame;
  std::vector<FrameDigest> frames;
  std::vector<DigestLine> digests;
  uint64_t dumpAtFrame = 0;        // DumpReplayState at the end of this game frame into `dump`
  std::string dump;
  // Progress.
  uint64_t pumps = 0;
  uint64_t frameCount = 0;
  uint64_t framesAtLastPump = 0;
  int quitStep = 0;                // pumps spent leaving a hold for the quit
  int32_t lastArea = -1;
  int32_t lastPhase = -1;
  FrameDigest last{};
  bool ended = false;              // the game ended on its own course (not by a closing window)
  // The first game frame that showed a story picture (0: none). Story
  // pictures show only while recording: a playback draws other frames from
  // there on (the picture, and the clock readings after its hold).
  uint64_t storyFrame = 0;
};

inline Session* Current = nullptr;

// The replay stream as the game has consumed it, hashed a word at a time up
// to the word at the cursor (a seek back starts over). The header's summary words
// (9..32) are left out: recording fills them in behind the cursor, while a
// replay file holds their final values from the start.
struct StreamHash {
  uint64_t value = 1469598103934665603ull;
  int32_t hashedUpTo = 0;
};
inline StreamHash Stream;

inline uint64_t StreamDigest() {
  // The word at the cursor is this frame's input: consumed too.
  int32_t end = ReplayCursor + 1;
  if (end < 0) end = 0;
  if (end > REPLAY_BUFFER_WORDS) end = REPLAY_BUFFER_WORDS;
  if (end < Stream.hashedUpTo) Stream = StreamHash{};
  for (int32_t i = Stream.hashedUpTo; i < end; i++) {
    if (i >= 9 && i <= 32) continue;
    Stream.value = (Stream.value ^ static_cast<uint32_t>(ReplayBuffer[i])) * 1099511628211ull;
  }
  Stream.hashedUpTo = end;
  return Stream.value;
}

// The state and the stream consumed in one digest.
inline uint64_t GameStateDigest() {
  const uint64_t state = ReplayStateDigest();
  return (state ^ StreamDigest()) * 1099511628211ull + state;
}

// ---------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------

// The device whose raw bits reach player p (0 or 1): the keyboard for an
// input type that reads it, else the joypad the type names.
inline int PlayerDevice(int player) {
  const int32_t type = PlayerInputType(player);
  if (player == 0 && (type & 0x1000) != 0) return 0;
  const int pad = type & 0xF;
  return pad >= 1 && pad <= 4 ? pad : 0;
}

inline uint32_t NextRandom(RandomInput& r) {
  // xorshift64*
  r.state ^= r.state >> 12;
  r.state ^= r.state << 25;
  r.state ^= r.state >> 27;
  return static_cast<uint32_t>((r.state * 2685821657736338717ull) >> 32);
}

// One pump of random input for both players.
inline void ApplyRandomInput(RandomInput& r, bool holding) {
  if (r.state == 0) r.state = r.seed * 0x9E3779B97F4A7C15ull + 1;
  uint32_t bits[2];
  for (int p = 0; p < 2; p++) {
    if (r.holdLeft[p] == 0) {
      const uint32_t pick = NextRandom(r);
      uint32_t held = pick & 0xF;   // directions (opposite ones cancel)
      if ((pick >> 4) % 3 != 0) held |= RAW_SHOT;
      if ((pick >> 6) % 9 == 0) held |= RAW_FLIP;
      if ((pick >> 10) % 7 == 0) held |= RAW_MANA;   // held mana action: charge
      r.held[p] = held;
      r.holdLeft[p] = 1 + (pick >> 16) % 40;
    }
    r.holdLeft[p] -= 1;
    uint32_t b = r.held[p];
    const uint32_t tap = NextRandom(r) % 200;
    if (tap < 3) b |= RAW_MANA;
    else if (tap < 4) b |= RAW_BOMB;
    bits[p] = b;
  }
  // Now and then player 1 pauses, and lets go some pumps later; a pause
  // press is alone on its pad, so the quit combination never forms.
  if (holding) {
    if (r.pauseLeft > 0 && --r.pauseLeft == 0) bits[0] = RAW_PAUSE;
  } else if (NextRandom(r) % 700 == 0) {
    bits[0] = RAW_PAUSE;
    r.pauseLeft = 2 + NextRandom(r) % 30;
  }
  if ((bits[0] & RAW_PAUSE) != 0) bits[0] = RAW_PAUSE;
  HeadlessSetRawInput(PlayerDevice(0), bits[0]);
  HeadlessSetRawInput(PlayerDevice(1), bits[1] & ~RAW_PAUSE);
}

// The quit: SHOT held in the frame before the quit frame, the whole
// combination in it (so PAUSE is never newly pressed and holds nothing). A
// game held by a pause or a story picture, in which no frame would come, is
// let go first: everything released for a pump, then PAUSE and SHOT (each
// ends one of the holds).
inline bool ApplyQuit(Session& s, bool holding) {
  if (s.quitAtFrame == 0 || s.frameCount >= s.quitAtFrame) return false;
  const int device = PlayerDevice(0);
  // A pump during frame k (k - 1 frames ended): its input is frame k + 1's.
  const uint64_t next = s.frameCount + 2;
  if (!holding && next + 1 < s.quitAtFrame) return false;
  if (holding) {
    HeadlessSetRawInput(device, s.quitStep++ % 2 == 0 ? 0 : RAW_PAUSE | RAW_SHOT);
    return true;
  }
  s.quitStep = 0;
  HeadlessSetRawInput(device, next + 1 == s.quitAtFrame ? RAW_SHOT : QUIT_COMBINATION_KEYS);
  return true;
}

// Called at every pump: sets the input of the coming frame.
inline void FrameHook(uint64_t pump, void*) {
  Session* s = Current;
  if (!s) return;
  s->pumps = pump + 1;
  // Two pumps without a game frame between them: a pause or a story
  // picture holds the game.
  const bool holding = s->frameCount > 0 && s->frameCount == s->framesAtLastPump;
  s->framesAtLastPump = s->frameCount;
  while (s->nextStep < s->script.size() && s->script[s->nextStep].fromPump <= pump) {
    const InputStep& step = s->script[s->nextStep++];
    HeadlessSetRawInput(step.device, step.rawBits);
  }
  if (!ApplyQuit(*s, holding) && s->random.seed != 0) ApplyRandomInput(s->random, holding);
  if (s->screenshotAtPump != 0 && pump == s->screenshotAtPump)
    s->screenshotWritten = HeadlessSaveScreenshot(s->screenshotPath.c_str()) == 0;
  if (s->stopAtPump != 0 && pump >= s->stopAtPump) HeadlessRequestClose();
}

// ---------------------------------------------------------------------------
// Digests
// ---------------------------------------------------------------------------

// A story picture shows in this frame.
inline bool ShowsStoryPicture() {
  const int slot = AreaControllerSlot;
  return GameMode != GAME_MODE_ETERNAL_BABEL && slot > 0 && slot < ACTOR_SLOTS &&
         ActorPool.field[CTRL_TYPE][slot] == OBJ_AREA_CONTROLLER && ActorPool.field[CTRL_STORY_PICTURE][slot] > 0;
}

// Called at the end of every game frame.
inline void OnGameFrame() {
  Session* s = Current;
  if (!s) return;
  s->frameCount += 1;
  const FrameDigest d = s->takeDigests
                            ? FrameDigest{s->frameCount, ReplayStateDigest(), HeadlessTraceDigest(), StreamDigest()}
                            : FrameDigest{s->frameCount, 0, 0, 0};
  s->last = d;
  if (s->storyFrame == 0 && ShowsStoryPicture()) s->storyFrame = d.frame;
  if (s->keepFrames) s->frames.push_back(d);
  if (AreaNumber != s->lastArea || AreaPhase != s->lastPhase) {
    s->lastArea = AreaNumber;
    s->lastPhase = AreaPhase;
    char what[64];
    std::snprintf(what, sizeof what, "area %d phase %d", AreaNumber, AreaPhase);
    s->digests.push_back({what, d.frame, d.state, d.trace});
  }
  if (s->onFrame) s->onFrame(d);
  if (s->dumpAtFrame != 0 && d.frame == s->dumpAtFrame) s->dump = DumpReplayState();
  if (s->stopAfterFrame != 0 && d.frame >= s->stopAfterFrame) HeadlessRequestClose();
}

// A game's digests start from nothing: frame numbers, the trace and the
// stream.
inline void BeginGame(Session& s) {
  s.frameCount = 0;
  s.framesAtLastPump = 0;
  s.lastArea = s.lastPhase = -1;
  s.ended = false;
  s.storyFrame = 0;
  Stream = StreamHash{};
  HeadlessTraceClear();
}

inline void EndGame(Session& s, bool closed) {
  s.ended = !closed;
  s.digests.push_back({"end", s.last.frame, s.last.state, s.last.trace});
}

// ---------------------------------------------------------------------------
// Start, games, stop
// ---------------------------------------------------------------------------

// Starts the headless library in the current folder (the game's folder with
// its data files) and loads everything, as the program's start does.
inline bool Start(Session& session, bool render, bool trace) {
  Current = &session;
  HeadlessOptions options;
  options.render = render;
  options.trace = trace;
  options.joypadCount = session.joypads;
  options.keepTraceEntries = session.keepTraceEntries;
  // A kept copy of every presented frame only when a screenshot or the pixels are wanted.
  options.keepPresentedFrames = session.keepPresentedFrames || session.screenshotAtPump != 0;
  // Nobody hears a headless run: the sound's positions move on undecoded.
  options.mixSound = false;
  options.virtualControllers = session.virtualControllers;
  options.presentFrames = session.presentFrames;
  options.windowWidth = session.windowWidth;
  options.windowHeight = session.windowHeight;
  HeadlessStart(options);
  HeadlessSetFrameHook(FrameHook, nullptr);
  GameFrameObserver = OnGameFrame;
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
  GameFrameObserver = nullptr;
  EndDxLib();
  Current = nullptr;
}

// How a recorded game starts: the title's choice and what its screens would
// have chosen.
struct GameStart {
  enum Mode { NORMAL, PRACTICE, CONTINUE, MISSION, ETERNAL_BABEL } mode = NORMAL;
  PresetPlayer players[2] = {{1, 0}, {0, 0}};   // NORMAL and PRACTICE
  int area = 1;                                 // NORMAL: the first area; PRACTICE: the area played
  int32_t continueCode = 0;                     // CONTINUE: the settings' continue code
  int32_t mission = 0;                          // MISSION: the mission number
  int32_t character = 0;                        // MISSION, ETERNAL_BABEL: 0..2
};

// Records a game started as `start` says, the screens around it answered
// beforehand; true unless the window closed.
inline bool RecordGameAs(Session& session, const GameStart& start) {
  const GameScreenTable screens = GameScreens;
  UsePresetScreens();
  ResetForChoice();
  BeginGame(session);
  bool started = false;
  switch (start.mode) {
    case GameStart::NORMAL:
    case GameStart::PRACTICE:
      PresetPlayers[0] = start.players[0];
      PresetPlayers[1] = start.players[1];
      PresetArea = start.area;
      PracticeMode = start.mode == GameStart::PRACTICE;
      AreaNumber = PracticeMode ? 1 : start.area;
      started = StartNormalGame(0);
      break;
    case GameStart::CONTINUE:
      Config.continueCode = start.continueCode;
      AreaNumber = ClampToRange(start.continueCode & 15, 1, 5);
      ContinuesUsed = 1;
      started = StartNormalGame(0);
      break;
    case GameStart::MISSION:
      GameMode = GAME_MODE_CHALLENGE;
      MissionNumber = start.mission;
      ModeCharacter = MissionCharacter = start.character;
      started = StartDemonicChallenge(0);
      break;
    case GameStart::ETERNAL_BABEL:
      GameMode = GAME_MODE_ETERNAL_BABEL;
      MissionNumber = 0;
      ModeCharacter = MissionCharacter = start.character;
      started = StartEternalBabel(0);
      break;
  }
  const bool closed = started ? RunGameLoop(0) : false;
  GameScreens = screens;
  EndGame(session, closed);
  return !closed;
}

// A new normal (or practice) game with the players named, recorded; true
// unless the window closed.
inline bool RecordGame(Session& session, const PresetPlayer players[2], int area, bool practice) {
  GameStart start;
  start.mode = practice ? GameStart::PRACTICE : GameStart::NORMAL;
  start.players[0] = players[0];
  start.players[1] = players[1];
  start.area = area;
  return RecordGameAs(session, start);
}

// Plays the stream loaded into ReplayBuffer as the game plays a replay
// chosen in the replay browser: the area of its first header, a mission's
// number and character from the game header, the game's own replayed-game
// start. Eternal babel, which the game never saves, starts as eternal babel
// with the same words. True unless the window closed.
inline bool PlayStream(Session& session) {
  ResetForChoice();
  BeginGame(session);
  ReplayPlayback = true;
  AreaNumber = (ReplayBuffer[REPLAY_GAME_HEADER_WORDS] >> 24) & 0xFF;
  bool started;
  if (AreaNumber == 7 || AreaNumber == 8) {
    MissionNumber = ReplayBuffer[RH_AREA_STATUS];
    MissionCharacter = ReplayBuffer[RH_AREA_SCORES];
  }
  if (AreaNumber == 8) {
    GameMode = GAME_MODE_ETERNAL_BABEL;
    started = StartEternalBabel(0);
  } else {
    started = StartReplayedGame();
  }
  const bool closed = started ? RunGameLoop(0) : false;
  EndGame(session, closed);
  return !closed;
}

// Writes the recorded stream to a file as the game saves it (words 0 ..
// cursor + 7); a game cut short by a closing window has no end record, and
// its words end with its last frame's.
inline bool SaveStream(const char* path, bool ended = true) {
  const int bytes = ended ? ReplayCursor * 4 + 32 : (ReplayCursor + 1) * 4;
  return WriteWholeFile(path, ReplayBuffer, bytes) == bytes;
}

// ---------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------

inline std::string FormatFrame(const FrameDigest& d) {
  char line[128];
  std::snprintf(line, sizeof line, "frame %llu state %016llx trace %016llx input %016llx\n",
                static_cast<unsigned long long>(d.frame), static_cast<unsigned long long>(d.state),
                static_cast<unsigned long long>(d.trace), static_cast<unsigned long long>(d.input));
  return line;
}

inline bool ParseFrame(const std::string& line, FrameDigest& d) {
  unsigned long long f, s, t, i;
  if (std::sscanf(line.c_str(), "frame %llu state %llx trace %llx input %llx", &f, &s, &t, &i) != 4) return false;
  d = FrameDigest{f, s, t, i};
  return true;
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

// One difference between two dumps ("name = value" lines): a name with its
// value in each (an empty value: the line is missing there).
struct DumpDifference {
  std::string name, expected, actual;
};

// The compared lines (noted ones, starting with "~", are left out) that
// differ, in the order of `expected` then the lines only `actual` has.
inline std::vector<DumpDifference> CompareDumps(const std::string& expected, const std::string& actual) {
  auto parse = [](const std::string& text) {
    std::vector<std::pair<std::string, std::string>> lines;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(start, end - start);
      start = end + 1;
      const size_t eq = line.find(" = ");
      if (eq == std::string::npos || line[0] == '~') continue;
      lines.emplace_back(line.substr(0, eq), line.substr(eq + 3));
    }
    return lines;
  };
  const auto a = parse(expected), b = parse(actual);
  std::vector<DumpDifference> out;
  // Both lists follow the registry's order, pool slots ascending: a merge by
  // position finds the lines one side lacks (a slot live on one side only).
  size_t j = 0;
  std::vector<bool> used(b.size(), false);
  for (const auto& [name, value] : a) {
    size_t k = j;
    while (k < b.size() && b[k].first != name) k++;
    if (k == b.size()) {
      out.push_back({name, value, ""});
      continue;
    }
    used[k] = true;
    if (b[k].second != value) out.push_back({name, value, b[k].second});
    j = k + 1;
  }
  for (size_t k = 0; k < b.size(); k++)
    if (!used[k]) out.push_back({b[k].first, "", b[k].second});
  return out;
}

}  // namespace headless_session
