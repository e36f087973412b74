// The headless runner: the whole game without a window or a person, on the
// virtual clock, with scripted input. Our determinism check and our speed
// benchmark. `kvrun --help` prints its options (USAGE below).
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
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "battle/script_ops.h"
#include "tools/kvrun/arguments.h"
#include "tools/kvrun/headless_session.h"
#include "tools/bench/stress_scene.h"

namespace hs = headless_session;

namespace {

namespace ta = tool_arguments;

constexpr char USAGE[] = R"(kvrun: the whole game headless, on the virtual clock, with scripted input

  kvrun [options]
Where and how:
  --data DIR            the game's folder (its data files, settings, records); default: current folder
  --trace-only          no renderer: every draw goes to the draw trace only (with the renderer,
                        every frame is presented into the hidden window and finished)
Settings (set after the settings file is read, for this run only; never saved):
  --difficulty D        the DIFFICULTY setting, 0..3
  --fps 60|30           the FRAME RATE setting
  --no-story            the story pictures between areas off
Input (a pump is one window-message pump: one per game frame, more while a pause or a story
picture holds; numbers in decimal or hex, 0x...):
  --key P:BITS          from pump P on, the keyboard's raw bits are BITS; repeatable
  --pad P:BITS          from pump P on, player 2's joypad's raw bits are BITS; repeatable
  --random-input SEED   seeded random input for both players (SEED 1 or more): every button,
                        held and tapped, pauses included
  --quit-at F           the quit combination (Z, X, C, Escape) in game frame F (2 or more), Z alone
                        in the frame before; a game held by a pause or a story picture is let go first
  --frames N            the window closes at pump N (1 or more)
The game (without one of these the program runs from its title menu; one game at a time):
  --new-game C:W[,C:W]  a new game of player 1 and player 2: characters 1..3 (0: that player stays
                        out; one at least plays) with weapons 0..9
  --practice            ... a practice game, of the area --area names
  --area A              the area of the new game (1..5)
  --continue CODE       a game continued with this continue code (1 or more)
  --mission N:C         DEMONIC CHALLENGE mission N (one the challenge offers: 0..47 but 5 and 13)
                        with character 0..2
  --eternal-babel C     eternal babel with character 0..2
  --play FILE           play a replay file as the replay browser does; a file it cannot play (none
                        there, not a regular file, too large for the replay buffer, not a replay, a
                        replay of another version or with a header out of range) is refused, exit 2,
                        before the game starts
  --stress-scene        the enemy stress scene (tools/bench/stress_scene.h) in place of a game, for
                        --frames frames (default 600); a summary line every 60 frames
  --save FILE           after a recorded game, write its replay stream to FILE
  --games N             the recorded game N times over (1..100) in this program, one after the
                        other, each with the live input from its own start (--random-input from its
                        seed, --quit-at by its own frames; --key, --pad and --frames count pumps of
                        the whole run); --digests, --expect, --dump-at and --save are the last
                        game's; the frames are counted for the last game and for all
Output:
  --screenshot P:FILE   write the frame presented last before pump P (1 or more) to FILE (PNG); a
                        run that ends before pump P, or without a renderer, writes none and exits 1
  --digests FILE        write every game frame's digests (state, draw trace, stream consumed) to
                        FILE, with how the run was made and the first frame's state
  --expect FILE         compare every game frame with FILE, a digests file that must hold every
                        frame the run plays; on a difference name the first frame whose state
                        differs and the state entries that differ there, with both values, and
                        exit 3; when the same, say how many frames were compared
  --dump-at F           print the state at the end of game frame F (1 or more: every registry
                        entry, each live pool slot field by field) and stop there
  --dump-file FILE      write that dump to FILE instead
  --help                this text

Prints one digest line per area phase and one at the end (the game state and the draw trace),
the digest of the level data the game was built with (a data change is told from a code
change), then the frames per second reached.
Exit status: 0 done; 1 the run could not do what was asked (start, save, screenshot, dump);
2 the command line or a file it names is refused; 3 the run differs from the --expect file.
)";

[[noreturn]] void Usage(const std::string& message) { ta::RefuseCommandLine("kvrun", message); }

// A file or folder the command line names that the run cannot use.
[[noreturn]] void RefuseFile(const std::string& message) {
  std::fprintf(stderr, "kvrun: %s\n", message.c_str());
  std::exit(2);
}

// A value its option does not take: named with what the option takes.
[[noreturn]] void Refuse(const std::string& option, const char* value, const char* takes) {
  Usage(option + " takes " + takes + ", not \"" + value + "\"");
}

bool ParsePlayers(const std::string& text, PresetPlayer players[2]) {
  players[0] = players[1] = PresetPlayer{0, 0};
  int p = 0;
  std::stringstream parts{text};
  std::string part;
  bool anyone = false;
  while (std::getline(parts, part, ',')) {
    if (p > 1) return false;
    if (!ta::ReadPair(part, 0, 3, 0, 9, players[p].character, players[p].weapon)) return false;
    anyone |= players[p].character != 0;
    p += 1;
  }
  return anyone && !text.empty() && text.back() != ',';
}

std::string Absolute(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char cwd[4096];
  return getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : path;
}

// Loads a replay file into the buffer with the checks the replay browser
// makes (a mission replay's mission number too): the words read, or -1 with
// ReplayLoadError saying why.
int LoadPlayFile(const std::string& path) {
  int words = LoadReplayFile(path.c_str(), false);
  if (words >= 0 && ((ReplayBuffer[REPLAY_GAME_HEADER_WORDS] >> 24) & 0xFF) == 7)
    words = LoadReplayFile(path.c_str(), true);
  return words;
}

// Refuses a --play file the game could not play, before the library starts
// (which takes a second or two): the replay loader's own checks, with the
// buffer and what the loader leaves set as they were, so that the run plays
// as it would have without the check.
void CheckPlayFile(const std::string& path) {
  std::FILE* probe = OpenRegularFile(path.c_str());
  if (probe == nullptr) {
    const int why = errno;
    RefuseFile("cannot read the --play file " + path + ": " +
               (why == ENODEV ? "not a regular file" : std::strerror(why)));
  }
  std::fclose(probe);
  static int32_t kept[REPLAY_BUFFER_WORDS];
  std::copy(ReplayBuffer, ReplayBuffer + REPLAY_BUFFER_WORDS, kept);
  const int32_t keptWords = ReplayRecordedWords;
  const int words = LoadPlayFile(path);
  const std::string why = ReplayLoadError;
  std::copy(kept, kept + REPLAY_BUFFER_WORDS, ReplayBuffer);
  ReplayRecordedWords = keptWords;
  ReplayLoadError = "";
  if (words < 0) RefuseFile("the --play file " + path + " is refused: " + why);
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
  bool newGame = false, practice = false, stress = false, areaGiven = false;
  int gamesChosen = 0;                  // --new-game, --continue, --mission, --eternal-babel, --play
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
    uint64_t pump = 0;
    uint32_t bits = 0;
    if (!ta::ReadPair(v, 0, UINT64_MAX, 0, UINT32_MAX, pump, bits)) Refuse(name, v, "PUMP:BITS");
    // Player 2's joypad is found once the settings are read (device -1).
    o.script.push_back({pump, name == "--key" ? 0 : -1, bits});
  } else if (name == "--quit-at") {
    if (!ta::ReadNumber(v, 2, UINT64_MAX, o.quitAt)) Refuse(name, v, "a game frame of 2 or more");
  } else if (name == "--random-input") {
    if (!ta::ReadNumber(v, 1, UINT64_MAX, o.randomSeed)) Refuse(name, v, "a seed of 1 or more");
  } else if (name == "--frames") {
    if (!ta::ReadNumber(v, 1, UINT64_MAX, o.frames)) Refuse(name, v, "a pump count of 1 or more");
  }
}

void ParseSetting(Options& o, const std::string& name, const char* v) {
  o.settings.push_back(name);
  if (v) o.settings.push_back(v);
  if (name == "--difficulty") {
    if (!ta::ReadNumber(v, 0, 3, o.difficulty)) Refuse(name, v, "0..3");
  } else if (name == "--fps") {
    if (!ta::ReadNumber(v, 30, 60, o.fps) || (o.fps != 60 && o.fps != 30)) Refuse(name, v, "60 or 30");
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
      if (i + 1 >= args.size()) Usage(a + " needs a value");
      return args[++i].c_str();
    };
    auto gameOption = [&](const char* v) {
      o.game.push_back(a);
      if (v) o.game.push_back(v);
    };
    if (a == "--help") {
      std::fputs(USAGE, stdout);
      std::exit(0);
    } else if (a == "--data") o.dataDir = Absolute(value());
    else if (a == "--trace-only") o.render = false;
    else if (IsLiveInput(a)) ParseLiveInput(o, a, value());
    else if (a == "--difficulty" || a == "--fps") ParseSetting(o, a, value());
    else if (a == "--no-story") ParseSetting(o, a, nullptr);
    else if (a == "--new-game") {
      const char* v = value();
      if (!ParsePlayers(v, o.start.players))
        Refuse(a, v, "C:W[,C:W] with characters 0..3 (one at least 1..3) and weapons 0..9");
      o.newGame = true;
      o.gamesChosen += 1;
      gameOption(v);
    } else if (a == "--practice") {
      o.practice = true;
      gameOption(nullptr);
    } else if (a == "--area") {
      const char* v = value();
      if (!ta::ReadNumber(v, 1, 5, o.start.area)) Refuse(a, v, "1..5");
      o.areaGiven = true;
      gameOption(v);
    } else if (a == "--continue") {
      const char* v = value();
      o.start.mode = hs::GameStart::CONTINUE;
      if (!ta::ReadNumber(v, 1, INT32_MAX, o.start.continueCode)) Refuse(a, v, "a continue code of 1 or more");
      o.gamesChosen += 1;
      gameOption(v);
    } else if (a == "--mission") {
      const char* v = value();
      int n = -1, c = 0;
      if (!ta::ReadPair(v, 0, 47, 0, 2, n, c) || !IsMissionNumber(n))
        Refuse(a, v, "N:C, a mission the challenge offers (0..47 but 5 and 13) and a character 0..2");
      o.start.mode = hs::GameStart::MISSION;
      o.start.mission = n;
      o.start.character = c;
      o.gamesChosen += 1;
      gameOption(v);
    } else if (a == "--eternal-babel") {
      const char* v = value();
      o.start.mode = hs::GameStart::ETERNAL_BABEL;
      if (!ta::ReadNumber(v, 0, 2, o.start.character)) Refuse(a, v, "a character 0..2");
      o.gamesChosen += 1;
      gameOption(v);
    } else if (a == "--play") {
      o.playPath = Absolute(value());
      o.gamesChosen += 1;
      o.game.push_back(a);
      o.game.push_back(o.playPath);
    } else if (a == "--stress-scene") {
      o.stress = true;
      gameOption(nullptr);
    } else if (a == "--games") {
      const char* v = value();
      if (!ta::ReadNumber(v, 1, 100, o.games)) Refuse(a, v, "1..100");
      gameOption(v);
    } else if (a == "--save") o.savePath = Absolute(value());
    else if (a == "--screenshot") {
      const std::string v = value();
      const size_t colon = v.find(':');
      if (colon == std::string::npos || colon + 1 == v.size() ||
          !ta::ReadNumber(v.substr(0, colon), 1, UINT64_MAX, o.screenshotAtPump))
        Refuse(a, v.c_str(), "PUMP:FILE with a pump of 1 or more");
      o.screenshotPath = Absolute(v.substr(colon + 1));
    } else if (a == "--digests") o.digestPath = Absolute(value());
    else if (a == "--expect") o.expectPath = Absolute(value());
    else if (a == "--dump-at") {
      const char* v = value();
      if (!ta::ReadNumber(v, 1, UINT64_MAX, o.dumpAt)) Refuse(a, v, "a game frame of 1 or more");
    } else if (a == "--dump-file") o.dumpPath = Absolute(value());
    else Usage("unknown option " + a);
  }
  if (o.newGame && o.practice) o.start.mode = hs::GameStart::PRACTICE;
  const bool records = o.newGame || o.start.mode != hs::GameStart::NORMAL;
  if (o.gamesChosen > 1)
    Usage("one game at a time: --new-game, --continue, --mission, --eternal-babel and --play exclude each other");
  if (o.practice && !o.newGame) Usage("--practice goes with --new-game");
  if (o.areaGiven && !o.newGame) Usage("--area goes with --new-game");
  if (o.stress && (records || !o.playPath.empty())) Usage("--stress-scene runs no game");
  if (o.stress && o.frames == 0) o.frames = 600;
  if (o.games > 1 && !records) Usage("--games goes with a recorded game");
  if (!o.savePath.empty() && !records) Usage("--save goes with a recorded game");
  if (!o.dumpPath.empty() && o.dumpAt == 0) Usage("--dump-file goes with --dump-at");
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
  std::vector<hs::FrameDigest> frames;   // frames 1..endFrame
  std::string firstDump;                 // the state at the end of frame 1
  uint64_t endFrame = 0;
  uint64_t storyFrame = 0;               // the first frame that showed a story picture (0: none)
  bool ended = false;                    // the game ended on its own course
  bool recorded = false;                 // the run recorded its game
};

constexpr char DIGESTS_HEADER[] = "# kvrun digests: one line per game frame (state, draw trace, stream consumed)";

// Reads a digests file as --digests (and the playtest's --save) writes it:
// the header, the run line, one line per game frame numbered from 1 (the
// first followed by its state dump), the first frame with a story picture,
// and the end line, which holds the last frame and how the game ended.
// Empty when the file is one, else what is wrong with it: a file cut short
// has no end line, so it can never pass for a shorter run.
std::string ReadDigestFile(const std::string& path, DigestFile& file) {
  std::ifstream in(path);
  if (!in) return "it cannot be read";
  std::string line;
  uint64_t number = 0;
  bool haveRun = false, haveEnd = false;
  auto at = [&number](const std::string& what) { return "its line " + std::to_string(number) + " " + what; };
  while (std::getline(in, line)) {
    number += 1;
    if (number == 1) {
      if (line.rfind("# kvrun digests", 0) != 0)
        return "it does not begin with the line \"" + std::string(DIGESTS_HEADER) + "\"";
      continue;
    }
    if (haveEnd) return at("follows the end line");
    hs::FrameDigest d;
    if (line.rfind("frame ", 0) == 0) {
      if (!haveRun) return at("comes before the run line");
      if (!hs::ParseFrame(line, d)) return at("is not a frame's digests");
      if (d.frame != file.frames.size() + 1)
        return at("holds frame " + std::to_string(d.frame) + " where frame " + std::to_string(file.frames.size() + 1) +
                  " belongs");
      file.frames.push_back(d);
    } else if (line == "run" || line.rfind("run ", 0) == 0) {
      if (haveRun) return at("is a second run line");
      haveRun = true;
      std::stringstream words(line.substr(3));
      std::string w;
      while (words >> w) file.run.push_back(w);
    } else if (line.rfind("dump ", 0) == 0) {
      if (file.frames.size() != 1) return at("holds a state dump, which only frame 1 has");
      file.firstDump += line.substr(5) + "\n";
    } else if (line.rfind("story ", 0) == 0) {
      if (!tool_arguments::ReadNumber(line.substr(6), 1, file.frames.size(), file.storyFrame))
        return at("names no frame of the file");
    } else if (line.rfind("end ", 0) == 0) {
      const size_t space = line.find(' ', 4);
      const std::string how = space == std::string::npos ? "" : line.substr(space + 1);
      const bool frame = space != std::string::npos &&
                         tool_arguments::ReadNumber(line.substr(4, space - 4), 0, UINT64_MAX, file.endFrame);
      if (!frame || (how != "ended" && how != "closed"))
        return at("is not an end line (end FRAME ended|closed)");
      if (file.endFrame != file.frames.size())
        return at("ends the game at frame " + std::to_string(file.endFrame) + ", but the file holds frames 1.." +
                  std::to_string(file.frames.size()));
      file.ended = how == "ended";
      haveEnd = true;
    } else {
      return at("is not a line of a digests file");
    }
  }
  if (number == 0) return "it is empty";
  if (!haveRun) return "it has no run line";
  if (!haveEnd) return "it is cut short: frames 1.." + std::to_string(file.frames.size()) + " and no end line";
  const Options o = ParseOptions(file.run);
  file.recorded = o.playPath.empty() && (o.newGame || o.start.mode != hs::GameStart::NORMAL);
  return "";
}

// --- comparing with the expected digests -------------------------------------

struct Comparison {
  const DigestFile* expected = nullptr;
  bool tolerateLastFrame = false;   // a playback compared with its recording
  bool closedRecording = false;     // a playback compared with a recording whose window closed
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
// A run that matches says so on `out` (standard output, unless a dump takes it).
bool Report(const Comparison& c, const std::string& expectPath, uint64_t framesRun, bool ended, FILE* out) {
  const DigestFile& e = *c.expected;
  const bool same = c.stateFrame == 0 && c.traceFrame == 0 && c.inputFrame == 0;
  const auto frames = [](uint64_t n) { return static_cast<unsigned long long>(n); };
  if (same) {
    // Every frame the run played has its counterpart in the file, and a
    // game that ended did so where the file's did (or, its window closed,
    // after it). The playback of a recording whose window closed plays the
    // frames the recording never finished: the one whose word the closing
    // left, and the one that finds no word and ends the game.
    const uint64_t unrecorded = c.closedRecording ? 2 : 0;
    if (framesRun > e.endFrame + unrecorded) {
      std::fprintf(stderr, "kvrun: the run played frames 1..%llu, but %s holds frames 1..%llu only\n",
                   frames(framesRun), expectPath.c_str(), frames(e.endFrame));
      return false;
    }
    if (ended && (framesRun < e.endFrame || (e.ended && framesRun != e.endFrame))) {
      std::fprintf(stderr, "kvrun: the game ended at frame %llu, in %s at frame %llu\n", frames(framesRun),
                   expectPath.c_str(), frames(e.endFrame));
      return false;
    }
    const uint64_t compared = std::min(framesRun, e.endFrame);
    std::fprintf(out, "expect: frames 1..%llu the same as in %s (which holds 1..%llu)", frames(compared),
                 expectPath.c_str(), frames(e.endFrame));
    if (framesRun > e.endFrame)
      std::fprintf(out, "; frames %llu..%llu came after its window closed", frames(e.endFrame + 1), frames(framesRun));
    std::fprintf(out, "\n");
    return true;
  }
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
  if (!o.playPath.empty()) CheckPlayFile(o.playPath);

  DigestFile expected;
  if (!o.expectPath.empty()) {
    const std::string wrong = ReadDigestFile(o.expectPath, expected);
    if (!wrong.empty()) {
      std::fprintf(stderr, "kvrun: the --expect file %s is not a digests file kvrun can compare with: %s\n",
                   o.expectPath.c_str(), wrong.c_str());
      return 2;
    }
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
  // With the renderer, every frame is presented and finished as a window
  // shows it: a renderer that is never made to finish (llvmpipe's threads)
  // piles up the frames' work without end.
  session.presentFrames = o.render;
  session.joypads = hs::SESSION_JOYPADS;
  session.stopAtPump = o.frames;
  session.quitAtFrame = o.quitAt;
  session.random.seed = o.randomSeed;
  session.screenshotAtPump = o.screenshotAtPump;
  session.screenshotPath = o.screenshotPath;
  session.dumpAtFrame = o.dumpAt;
  if (o.dumpAt) session.stopAfterFrame = o.dumpAt;

  // The files the run writes are opened before it plays: one that cannot
  // be written is refused at once, not after the game.
  std::ofstream dumpOut;
  if (!o.dumpPath.empty()) {
    dumpOut.open(o.dumpPath);
    if (!dumpOut) RefuseFile("cannot write the --dump-file " + o.dumpPath + ": " + std::strerror(errno));
  }
  std::ofstream digestOut;
  if (!o.digestPath.empty()) {
    digestOut.open(o.digestPath);
    if (!digestOut) RefuseFile("cannot write the --digests file " + o.digestPath + ": " + std::strerror(errno));
    digestOut << DIGESTS_HEADER << "\n" << RepeatLine(o);
  }
  Comparison comparison;
  comparison.expected = &expected;
  comparison.tolerateLastFrame = expected.recorded && expected.ended && !o.playPath.empty();
  comparison.closedRecording = expected.recorded && !expected.ended && !o.playPath.empty();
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

  if (!o.dataDir.empty() && chdir(o.dataDir.c_str()) != 0)
    RefuseFile("cannot enter the --data folder " + o.dataDir + ": " + std::strerror(errno));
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
    // Checked before the start; a file changed since is refused the same way.
    if (LoadPlayFile(o.playPath) < 0) {
      std::fprintf(stderr, "kvrun: the --play file %s is refused: %s\n", o.playPath.c_str(), ReplayLoadError);
      status = 2;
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
    if (!digestOut) {
      std::fprintf(stderr, "kvrun: could not write %s\n", o.digestPath.c_str());
      status = 1;
    }
  }
  if (o.dumpAt) {
    if (dump.empty()) {
      std::fprintf(stderr, "kvrun: the game did not reach frame %llu\n", static_cast<unsigned long long>(o.dumpAt));
      status = 1;
    } else if (dumpOut.is_open()) {
      dumpOut << "# state at the end of game frame " << o.dumpAt << "\n" << dump;
      dumpOut.close();
      if (!dumpOut) {
        std::fprintf(stderr, "kvrun: could not write %s\n", o.dumpPath.c_str());
        status = 1;
      }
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
  if (!o.expectPath.empty() && status == 0 &&
      !Report(comparison, o.expectPath, session.last.frame, session.ended,
              o.dumpAt && o.dumpPath.empty() ? stderr : stdout))
    status = 3;
  return status;
}
