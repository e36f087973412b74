// The title's six demonstrations (dat/kvdemo01.rpy .. kvdemo06.rpy), played
// by the playtests' skilled player (tools/playtest/playtest_player.h) on the headless
// library and recorded as the game records any game. Each starts as the
// title's table of starts says (DEMO_STARTS): in area 1 a new game, which
// the player plays through the area's last phase and quits as area 2
// begins; in a later area a practice of it (a saved game that starts past
// area 1 is a practice game's, and plays back by practice's rules), which
// ends by itself after its last phase; a mission, played to its end. The
// title's playback ends each in its last phase. The players and the clock
// at the game's start are fixed here, and the player reads the game's state
// alone, so a build always records the same files; they play back only on
// the code that recorded them, so assetgen records them anew whenever the
// build changes (MakeDemos).
//
// The game state never depends on the pictures, sounds or music (only what
// is drawn does): a demonstration recorded without them plays the same with
// any data set.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/game_state.h"
#include "battle/gems.h"
#include "battle/pools.h"
#include "program/startup.h"
#include "shell/config.h"
#include "shell/file_io.h"
#include "shell/frame_pacing.h"
#include "shell/replay.h"
#include "shell/sound.h"
#include "tools/assetgen/made_list.h"
#include "tools/kvrun/headless_session.h"
#include "tools/playtest/playtest_player.h"

namespace demo_recorder {

namespace hs = headless_session;

// Who plays a demonstration (a normal game's players; a mission's character
// is the table's) and the virtual clock at the game's start, in
// milliseconds: every area's seed is the clock at its start.
struct DemoPlan {
  PresetPlayer players[2];
  uint32_t clockMs;
};

// Chosen for what they show: characters 1 and 2 bomb (character 1 with
// three of its matrix orders), character 3's relic brings its familiar,
// kills drop break gems; the second area-1 game has two players, bombs and
// a familiar side by side. Each of these plays its area or mission without
// losing a life and kills its bosses.
inline constexpr DemoPlan PLANS[DEMO_FILES] = {
    {{{1, 0}, {0, 0}}, 20000},   // area 1
    {{{0, 0}, {0, 0}}, 20000},   // mission 7, character 1 (the table's character 0)
    {{{2, 6}, {0, 0}}, 20000},   // area 2
    {{{1, 4}, {3, 7}}, 20000},   // area 1, two players
    {{{0, 0}, {0, 0}}, 20000},   // mission 17, character 2 (the table's character 1)
    {{{1, 5}, {0, 0}}, 20000},   // area 4
};

// The settings the demonstrations are recorded with: the defaults, with
// the story pictures off (a playback never shows them). A replay holds the
// difficulty, lives and auto bomb; the rest are only settings the game's
// state carries, so a test that compares a playback with its recording
// plays it with these.
inline void ApplyDemoSettings() {
  SetDefaultConfig();
  Config.windowed = 1;
  Config.storyDemoOff = 1;
}

// A recorded demonstration: the file's words and what the game showed.
struct Recording {
  std::vector<int32_t> words;              // the stream as the game saves it
  std::vector<hs::FrameDigest> frames;     // with keepDigests: every frame's (trace: its own draws)
  uint64_t gameFrames = 0;
  int32_t lastArea = 0, lastPhase = 0;     // the furthest area and phase played
  uint64_t lastPhaseFrame = 0;             // the first frame of that phase
  int livesLost = 0, bombs = 0;
  int framesWithBomb = 0, framesWithFamiliar = 0, framesWithBreakGems = 0;
  bool ended = false;                      // the game ended on its own course or by the player's quit
};

namespace detail {

struct Driving {
  std::unique_ptr<playtest_player::GoodPlayer> players[2];
  int32_t lastArea = 0;        // a new game's player quits as the area after it begins
  bool quitting = false;
  bool keepDigests = false;
  Recording* out = nullptr;
};
inline Driving* Current = nullptr;

inline void Hook(uint64_t pump, void* context) {
  hs::FrameHook(pump, context);
  Driving* d = Current;
  if (!d || d->quitting) return;
  for (int p = 0; p < 2; p++)
    if (d->players[p]) HeadlessSetRawInput(hs::PlayerDevice(p), playtest_player::GoodInput(*d->players[p]));
}

inline void Watch(Driving& d, const hs::FrameDigest& frame) {
  Recording& r = *d.out;
  r.gameFrames = frame.frame;
  if (d.keepDigests) {
    // The trace of this frame's draws alone: a playback's first frame then
    // holds what the game drew since its start, whatever screen came before.
    r.frames.push_back(frame);
    HeadlessTraceClear();
  }
  if (AreaNumber > d.lastArea && !d.quitting && hs::Current) {
    d.quitting = true;
    hs::Current->quitAtFrame = frame.frame + 3;
  }
  if (AreaNumber <= d.lastArea && (AreaNumber > r.lastArea || (AreaNumber == r.lastArea && AreaPhase > r.lastPhase))) {
    r.lastArea = AreaNumber;
    r.lastPhase = AreaPhase;
    r.lastPhaseFrame = frame.frame;
  }
  r.livesLost = MissCount;   // the game's own counts, from its start
  r.bombs = BombCount + AutoBombCount;
  bool bomb = false, familiar = false, gem = false;
  for (int s = 0; s < ACTOR_SLOTS; s++) {
    bomb |= ActorPool.field[ACTOR_TYPE][s] == OBJ_BOMB;
    familiar |= ActorPool.field[ACTOR_TYPE][s] == OBJ_FAMILIAR;
  }
  for (int s = 0; s < SHOT_SLOTS; s++)
    gem |= ShotPool.field[SHOT_TYPE][s] == OBJ_GEM && ShotPool.field[SHOT_GRAPHIC][s] == GEM_BREAK;
  r.framesWithBomb += bomb;
  r.framesWithFamiliar += familiar;
  r.framesWithBreakGems += gem;
}

// The folder for temporary files: $TMPDIR when it is set, else /tmp.
inline std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && folder[0] != '\0' ? folder : "/tmp";
}

// A scratch folder for one recording, "kv_demo_XXXXXX" in `under`: the game
// writes its settings and records there, never into the data set. The data
// files of `dataFolder` (when given) are linked in: what is drawn depends on
// them.
struct ScratchFolder {
  std::string path, previous;
  bool Enter(const std::string& dataFolder, const std::string& under) {
    std::string pattern = under + "/kv_demo_XXXXXX";
    if (!mkdtemp(pattern.data())) return false;
    path = pattern;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return false;
    previous = cwd;
    if (!dataFolder.empty()) {
      std::error_code e;
      const std::filesystem::path from = std::filesystem::absolute(dataFolder, e);
      for (const auto& entry : std::filesystem::directory_iterator(from, e)) {
        const std::string name = entry.path().filename().string();
        if (name == "dat" || name == "se" || (name.rfind("kvbgm", 0) == 0 && entry.path().extension() == ".ogg"))
          std::filesystem::create_symlink(entry.path(), path + "/" + name, e);
      }
    }
    return chdir(path.c_str()) == 0;
  }
  ~ScratchFolder() {
    if (!previous.empty() && chdir(previous.c_str()) != 0) std::perror("demo_recorder: chdir");
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace detail

// How a recording is made.
struct RecordOptions {
  bool keepDigests = false;   // every game frame's digests, the trace of each its own draws
  std::string dataFolder;     // drawn with these data files (none: without any)
  std::string scratchIn;      // where its scratch folder is made (none: the temporary folder)
};

// Records demonstration n (0..5) as `plan` says, in a scratch folder, the
// headless library started for it and stopped again (none may be running).
// False with a message when the game could not start or did not end.
inline bool Record(int n, const DemoPlan& plan, Recording& out, std::string& error, const RecordOptions& options = {}) {
  out = Recording{};
  if (n < 0 || n >= DEMO_FILES) {
    error = "no demonstration " + std::to_string(n + 1);
    return false;
  }
  const DemoStart& table = DEMO_STARTS[n];
  detail::ScratchFolder scratch;
  if (!scratch.Enter(options.dataFolder, options.scratchIn.empty() ? detail::TemporaryFolder() : options.scratchIn)) {
    error = "cannot make a scratch folder";
    return false;
  }
  hs::GameStart start;
  detail::Driving driving;
  driving.out = &out;
  driving.keepDigests = options.keepDigests;
  if (table.area == 7) {
    start.mode = hs::GameStart::MISSION;
    start.mission = table.mission;
    start.character = table.character;
    driving.lastArea = 99;   // a mission ends by itself
    driving.players[0] = std::make_unique<playtest_player::GoodPlayer>();
  } else {
    // A saved game that starts past area 1 is a practice game's, and plays
    // back by practice's rules: such a demonstration is one.
    start.mode = table.area > 1 ? hs::GameStart::PRACTICE : hs::GameStart::NORMAL;
    start.area = table.area;
    start.players[0] = plan.players[0];
    start.players[1] = plan.players[1];
    driving.lastArea = table.area;
    for (int p = 0; p < 2; p++) {
      if (plan.players[p].character < 1) continue;
      driving.players[p] = std::make_unique<playtest_player::GoodPlayer>();
      driving.players[p]->playerNo = p;
    }
  }

  hs::Session session;
  session.keepFrames = false;
  session.keepTraceEntries = false;
  session.joypads = hs::SESSION_JOYPADS;   // player 2 on a joypad, as the runner plays
  session.onFrame = [&driving](const hs::FrameDigest& d) { detail::Watch(driving, d); };
  // Without a data folder the scratch folder has no data files: the game's
  // line about them tells nothing here.
  std::fflush(stderr);
  const int savedErr = dup(2);
  const int null = open("/dev/null", O_WRONLY);
  if (null >= 0) dup2(null, 2);
  const bool started = hs::Start(session, false, options.keepDigests);
  std::fflush(stderr);
  if (savedErr >= 0) dup2(savedErr, 2);
  if (savedErr >= 0) close(savedErr);
  if (null >= 0) close(null);
  if (!started) {
    error = "the game could not start";
    return false;
  }
  ApplyDemoSettings();
  // The game starts as a demonstration starts, from the title: the pools
  // emptied, the title's music. No continue is offered: a player out of
  // lives ends the game, as in its playback.
  ResetActors();
  ResetObjectPools();
  BlendModeCache = 0;
  FadeTrack = 0;
  PlayMusic(0);
  CreditsLeft = 0;
  const uint64_t target = static_cast<uint64_t>(plan.clockMs) * 1000;
  if (HeadlessClockMicros() < target) HeadlessAdvanceMicros(target - HeadlessClockMicros());
  // As in a fresh program: words the recorder leaves unwritten (one behind
  // each area header) are read as input, so they must not carry an earlier
  // game's.
  std::fill(ReplayBuffer, ReplayBuffer + REPLAY_BUFFER_WORDS, 0);
  detail::Current = &driving;
  HeadlessSetFrameHook(detail::Hook, nullptr);
  const bool ended = hs::RecordGameAs(session, start);
  detail::Current = nullptr;
  out.ended = ended;
  if (ended) {
    // The file as the game saves it: the stream to the end record and the
    // eight words after it.
    const int32_t words = std::min<int32_t>(ReplayCursor + 8, REPLAY_BUFFER_WORDS);
    out.words.assign(ReplayBuffer, ReplayBuffer + words);
  }
  hs::Stop();
  if (!ended) {
    error = "the game did not end";
    return false;
  }
  return true;
}

// Records demonstration n as PLANS says.
inline bool Record(int n, Recording& out, std::string& error, const RecordOptions& options = {}) {
  if (n < 0 || n >= DEMO_FILES) {
    error = "no demonstration " + std::to_string(n + 1);
    return false;
  }
  return Record(n, PLANS[n], out, error, options);
}

inline std::string FileName(int n) {
  char name[32];
  std::snprintf(name, sizeof name, "kvdemo%02d.rpy", n + 1);
  return name;
}

// One line about a recording, as assetgen prints it.
inline std::string Describe(int n, const DemoPlan& plan, const Recording& r) {
  const DemoStart& table = DEMO_STARTS[n];
  char who[96];
  if (table.area == 7) {
    std::snprintf(who, sizeof who, "mission %d, character %d", table.mission, table.character);
  } else {
    const char* game = table.area > 1 ? "practice of area" : "new game from area";
    if (plan.players[1].character > 0) {
      std::snprintf(who, sizeof who, "%s %d, players %d:%d and %d:%d", game, table.area, plan.players[0].character,
                    plan.players[0].weapon, plan.players[1].character, plan.players[1].weapon);
    } else {
      std::snprintf(who, sizeof who, "%s %d, player %d:%d", game, table.area, plan.players[0].character,
                    plan.players[0].weapon);
    }
  }
  char line[256];
  std::snprintf(line, sizeof line,
                "%s: %s; %llu frames to area %d phase %d; lives lost %d, bombs %d; frames with a bomb %d, "
                "a familiar %d, break gems %d; %zu bytes",
                FileName(n).c_str(), who, static_cast<unsigned long long>(r.gameFrames), r.lastArea, r.lastPhase,
                r.livesLost, r.bombs, r.framesWithBomb, r.framesWithFamiliar, r.framesWithBreakGems,
                r.words.size() * 4);
  return line;
}

// --- the demonstrations of a data set ------------------------------------------------

// The list assetgen keeps beside the demonstrations it made (made_list.h):
// the build that made them (a digest of the program's own file) and a
// digest of each file as written. A file whose bytes are not those of a
// line of its name was put there by someone else, and is never overwritten.
constexpr const char* MADE_LIST = "dat/kvdemo.made";

using made_list::Digest;
using made_list::MadeList;

// Whether name (without its folder) is that of a demonstration or of their
// list: a temporary named after one is assetgen's.
inline bool IsDemoFileName(const char* name) {
  if (std::strcmp(name, "kvdemo.made") == 0) return true;
  for (int n = 0; n < DEMO_FILES; n++)
    if (FileName(n) == name) return true;
  return false;
}

// The demonstrations' list of the data set in folder, as it is on disk
// (`note` says so when it could not be read).
inline MadeList ReadDemoList(const std::string& folder, std::string& note) {
  MadeList list;
  list.path = folder + "/" + MADE_LIST;
  list.what = "demonstrations";
  list.withBuild = true;
  made_list::ReadMadeList(list, note);
  return list;
}

// What MakeDemos did with each file.
enum class DemoFate { RECORDED, UP_TO_DATE, SOMEONE_ELSES };

namespace detail {

inline bool WriteAll(int fd, const void* data, size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

inline bool ReadAll(int fd, void* data, size_t size) {
  char* at = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = read(fd, at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The digest of this program's own file: the build.
inline bool DigestOfProgram(uint64_t& digest) {
  const int fd = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  digest = made_list::DIGEST_START;
  uint8_t buffer[65536];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) digest = Digest(buffer, static_cast<size_t>(n), digest);
  close(fd);
  return n == 0;
}

// The scratch of a run of MakeDemos: a folder of its own in the temporary
// folder, "kv_demos.<process id>.XXXXXX", which holds its recordings'
// scratch folders and goes when the run ends. A run stopped partway (its
// recordings end with it) leaves it behind: the next run removes it.
constexpr char RUN_SCRATCH_PREFIX[] = "kv_demos.";

struct RunScratch {
  std::string path;
  ~RunScratch() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  bool Make(std::string& error) {
    std::string pattern = TemporaryFolder() + "/" + RUN_SCRATCH_PREFIX + std::to_string(getpid()) + ".XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      error = "cannot make a scratch folder in " + TemporaryFolder() + ": " + std::strerror(errno);
      return false;
    }
    path = pattern;
    return true;
  }
};

// Removes the scratch that runs of MakeDemos stopped partway left in the
// temporary folder: only a folder of this user named as a run's scratch is,
// of a process that no longer runs.
inline void RemoveStoppedRunsScratch() {
  const std::string temporary = TemporaryFolder();
  DIR* dir = opendir(temporary.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> stopped;
  constexpr size_t PREFIX = sizeof RUN_SCRATCH_PREFIX - 1;
  while (const dirent* entry = readdir(dir)) {
    // kv_demos.<process id>.XXXXXX
    const std::string name = entry->d_name;
    if (name.compare(0, PREFIX, RUN_SCRATCH_PREFIX) != 0) continue;
    const size_t dot = name.find('.', PREFIX);
    if (dot == std::string::npos || dot == PREFIX || dot - PREFIX > 9 || name.size() != dot + 7 ||
        name.find_first_not_of("0123456789", PREFIX) != dot)
      continue;
    const pid_t owner = static_cast<pid_t>(std::strtol(name.c_str() + PREFIX, nullptr, 10));
    if (owner <= 0 || owner == getpid() || kill(owner, 0) == 0 || errno != ESRCH) continue;
    struct stat info;
    const std::string path = temporary + "/" + name;
    if (lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid()) stopped.push_back(path);
  }
  closedir(dir);
  std::error_code ignored;
  for (const std::string& path : stopped) std::filesystem::remove_all(path, ignored);
}

// The largest recording a child hands over.
constexpr uint32_t MAX_RECORDING_BYTES = 64u << 20;

// In a child: records demonstration n and hands the parent, through fd, its
// line for the report and the file's bytes (each after its length). The
// child writes no file: only the parent puts a demonstration in the folder,
// listed as it lands, so that nothing is left there unlisted whenever the
// run is stopped. It ends with the parent (which may be killed alone).
[[noreturn]] inline void RecordInChild(int n, pid_t parent, int fd, const std::string& scratch) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(1);
  Recording r;
  std::string why;
  RecordOptions options;
  options.scratchIn = scratch;
  if (!Record(n, PLANS[n], r, why, options)) {
    std::fprintf(stderr, "assetgen: %s: %s\n", FileName(n).c_str(), why.c_str());
    std::fflush(nullptr);
    _exit(1);
  }
  const std::string line = Describe(n, PLANS[n], r);
  const uint32_t sizes[2] = {static_cast<uint32_t>(line.size()), static_cast<uint32_t>(r.words.size() * 4)};
  const bool handed = sizes[1] <= MAX_RECORDING_BYTES && WriteAll(fd, sizes, sizeof sizes) &&
                      WriteAll(fd, line.data(), line.size()) && WriteAll(fd, r.words.data(), sizes[1]);
  _exit(handed ? 0 : 1);
}

// In the parent: what the child of fd handed over. False when it handed
// over less, or more than a recording can be.
inline bool TakeRecording(int fd, std::string& line, std::vector<uint8_t>& bytes) {
  uint32_t sizes[2];
  if (!ReadAll(fd, sizes, sizeof sizes) || sizes[0] > 4096 || sizes[1] > MAX_RECORDING_BYTES) return false;
  line.resize(sizes[0]);
  bytes.resize(sizes[1]);
  char extra;
  return ReadAll(fd, line.data(), line.size()) && ReadAll(fd, bytes.data(), bytes.size()) && read(fd, &extra, 1) == 0;
}

}  // namespace detail

// Brings the demonstrations of the data set in folder up to this build:
// each file this build did not make is recorded anew, unless it is someone
// else's (its bytes are not those assetgen wrote); missing ones are
// recorded. The recordings run in child processes side by side, each in a
// scratch folder in the temporary folder ($TMPDIR, else /tmp) that goes with
// the run, or with the next run when this one is stopped. Prints a
// line per demonstration into `report` ("demonstrations: up to date" alone
// when every one is this build's own); `notes` gets a line to tell when the
// list could not be read. False with a message when a recording or a write
// failed.
inline bool MakeDemos(const std::string& folder, std::string& report, std::string& notes, std::string& error) {
  report.clear();
  notes.clear();
  uint64_t build = 0;
  if (!detail::DigestOfProgram(build)) {
    error = "cannot read the program's own file";
    return false;
  }
  detail::RemoveStoppedRunsScratch();
  const std::string dat = folder + "/dat";
  if (!made_list::MakeFolder(dat, error)) return false;
  made_list::RemoveLeftovers(dat, IsDemoFileName);
  MadeList list = ReadDemoList(folder, notes);
  DemoFate fate[DEMO_FILES];
  std::vector<int> toRecord;
  for (int n = 0; n < DEMO_FILES; n++) {
    const std::string name = FileName(n);
    uint64_t digest = 0;
    const made_list::Found found = made_list::DigestOfFile(dat + "/" + name, digest);
    const bool ours = found == made_list::Found::FILE && list.Lists(name, digest);
    const bool claim = ours && digest == made_list::CLAIM_DIGEST;   // a run stopped before the file landed
    if (found != made_list::Found::NOTHING && !ours) {
      fate[n] = DemoFate::SOMEONE_ELSES;
      list.Forget(name);
    } else if (ours && !claim && list.build == build) {
      fate[n] = DemoFate::UP_TO_DATE;
    } else {
      fate[n] = DemoFate::RECORDED;
      toRecord.push_back(n);
    }
  }
  if (std::all_of(fate, fate + DEMO_FILES, [](DemoFate f) { return f == DemoFate::UP_TO_DATE; })) {
    report = "demonstrations: up to date\n";
    return true;
  }

  // One child per recording, each handing its recording back through a pipe.
  detail::RunScratch scratch;
  if (!scratch.Make(error)) return false;
  std::fflush(nullptr);
  struct Child {
    int n;
    pid_t pid;
    int fd;
  };
  std::vector<Child> children;
  const pid_t parent = getpid();
  for (int n : toRecord) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
      error = "cannot start a recording";
      break;
    }
    const pid_t pid = fork();
    if (pid == 0) {
      close(pipeEnds[0]);
      detail::RecordInChild(n, parent, pipeEnds[1], scratch.path);
    }
    close(pipeEnds[1]);
    if (pid < 0) {
      close(pipeEnds[0]);
      error = "cannot start a recording";
      break;
    }
    children.push_back({n, pid, pipeEnds[0]});
  }
  // Each recording lands as it comes, the others' too when one failed; after
  // a write failed (a full disk) nothing more is written.
  bool ok = error.empty(), writing = true;
  for (const Child& child : children) {
    std::string line, why;
    std::vector<uint8_t> bytes;
    const bool taken = detail::TakeRecording(child.fd, line, bytes);
    close(child.fd);
    int status = 0;
    const bool ended = waitpid(child.pid, &status, 0) == child.pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!taken || !ended) {
      why = "the recording of " + FileName(child.n) + " failed";
    } else if (writing) {
      switch (made_list::LandFile(dat, FileName(child.n), bytes, list, why)) {
        case made_list::Landed::WRITTEN: report += line + "\n"; break;
        case made_list::Landed::TAKEN: fate[child.n] = DemoFate::SOMEONE_ELSES; break;
        case made_list::Landed::FAILED: writing = false; break;
      }
    }
    if (!why.empty()) {
      ok = false;
      if (error.empty()) error = why;
    }
  }
  for (int n = 0; n < DEMO_FILES; n++) {
    if (fate[n] == DemoFate::UP_TO_DATE) report += FileName(n) + ": up to date\n";
    if (fate[n] == DemoFate::SOMEONE_ELSES) report += FileName(n) + ": not ours, left as it is\n";
  }
  // The build only when every file of ours is this build's, so that the
  // next run records the rest.
  if (!ok) return false;
  if (toRecord.empty()) return true;   // someone else's alone: nothing of ours changed
  list.build = build;
  return made_list::WriteMadeList(list, error);
}

}  // namespace demo_recorder
