// The game library's input, clock, window closing and lifetime, and the
// frame pacing built on them, all on the headless virtual clock.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/frame_pacing.h"
#include "tests/support/test_files.h"

namespace {

class Library : public ::testing::Test {
 protected:
  void Start(HeadlessOptions o = {}) {
    HeadlessStart(o);
    ASSERT_EQ(StartDxLib(), 0);
  }
  void TearDown() override { EndDxLib(); }
};

void PushKey(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = code;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

TEST_F(Library, KeyboardFromInjectedEvents) {
  HeadlessOptions o;
  o.render = false;
  Start(o);
  struct Case { SDL_Scancode key; int bit; };
  const Case cases[] = {
      {SDL_SCANCODE_DOWN, 0x1}, {SDL_SCANCODE_KP_4, 0x2}, {SDL_SCANCODE_RIGHT, 0x4}, {SDL_SCANCODE_KP_8, 0x8},
      {SDL_SCANCODE_Z, 0x10},   {SDL_SCANCODE_W, 0x800},  {SDL_SCANCODE_ESCAPE, 0x1000}, {SDL_SCANCODE_SPACE, 0x2000},
  };
  for (const Case& c : cases) {
    PushKey(c.key, true);
    EXPECT_EQ(ProcessWindowMessages(), 0);
    EXPECT_EQ(GetInputState(INPUT_KEYBOARD), c.bit) << SDL_GetScancodeName(c.key);
    EXPECT_EQ(GetInputState(1), 0);  // no joypad
    PushKey(c.key, false);
    ProcessWindowMessages();
    EXPECT_EQ(GetInputState(INPUT_KEYBOARD | 1), 0);
  }
  // Keys that mean nothing to the game set nothing.
  PushKey(SDL_SCANCODE_P, true);
  ProcessWindowMessages();
  EXPECT_EQ(GetInputState(INPUT_KEYBOARD), 0);
}

TEST_F(Library, InjectedRawInputPerDevice) {
  HeadlessOptions o;
  o.render = false;
  o.joypadCount = 1;
  Start(o);
  EXPECT_EQ(GetJoypadCount(), 1);
  HeadlessSetRawInput(0, 0x10);
  HeadlessSetRawInput(1, 0x4 | (0x10 << 8));
  HeadlessSetRawInput(2, 0x20);  // a second joypad that is not there
  EXPECT_EQ(GetInputState(INPUT_KEYBOARD), 0x10);
  EXPECT_EQ(GetInputState(1), 0x4 | (0x10 << 8));
  EXPECT_EQ(GetInputState(INPUT_KEYBOARD | 1), 0x14 | (0x10 << 8));
  EXPECT_EQ(GetInputState(2), 0);
  EXPECT_EQ(GetInputState(0), 0);
  // Held until changed, and ORed with keys held through events.
  PushKey(SDL_SCANCODE_X, true);
  ProcessWindowMessages();
  EXPECT_EQ(GetInputState(INPUT_KEYBOARD), 0x30);
}

TEST_F(Library, ClosingWindowIsSticky) {
  struct Case { const char* how; void (*close)(); };
  const Case cases[] = {
      {"HeadlessRequestClose", [] { HeadlessRequestClose(); }},
      {"PostQuitMessage", [] { PostQuitMessage(0); }},
      {"SDL_QUIT", [] {
         SDL_Event e{};
         e.type = SDL_QUIT;
         SDL_PushEvent(&e);
       }},
  };
  for (const Case& c : cases) {
    HeadlessOptions o;
    o.render = false;
    Start(o);
    EXPECT_EQ(ProcessWindowMessages(), 0) << c.how;
    c.close();
    EXPECT_FALSE(IsWindowClosing()) << c.how;  // not reported yet
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ProcessWindowMessages(), -1) << c.how;
    EXPECT_TRUE(IsWindowClosing()) << c.how;
    EndDxLib();
  }
  // A fresh start has an open window again.
  Start();
  EXPECT_EQ(ProcessWindowMessages(), 0);
}

TEST_F(Library, FrameHookRunsFirstWithThePumpCount) {
  HeadlessOptions o;
  o.render = false;
  Start(o);
  struct Log { std::vector<uint64_t> calls; } log;
  HeadlessSetFrameHook(
      [](uint64_t n, void* ctx) {
        static_cast<Log*>(ctx)->calls.push_back(n);
        HeadlessSetRawInput(0, n == 1 ? 0x10 : 0);  // input of the coming frame
      },
      &log);
  ProcessWindowMessages();
  EXPECT_EQ(GetInputState(INPUT_KEYBOARD), 0);
  ProcessWindowMessages();
  EXPECT_EQ(GetInputState(INPUT_KEYBOARD), 0x10);
  WaitMilliseconds(5);  // pumps without the hook
  ProcessWindowMessages();
  EXPECT_EQ(log.calls, (std::vector<uint64_t>{0, 1, 2}));
  HeadlessSetFrameHook(nullptr, nullptr);
}

TEST_F(Library, VirtualClockMovesOnlyThroughWaits) {
  HeadlessOptions o;
  o.startClockMs = 5000;
  Start(o);
  EXPECT_EQ(GetTimeMilliseconds(), 5000);
  EXPECT_EQ(GetTimeMilliseconds(), 5000);
  WaitMilliseconds(7);
  EXPECT_EQ(HeadlessClockMicros(), 7000u);
  WaitVerticalBlanks(2);
  EXPECT_EQ(HeadlessClockMicros(), 7000u + 2 * 16667u);
  SpinWait();
  EXPECT_EQ(HeadlessClockMicros(), 40434u);
  SetFlipWaitsForVSync(1);
  FlipScreen();
  EXPECT_EQ(HeadlessClockMicros(), 57101u);
  SetFlipWaitsForVSync(0);
  FlipScreen();
  EXPECT_EQ(HeadlessClockMicros(), 57101u);
  EXPECT_EQ(GetTimeMilliseconds(), 5057);
}

TEST_F(Library, ClockIsNeverZeroAndWraps) {
  HeadlessOptions o;
  o.render = false;
  o.startClockMs = 0xFFFFFFFEu;
  Start(o);
  EXPECT_EQ(GetTimeMilliseconds(), -2);
  WaitMilliseconds(2);
  EXPECT_EQ(GetTimeMilliseconds(), 1);  // 0 reads as 1
  WaitMilliseconds(1);
  EXPECT_EQ(GetTimeMilliseconds(), 1);
  WaitMilliseconds(1);
  EXPECT_EQ(GetTimeMilliseconds(), 2);
}

TEST_F(Library, TimerFrameWaitOnTheVirtualClock) {
  const uint32_t starts[] = {100000u, 0x7FFFFFF8u, 0xFFFFFFF8u};  // also across 2^31 and 2^32
  for (uint32_t start : starts) {
    HeadlessOptions o;
    o.render = false;
    o.startClockMs = start;
    Start(o);
    Config.frameControl = FRAME_TIMER;
    LastFrameTime = GetTimeMilliseconds();
    uint64_t t0 = HeadlessClockMicros();
    WaitFrame(16);  // no work: waits the whole frame
    EXPECT_GE(HeadlessClockMicros() - t0, 16000u) << start;
    EXPECT_LT(HeadlessClockMicros() - t0, 17000u) << start;
    EXPECT_EQ(LastFrameTime, GetTimeMilliseconds());
    HeadlessAdvanceMicros(30000);  // a frame whose work took 30 ms
    uint64_t t1 = HeadlessClockMicros();
    WaitFrame(16);
    EXPECT_EQ(HeadlessClockMicros(), t1) << start;  // returns at once
    HeadlessAdvanceMicros(4000);
    uint64_t t2 = HeadlessClockMicros();
    WaitFrame(16);  // the next frame measures from the late one's end
    EXPECT_GE(HeadlessClockMicros() - t2, 12000u) << start;
    EXPECT_LT(HeadlessClockMicros() - t2, 13000u) << start;
    Config.frameControl = FRAME_VSYNC;
    EndDxLib();
  }
  Start();
}

TEST_F(Library, SetBlendReachesTheLibraryOnlyOnChangeAndClamps) {
  HeadlessOptions o;
  o.render = false;
  o.trace = true;
  Start(o);
  BlendModeCache = 0;
  BlendValueCache = 255;
  const uint64_t base = HeadlessBlendCallCount();
  SetBlend(0, 255);  // equal to the cache
  EXPECT_EQ(HeadlessBlendCallCount(), base);
  SetBlend(2, 300);
  SetBlend(2, 255);
  EXPECT_EQ(HeadlessBlendCallCount(), base + 1);
  SetBlend(1, -5);
  SetBlend(1, 0);
  EXPECT_EQ(HeadlessBlendCallCount(), base + 2);
  EXPECT_EQ(BlendValueCache, 0);
  DrawRectangle(0, 0, 1, 1, 0, 1);
  ASSERT_EQ(HeadlessTraceCount(), 1);
  EXPECT_EQ(HeadlessTraceEntries()[0].blendMode, 1);
  EXPECT_EQ(HeadlessTraceEntries()[0].blendStrength, 0);
}

TEST_F(Library, StartsAgainAfterEndWithFreshState) {
  for (int round = 0; round < 3; ++round) {
    Start();
    EXPECT_NE(GetMainWindow(), nullptr);
    EXPECT_EQ(GetGraphSize(1, nullptr, nullptr), -1);  // no handle survives an end
    DrawRectangle(0, 0, 4, 4, 0xFFFFFF, 1);
    FlipScreen();
    // The previous round's brightness 0 and subtraction are gone.
    EXPECT_EQ(HeadlessReadPixel(1, 1), 0xFFFFFF) << round;
    SetBlendingMode(BLEND_SUB, 10);
    SetDrawBrightness(0, 0, 0);
    EXPECT_EQ(EndDxLib(), 0);
  }
  EXPECT_EQ(EndDxLib(), -1);  // not started
  Start();
}

TEST_F(Library, MessageBoxAnswersHeadless) {
  Start();
  EXPECT_EQ(ShowMessageBox("text", "caption", MB_BUTTONS_YES_NO_CANCEL, MB_RESULT_NO), MB_RESULT_NO);
  EXPECT_EQ(ShowMessageBox("text", "caption", MB_BUTTONS_OK, MB_RESULT_OK), MB_RESULT_OK);
}

// The program restarts itself after a change of the display settings: its
// own executable runs again, in the folder it ran in. The restarted copy of
// this test program runs only this test, which then reports where it runs.
// Whether freeing blocks at the top of the heap gives their memory back to
// the system (the break moves down).
bool FreedTopGoesBack() {
  static void* (*volatile allocate)(size_t) = malloc;   // never left out by the compiler
  static void (*volatile release)(void*) = free;
  constexpr int BLOCKS = 64;
  constexpr size_t SIZE = 96 * 1024;   // below the size the C library maps on its own
  void* blocks[BLOCKS];
  for (void*& b : blocks) {
    b = allocate(SIZE);
    if (b) std::memset(b, 1, SIZE);
  }
  const char* top = static_cast<const char*>(sbrk(0));
  for (int i = BLOCKS - 1; i >= 0; --i) release(blocks[i]);
  return static_cast<const char*>(sbrk(0)) < top;
}

// The GL driver frees and allocates again around every change of draw
// state: once the library starts (or loads its first file ahead, as the
// program's start does before it), the heap's freed top stays. Each case
// runs in a fresh process: the setting lasts as long as the process.
TEST(Heap, FreedTopStaysOnceTheLibraryBegins) {
  if (const char* how = std::getenv("KV_HEAP_CASE")) {
    if (!FreedTopGoesBack()) _exit(3);   // the measure itself must see a trim first
    if (std::strcmp(how, "start") == 0) {
      HeadlessOptions o;
      o.render = false;
      HeadlessStart(o);
      if (StartDxLib() != 0) _exit(4);
    } else {
      PreloadGraphFile("kv_no_such_picture.png", nullptr);
    }
    _exit(FreedTopGoesBack() ? 5 : 0);
  }
  char exe[PATH_MAX] = {};
  ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  for (const char* how : {"start", "preload"}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      setenv("KV_HEAP_CASE", how, 1);
      char filter[] = "--gtest_filter=Heap.FreedTopStaysOnceTheLibraryBegins";
      char* argv[3] = {exe, filter, nullptr};
      execv(exe, argv);
      _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << how;
    EXPECT_EQ(WEXITSTATUS(status), 0) << how << " (3: no trim seen at all, 5: the top went back)";
  }
}

// The folder's claim is the claiming process's alone: it goes when that
// process ends, also while a child it started (a box, a helper) runs on.
TEST(FolderClaim, GoesWithTheProcessWhateverItsChildren) {
  const std::string folder = testfiles::MakeTempFolder("kv_claim_");
  ASSERT_FALSE(folder.empty());
  int hold[2], told[2];
  ASSERT_EQ(pipe(hold), 0);
  ASSERT_EQ(pipe(told), 0);
  const pid_t game = testfiles::StartChild(30, [&] {
    close(hold[1]);
    if (chdir(folder.c_str()) != 0 || ClaimWorkingFolder() != 1) return 3;
    const pid_t helper = fork();
    if (helper < 0) return 4;
    if (helper == 0) {
      // Told from the helper itself: once it runs, the fork is over, its
      // copy of the claim already gone. Until the system first runs the
      // new process, that copy is still open.
      const pid_t self = getpid();
      if (write(told[1], &self, sizeof self) != sizeof self) _exit(5);
      char byte = 0;
      while (read(hold[0], &byte, 1) < 0) {   // runs on until the test lets it go
      }
      _exit(0);
    }
    return 0;
  });
  close(hold[0]);
  close(told[1]);
  pid_t helper = -1;
  ASSERT_EQ(read(told[0], &helper, sizeof helper), static_cast<ssize_t>(sizeof helper));
  close(told[0]);
  const testfiles::ChildEnd gameEnd = testfiles::WaitForChild(game);
  EXPECT_TRUE(gameEnd.Exited(0)) << gameEnd;
  EXPECT_EQ(kill(helper, 0), 0) << "the helper should still run";
  const testfiles::ChildEnd next = testfiles::RunInChild(30, [&] {
    if (chdir(folder.c_str()) != 0) return 3;
    return ClaimWorkingFolder() == 1 ? 0 : 6;
  });
  EXPECT_TRUE(next.Exited(0)) << next << " (6: the folder is still claimed)";
  close(hold[1]);   // the helper ends
  testfiles::RemoveFolder(folder);
}

TEST(Restart, RunsTheOwnExecutableAgainInTheSameFolder) {
  char exe[PATH_MAX] = {};
  ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  if (const char* report = std::getenv("KV_RESTART_REPORT")) {
    char cwd[PATH_MAX] = {};
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    std::ofstream(report) << cwd << "\n" << exe << "\n";
    return;
  }
  const std::string folder = testfiles::MakeTempFolder("kv_restart_");
  ASSERT_FALSE(folder.empty());
  const std::string report = folder + "/report.txt";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    setenv("GTEST_FILTER", "Restart.*", 1);
    setenv("KV_RESTART_REPORT", report.c_str(), 1);
    RestartProgram();
    _exit(127);   // only reached when the restart failed
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::ifstream in(report);
  std::string cwd, ranExe;
  std::getline(in, cwd);
  std::getline(in, ranExe);
  EXPECT_EQ(cwd, folder);
  EXPECT_EQ(ranExe, exe);
  testfiles::RemoveFolder(folder);
}

}  // namespace
