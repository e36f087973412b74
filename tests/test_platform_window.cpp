// The window on a real X display: the full screen covers the whole display
// also where no window manager would grow the window, and the picture
// presented always fits the window the X server really shows, in a window
// and in full screen, also after the server resized it; a quit cuts a wait
// short. Each start runs in a child process on a virtual X server of the
// test's own, with no window manager; without Xvfb the tests are skipped.
// And the video drivers SDL may try, found from the displays the
// environment names.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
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
#include <vector>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "tests/support/test_files.h"
#include "tools/kvrun/virtual_display.h"

namespace {

// The X library SDL has loaded (nothing more is linked).
struct XLibrary {
  decltype(&XGetGeometry) getGeometry = nullptr;
  decltype(&XGetImage) getImage = nullptr;
  decltype(&XSync) sync = nullptr;
  decltype(&XMoveResizeWindow) resize = nullptr;
  Display* display = nullptr;
  Window window = 0;
};

bool FindXLibrary(XLibrary& x) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(static_cast<SDL_Window*>(GetMainWindow()), &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!lib) return false;
  x.getGeometry = reinterpret_cast<decltype(&XGetGeometry)>(dlsym(lib, "XGetGeometry"));
  x.getImage = reinterpret_cast<decltype(&XGetImage)>(dlsym(lib, "XGetImage"));
  x.sync = reinterpret_cast<decltype(&XSync)>(dlsym(lib, "XSync"));
  x.resize = reinterpret_cast<decltype(&XMoveResizeWindow)>(dlsym(lib, "XMoveResizeWindow"));
  x.display = info.info.x11.display;
  x.window = info.info.x11.window;
  return x.getGeometry && x.getImage && x.sync && x.resize;
}

// Frames of four coloured quarters: red, green above; blue, white below.
void DrawQuarters(int frames) {
  for (int frame = 0; frame < frames; frame++) {
    DrawRectangle(0, 0, 320, 240, GetColorValue(255, 0, 0), 1);
    DrawRectangle(320, 0, 640, 240, GetColorValue(0, 255, 0), 1);
    DrawRectangle(0, 240, 320, 480, GetColorValue(0, 0, 255), 1);
    DrawRectangle(320, 240, 640, 480, GetColorValue(255, 255, 255), 1);
    ProcessWindowMessages();
    FlipScreen();
  }
}

// In the child: what the X server shows in the game's window. The window
// must be want.w x want.h (in full screen: the whole root window, at its
// origin), and show the quarters letterboxed into it: the largest 4:3
// rectangle, centred, each quarter's middle and outer corner in its
// colour and the bars beside it black. "" when all holds, else what went
// wrong.
std::string CheckShownPicture(const XLibrary& x, bool fullScreen, int wantW, int wantH) {
  x.sync(x.display, False);
  Window root = 0;
  int wx = 0, wy = 0, rx = 0, ry = 0;
  unsigned w = 0, h = 0, rw = 0, rh = 0, border = 0, depth = 0;
  if (!x.getGeometry(x.display, x.window, &root, &wx, &wy, &w, &h, &border, &depth)) return "no window geometry";
  if (!x.getGeometry(x.display, root, &root, &rx, &ry, &rw, &rh, &border, &depth)) return "no root geometry";
  char line[160];
  if (fullScreen && (wx != 0 || wy != 0 || w != rw || h != rh)) {
    std::snprintf(line, sizeof line, "the full screen is %ux%u at (%d, %d) on a %ux%u display", w, h, wx, wy, rw, rh);
    return line;
  }
  if (static_cast<int>(w) != wantW || static_cast<int>(h) != wantH) {
    std::snprintf(line, sizeof line, "the window is %ux%u, not %dx%d", w, h, wantW, wantH);
    return line;
  }
  XImage* image = x.getImage(x.display, x.window, 0, 0, w, h, AllPlanes, ZPixmap);
  if (!image) return "no window image";
  int pw = static_cast<int>(w), ph = static_cast<int>(h);
  if (pw * 480 > ph * 640) pw = ph * 640 / 480;
  else ph = pw * 480 / 640;
  const int px = (static_cast<int>(w) - pw) / 2, py = (static_cast<int>(h) - ph) / 2;
  std::string out;
  auto expect = [&](const char* what, int sx, int sy, unsigned long colour) {
    const unsigned long shown = XGetPixel(image, sx, sy) & 0xFFFFFF;
    if (shown == colour) return;
    std::snprintf(line, sizeof line, "window %ux%u: %s at (%d, %d) shows %06lx, not %06lx; ", w, h, what, sx, sy,
                  shown, colour);
    out += line;
  };
  const unsigned long colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  for (int q = 0; q < 4; q++) {
    const int right = q % 2, low = q / 2;
    expect("a quarter's middle", px + pw / 4 + right * pw / 2, py + ph / 4 + low * ph / 2, colours[q]);
    // Three pixels inside the picture's corner, and three outside it
    // where a bar is.
    const int cx = right ? px + pw - 1 - 3 : px + 3, cy = low ? py + ph - 1 - 3 : py + 3;
    expect("a picture's corner", cx, cy, colours[q]);
    if (px >= 3) expect("a bar beside the picture", right ? px + pw - 1 + 3 : px - 3, cy, 0);
    if (py >= 3) expect("a bar above or below the picture", cx, low ? py + ph - 1 + 3 : py - 3, 0);
  }
  XDestroyImage(image);
  return out;
}

// The window in each mode on a 1920x1080 display with no window manager:
// a window of the largest whole multiple of 640x480 that fits with room
// for a frame, and a full screen covering the display. A full screen the
// X server resizes (as a window manager or a display change would) keeps
// the picture fitted to each new size: 800x600 before the first frame,
// then a larger size, where the size the server gave first would be wrong.
TEST(Window, ThePictureFitsTheWindowTheDisplayShows) {
  if (!kvrun::VirtualDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed";
  kvrun::VirtualDisplay display;
  ASSERT_TRUE(display.Start(1920, 1080));
  const std::string folder = testfiles::MakeTempFolder("kv_window_");
  ASSERT_FALSE(folder.empty());
  struct Size {
    int w, h;
  };
  const struct {
    const char* what;
    int windowed;
    Size shown;          // as opened
    Size resizes[2];     // or, instead, each size the server gives it in turn
  } cases[] = {
      {"window", 1, {1280, 960}, {}},
      {"full screen", 0, {1920, 1080}, {}},
      {"full screen resized by the server", 0, {}, {{800, 600}, {1400, 1000}}},
  };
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
      unsetenv("SDL_VIDEODRIVER");   // the game finds the X display itself
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      ChangeWindowMode(c.windowed);
      SetFlipWaitsForVSync(0);
      std::string result = "the library did not start";
      if (StartDxLib() == 0) {
        XLibrary x;
        result = FindXLibrary(x) ? "" : "not an X window, or no X library";
        if (result.empty() && c.resizes[0].w == 0) {
          DrawQuarters(10);
          result = CheckShownPicture(x, !c.windowed, c.shown.w, c.shown.h);
        }
        // Resized before the first frame, so that the server is first
        // asked after the window has shrunk; each size checked as shown.
        for (const Size& to : c.resizes) {
          if (!result.empty() || to.w == 0) break;
          x.resize(x.display, x.window, 0, 0, static_cast<unsigned>(to.w), static_cast<unsigned>(to.h));
          x.sync(x.display, False);
          DrawQuarters(10);
          result = CheckShownPicture(x, false, to.w, to.h);
        }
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

// A listening Unix socket at path, as a display server makes; false when
// none could be made.
bool MakeSocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (fd < 0 || path.size() >= sizeof address.sun_path) return false;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  const bool made = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(fd, 1) == 0;
  close(fd);   // the socket file stays
  return made;
}

// SDL is let try only the video drivers whose display is there: X11 when
// DISPLAY names one, Wayland when its socket is found or handed over. With
// both, or with SDL_VIDEODRIVER set, SDL's own choice stands.
TEST(VideoDrivers, OnlyThoseWhoseDisplayIsThereAreTried) {
  const std::string folder = testfiles::MakeTempFolder("kv_displays_");
  ASSERT_FALSE(folder.empty());
  const std::string runtime = folder + "/runtime", empty = folder + "/empty", plain = folder + "/plain";
  std::filesystem::create_directories(runtime);
  std::filesystem::create_directories(empty);
  std::filesystem::create_directories(plain);
  ASSERT_TRUE(MakeSocket(runtime + "/wayland-0"));
  ASSERT_TRUE(MakeSocket(folder + "/elsewhere"));
  std::ofstream(plain + "/wayland-0") << "not a socket";
  const char* variables[] = {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"};
  std::vector<std::pair<bool, std::string>> kept;
  for (const char* v : variables) {
    const char* value = std::getenv(v);
    kept.emplace_back(value != nullptr, value ? value : "");
  }
  const std::string elsewhere = folder + "/elsewhere";
  enum Outcome { SDL_CHOOSES, NEITHER, X11_ONLY, WAYLAND_ONLY };
  const struct {
    const char* what;
    const char* values[5];   // as the variables above; nullptr: unset
    Outcome outcome;
  } cases[] = {
      {"no display at all", {nullptr, nullptr, nullptr, nullptr, nullptr}, NEITHER},
      {"no display, an empty runtime folder", {nullptr, nullptr, nullptr, empty.c_str(), nullptr}, NEITHER},
      {"an X display", {":5", nullptr, nullptr, nullptr, nullptr}, X11_ONLY},
      {"an empty DISPLAY", {"", nullptr, nullptr, runtime.c_str(), nullptr}, WAYLAND_ONLY},
      {"wayland-0 in the runtime folder", {nullptr, nullptr, nullptr, runtime.c_str(), nullptr}, WAYLAND_ONLY},
      {"wayland-0 named", {nullptr, "wayland-0", nullptr, runtime.c_str(), nullptr}, WAYLAND_ONLY},
      {"a name with no socket", {":5", "wayland-1", nullptr, runtime.c_str(), nullptr}, X11_ONLY},
      {"a name without a runtime folder", {nullptr, "wayland-0", nullptr, nullptr, nullptr}, NEITHER},
      {"wayland-0 not a socket", {nullptr, nullptr, nullptr, plain.c_str(), nullptr}, NEITHER},
      {"a socket's path", {nullptr, elsewhere.c_str(), nullptr, nullptr, nullptr}, WAYLAND_ONLY},
      {"a connection handed over", {nullptr, nullptr, "3", nullptr, nullptr}, WAYLAND_ONLY},
      {"both displays", {":5", nullptr, nullptr, runtime.c_str(), nullptr}, SDL_CHOOSES},
      {"drivers named", {":5", nullptr, nullptr, nullptr, "wayland"}, SDL_CHOOSES},
  };
  std::vector<std::string> all;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); i++) all.emplace_back(SDL_GetVideoDriver(i));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int v = 0; v < 5; v++) {
      if (c.values[v] != nullptr) setenv(variables[v], c.values[v], 1);
      else unsetenv(variables[v]);
    }
    char list[256] = "unchanged";
    const bool chosen = VideoDriversWorthTrying(list, sizeof list);
    EXPECT_EQ(SomeDisplayThere(), c.outcome != NEITHER);
    if (c.outcome == SDL_CHOOSES) {
      EXPECT_FALSE(chosen) << list;
      continue;
    }
    ASSERT_TRUE(chosen);
    // SDL's drivers in its order, but X11 and Wayland where their display is not there.
    std::string expected;
    for (const std::string& name : all) {
      if (name == "x11" && c.outcome != X11_ONLY) continue;
      if (name == "wayland" && c.outcome != WAYLAND_ONLY) continue;
      expected += (expected.empty() ? "" : ",") + name;
    }
    EXPECT_EQ(list, expected);
    EXPECT_NE(expected.find("offscreen"), std::string::npos);
  }
  for (int v = 0; v < 5; v++) {
    if (kept[v].first) setenv(variables[v], kept[v].second.c_str(), 1);
    else unsetenv(variables[v]);
  }
  testfiles::RemoveFolder(folder);
}

}  // namespace
