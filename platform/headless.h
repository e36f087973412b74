// Test and tool support: running the game library without a person.
//
// Nothing here is reached from the game's own command line or environment:
// tests and tools call it before StartDxLib.
//
// Headless: offscreen video on the same GL renderer (Mesa's llvmpipe), dummy
// audio mixed on the virtual clock, no message boxes, and a virtual clock
// that moves only through the library's waits (WaitMilliseconds, SpinWait,
// WaitVerticalBlanks, FlipScreen with vertical sync), so a run goes as fast
// as the machine allows and is the same on every run.
#pragma once

#include <cstdint>

struct HeadlessOptions {
  bool render = true;          // false: no renderer at all, the draw trace only
  bool trace = false;          // record every draw call
  uint32_t startClockMs = 100000;  // what GetTimeMilliseconds reads at start
  int joypadCount = 0;         // joypads the library reports
  // Every flip keeps a copy of the frame for HeadlessReadPixel and
  // HeadlessSaveScreenshot. false: a flip copies nothing (a whole frame of
  // work saved on every flip) and both report failure.
  bool keepPresentedFrames = true;
  // The sound is decoded and mixed on the virtual clock (and thrown away).
  // false: nothing is decoded after loading; every sound's position, loops
  // and end still follow the clock exactly as mixed.
  bool mixSound = true;
  // Game controllers plugged in through SDL's virtual joystick driver as the
  // library starts, before it counts the joypads: they are found and read
  // through SDL as real ones are (joypads 1.., in place of joypadCount and of
  // the injected joypad bits), so a test drives the whole joypad path.
  int virtualControllers = 0;
  // Every traced draw is kept for HeadlessTraceEntries. false: draws are
  // only hashed into the digest as they come (constant memory however long
  // the run).
  bool keepTraceEntries = true;
  // The answer every question box (Yes/No/Cancel) gets: MB_RESULT_YES,
  // MB_RESULT_NO or MB_RESULT_CANCEL; 0 leaves each box its own headless
  // answer.
  int questionAnswer = 0;
  // Every flip presents the frame as a window does (the back buffer scaled
  // into the window, shown) and waits until the renderer has finished it,
  // so that timing a frame times all of its drawing. false: a flip only
  // sends the frame's draws on (the renderer may still be at work on them).
  bool presentFrames = false;
  // The hidden window's size in pixels (each 1..8192), into which a
  // presented frame is scaled as into a player's window or full screen:
  // 1280x960 is the window a 1920x1080 desktop gets, 1920x1080 its full
  // screen.
  int windowWidth = 640;
  int windowHeight = 480;
};

// Must be called before StartDxLib. After EndDxLib the library may be
// started again (headless or not) within the same process.
void HeadlessStart(const HeadlessOptions& options);

// --- virtual clock ---------------------------------------------------------
uint64_t HeadlessClockMicros();                           // virtual time since start
void HeadlessAdvanceMicros(uint64_t micros);

// --- input injection -------------------------------------------------------
// The raw input bits (as GetInputState reports them) of the keyboard
// (device 0) or of joypad 1..4, held until changed. They are ORed with the
// keys held through SDL events; a joypad beyond HeadlessOptions.joypadCount
// reads 0 like an absent one.
void HeadlessSetRawInput(int device, uint32_t rawBits);
// Called at the start of every ProcessWindowMessages, with the number of
// calls so far (0 for the first); a scripted run sets the input of the
// coming frame from it. nullptr removes the hook.
using HeadlessFrameHook = void (*)(uint64_t pumpCount, void* context);
void HeadlessSetFrameHook(HeadlessFrameHook hook, void* context);
// Buttons of a virtual controller, in SDL's game-controller order.
enum VirtualPadButton : int {
  VPAD_A, VPAD_B, VPAD_X, VPAD_Y, VPAD_BACK, VPAD_GUIDE, VPAD_START, VPAD_LEFT_STICK, VPAD_RIGHT_STICK,
  VPAD_LEFT_SHOULDER, VPAD_RIGHT_SHOULDER, VPAD_DPAD_UP, VPAD_DPAD_DOWN, VPAD_DPAD_LEFT, VPAD_DPAD_RIGHT,
};
// Presses or releases a button of virtual
// controller pad (1 = the first) and holds it there; the library takes the
// change in at its next message pump, as it does a real device's. 0, or -1
// when there is no such controller.
int HeadlessSetVirtualPadButton(int pad, int button, bool down);
// The window counts as closing from the next ProcessWindowMessages on.
void HeadlessRequestClose();
// Calls of SetBlendingMode that reached the library since HeadlessStart.
uint64_t HeadlessBlendCallCount();
// With a renderer: false sends the draws and flips from now on to the trace
// only, as a run without a renderer does (a tool plays the frames before
// those it measures that way); true sends them to the renderer again.
void HeadlessSetRendering(bool on);
// true: every draw from now on blends as its blend mode says, as draws were
// first sent; false (the default): a draw that covers all it touches at full
// alpha (an opaque picture, a shape) unblended or alpha-blended at full
// strength is sent without blending. The pictures are the same either way.
void HeadlessSetBlendEveryDraw(bool on);
// Pixels of the 640x480 back buffer that the draws sent to the renderer
// since HeadlessStart covered (each draw's shape clipped to the screen,
// counted once per draw however it blends): the fill the renderer shades.
// 0 without a renderer.
uint64_t HeadlessFilledPixels();

// --- draw trace ------------------------------------------------------------
enum TraceOp : uint8_t {
  TRACE_GRAPH, TRACE_MIRRORED, TRACE_ROTA, TRACE_EXTEND, TRACE_MODI,
  TRACE_RECTANGLE, TRACE_CIRCLE, TRACE_STRING, TRACE_FLIP,
};
struct TraceEntry {
  TraceOp op;
  uint8_t blendMode;
  uint8_t blendStrength;
  uint8_t filter;
  uint8_t brightR, brightG, brightB;
  uint8_t transparentOrFill;
  int32_t handle;              // graphic handle; colour for rectangles, circles and strings
  int32_t coords[8];           // x, y (and further points) as passed
  double scale;                // DrawRotaGraph only
  double angle;                // DrawRotaGraph only
  uint32_t textHash;           // DrawStringDefaultFont only
};
int HeadlessTraceCount();
const TraceEntry* HeadlessTraceEntries();                 // valid until the next draw call
void HeadlessTraceClear();
// A 64-bit digest of every entry recorded so far (order included).
uint64_t HeadlessTraceDigest();
// The same digest over the kept entries from index `first` on (as if the
// trace had been cleared before it); needs keepTraceEntries.
uint64_t HeadlessTraceDigestFrom(int first);

// --- images ------------------------------------------------------------------
// What the library holds for its images now, in bytes: the pixels of their
// textures (which the renderer keeps: in the process's own memory on a
// software renderer), the second, unkeyed ones among them made so far, the
// files kept for unkeyed textures not made yet, and the bits of the pixels
// that show.
struct HeadlessImageBytes {
  uint64_t textures = 0;
  uint64_t unkeyedTextures = 0;
  uint64_t keptFiles = 0;
  uint64_t shownBits = 0;
};
HeadlessImageBytes HeadlessImageMemory();
// Where a graphic handle's pixels lie: the loaded image they belong to (the
// same number for a whole image and every cell cut from it) and the cell's
// top-left corner in it. 0, or -1 for an invalid handle.
int HeadlessGraphOrigin(int handle, int* image, int* x, int* y);

// --- screen ------------------------------------------------------------------
// Writes the last presented frame (640x480) to a PNG file; 0 or -1.
int HeadlessSaveScreenshot(const char* path);
// Reads one pixel (0x00RRGGBB) of the last presented frame; -1 without
// renderer or without kept frames.
int64_t HeadlessReadPixel(int x, int y);

// --- sound -------------------------------------------------------------------
// Linear gain (0.0 .. 1.0) the mixer applies to a sound handle now.
double HeadlessSoundGain(int handle);
// How often a handle was started (PlaySoundHandle) since it was loaded.
uint64_t HeadlessSoundPlays(int handle);
// Samples of a handle played so far (its position), for tests of looping.
int64_t HeadlessSoundPosition(int handle);
