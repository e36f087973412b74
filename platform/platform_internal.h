// Hooks between the parts of the game library (not for the game's code).
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Loading ahead (platform/preload.cpp): the jobs' results wait in the image
// and sound parts, by job number, until a load takes them.
constexpr int MAX_PRELOADS = 96;
enum PreloadKind { PRELOAD_IMAGE, PRELOAD_SOUND };
// The job preloading this file, waited for until done and marked taken;
// -1 when there is none, PRELOAD_ABANDONED when a quit has been asked for
// (before the load or while the thread was still at it: the load then
// gives up at once).
constexpr int PRELOAD_ABANDONED = -2;
int TakePreload(PreloadKind kind, const char* path, PrepareImageBytes prepare, int loadMode);
void PreloadEnd();   // from EndDxLib: stops the thread, drops what was never taken
// Run on the loading thread (they touch nothing but the job's own result).
// key: the colour key then in force; keyIt: the image gets textures (else
// only its size is kept). StageImage returns the bytes of decoded pixels the
// job holds until it is taken.
size_t StageImage(int job, const char* path, PrepareImageBytes prepare, const uint8_t key[3], bool keyIt);
void DropStagedImage(int job);
bool StageSound(int job, const char* path, int loadMode, bool mix);
void DropStagedSound(int job);

// Sound (platform/audio.cpp).
// From StartDxLib. The device is opened on a thread of its own and taken
// over by the game's thread at its next message pump or first sound played
// (a machine where not even SDL's dummy device opens plays on silently, said
// once). Headless there is no device; mix = false decodes and mixes nothing
// (positions and ends still follow the clock).
bool AudioOpen(bool headless, bool mix);
void AudioClose();                        // from EndDxLib: stops and frees every sound handle
void AudioPump();                         // from every ProcessWindowMessages: refills the streamed music
void AudioAdvanceClock(uint64_t micros);  // whenever the headless virtual clock advances

// ---------------------------------------------------------------------------
// Shared between the window, drawing, image, font, input and headless parts.
// ---------------------------------------------------------------------------

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

#include "platform/headless.h"

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
constexpr uint64_t VBLANK_MICROS = 16667;  // one 1/60 s period

// The library's whole state between StartDxLib and EndDxLib (and the
// settings made before the start).
struct LibraryState {
  // Settings taken before the start.
  int windowed = 0;               // full screen by default
  int vsync = 1;
  char title[256] = "";
  int fontSize = 12;
  int fontEdged = 1;
  int cursorVisible = 1;

  bool started = false;
  bool closing = false;           // sticky once the window is closing
  bool closingReported = false;   // ProcessWindowMessages has returned -1
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* target = nullptr;     // the 640x480 back buffer
  SDL_Texture* presented = nullptr;  // headless: copy of the last presented frame
  bool blendSupported[4] = {false, false, false, false};
  int refreshRate = 0;            // of the window's display, 0 when unknown
  bool vsyncActive = false;       // the renderer waits for the vertical blank
  uint64_t nextFlipMicros = 0;    // pacing of presentation to 60 per second

  // Draw state.
  int blendMode = 0;
  int blendStrength = 255;
  uint8_t bright[3] = {255, 255, 255};
  int filter = 0;
  uint8_t key[3] = {0, 255, 0};   // colour key of images loaded from now on
};
extern LibraryState Lib;

// Headless run state (kept across EndDxLib; reset by HeadlessStart).
struct HeadlessState {
  bool on = false;
  HeadlessOptions options;
  uint64_t clockMicros = 0;
  uint64_t pumpCount = 0;
  HeadlessFrameHook hook = nullptr;
  void* hookContext = nullptr;
  uint32_t rawInput[5] = {0, 0, 0, 0, 0};  // keyboard, joypads 1..4
  bool closeRequested = false;
  uint64_t blendCalls = 0;
  uint64_t flipCount = 0;
  double filledPixels = 0;
  bool renderingOff = false;      // HeadlessSetRendering(false)
  bool blendEveryDraw = false;    // HeadlessSetBlendEveryDraw(true)
};
extern HeadlessState Headless;

// True while draws must reach a renderer (false in trace-only runs).
inline bool HasRenderer() { return Lib.renderer != nullptr && !Headless.renderingOff; }
// Writes a message to stderr the first time a given problem shows up.
void ReportOnce(const char* what);
void ResetReportedProblems();

// system.cpp: the heap's freed top stays with the process (from StartDxLib
// and the first file loaded ahead, whichever comes first).
void KeepFreedHeapTop();
// window.cpp: events (keyboard, joypads, closing) without the frame hook.
void PumpEvents();
// window.cpp: whether the environment names an X or a Wayland display that
// is there (DISPLAY set; a Wayland socket found or handed over). Without
// one, no box is tried: SDL would only probe displays that are not there.
bool SomeDisplayThere();
// window.cpp: the video drivers SDL should try, in its own order, as its
// driver hint: every one it has but X11 without an X display and Wayland
// without a Wayland display (whose probes would only fail, the Wayland
// library saying so on standard error). False when SDL's own choice stands:
// both displays are there, or SDL_VIDEODRIVER names the drivers.
bool VideoDriversWorthTrying(char* list, size_t size);
// clock.cpp
uint64_t MonotonicMicros();
void SleepUntilMicros(uint64_t deadline, bool onTime = true);
// images.cpp
bool ImagesStart();
void ImagesEnd();
struct GraphSource {
  SDL_Texture* texture;
  int* filterState;               // the texture's current filter (0 nearest, 1 bilinear)
  int x, y, w, h;                 // rectangle inside the texture
  int textureWidth, textureHeight;
  // The part of the rectangle that shows, relative to it (the whole of it
  // unless the texture is keyed and clear around the cell's picture).
  int shownX, shownY, shownW, shownH;
  bool opaque;                    // every pixel of the texture at full alpha
};
// false for an invalid handle or an empty cell (nothing to draw).
bool ResolveGraph(int handle, bool transparent, GraphSource* out);
// font.cpp
bool FontStart();
void FontEnd();
// input.cpp
void InputStart();
void InputEnd();
void InputHandleEvent(const SDL_Event& event);
// draw.cpp
bool DrawStart();
void DrawEnd();
// Records one draw call in the trace with the current draw state.
void TraceDraw(TraceOp op, int32_t handle, int transparentOrFill, const int32_t* coords, int count,
               double scale = 0.0, double angle = 0.0, uint32_t textHash = 0);
// headless.cpp
void HeadlessCaptureFlip();       // keeps the frame being presented
// Headless fill count: a draw covering the convex polygon xs, ys (n points,
// in screen pixels), clipped to the screen.
void CountFill(const float* xs, const float* ys, int n);
void CountFillRect(float x, float y, float w, float h);
// The rectangle turned (any angle) about the pivot, counted without its
// corners when it lies wholly on the screen however it is turned; false
// (nothing counted) when it may not.
bool CountFillTurnedInside(float x, float y, float w, float h, float pivotX, float pivotY);
// window.cpp: presents the back buffer into the window (headless runs that
// present their frames) and waits until the renderer has finished.
bool PresentToWindow();
void FinishRendering();
void HeadlessEndLibrary();        // drops what belongs to one start
// draw.cpp, for the font part
bool PrepareTextTexture(SDL_Texture* texture);
uint32_t TraceTextHash(const char* text);
