// The program's entry point: the title loop's dispatch and per-choice reset,
// CONTINUE's starting area, the attract demonstrations in turn, a closing
// window ending every repetition, and the program's start and end.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "battle/game_loop.h"
#include "battle/game_start.h"
#include "battle/game_state.h"
#include "frontend/screens.h"
#include "frontend/title_menu.h"
#include "platform/platform_internal.h"
#include "program/startup.h"
#include "shell/config.h"
#include "shell/input.h"
#include "shell/loading_screen.h"
#include "shell/replay.h"
#include "support/game_folder.h"
#include "support/test_files.h"
#include "tools/kvrun/virtual_display.h"

namespace {

using namespace testgame;

// A title visit confirmed in its frame 2 lasts 31 frames.
constexpr uint64_t CONFIRMED_VISIT = 31;
// A visit opened after a game or another choice: MANA ACTION in frame 2 and
// SHOT in frame 4 leave by QUIT GAME after 33 frames.
void AddQuitGameChoice(std::map<uint64_t, uint32_t>& taps, uint64_t base) {
  taps[base + 1] = RAW_MANA;
  taps[base + 3] = RAW_SHOT;
}
constexpr uint64_t QUIT_VISIT = 33;

class EntryPoint : public GameFolder {
 protected:
  void SetUp() override {
    GameFolder::SetUp();
    StartGame();
    UsePresetScreens();
    PadBits = 0;
    DemoCounter = 0;
    PresetPlayers[0] = PresetPlayers[1] = PresetPlayer{0, 0};
  }

  // The per-game flags as a finished mode may leave them, each off its
  // fresh value, for the title loop's reset to clear (or not).
  static void DirtyPerGameFlags() {
    PracticeMode = ReplayPlayback = AttractDemo = true;
    WorldRunning = false;
    ContinuesUsed = 3;
    GameMode = GAME_MODE_ETERNAL_BABEL;
    MissionNumber = 5;
    TimeStop = ImpactPause = DestructionHeat = 9;
  }

  // Records a short game ended by the quit combination in its frame 4 and
  // saves its stream as demonstration file `number`.
  void RecordDemo(int number, int area, int character, int weapon, int mission = -1) {
    UsePresetScreens();
    ResetForChoice();
    PresetPlayers[0] = PresetPlayer{character, weapon};
    std::map<uint64_t, uint32_t> taps;
    AddQuit(taps, 0, 4);
    ArmInput(Taps(taps));
    bool started;
    if (mission >= 0) {
      GameMode = GAME_MODE_CHALLENGE;
      MissionNumber = mission;
      ModeCharacter = character - 1;
      started = StartDemonicChallenge(0);
    } else {
      AreaNumber = area;
      started = StartNormalGame(0);
    }
    ASSERT_TRUE(started);
    ASSERT_FALSE(RunGameLoop(0));
    char path[64];
    std::snprintf(path, sizeof path, "dat/kvdemo%02d.rpy", number);
    ASSERT_TRUE(headless_session::SaveStream(path));
    PresetPlayers[0] = PresetPlayer{0, 0};
    ArmInput(nullptr);
  }
};

TEST_F(EntryPoint, QuitLeavesBeforeTheReset) {
  DirtyPerGameFlags();
  LastTitleChoice = TITLE_QUIT_GAME;
  ArmInput(Taps({{1, RAW_SHOT}}));
  RunTitleLoop();
  EXPECT_EQ(PumpsSinceArm(), CONFIRMED_VISIT);
  EXPECT_TRUE(PracticeMode && ReplayPlayback && AttractDemo);
  EXPECT_FALSE(WorldRunning);
  EXPECT_EQ(ContinuesUsed, 3);
  EXPECT_EQ(GameMode, GAME_MODE_ETERNAL_BABEL);
  EXPECT_EQ(MissionNumber, 5);
  EXPECT_EQ(TimeStop + ImpactPause + DestructionHeat, 27);
}

TEST_F(EntryPoint, ScreenChoicesRunWithTheResetApplied) {
  const struct {
    int choice;
    uint64_t visit;   // pumps of the screen
  } cases[] = {
      {TITLE_RESULT, 31},   // left by SHOT in its frame 2
      {TITLE_CONFIG, QUIT_VISIT},   // left as the title is: MANA ACTION goes to EXIT, SHOT leaves
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice);
    DirtyPerGameFlags();
    LastTitleChoice = c.choice;
    std::map<uint64_t, uint32_t> taps{{1, RAW_SHOT}};
    if (c.choice == TITLE_RESULT) taps[CONFIRMED_VISIT + 1] = RAW_SHOT;
    if (c.choice == TITLE_CONFIG) AddQuitGameChoice(taps, CONFIRMED_VISIT);
    AddQuitGameChoice(taps, CONFIRMED_VISIT + c.visit);
    ArmInput(Taps(taps), 1000);
    RunTitleLoop();
    // the screen is left and the title comes back
    EXPECT_EQ(PumpsSinceArm(), CONFIRMED_VISIT + c.visit + QUIT_VISIT);
    EXPECT_FALSE(PracticeMode || ReplayPlayback || AttractDemo);
    EXPECT_TRUE(WorldRunning);
    EXPECT_EQ(ContinuesUsed, 0);
    EXPECT_EQ(GameMode, GAME_MODE_NORMAL);
    EXPECT_EQ(MissionNumber, -1);
    EXPECT_EQ(TimeStop + ImpactPause + DestructionHeat, 0);
  }
}

TEST_F(EntryPoint, ContinueStartsAtTheStoredAreaWithinOneToFive) {
  const struct {
    int32_t code;
    int32_t area;
    int32_t weapon;   // player 1's weapon in the recorded game header
  } cases[] = {
      {0x0000, 1, 8},   // no continue data: the entry screen names the players, area 1
      {0x0020, 1, 1},   // area bits 0
      {0x0023, 3, 1},
      {0x0025, 5, 1},
      {0x0026, 5, 1},   // area bits 6..15
      {0x002F, 5, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    Config.continueCode = c.code;
    PresetPlayers[0] = PresetPlayer{3, 8};
    LastTitleChoice = TITLE_CONTINUE;
    std::map<uint64_t, uint32_t> taps{{1, RAW_SHOT}};
    AddQuit(taps, CONFIRMED_VISIT, 4);
    AddQuitGameChoice(taps, CONFIRMED_VISIT + 4);
    ArmInput(Taps(taps));
    RunTitleLoop();
    EXPECT_EQ(PumpsSinceArm(), CONFIRMED_VISIT + 4 + QUIT_VISIT);
    EXPECT_EQ(AreaNumber, c.area);
    EXPECT_EQ(ContinuesUsed, 1);
    EXPECT_EQ(ReplayBuffer[RH_PLAYER1_WEAPON], c.weapon);
    EXPECT_EQ(ReplayBuffer[REPLAY_GAME_HEADER_WORDS], AreaMarker(c.area));
  }
}

TEST_F(EntryPoint, DemonstrationsPlayInTurnAndAMissingOneIsSkipped) {
  RecordDemo(1, 1, 1, 0);
  RecordDemo(2, 7, 1, 0, 30);
  RecordDemo(4, 1, 1, 3);
  RecordDemo(5, 7, 2, 0, 40);
  RecordDemo(6, 4, 3, 9);
  std::filesystem::remove("dat/kvdemo03.rpy");
  const struct {
    bool plays;
    int32_t area;
    int32_t mission;     // -1: a normal game
    int32_t character;   // of the mission
    int32_t weapon;      // of a normal game's player 1, from the file
  } visits[] = {
      {true, 1, -1, 0, 0},  {true, 7, 7, 0, 0},    {false, 0, 0, 0, 0}, {true, 1, -1, 0, 3},
      {true, 7, 17, 1, 0},  {true, 4, -1, 0, 9},   {true, 1, -1, 0, 0},
  };
  for (int i = 0; i < 7; i++) {
    SCOPED_TRACE(i);
    ResetForChoice();
    GameFrames = -1;
    EXPECT_FALSE(RunAttractDemo());
    EXPECT_EQ(DemoCounter, (i + 1) % 6);
    if (!visits[i].plays) {
      EXPECT_EQ(GameFrames, -1);   // no game started
      continue;
    }
    EXPECT_EQ(GameFrames, 4);   // played to the recorded quit
    EXPECT_TRUE(ReplayPlayback && AttractDemo);
    EXPECT_EQ(AreaNumber, visits[i].area);
    if (visits[i].mission >= 0) {
      EXPECT_EQ(GameMode, GAME_MODE_CHALLENGE);
      EXPECT_EQ(MissionNumber, visits[i].mission);
      EXPECT_EQ(MissionCharacter, visits[i].character);
    } else {
      EXPECT_EQ(GameMode, GAME_MODE_NORMAL);
      EXPECT_EQ(ReplayBuffer[RH_PLAYER1_WEAPON], visits[i].weapon);
    }
  }
}

TEST_F(EntryPoint, EmptyDemonstrationFileIsSkipped) {
  ASSERT_TRUE(testfiles::WriteFileBytes("dat/kvdemo01.rpy", ""));
  GameFrames = -1;
  EXPECT_FALSE(RunAttractDemo());
  EXPECT_EQ(GameFrames, -1);
  EXPECT_EQ(DemoCounter, 1);
}

TEST_F(EntryPoint, IdleTitleDispatchesTheNextDemonstration) {
  RecordDemo(1, 1, 1, 0);
  std::map<uint64_t, uint32_t> taps;
  constexpr uint64_t IDLE_VISIT = 2015;
  AddQuitGameChoice(taps, IDLE_VISIT + 4);
  ArmInput(Taps(taps));
  RunTitleLoop();
  EXPECT_EQ(PumpsSinceArm(), IDLE_VISIT + 4 + QUIT_VISIT);
  EXPECT_EQ(DemoCounter, 1);
  EXPECT_TRUE(AttractDemo && ReplayPlayback);   // QUIT GAME leaves them as the demonstration set them
}

TEST_F(EntryPoint, ClosingWindowEndsThePracticeRepetition) {
  LastTitleChoice = TITLE_PRACTICE;
  PresetPlayers[0] = PresetPlayer{1, 2};
  PresetArea = 3;
  std::map<uint64_t, uint32_t> taps{{1, RAW_SHOT}};
  AddQuit(taps, CONFIRMED_VISIT, 4);   // the first practice game quits; the next one starts at once
  ArmInput(Taps(taps), CONFIRMED_VISIT + 4 + 5);
  RunTitleLoop();
  EXPECT_EQ(PumpsSinceArm(), CONFIRMED_VISIT + 4 + 5);
  EXPECT_TRUE(PracticeMode);
  EXPECT_EQ(AreaNumber, 3);
  EXPECT_EQ(GameFrames, 4);   // the second game, closed in its frame 5 before that frame counts
}

TEST_F(EntryPoint, ClosingWindowOnTheTitleEndsTheLoop) {
  // The title reports the closing window as the attract choice; with or
  // without a demonstration to play, the loop ends.
  for (bool withDemo : {false, true}) {
    SCOPED_TRACE(withDemo);
    StopGame();
    StartGame();
    if (withDemo) RecordDemo(DemoCounter + 1, 1, 1, 0);
    ArmInput(nullptr, 3);
    RunTitleLoop();
    EXPECT_EQ(PumpsSinceArm(), 3u);
  }
}

TEST_F(EntryPoint, ProgramStartsToItsTitleAndEndsOnQuit) {
  StopGame();
  std::filesystem::remove("kvconfig.cfg");
  std::filesystem::remove("kvhiscore.dat");
  HeadlessOptions options;
  options.render = false;
  HeadlessStart(options);
  ArmInput(Taps({{1, RAW_MANA}, {3, RAW_SHOT}}));
  EXPECT_EQ(WinMain(), 0);
  EXPECT_EQ(PumpsSinceArm(), QUIT_VISIT);
  // the first run answered the question and wrote its settings and records
  EXPECT_EQ(std::filesystem::file_size("kvconfig.cfg"), 192u);
  EXPECT_EQ(std::filesystem::file_size("kvhiscore.dat"), 37888u);
  HeadlessSetFrameHook(nullptr, nullptr);
}

// Saves killed while they wrote leave their temporaries behind; the start
// removes those of processes that no longer run (and of its own process,
// which restarts keep), never what a link at such a name points to, and
// nothing else.
TEST_F(EntryPoint, StartRemovesTheTemporariesOfSavesCutShort) {
  StopGame();
  const pid_t ended = fork();   // a process id that no longer runs
  ASSERT_GE(ended, 0);
  if (ended == 0) _exit(0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  const std::string gone = std::to_string(ended), running = std::to_string(getppid()),
                    self = std::to_string(getpid());
  std::filesystem::create_directory("replay");
  testfiles::WriteFileBytes("victim.txt", "someone else's file");
  const struct {
    std::string name;
    bool removed;
  } cases[] = {
      {"kvhiscore.dat." + gone + ".tmp", true},
      {"kvconfig.cfg." + gone + ".tmp", true},
      {"replay/kvrpy001.rpy." + gone + ".tmp", true},
      {"replay/kvrpy999.rpy." + self + ".tmp", true},
      {"kvhiscore.dat." + running + ".tmp", false},    // its save may be under way
      {"replay/kvrpy002.rpy." + running + ".tmp", false},
      {"notes.txt." + gone + ".tmp", false},           // not a name the game saves
      {"replay/kvrpy1000.rpy." + gone + ".tmp", false},
      {"kvconfig.cfg.x" + gone + ".tmp", false},
      {"kvconfig.cfg." + gone + ".tmp.bak", false},
      {"replay/kvhiscore.dat." + gone + ".tmp", false},
  };
  for (const auto& c : cases) testfiles::WriteFileBytes(c.name, "half a save");
  const std::string link = "replay/kvrpy003.rpy." + gone + ".tmp", folder = "replay/kvrpy004.rpy." + gone + ".tmp";
  ASSERT_EQ(symlink("../victim.txt", link.c_str()), 0);
  std::filesystem::create_directory(folder);
  HeadlessOptions options;
  options.render = false;
  HeadlessStart(options);
  ArmInput(Taps({{1, RAW_MANA}, {3, RAW_SHOT}}));
  EXPECT_EQ(WinMain(), 0);
  HeadlessSetFrameHook(nullptr, nullptr);
  for (const auto& c : cases) EXPECT_EQ(std::filesystem::exists(c.name), !c.removed) << c.name;
  EXPECT_FALSE(std::filesystem::is_symlink(link));
  EXPECT_EQ(testfiles::ReadFileBytes("victim.txt").size(), 19u);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

// A second game started in the folder of one that runs is refused, saying
// why, before it reads or writes anything: each would write back the
// settings and records it loaded, losing what the other saved. Once the
// first has ended, a game starts there again.
TEST_F(EntryPoint, ASecondGameInTheSameFolderIsRefused) {
  StopGame();
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  // The first game holds at its title until the second has tried.
  const pid_t first = testfiles::StartChild(60, [&] {
    HeadlessOptions options;
    options.render = false;
    HeadlessStart(options);
    ArmInput([&](uint64_t pumps) -> uint32_t {
      if (pumps == 1) {
        char byte = 1;
        if (write(ready[1], &byte, 1) != 1 || read(go[0], &byte, 1) != 1) _exit(20);
      }
      return pumps == 2 ? RAW_MANA : pumps == 4 ? RAW_SHOT : 0;
    });
    return WinMain() == 0 ? 0 : 1;
  });
  ASSERT_GT(first, 0);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the first game did not reach its title";
  const std::vector<char> settings = testfiles::ReadFileBytes("kvconfig.cfg");
  const std::vector<char> records = testfiles::ReadFileBytes("kvhiscore.dat");
  HeadlessOptions options;
  options.render = false;
  HeadlessStart(options);
  ArmInput(Taps({{1, RAW_MANA}, {3, RAW_SHOT}}));
  testing::internal::CaptureStderr();
  const int second = WinMain();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(second, -1);
  EXPECT_EQ(PumpsSinceArm(), 0u);
  EXPECT_NE(said.find("ズぎゅｰン: Kestravan is already running in this folder (" +
                      std::filesystem::current_path().string() + ")."),
            std::string::npos)
      << said;
  EXPECT_EQ(testfiles::ReadFileBytes("kvconfig.cfg"), settings);
  EXPECT_EQ(testfiles::ReadFileBytes("kvhiscore.dat"), records);
  ASSERT_EQ(write(go[1], &byte, 1), 1);
  const testfiles::ChildEnd firstEnd = testfiles::WaitForChild(first);
  EXPECT_TRUE(firstEnd.Exited(0)) << firstEnd;
  for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
  // The folder is free again.
  HeadlessStart(options);
  ArmInput(Taps({{1, RAW_MANA}, {3, RAW_SHOT}}));
  EXPECT_EQ(WinMain(), 0);
  HeadlessSetFrameHook(nullptr, nullptr);
}

// What /proc tells of a process: its parent and whether it has ended
// (gone, or a zombie nobody reaped).
struct ProcessView {
  pid_t parent = 0;
  bool ended = true;
};

ProcessView ViewProcess(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return {};
  // "pid (name) state parent ...": the name may hold anything, up to the last ')'.
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return {};
  std::istringstream rest(line.substr(close + 1));
  char state = 'X';
  pid_t parent = 0;
  rest >> state >> parent;
  return {parent, state == 'Z' || state == 'X'};
}

// A live child process of `parent`, or -1.
pid_t ChildOf(pid_t parent) {
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return -1;
  pid_t found = -1;
  while (dirent* entry = readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    if (pid <= 0) continue;
    const ProcessView view = ViewProcess(pid);
    if (!view.ended && view.parent == parent) {
      found = pid;
      break;
    }
  }
  closedir(proc);
  return found;
}

int SocketsOf(pid_t pid) {
  int sockets = 0;
  std::error_code error;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    std::error_code unreadable;
    if (std::filesystem::read_symlink(fd.path(), unreadable).string().rfind("socket:", 0) == 0) sockets += 1;
  }
  return sockets;
}

// Waits up to `seconds` for what `done` tells.
bool WaitFor(double seconds, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// On X11, SDL shows a box from a child process of the game. A game ended
// while its box shows (killed at its first-run question, or a refused
// second game ended by the system) takes its box with it, and leaves its
// folder free: a game started there next plays. Each game runs in a child
// process on a virtual X server of the test's own.
TEST_F(EntryPoint, AGameEndedWhileItsBoxShowsLeavesNeitherBoxNorLock) {
  if (!kvrun::VirtualDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed";
  StopGame();
  kvrun::VirtualDisplay display;
  ASSERT_TRUE(display.Start(800, 600));
  const struct {
    const char* what;
    bool folderTaken;   // another game holds the folder: the box says the game is refused
    int signal;
  } cases[] = {
      {"killed at its first-run question", false, SIGKILL},
      {"refused, ended by SIGTERM", true, SIGTERM},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("kvconfig.cfg");
    if (c.folderTaken) {
      ASSERT_EQ(ClaimWorkingFolder(), 1);
    }
    const pid_t game = testfiles::StartChild(30, [&] {
      const int quiet = open("/dev/null", O_WRONLY);
      if (quiet >= 0) dup2(quiet, 2);
      Headless = HeadlessState{};
      setenv("DISPLAY", display.name.c_str(), 1);
      unsetenv("WAYLAND_DISPLAY");
      unsetenv("SDL_VIDEODRIVER");
      return WinMain() == -1 ? 100 : 101;
    });
    ASSERT_GT(game, 0);
    // The box shows once its process speaks to the X server.
    pid_t box = -1;
    const bool showing = WaitFor(20, [&] {
      box = ChildOf(game);
      return box > 0 && SocketsOf(box) > SocketsOf(game);
    });
    EXPECT_TRUE(showing) << "no box showed";
    kill(game, c.signal);
    const testfiles::ChildEnd end = testfiles::WaitForChild(game);
    EXPECT_EQ(end.signal, c.signal) << end;
    if (box > 0) {
      EXPECT_TRUE(WaitFor(10, [&] { return ViewProcess(box).ended; })) << "the box outlived its game";
      if (!ViewProcess(box).ended) kill(box, SIGKILL);
    }
    if (c.folderTaken) {
      ReleaseWorkingFolder();
      continue;
    }
    // The folder is free: a game started there plays.
    HeadlessOptions options;
    options.render = false;
    HeadlessStart(options);
    ArmInput(Taps({{1, RAW_MANA}, {3, RAW_SHOT}}));
    testing::internal::CaptureStderr();
    EXPECT_EQ(WinMain(), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    HeadlessSetFrameHook(nullptr, nullptr);
    EXPECT_EQ(said.find("already running"), std::string::npos) << said;
  }
}

// A records file that cannot be made ends the start with the program's
// failure exit, saying which file and why.
TEST_F(EntryPoint, ProgramEndsSayingWhyWhenNoRecordsFileCanBeMade) {
  StopGame();
  std::filesystem::remove("kvhiscore.dat");
  std::filesystem::create_directory(testfiles::SaveTemporaryOf("kvhiscore.dat"));
  HeadlessOptions options;
  options.render = false;
  HeadlessStart(options);
  testing::internal::CaptureStderr();
  EXPECT_EQ(WinMain(), -1);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("\"kvhiscore.dat\" cannot be created: Is a directory"), std::string::npos) << said;
  EXPECT_FALSE(std::filesystem::exists("kvhiscore.dat"));
}

// With no display to show the window on, a normal run (not headless) does
// not play on unseen: it says why on standard error, where no box can show
// the start-up failure message, and ends with -1. Nobody saw the first-run
// question either: no settings file answers it, so the next start asks.
// Standard error holds the game's own lines alone: no display library
// complains of a display that is plainly not there. Each start runs in a
// child process; one that plays on is ended by its alarm.
TEST(ProgramStart, WithoutADisplayItSaysSoAndEnds) {
  const struct {
    const char* named;    // SDL_VIDEODRIVER, or none
    const char* driver;   // the driver the start ends on
  } cases[] = {{nullptr, "offscreen"}, {"offscreen", "offscreen"}, {"dummy", "dummy"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named ? c.named : "no driver named");
    if (c.named == nullptr) {
      // SDL tries a direct-rendering card without any display server.
      bool card = false;
      for (int n = 0; n < 8 && !card; n++) {
        const int fd = open(("/dev/dri/card" + std::to_string(n)).c_str(), O_RDWR | O_CLOEXEC);
        card = fd >= 0;
        if (fd >= 0) close(fd);
      }
      if (card) {
        std::printf("skipped: this machine has a graphics card SDL may show on without X or Wayland\n");
        continue;
      }
    }
    const std::string folder = testfiles::MakeTempFolder("kv_nodisplay_");
    ASSERT_FALSE(folder.empty());
    const std::string errors = folder + "/stderr.txt";
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      alarm(60);
      const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || dup2(fd, 2) < 0 || chdir(folder.c_str()) != 0) _exit(126);
      Headless = HeadlessState{};
      for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_RUNTIME_DIR"})
        unsetenv(variable);
      if (c.named != nullptr) setenv("SDL_VIDEODRIVER", c.named, 1);
      else unsetenv("SDL_VIDEODRIVER");
      const int result = WinMain();
      std::fflush(nullptr);
      _exit(result == -1 ? 100 : 101);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "the start did not end: signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : 0, 100);   // WinMain gave -1
    const std::vector<char> bytes = testfiles::ReadFileBytes(errors);
    const std::string said(bytes.begin(), bytes.end());
    // The folder holds none of the data files, but the start ends before it
    // loads anything: what is missing is told once the loading is over.
    std::vector<std::string> lines;
    std::istringstream in(said);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u) << said;
    EXPECT_EQ(lines[0], std::string("game library: no display to show the window on (video driver \"") + c.driver + "\")");
    EXPECT_EQ(lines[1], "ズぎゅｰン: だいれくとえっくすのしょきかにしっぱいしましたぁ");
    EXPECT_EQ(said.back(), '\n');
    EXPECT_FALSE(std::filesystem::exists(folder + "/kvconfig.cfg"));
    testfiles::RemoveFolder(folder);
  }
}

// A quit asked for while the start loads (SIGTERM here, as a session's end
// sends it; the window's close box is read the same way) ends the program
// within moments, wherever the loading is: among the first pictures, while
// the cells are cut, at the story pictures, among the sounds, in the closing
// pause. It ends as a closed window ends it: WinMain gives 0, the library
// is ended, the folder's claim let go, the settings and records whole and
// no temporary left behind. Each start opens a real window on a virtual X
// server of the test's own, in a child process (ended by its alarm when it
// still runs after a minute); without Xvfb the test is skipped.
class LoadingQuit : public GameFolder {
 protected:
  // The words of a settings file as the game reads them; none when it
  // cannot read them.
  static std::vector<int32_t> SettingsIn(const std::string& path) {
    const std::vector<char> bytes = testfiles::ReadFileBytes(path);
    if (ReadConfigBytes(bytes.data(), bytes.size()) != CONFIG_FILE_BYTES) return {};
    return std::vector<int32_t>(ConfigWords(), ConfigWords() + CONFIG_WORDS);
  }
};

TEST_F(LoadingQuit, AQuitWhileTheStartLoadsEndsTheProgramAtOnce) {
  if (!kvrun::VirtualDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed";
  kvrun::VirtualDisplay display;
  ASSERT_TRUE(display.Start(1280, 1024));
  // The settings of a first run that chose a window: no question asked.
  std::memset(&Config, 0, sizeof Config);
  SetDefaultConfig();
  Config.windowed = 1;
  ASSERT_GE(SaveConfig(), 0);
  const struct {
    const char* where;
    int32_t step;     // the quit is sent once LoadingStep and the loading
    int32_t frames;   // screen's FrameCounter have reached these
  } cases[] = {
      {"among the first pictures", 1, 0},
      {"while the cells are cut", 2, 30},
      {"at the story pictures", 2, 78},
      {"among the sounds", 3, 0},
      {"in the closing pause", 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    const std::vector<int32_t> settings = SettingsIn("kvconfig.cfg");
    ASSERT_FALSE(settings.empty());
    const std::string report = folder + "/quit.txt";
    const testfiles::ChildEnd end = testfiles::RunInChild(60, [&] {
      const int fd = open((folder + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || dup2(fd, 2) < 0) return 126;
      Headless = HeadlessState{};
      setenv("DISPLAY", display.name.c_str(), 1);
      unsetenv("WAYLAND_DISPLAY");
      setenv("SDL_VIDEODRIVER", "x11", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      using Clock = std::chrono::steady_clock;
      std::atomic<bool> over{false}, sent{false};
      Clock::time_point sentAt;
      std::thread quit([&] {
        while (!over.load()) {
          if (__atomic_load_n(&LoadingStep, __ATOMIC_RELAXED) >= c.step &&
              __atomic_load_n(&FrameCounter, __ATOMIC_RELAXED) >= c.frames) {
            sentAt = Clock::now();
            sent = true;
            kill(getpid(), SIGTERM);
            return;
          }
          std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
      });
      const int result = WinMain();
      const Clock::time_point endedAt = Clock::now();
      over = true;
      quit.join();
      if (!sent) return 20;
      std::ofstream(report) << std::chrono::duration_cast<std::chrono::milliseconds>(endedAt - sentAt).count();
      if (result != 0) return 21;
      if (GetMainWindow() != nullptr) return 22;   // the library still runs
      if (ClaimWorkingFolder() != 1) return 23;    // the folder still claimed
      ReleaseWorkingFolder();
      return 0;
    });
    const std::vector<char> said = testfiles::ReadFileBytes(folder + "/stderr.txt");
    EXPECT_TRUE(end.Exited(0)) << end
                               << " (20: no quit sent, 21: WinMain failed, 22: the library not ended, 23: the folder "
                                  "still claimed); "
                               << std::string(said.begin(), said.end());
    std::ifstream in(report);
    long long ms = -1;
    in >> ms;
    EXPECT_GE(ms, 0);
    // The loading would have gone on for seconds: ended well within one.
    EXPECT_LT(ms, 1000) << "ended " << ms << " ms after the quit";
    EXPECT_EQ(SettingsIn("kvconfig.cfg"), settings);
    EXPECT_EQ(std::filesystem::file_size("kvhiscore.dat"), 37888u);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) EXPECT_NE(entry.path().extension(), ".tmp");
    std::filesystem::remove(report);
  }
}

}  // namespace
