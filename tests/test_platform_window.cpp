// The window on a real X display: the picture presented always fits the
// window the X server really shows, in a window and in full screen, also
// where no window manager grants the full screen (the window then keeps its
// size while SDL takes the whole desktop as its output); a quit cuts a wait
// short. Each start runs in a child process on a virtual X server of the
// test's own, with no window manager; without Xvfb the tests are skipped.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "tests/support/test_files.h"
#include "tools/kvrun/virtual_display.h"

namespace {

// In the child: what the X server shows in the game's window, checked
// against a back buffer of four coloured quarters letterboxed into the
// window's real size. "" when every quarter shows where it belongs, else
// what went wrong.
std::string CheckShownPicture() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(static_cast<SDL_Window*>(GetMainWindow()), &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return "not an X window";
  }
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  auto getGeometry = x11 ? reinterpret_cast<decltype(&XGetGeometry)>(dlsym(x11, "XGetGeometry")) : nullptr;
  auto getImage = x11 ? reinterpret_cast<decltype(&XGetImage)>(dlsym(x11, "XGetImage")) : nullptr;
  auto sync = x11 ? reinterpret_cast<decltype(&XSync)>(dlsym(x11, "XSync")) : nullptr;
  if (!getGeometry || !getImage || !sync) return "no X library";
  Display* display = info.info.x11.display;
  const Window window = info.info.x11.window;
  sync(display, False);
  Window root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  if (!getGeometry(display, window, &root, &x, &y, &w, &h, &border, &depth)) return "no window geometry";
  XImage* image = getImage(display, window, 0, 0, w, h, AllPlanes, ZPixmap);
  if (!image) return "no window image";
  // The largest 4:3 rectangle in the window, centred.
  int pw = static_cast<int>(w), ph = static_cast<int>(h);
  if (pw * 480 > ph * 640) pw = ph * 640 / 480;
  else ph = pw * 480 / 640;
  const int px = (static_cast<int>(w) - pw) / 2, py = (static_cast<int>(h) - ph) / 2;
  const unsigned long colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  std::string out;
  for (int q = 0; q < 4; q++) {
    const int sx = px + pw / 4 + (q % 2) * pw / 2, sy = py + ph / 4 + (q / 2) * ph / 2;
    const unsigned long shown = XGetPixel(image, sx, sy) & 0xFFFFFF;
    if (shown != colours[q]) {
      char line[128];
      std::snprintf(line, sizeof line, "window %ux%u: quarter %d at (%d, %d) shows %06lx, not %06lx; ", w, h, q, sx,
                    sy, shown, colours[q]);
      out += line;
    }
  }
  XDestroyImage(image);
  return out;
}

TEST(Window, ThePictureFitsTheWindowTheDisplayShows) {
  if (!kvrun::VirtualDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed";
  kvrun::VirtualDisplay display;
  ASSERT_TRUE(display.Start(1920, 1080));
  const std::string folder = testfiles::MakeTempFolder("kv_window_");
  ASSERT_FALSE(folder.empty());
  const struct {
    const char* what;
    int windowed;
  } cases[] = {{"window", 1}, {"full screen", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string report = folder + "/report.txt";
    std::filesystem::remove(report);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      alarm(60);
      const int devNull = open("/dev/null", O_WRONLY);
      if (devNull >= 0) dup2(devNull, 2);
      Headless = HeadlessState{};
      setenv("DISPLAY", display.name.c_str(), 1);
      unsetenv("WAYLAND_DISPLAY");
      setenv("SDL_VIDEODRIVER", "x11", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      ChangeWindowMode(c.windowed);
      SetFlipWaitsForVSync(0);
      std::string result = "the library did not start";
      if (StartDxLib() == 0) {
        // Four quarters: red, green above; blue, white below.
        for (int frame = 0; frame < 10; frame++) {
          DrawRectangle(0, 0, 320, 240, GetColorValue(255, 0, 0), 1);
          DrawRectangle(320, 0, 640, 240, GetColorValue(0, 255, 0), 1);
          DrawRectangle(0, 240, 320, 480, GetColorValue(0, 0, 255), 1);
          DrawRectangle(320, 240, 640, 480, GetColorValue(255, 255, 255), 1);
          ProcessWindowMessages();
          FlipScreen();
        }
        result = CheckShownPicture();
        EndDxLib();
      }
      std::ofstream(report) << result;
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::ifstream in(report);
    ASSERT_TRUE(in.good()) << "no report";
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(said, "");
  }
  testfiles::RemoveFolder(folder);
}

// A quit asked for while the game waits (SIGTERM here, which the library
// turns into a quit message; the window's close box likewise) cuts the wait
// short, and a wait asked for afterwards ends at once: nothing waited for
// matters once the program is ending (the start's closing pause among
// them). The window then counts as closing.
TEST(Window, AQuitCutsAWaitShort) {
  if (!kvrun::VirtualDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed";
  kvrun::VirtualDisplay display;
  ASSERT_TRUE(display.Start(1280, 1024));
  const testfiles::ChildEnd end = testfiles::RunInChild(60, [&] {
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) dup2(devNull, 2);
    Headless = HeadlessState{};
    setenv("DISPLAY", display.name.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ChangeWindowMode(1);
    if (StartDxLib() != 0) return 10;
    using Clock = std::chrono::steady_clock;
    std::thread quit([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      kill(getpid(), SIGTERM);
    });
    const Clock::time_point start = Clock::now();
    const int cut = WaitMilliseconds(10000);
    const Clock::time_point quitWaitEnded = Clock::now();
    quit.join();
    const int after = WaitMilliseconds(10000);
    const Clock::time_point laterWaitEnded = Clock::now();
    const bool closing = ProcessWindowMessages() == -1;
    EndDxLib();
    // Well within a second each, where the waits were ten.
    if (quitWaitEnded - start > std::chrono::seconds(1) || cut != -1) return 1;
    if (laterWaitEnded - quitWaitEnded > std::chrono::seconds(1) || after != -1) return 2;
    return closing ? 0 : 3;
  });
  EXPECT_TRUE(end.Exited(0)) << end
                             << " (1: the wait went on after the quit, 2: a later wait did not end at once, "
                                "3: the window did not count as closing)";
}

}  // namespace
