// The window and the library's lifetime: start-up, the 640x480 back buffer
// presented scaled into the window or the full screen, the message pump and
// presentation paced to 60 frames per second.
#include <dlfcn.h>
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include "platform/platform.h"
#include "platform/platform_internal.h"

LibraryState Lib;

namespace {

constexpr int MAX_REPORTS = 32;
char Reported[MAX_REPORTS][96];
int ReportedCount = 0;
bool AudioIsOpen = false;
using GlFinishFunction = void (*)();
GlFinishFunction GlFinish = nullptr;

// The X server's own word on the window's size. SDL takes a desktop-sized
// full screen as granted, but on an X server without a window manager
// nobody grants it: a window that was made smaller keeps its size while SDL
// sizes its output for the whole desktop. The full screen is made at the
// desktop's size for that reason; this is what is left should the server
// still show another size. Asked through the X library SDL has loaded
// (nothing more is linked); unset on any other video driver. The answer is
// kept until SDL reports the window's size or display changed, so a present
// asks the server only after such a change, not every frame.
struct XWindowGeometry {
  void* library = nullptr;
  decltype(&XGetGeometry) getGeometry = nullptr;
  Display* display = nullptr;
  Window window = 0;
  bool known = false;  // w x h is the server's last answer, still current
  unsigned w = 0, h = 0;
};
XWindowGeometry XGeometry;

// From SDL's event queue, whoever pumps it (the message pump, or the check
// for a quit): a size or display change makes the next present ask again.
int ForgetXSizeOnChange(void*, SDL_Event* e) {
  if (e->type == SDL_DISPLAYEVENT) XGeometry.known = false;
  if (e->type == SDL_WINDOWEVENT &&
      (e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e->window.event == SDL_WINDOWEVENT_RESIZED ||
       e->window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)) {
    XGeometry.known = false;
  }
  return 0;
}

void FindXWindowGeometry() {
  XGeometry = XWindowGeometry{};
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(Lib.window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (library == nullptr) return;
  auto getGeometry = reinterpret_cast<decltype(&XGetGeometry)>(dlsym(library, "XGetGeometry"));
  if (getGeometry == nullptr) {
    dlclose(library);
    return;
  }
  XGeometry = XWindowGeometry{library, getGeometry, info.info.x11.display, info.info.x11.window};
  SDL_AddEventWatch(ForgetXSizeOnChange, nullptr);
}

void ForgetXWindowGeometry() {
  if (XGeometry.library != nullptr) {
    SDL_DelEventWatch(ForgetXSizeOnChange, nullptr);
    dlclose(XGeometry.library);
  }
  XGeometry = XWindowGeometry{};
}

// The part of the renderer's output (ow x oh) that the window shows: all of
// it, but for a full screen the server shows at another size the window's
// own size, the output's lower left corner (where GL anchors the window's
// pixels).
void ShownPartOfOutput(int ow, int oh, int& shownW, int& shownH) {
  shownW = ow;
  shownH = oh;
  if (XGeometry.getGeometry == nullptr || (SDL_GetWindowFlags(Lib.window) & SDL_WINDOW_FULLSCREEN) == 0) return;
  if (!XGeometry.known) {
    Window root = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    if (XGeometry.getGeometry(XGeometry.display, XGeometry.window, &root, &x, &y, &w, &h, &border, &depth) == 0) return;
    XGeometry.known = true;
    XGeometry.w = w;
    XGeometry.h = h;
  }
  const unsigned w = XGeometry.w, h = XGeometry.h;
  if (w < 1 || h < 1 || w > static_cast<unsigned>(ow) || h > static_cast<unsigned>(oh)) return;
  shownW = static_cast<int>(w);
  shownH = static_cast<int>(h);
}

// The largest whole factor of 640x480 that fits the desktop's usable area
// with room for the window's frame.
int WindowScale() {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  int sx = (usable.w - 16) / SCREEN_WIDTH;
  int sy = (usable.h - 48) / SCREEN_HEIGHT;
  int s = sx < sy ? sx : sy;
  return s < 1 ? 1 : s;
}

bool CreateRenderer() {
  // The GL renderer: it blends subtractively, which the software one cannot.
  const char* drivers[2] = {"opengl", "opengles2"};
  // Naming a driver turns SDL's batching of draws off unless asked for. Every
  // queued draw keeps its own blend, colour and texture; the one state set
  // at once, a texture's filter, is preceded by a flush (draw.cpp).
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  for (const char* name : drivers) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, name);
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (Lib.vsync && !Headless.on) flags |= SDL_RENDERER_PRESENTVSYNC;
    Lib.renderer = SDL_CreateRenderer(Lib.window, -1, flags);
    if (!Lib.renderer) continue;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(Lib.renderer, &info) == 0 && strcmp(info.name, name) == 0) {
      Lib.vsyncActive = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
      return true;
    }
    SDL_DestroyRenderer(Lib.renderer);
    Lib.renderer = nullptr;
  }
  fprintf(stderr, "game library: no OpenGL renderer: %s\n", SDL_GetError());
  return false;
}

SDL_Texture* CreateTarget() {
  SDL_Texture* t = SDL_CreateTexture(Lib.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, SCREEN_WIDTH,
                                     SCREEN_HEIGHT);
  if (t && SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE) != 0) {
    SDL_DestroyTexture(t);
    return nullptr;
  }
  return t;
}

// Without a display SDL falls back to drivers that show nothing: a game
// that nobody can see would run for ever. Only headless runs take them.
bool ShowsOnADisplay() {
  if (Headless.on) return true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && strcmp(driver, "offscreen") != 0 && strcmp(driver, "dummy") != 0) return true;
  fprintf(stderr, "game library: no display to show the window on (video driver \"%s\")\n",
          driver != nullptr ? driver : "none");
  return false;
}

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] != '\0';
}

bool SocketAt(const char* path) {
  struct stat info;
  return stat(path, &info) == 0 && S_ISSOCK(info.st_mode);
}

// An X display when DISPLAY names one.
bool XDisplayThere() { return Named("DISPLAY"); }

// A Wayland display when a connection is handed over (WAYLAND_SOCKET) or
// the socket WAYLAND_DISPLAY names is there: a path, or a name (wayland-0
// when unset) in XDG_RUNTIME_DIR.
bool WaylandDisplayThere() {
  if (Named("WAYLAND_SOCKET")) return true;
  const char* name = Named("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "wayland-0";
  if (name[0] == '/') return SocketAt(name);
  if (!Named("XDG_RUNTIME_DIR")) return false;
  char path[PATH_MAX];
  const int n = snprintf(path, sizeof path, "%s/%s", std::getenv("XDG_RUNTIME_DIR"), name);
  return n > 0 && n < static_cast<int>(sizeof path) && SocketAt(path);
}

bool OpenWindow() {
  Uint32 flags = SDL_WINDOW_OPENGL;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  int w = SCREEN_WIDTH, h = SCREEN_HEIGHT;
  if (Headless.on) {
    flags |= SDL_WINDOW_HIDDEN;
    auto side = [](int v) { return v < 1 ? 1 : v > 8192 ? 8192 : v; };
    w = side(Headless.options.windowWidth);
    h = side(Headless.options.windowHeight);
  } else if (Lib.windowed) {
    int s = WindowScale();
    w *= s;
    h *= s;
  } else {
    // Made as large as the desktop of the display it opens on: a window
    // manager makes it the full screen, and without one (a bare X server)
    // nobody would grow a smaller window to cover the display. The picture
    // is letterboxed into it at every present.
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0) {
      x = bounds.x;
      y = bounds.y;
      w = bounds.w;
      h = bounds.h;
    }
  }
  Lib.window = SDL_CreateWindow(Lib.title, x, y, w, h, flags);
  if (!Lib.window) {
    fprintf(stderr, "game library: cannot open the window: %s\n", SDL_GetError());
    return false;
  }
  if (!CreateRenderer()) return false;
  GlFinish = reinterpret_cast<GlFinishFunction>(SDL_GL_GetProcAddress("glFinish"));
  if (!Headless.on) FindXWindowGeometry();
  Lib.target = CreateTarget();
  if (!Lib.target) {
    fprintf(stderr, "game library: cannot create the back buffer: %s\n", SDL_GetError());
    return false;
  }
  if (Headless.on && Headless.options.keepPresentedFrames) {
    Lib.presented = CreateTarget();
    if (!Lib.presented) return false;
    if (SDL_SetRenderTarget(Lib.renderer, Lib.presented) != 0 || SDL_SetRenderDrawColor(Lib.renderer, 0, 0, 0, 255) != 0 ||
        SDL_RenderClear(Lib.renderer) != 0) {
      return false;
    }
  }
  if (SDL_SetRenderTarget(Lib.renderer, Lib.target) != 0 || SDL_SetRenderDrawColor(Lib.renderer, 0, 0, 0, 255) != 0 ||
      SDL_RenderClear(Lib.renderer) != 0) {
    fprintf(stderr, "game library: cannot draw into the back buffer: %s\n", SDL_GetError());
    return false;
  }
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(Lib.window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) Lib.refreshRate = mode.refresh_rate;
  return true;
}

// Presentation with vertical sync never runs faster than 60 per second:
// unless the display refreshes near 60 Hz, a timer holds each flip back.
void PaceFlip() {
  bool displayNear60 = Lib.refreshRate >= 57 && Lib.refreshRate <= 63;
  if (Lib.vsyncActive && displayNear60) return;
  uint64_t now = MonotonicMicros();
  if (Lib.nextFlipMicros == 0 || now > Lib.nextFlipMicros + VBLANK_MICROS) {
    Lib.nextFlipMicros = now + VBLANK_MICROS;  // late: start again from now
    return;
  }
  SleepUntilMicros(Lib.nextFlipMicros);
  Lib.nextFlipMicros += VBLANK_MICROS;
}

}  // namespace

bool PresentToWindow() {
  int ow = 0, oh = 0;
  if (SDL_SetRenderTarget(Lib.renderer, nullptr) != 0) return false;
  SDL_GetRendererOutputSize(Lib.renderer, &ow, &oh);
  // The picture fits the window as it really is: w x h, from row `top` of
  // the output on.
  int w = ow, h = oh;
  ShownPartOfOutput(ow, oh, w, h);
  const int top = oh - h;
  // Letterbox: the largest 4:3 rectangle in the window, whole factors
  // drawn sharp, others smoothed.
  SDL_Rect dst{0, 0, w, h};
  if (w * SCREEN_HEIGHT > h * SCREEN_WIDTH) {
    dst.w = h * SCREEN_WIDTH / SCREEN_HEIGHT;
  } else {
    dst.h = w * SCREEN_HEIGHT / SCREEN_WIDTH;
  }
  dst.x = (w - dst.w) / 2;
  dst.y = top + (h - dst.h) / 2;
  bool whole = dst.w % SCREEN_WIDTH == 0 && dst.h % SCREEN_HEIGHT == 0;
  // Only the bars beside the picture are cleared (none when it fills the
  // window): the picture covers the rest, and on a software renderer every
  // pixel cleared costs as much as one copied.
  const SDL_Rect bars[2] = {
      dst.w < w ? SDL_Rect{0, top, dst.x, h} : SDL_Rect{0, top, w, dst.y - top},
      dst.w < w ? SDL_Rect{dst.x + dst.w, top, w - dst.x - dst.w, h}
                : SDL_Rect{0, dst.y + dst.h, w, top + h - dst.y - dst.h},
  };
  const bool barsShown = dst.w < w || dst.h < h;
  bool ok = SDL_SetTextureScaleMode(Lib.target, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear) == 0 &&
            SDL_SetRenderDrawColor(Lib.renderer, 0, 0, 0, 255) == 0 &&
            SDL_SetRenderDrawBlendMode(Lib.renderer, SDL_BLENDMODE_NONE) == 0 &&
            (!barsShown || SDL_RenderFillRects(Lib.renderer, bars, 2) == 0) &&
            SDL_RenderCopy(Lib.renderer, Lib.target, nullptr, &dst) == 0;
  SDL_RenderPresent(Lib.renderer);
  return SDL_SetRenderTarget(Lib.renderer, Lib.target) == 0 && ok;
}

void FinishRendering() {
  if (!HasRenderer()) return;
  if (SDL_RenderFlush(Lib.renderer) != 0) ReportOnce("cannot send the frame's draws");
  if (GlFinish) GlFinish();
}

void ReportOnce(const char* what) {
  for (int i = 0; i < ReportedCount; ++i) {
    if (strncmp(Reported[i], what, sizeof Reported[i] - 1) == 0) return;
  }
  if (ReportedCount < MAX_REPORTS) {
    snprintf(Reported[ReportedCount], sizeof Reported[ReportedCount], "%s", what);
    ++ReportedCount;
  }
  fprintf(stderr, "game library: %s\n", what);
}

void ResetReportedProblems() { ReportedCount = 0; }

int ChangeWindowMode(int windowed) {
  if (Lib.started) return -1;
  Lib.windowed = windowed ? 1 : 0;
  return 0;
}

// Always drawn in 32-bit colour; the depth asked for changes nothing.
int SetScreenMode(int width, int height, int, int) {
  return width == SCREEN_WIDTH && height == SCREEN_HEIGHT ? 0 : -1;
}

int SetFlipWaitsForVSync(int on) {
  Lib.vsync = on ? 1 : 0;
  if (Lib.started && HasRenderer() && !Headless.on) {
    Lib.vsyncActive = SDL_RenderSetVSync(Lib.renderer, Lib.vsync) == 0 && Lib.vsync;
    Lib.nextFlipMicros = 0;
  }
  return 0;
}

int SetTextureDithering(int) { return 0; }

int SetMainWindowTitle(const char* utf8Title) {
  snprintf(Lib.title, sizeof Lib.title, "%s", utf8Title ? utf8Title : "");
  if (Lib.window) SDL_SetWindowTitle(Lib.window, Lib.title);
  return 0;
}

int SetLogOutputEnabled(int) { return 0; }
int SetCreatedGraphAlpha(int) { return 0; }
int SetDrawTarget(int target) { return target == -2 ? 0 : -1; }

int SetCursorVisible(int visible) {
  Lib.cursorVisible = visible ? 1 : 0;
  if (Lib.window) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
  return 0;
}

void* GetMainWindow() { return Lib.window; }

bool SomeDisplayThere() { return XDisplayThere() || WaylandDisplayThere(); }

bool VideoDriversWorthTrying(char* list, size_t size) {
  const bool x = XDisplayThere(), wayland = WaylandDisplayThere();
  if (size == 0 || Named("SDL_VIDEODRIVER") || (x && wayland)) return false;
  list[0] = '\0';
  size_t used = 0;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); i++) {
    const char* name = SDL_GetVideoDriver(i);
    if (name == nullptr || (!x && strcmp(name, "x11") == 0) || (!wayland && strcmp(name, "wayland") == 0)) continue;
    const int n = snprintf(list + used, size - used, "%s%s", used > 0 ? "," : "", name);
    if (n < 0 || static_cast<size_t>(n) >= size - used) break;   // the list is cut after its last whole name
    used += static_cast<size_t>(n);
  }
  list[used] = '\0';
  return true;
}

int StartDxLib() {
  if (Lib.started) return -1;
  KeepFreedHeapTop();
  ResetReportedProblems();
  const bool render = !Headless.on || Headless.options.render;
  if (Headless.on) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  } else {
    // Not a probe of a display that is plainly not there.
    char drivers[256];
    if (VideoDriversWorthTrying(drivers, sizeof drivers)) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers);
  }
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    fprintf(stderr, "game library: cannot start SDL: %s\n", SDL_GetError());
    return -1;
  }
  Lib.started = true;
  Lib.closing = false;
  Lib.nextFlipMicros = 0;
  bool ok = true;
  if (render) {
    ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!ok) fprintf(stderr, "game library: cannot start the video: %s\n", SDL_GetError());
    ok = ok && ShowsOnADisplay();
    ok = ok && OpenWindow();
  }
  ok = ok && DrawStart() && ImagesStart() && FontStart();
  if (ok) {
    InputStart();
    if (Lib.window) SDL_ShowCursor(Lib.cursorVisible ? SDL_ENABLE : SDL_DISABLE);
    ok = AudioIsOpen = AudioOpen(Headless.on, Headless.options.mixSound);
    if (!ok) fprintf(stderr, "game library: cannot open the sound device\n");
  }
  if (!ok) {
    EndDxLib();
    return -1;
  }
  return 0;
}

int EndDxLib() {
  PreloadEnd();
  if (!Lib.started) return -1;
  if (AudioIsOpen) AudioClose();
  AudioIsOpen = false;
  InputEnd();
  FontEnd();
  ImagesEnd();
  DrawEnd();
  if (Lib.presented) SDL_DestroyTexture(Lib.presented);
  if (Lib.target) SDL_DestroyTexture(Lib.target);
  if (Lib.renderer) SDL_DestroyRenderer(Lib.renderer);
  if (Lib.window) SDL_DestroyWindow(Lib.window);
  ForgetXWindowGeometry();
  GlFinish = nullptr;
  HeadlessEndLibrary();
  SDL_Quit();
  Lib = LibraryState{};
  return 0;
}

void PumpEvents() {
  if (!Lib.started) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) Lib.closing = true;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) Lib.closing = true;
    InputHandleEvent(e);
  }
}

bool QuitRequested() {
  if (!Lib.started) return false;
  if (Lib.closing || (Headless.on && Headless.closeRequested)) return true;
  SDL_PumpEvents();
  if (SDL_HasEvent(SDL_QUIT)) return true;
  SDL_Event events[64];
  const int n = SDL_PeepEvents(events, 64, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
  for (int i = 0; i < n; ++i)
    if (events[i].window.event == SDL_WINDOWEVENT_CLOSE) return true;
  return false;
}

int ProcessWindowMessages() {
  if (Headless.on) {
    if (Headless.hook) Headless.hook(Headless.pumpCount, Headless.hookContext);
    Headless.pumpCount += 1;
    if (Headless.closeRequested) Lib.closing = true;
  }
  PumpEvents();
  if (Lib.started) AudioPump();
  if (!Lib.closing) return 0;
  Lib.closingReported = true;
  return -1;
}

bool IsWindowClosing() { return Lib.closingReported; }

int FlipScreen() {
  if (!Lib.started) return -1;
  TraceDraw(TRACE_FLIP, 0, 0, nullptr, 0);
  Headless.flipCount += 1;
  int result = 0;
  if (Headless.on) {
    if (HasRenderer()) {
      HeadlessCaptureFlip();
      if (Headless.options.presentFrames) {
        if (!PresentToWindow()) ReportOnce("cannot present the frame");
        FinishRendering();
      }
    }
    if (Lib.vsync) HeadlessAdvanceMicros(VBLANK_MICROS);
    return 0;
  }
  if (!PresentToWindow()) {
    ReportOnce("cannot present the frame");
    result = -1;
  }
  // The frames of a closing window are not held back: nothing waits for them.
  if (Lib.vsync && !Lib.closing) PaceFlip();
  return result;
}
