// The window on a real X display: the picture presented always fits the
// window the X server really shows, in a window and in full screen, also
// where no window manager grants the full screen (the window then keeps its
// size while SDL takes the whole desktop as its output). Each start runs in
// a child process on a virtual X server of the test's own, with no window
// manager; without Xvfb the test is skipped. And the video drivers SDL may
// try, found from the displays the environment names.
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

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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
      unsetenv("SDL_VIDEODRIVER");   // the game finds the X display itself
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
