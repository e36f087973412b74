// The headless runner: the whole game without a window or a person, on the
// virtual clock, with scripted input. Our determinism check and our speed
// benchmark.
//
//   kvrun [options]
//   Where and how:
//     --data DIR            the game's folder (its data files, settings, records); default: current folder
//     --trace-only          no renderer: every draw goes to the draw trace only
//   Settings (set after the settings file is read, for this run only; never saved):
//     --difficulty D        the DIFFICULTY setting, 0..3
//     --fps 60|30           the FRAME RATE setting
//     --no-story            the story pictures between areas off
//   Input (a pump is one window-message pump: one per game frame, more while a pause or a story picture holds):
//     --key P:BITS          from pump P on, the keyboard's raw bits are BITS (hex or decimal); repeatable
//     --pad P:BITS          from pump P on, player 2's joypad's raw bits are BITS; repeatable
//     --random-input SEED   seeded random input for both players: every button, held and tapped, pauses included
//     --quit-at F           the quit combination (Z, X, C, Escape) in game frame F, Z alone in the frame
//                           before; a game held by a pause or a story picture is let go first
//     --frames N            the window closes at pump N
//   The game (without one of these the program runs from its title menu):
//     --new-game C:W[,C:W]  a new game of player characters 1..3 with weapons 0..9
//     --practice            ... a practice game, of the area --area names
//     --area A              the area of the new game (1..5)
//     --continue CODE       a game continued with this continue code (hex or decimal)
//     --mission N:C         DEMONIC CHALLENGE mission N (one the challenge offers: 0..47 but 5 and 13)
//                           with character 0..2
//     --eternal-babel C     eternal babel with character 0..2
//     --play FILE           play a replay file as the replay browser does
//     --stress-scene        the enemy stress scene (tools/bench/stress_scene.h) in place of a game, for
//                           --frames frames (default 600); a summary line every 60 frames
//     --save FILE           after a recorded game, write its replay stream to FILE
//     --games N             the recorded game N times over in this program, one after the other, each
//                           with the live input from its own start (--random-input from its seed,
//                           --quit-at by its own frames; --key, --pad and --frames count pumps of the
//                           whole run); --digests, --expect, --dump-at and --save are the last game's;
//                           the frames are counted for the last game and for all
//   Output:
//     --screenshot P:FILE   write the frame presented last before pump P to FILE (PNG); a run that ends
//                           before pump P, or without a renderer, writes none and exits 1
//     --digests FILE        write every game frame's digests (state, draw trace, stream consumed) to FILE,
//                           with how the run was made and the first frame's state
//     --expect FILE         compare every game frame with FILE; on a difference name the first frame
//                           whose state differs and the state entries that differ there, with both
//                           values, and exit 3
//     --dump-at F           print the state at the end of game frame F (every registry entry, each
//                           live pool slot field by field) and stop there
//     --dump-file FILE      write that dump to FILE instead
//
// Prints one digest line per area phase and one at the end (the game state
// and the draw trace), the digest of the level data the game was built with
// (a data change is told from a code change), then the frames per second reached.
//
// --expect repeats the live input of the run that wrote FILE (its --key, --pad,
// --random-input, --quit-at and --frames) unless the command line gives
// input of its own: pauses and quits are live input, which no stream holds.
// So with its settings (--difficulty, --fps, --no-story), unless the command
// line gives settings of its own: the settings are part of the state, and a
// replay does not hold them.
// A playback compared with its recording may differ in the game's last
// frame only: that frame reads the input word the end record replaced. Story
// pictures show only while recording: a playback's draw trace is compared
// up to the recording's first story picture, its state in every frame.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "battle/script_ops.h"
#include "tools/kvrun/headless_session.h"
#include "tools/bench/stress_scene.h"

namespace hs = headless_session;

namespace {

[[noreturn]] void Usage(const char* message) {
  std::fprintf(stderr, "kvrun: %s (see the top of tools/kvrun/kvrun.cpp)\n", message);
  std::exit(2);
}

uint64_t ParseNumber(const char* text) { return std::strtoull(text, nullptr, 0); }

bool ParsePlayers(const char* text, PresetPlayer players[2]) {
  players[0] = players[1] = PresetPlayer{0, 0};
  int p = 0;
  std::stringstream parts{std::string(text)};
  std::string part;
  while (std::getline(parts, part, ',')) {
    if (p > 1) return false;
    int character = 0, weapon = 0;
    if (std::sscanf(part.c_str(), "%d:%d", &character, &weapon) < 1) return false;
    if (character < 0 || character > 3 || weapon < 0 || weapon > 9) return false;
    players[p++] = PresetPlayer{character, weapon};
  }
  return p > 0;
}

std::string Absolute(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char cwd[4096];
  return getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : path;
}

// The options of a run, as given and as a later run repeats them.
struct Options {
  std::string dataDir;
  bool render = true;
  uint64_t frames = 0;
  std::vector<std::string> liveInput;   // --key/--pad/--random-input/--quit-at/--frames, as given
  std::vector<std::string> settings;    // --difficulty/--fps/--no-story, as given
  int difficulty = -1, fps = 0;         // -1, 0: as the settings file says
  bool noStory = false;
  bool newGame = false, practice = false, stress = false;
  hs::GameStart start;
  std::string playPath, savePath, screenshotPath, digestPath, expectPath, dumpPath;
  uint64_t screenshotAtPump = 0, dumpAt = 0;
  std::vector<hs::InputStep> script;
  uint64_t quitAt = 0, randomSeed = 0;
  int games = 1;                       // recorded games one after the other
  std::vector<std::string> game;       // the options that chose the game, for a repeat
};

void ParseLiveInput(Options& o, const std::string& name, const char* v) {
  o.liveInput.push_back(name);
  o.liveInput.push_back(v);
  if (name == "--key" || name == "--pad") {
    const char* colon = std::strchr(v, ':');
    if (!colon) Usage("--key and --pad take PUMP:BITS");
    // Player 2's joypad is found once the settings are read (device -1).
    o.script.push_back({ParseNumber(v), name == "--key" ? 0 : -1, static_cast<uint32_t>(ParseNumber(colon + 1))});
  } else if (name == "--quit-at") {
    o.quitAt = ParseNumber(v);
    if (o.quitAt < 2) Usage("--quit-at takes a game frame of 2 or more");
  } else if (name == "--random-input") {
    o.randomSeed = ParseNumber(v);
    if (o.randomSeed == 0) Usage("--random-input takes a seed other than 0");
  } else if (name == "--frames") {
    o.frames = ParseNumber(v);
  }
}

void ParseSetting(Options& o, const std::string& name, const char* v) {
  o.settings.push_back(name);
  if (v) o.settings.push_back(v);
  if (name == "--difficulty") {
    o.difficulty = static_cast<int>(ParseNumber(v));
    if (o.difficulty < 0 || o.difficulty > 3) Usage("--difficulty takes 0..3");
  } else if (name == "--fps") {
    o.fps = static_cast<int>(ParseNumber(v));
    if (o.fps != 60 && o.fps != 30) Usage("--fps takes 60 or 30");
  } else if (name == "--no-story") {
    o.noStory = true;
  }
}

// Puts the run's settings in place of the settings file's.
void ApplySettings(const Options& o) {
  if (o.difficulty >= 0) Config.difficulty = o.difficulty;
  if (o.fps != 0) Config.frameRate = o.fps == 30 ? 1 : 0;
  if (o.noStory) Config.storyDemoOff = 1;
}

bool IsLiveInput(const std::string& a) {
  return a == "--key" || a == "--pad" || a == "--random-input" || a == "--quit-at" || a == "--frames";
}

Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  for (size_t i = 0; i < args.size(); i++) {
    const std::string& a = args[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= args.size()) Usage("a value is missing");
      return args[++i].c_str();
    };
    auto gameOption = [&](const char* v) {
      o.game.push_back(a);
      if (v) o.game.push_back(v);
    };
    if (a == "--data") o.dataDir = Absolute(value());
    else if (a == "--trace-only") o.render = false;
    else if (IsLiveInput(a)) ParseLiveInput(o, a, value());
    else if (a == "--difficulty" || a == "--fps") ParseSetting(o, a, value());
    else if (a == "--no-story") ParseSetting(o, a, nullptr);
    else if (a == "--new-game") {
      const char* v = value();
      if (!ParsePlayers(v, o.start.players)) Usage("--new-game takes C:W[,C:W]");
      o.newGame = true;
      gameOption(v);
    } else if (a == "--practice") {
      o.practice = true;
      gameOption(nullptr);
    } else if (a == "--area") {
      const char* v = value();
      o.start.area = static_cast<int>(ParseNumber(v));
      if (o.start.area < 1 || o.start.area > 5) Usage("--area takes 1..5");
      gameOption(v);
    } else if (a == "--continue") {
      const char* v = value();
      o.start.mode = hs::GameStart::CONTINUE;
      o.start.continueCode = static_cast<int32_t>(ParseNumber(v));
      if (o.start.continueCode <= 0) Usage("--continue takes a continue code above 0");
      gameOption(v);
    } else if (a == "--mission") {
      const char* v = value();
      int n = -1, c = 0;
      if (std::sscanf(v, "%d:%d", &n, &c) != 2 || c < 0 || c > 2) Usage("--mission takes N:C");
      if (!IsMissionNumber(n)) Usage("--mission: the challenge offers missions 0..47 but 5 and 13");
      o.start.mode = hs::GameStart::MISSION;
      o.start.mission = n;
      o.start.character = c;
      gameOption(v);
    } else if (a == "--eternal-babel") {
      const char* v = value();
      o.start.mode = hs::GameStart::ETERNAL_BABEL;
      o.start.character = static_cast<int32_t>(ParseNumber(v));
      if (o.start.character < 0 || o.start.character > 2) Usage("--eternal-babel takes a character 0..2");
      gameOption(v);
    } else if (a == "--play") {
      o.playPath = Absolute(value());
      o.game.push_back(a);
      o.game.push_back(o.playPath);
    } else if (a == "--stress-scene") {
      o.stress = true;
      gameOption(nullptr);
    } else if (a == "--games") {
      const char* v = value();
      o.games = static_cast<int>(ParseNumber(v));
      if (o.games < 1 || o.games > 100) Usage("--games takes 1..100");
      gameOption(v);
    } else if (a == "--save") o.savePath = Absolute(value());
    else if (a == "--screenshot") {
      const char* v = value();
      const char* colon = std::strchr(v, ':');
      if (!colon) Usage("--screenshot takes PUMP:FILE");
      o.screenshotAtPump = ParseNumber(v);
      o.screenshotPath = Absolute(colon + 1);
    } else if (a == "--digests") o.digestPath = Absolute(value());
    else if (a == "--expect") o.expectPath = Absolute(value());
    else if (a == "--dump-at") o.dumpAt = ParseNumber(value());
    else if (a == "--dump-file") o.dumpPath = Absolute(value());
    else Usage(("unknown option " + a).c_str());
  }
  if (o.newGame && o.practice) o.start.mode = hs::GameStart::PRACTICE;
  const bool records = o.newGame || o.start.mode != hs::GameStart::NORMAL;
  if (o.practice && !o.newGame) Usage("--practice goes with --new-game");
  if (records && !o.playPath.empty()) Usage("a recorded game and --play exclude each other");
  if (o.stress && (records || !o.playPath.empty())) Usage("--stress-scene runs no game");
  if (o.stress && o.frames == 0) o.frames = 600;
  if (o.games > 1 && !records) Usage("--games goes with a recorded game");
  if (o.screenshotAtPump != 0 && !o.render) Usage("--screenshot needs the renderer (not --trace-only)");
  return o;
}

// The arguments that repeat a run: where, the game and its live input.
std::string RepeatLine(const Options& o) {
  std::string line = "run";
  auto add = [&line](const std::string& a) { line += " " + a; };
  if (!o.dataDir.empty()) {
    add("--data");
    add(o.dataDir);
  }
  if (!o.render) add("--trace-only");
  for (const std::string& a : o.settings) add(a);
  for (const std::string& a : o.game) add(a);
  for (const std::string& a : o.liveInput) add(a);
  return line + "\n";
}

// --- the digests file --------------------------------------------------------

struct DigestFile {
  std::vector<std::string> run;          // the arguments of the run that wrote it
  std::vector<hs::FrameDigest> frames;
  std::string firstDump;                 // the state at the end of frame 1
  uint64_t endFrame = 0;
  uint64_t storyFrame = 0;               // the first frame that showed a story picture (0: none)
  bool ended = false;                    // the game ended on its own course
  bool recorded = false;                 // the run recorded its game
};

bool ReadDigestFile(const std::string& path, DigestFile& file) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    hs::FrameDigest d;
    if (hs::ParseFrame(line, d)) {
      file.frames.push_back(d);
    } else if (line.rfind("run", 0) == 0) {
      std::stringstream words(line.substr(3));
      std::string w;
      while (words >> w) file.run.push_back(w);
    } else if (line.rfind("dump ", 0) == 0) {
      file.firstDump += line.substr(5) + "\n";
    } else if (line.rfind("story ", 0) == 0) {
      file.storyFrame = std::strtoull(line.c_str() + 6, nullptr, 10);
    } else if (line.rfind("end ", 0) == 0) {
      char how[32] = {};
      unsigned long long f = 0;
      if (std::sscanf(line.c_str(), "end %llu %31s", &f, how) == 2) {
        file.endFrame = f;
        file.ended = !std::strcmp(how, "ended");
      }
    }
  }
  const Options o = ParseOptions(file.run);
  file.recorded = o.playPath.empty() && (o.newGame || o.start.mode != hs::GameStart::NORMAL);
  return true;
}

// --- comparing with the expected digests -------------------------------------

struct Comparison {
  const DigestFile* expected = nullptr;
  bool tolerateLastFrame = false;   // a playback compared with its recording
  uint64_t traceUntil = 0;          // traces compared only in frames before this one (0: in all)
  uint64_t stateFrame = 0, traceFrame = 0, inputFrame = 0;   // first differing frames, 0 none
  uint64_t compared = 0;
  std::string actualDump;           // this run's state at stateFrame
};

void CompareFrame(Comparison& c, const hs::FrameDigest& d) {
  const std::vector<hs::FrameDigest>& frames = c.expected->frames;
  if (d.frame == 0 || d.frame > frames.size()) return;
  const hs::FrameDigest& e = frames[d.frame - 1];
  if (c.tolerateLastFrame && d.frame == c.expected->endFrame) return;
  c.compared = d.frame;
  if (c.inputFrame == 0 && e.input != d.input) c.inputFrame = d.frame;
  if (c.traceFrame == 0 && (c.traceUntil == 0 || d.frame < c.traceUntil) && e.trace != d.trace) c.traceFrame = d.frame;
  if (c.stateFrame == 0 && e.state != d.state) {
    c.stateFrame = d.frame;
    c.actualDump = DumpReplayState();
    HeadlessRequestClose();   // the rest of the run tells nothing more
  }
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Repeats the run that wrote the digests up to frame F in a process of its
// own and takes its state there. Empty when that run cannot be repeated here
// (its digests up to F come out different: another build or other files).
std::string RepeatExpectedRun(const DigestFile& expected, uint64_t frame, std::string& why) {
  char dumpPath[] = "/tmp/kvrun_dump_XXXXXX";
  char digestPath[] = "/tmp/kvrun_digests_XXXXXX";
  const int a = mkstemp(dumpPath), b = mkstemp(digestPath);
  if (a < 0 || b < 0) {
    why = "no temporary file";
    return "";
  }
  close(a);
  close(b);
  std::vector<std::string> args = {"kvrun", "--trace-only"};
  for (const std::string& a : expected.run)
    if (a != "--trace-only") args.push_back(a);
  for (const std::string& extra : {std::string("--dump-at"), std::to_string(frame), std::string("--dump-file"),
                                   std::string(dumpPath), std::string("--digests"), std::string(digestPath)})
    args.push_back(extra);
  std::vector<char*> argv;
  for (std::string& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 1);
      dup2(null, 2);
    }
    execv("/proc/self/exe", argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    why = "it did not run to the end";
  } else {
    DigestFile again;
    ReadDigestFile(digestPath, again);
    why.clear();
    for (uint64_t f = 1; f <= frame && why.empty(); f++) {
      const hs::FrameDigest& e = expected.frames[f - 1];
      if (f > again.frames.size()) {
        why = "it ended before frame " + std::to_string(f);
      } else if (again.frames[f - 1].state != e.state || again.frames[f - 1].input != e.input) {
        why = "its frame " + std::to_string(f) + " differs from the file";
      }
    }
  }
  std::string dump = why.empty() ? ReadText(dumpPath) : "";
  unlink(dumpPath);
  unlink(digestPath);
  return dump;
}

// Prints what differs; true when the run matches the expected digests.
bool Report(const Comparison& c, const std::string& expectPath, uint64_t framesRun, bool ended) {
  const DigestFile& e = *c.expected;
  bool same = c.stateFrame == 0 && c.traceFrame == 0 && c.inputFrame == 0;
  if (same && c.stateFrame == 0 && e.ended && ended) {
    // Both games ended on their own course: at the same frame.
    if (framesRun != e.endFrame) {
      std::fprintf(stderr, "kvrun: the game ended at frame %llu, in %s at frame %llu\n",
                   static_cast<unsigned long long>(framesRun), expectPath.c_str(),
                   static_cast<unsigned long long>(e.endFrame));
      return false;
    }
  }
  if (same) return true;
  std::fprintf(stderr, "kvrun: the run differs from %s\n", expectPath.c_str());
  if (c.traceUntil)
    std::fprintf(stderr, "  draw trace: compared up to frame %llu (the recording showed a story picture from there)\n",
                 static_cast<unsigned long long>(c.traceUntil - 1));
  if (c.inputFrame) std::fprintf(stderr, "  stream consumed: first differs at frame %llu\n", static_cast<unsigned long long>(c.inputFrame));
  if (c.traceFrame) std::fprintf(stderr, "  draw trace: first differs at frame %llu\n", static_cast<unsigned long long>(c.traceFrame));
  if (!c.stateFrame) {
    std::fprintf(stderr, "  state: the same in every frame compared (1..%llu)\n", static_cast<unsigned long long>(c.compared));
    return false;
  }
  std::fprintf(stderr, "  state: first differs at frame %llu\n", static_cast<unsigned long long>(c.stateFrame));
  std::string expectedDump, why;
  if (c.stateFrame == 1 && !e.firstDump.empty()) {
    expectedDump = e.firstDump;
  } else {
    expectedDump = RepeatExpectedRun(e, c.stateFrame, why);
  }
  if (expectedDump.empty()) {
    std::string run;
    for (const std::string& a : e.run) run += " " + a;
    std::fprintf(stderr,
                 "  the run that wrote %s cannot be repeated here (%s); its state at frame %llu comes from\n"
                 "  the build that wrote the file:  kvrun%s --dump-at %llu\n",
                 expectPath.c_str(), why.c_str(), static_cast<unsigned long long>(c.stateFrame), run.c_str(),
                 static_cast<unsigned long long>(c.stateFrame));
    return false;
  }
  const std::vector<hs::DumpDifference> diffs = hs::CompareDumps(expectedDump, c.actualDump);
  std::fprintf(stderr, "  entries that differ at frame %llu (expected, this run):\n",
               static_cast<unsigned long long>(c.stateFrame));
  // An array's elements after its first few are counted, not listed.
  constexpr size_t SHOWN = 60, PER_ARRAY = 3;
  size_t shown = 0;
  std::string array;
  size_t inArray = 0, hidden = 0;
  auto closeArray = [&]() {
    if (hidden > 0) std::fprintf(stderr, "    ... and %zu more of %s\n", hidden, array.c_str());
    hidden = 0;
  };
  for (const hs::DumpDifference& d : diffs) {
    const bool element = !d.name.empty() && d.name.back() == ']';
    const std::string base = element ? d.name.substr(0, d.name.rfind('[')) : d.name;
    if (base != array) {
      closeArray();
      array = base;
      inArray = 0;
    }
    if (element && ++inArray > PER_ARRAY) {
      hidden += 1;
      continue;
    }
    if (++shown > SHOWN) continue;
    std::fprintf(stderr, "    %s: %s, %s\n", d.name.c_str(), d.expected.empty() ? "(none)" : d.expected.c_str(),
                 d.actual.empty() ? "(none)" : d.actual.c_str());
  }
  closeArray();
  if (shown > SHOWN) std::fprintf(stderr, "    ... and %zu more entries\n", shown - SHOWN);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  Options o = ParseOptions(args);

  DigestFile expected;
  if (!o.expectPath.empty()) {
    if (!ReadDigestFile(o.expectPath, expected)) Usage("cannot read the --expect file");
    // Live input is not in the stream: repeat that of the run that wrote the file.
    const Options before = ParseOptions(expected.run);
    if (o.liveInput.empty()) {
      for (size_t i = 0; i + 1 < before.liveInput.size(); i += 2)
        ParseLiveInput(o, before.liveInput[i], before.liveInput[i + 1].c_str());
    }
    // So are the settings it was made with.
    if (o.settings.empty()) {
      for (size_t i = 0; i < before.settings.size(); ++i) {
        const std::string& name = before.settings[i];
        const bool takesValue = name != "--no-story";
        ParseSetting(o, name, takesValue && i + 1 < before.settings.size() ? before.settings[++i].c_str() : nullptr);
      }
    }
  }

  hs::Session session;
  session.keepFrames = false;
  session.keepTraceEntries = false;
  session.joypads = hs::SESSION_JOYPADS;
  session.stopAtPump = o.frames;
  session.quitAtFrame = o.quitAt;
  session.random.seed = o.randomSeed;
  session.screenshotAtPump = o.screenshotAtPump;
  session.screenshotPath = o.screenshotPath;
  session.dumpAtFrame = o.dumpAt;
  if (o.dumpAt) session.stopAfterFrame = o.dumpAt;

  std::ofstream digestOut;
  if (!o.digestPath.empty()) {
    digestOut.open(o.digestPath);
    if (!digestOut) Usage("cannot write the --digests file");
    digestOut << "# kvrun digests: one line per game frame (state, draw trace, stream consumed)\n" << RepeatLine(o);
  }
  Comparison comparison;
  comparison.expected = &expected;
  comparison.tolerateLastFrame = expected.recorded && expected.ended && !o.playPath.empty();
  if (expected.recorded && !o.playPath.empty()) comparison.traceUntil = expected.storyFrame;
  bool lastGame = true;   // the game whose digests count
  session.onFrame = [&](const hs::FrameDigest& d) {
    if (!lastGame) return;
    if (digestOut.is_open()) {
      digestOut << hs::FormatFrame(d);
      if (d.frame == 1) {
        std::stringstream dump(DumpReplayState());
        std::string line;
        while (std::getline(dump, line)) digestOut << "dump " << line << "\n";
      }
    }
    if (!o.expectPath.empty()) CompareFrame(comparison, d);
  };

  if (!o.dataDir.empty() && chdir(o.dataDir.c_str()) != 0) Usage("cannot enter the --data folder");
  if (!hs::Start(session, o.render, true)) {
    std::fprintf(stderr, "kvrun: the game could not start\n");
    return 1;
  }
  ApplySettings(o);
  // Player 2's joypad: the one of player 2's input type in these settings.
  for (hs::InputStep& step : o.script)
    if (step.device < 0) step.device = hs::PlayerDevice(1);
  std::stable_sort(o.script.begin(), o.script.end(),
                   [](const hs::InputStep& x, const hs::InputStep& y) { return x.fromPump < y.fromPump; });
  session.script = o.script;

  auto begin = std::chrono::steady_clock::now();
  const uint64_t framesBefore = GameFrames;
  uint64_t allGamesFrames = 0;   // --games: the frames of every game
  int status = 0;
  const bool records = o.newGame || o.start.mode != hs::GameStart::NORMAL;
  if (o.stress) {
    hs::BeginGame(session);
    session.stopAtPump = 0;
    stress_scene::Start(1);
    for (uint64_t f = 1; f <= o.frames; ++f) {
      stress_scene::Frame();
      GameFrames += 1;
      hs::OnGameFrame();
      if (f % 60 == 0) {
        const stress_scene::Counts c = stress_scene::Count();
        char what[96];
        std::snprintf(what, sizeof what, "stress frame %llu: %d bullets, %d lasers", static_cast<unsigned long long>(f),
                      c.bullets, c.lasers);
        session.digests.push_back({what, f, session.last.state, session.last.trace});
      }
      if (ProcessWindowMessages() == -1) break;
      FlipScreen();
    }
    hs::EndGame(session, IsWindowClosing());
  } else if (records) {
    bool finished = true;
    allGamesFrames = 0;
    const uint64_t firstGameMicros = HeadlessClockMicros();
    for (int g = 1; g <= o.games && finished; ++g) {
      // Every game begins with the run's live input afresh, and at the point
      // of the virtual clock's second where the first began, as a program's
      // only game begins: the frame rate the panel shows is a clock reading.
      lastGame = g == o.games;
      const uint64_t since = HeadlessClockMicros() - firstGameMicros;
      HeadlessAdvanceMicros((1000000 - since % 1000000) % 1000000);
      session.random = hs::RandomInput{};
      session.random.seed = o.randomSeed;
      session.quitStep = 0;
      for (int device = 0; device <= hs::SESSION_JOYPADS; ++device) HeadlessSetRawInput(device, 0);
      session.dumpAtFrame = lastGame ? o.dumpAt : 0;
      session.stopAfterFrame = lastGame ? o.dumpAt : 0;
      session.digests.clear();
      finished = hs::RecordGameAs(session, o.start);
      allGamesFrames += session.frameCount;
    }
    if (!o.savePath.empty() && !hs::SaveStream(o.savePath.c_str(), finished)) {
      std::fprintf(stderr, "kvrun: could not write %s\n", o.savePath.c_str());
      status = 1;
    }
  } else if (!o.playPath.empty()) {
    int words = LoadReplayFile(o.playPath.c_str(), false);
    if (words >= 0 && ((ReplayBuffer[REPLAY_GAME_HEADER_WORDS] >> 24) & 0xFF) == 7)
      words = LoadReplayFile(o.playPath.c_str(), true);
    if (words < 0) {
      std::fprintf(stderr, "kvrun: %s refused: %s\n", o.playPath.c_str(), ReplayLoadError);
      status = 1;
    } else {
      hs::PlayStream(session);
    }
  } else {
    hs::BeginGame(session);
    RunTitleLoop();
    hs::EndGame(session, IsWindowClosing());
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  const uint64_t gameFrames = static_cast<uint64_t>(GameFrames) - framesBefore;
  const std::string dump = session.dump;
  hs::Stop();

  if (digestOut.is_open()) {
    if (session.storyFrame) digestOut << "story " << session.storyFrame << "\n";
    digestOut << "end " << session.last.frame << (session.ended ? " ended" : " closed") << "\n";
    digestOut.close();
  }
  if (o.dumpAt) {
    if (dump.empty()) {
      std::fprintf(stderr, "kvrun: the game did not reach frame %llu\n", static_cast<unsigned long long>(o.dumpAt));
      status = 1;
    } else if (!o.dumpPath.empty()) {
      std::ofstream(o.dumpPath) << "# state at the end of game frame " << o.dumpAt << "\n" << dump;
    } else {
      std::printf("# state at the end of game frame %llu\n%s", static_cast<unsigned long long>(o.dumpAt), dump.c_str());
    }
  }
  if (!o.dumpAt || !o.dumpPath.empty()) {
    std::fputs(hs::FormatDigests(session).c_str(), stdout);
    std::printf("level data %016llx\n", static_cast<unsigned long long>(LevelDataDigest));
    if (o.games > 1) {
      std::printf("games %d: game frames %llu in the last, %llu in all\n", o.games,
                  static_cast<unsigned long long>(gameFrames), static_cast<unsigned long long>(allGamesFrames));
    }
    const uint64_t framesTimed = o.games > 1 ? allGamesFrames : gameFrames;
    if (seconds > 0 && framesTimed > 0) {
      std::printf("game frames %llu in %.3f s: %.0f frames per second\n", static_cast<unsigned long long>(framesTimed),
                  seconds, framesTimed / seconds);
    }
  }
  if (o.screenshotAtPump != 0 && !session.screenshotWritten) {
    if (session.pumps <= o.screenshotAtPump) {
      std::fprintf(stderr, "kvrun: no screenshot: the run ended after %llu pumps, before pump %llu\n",
                   static_cast<unsigned long long>(session.pumps), static_cast<unsigned long long>(o.screenshotAtPump));
    } else {
      std::fprintf(stderr, "kvrun: could not write the screenshot %s\n", o.screenshotPath.c_str());
    }
    status = 1;
  }
  if (!o.expectPath.empty() && status == 0 && !Report(comparison, o.expectPath, session.last.frame, session.ended))
    status = 3;
  return status;
}
