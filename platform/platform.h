// The game library: window, drawing, images, sound, input, clock and the few
// operating-system services the game needs, over SDL2.
//
// Conventions shared by every operation here:
// - Operations return 0 on success and -1 on failure unless said otherwise.
// - Graphic and sound handles are positive integers; 0 and -1 are never valid
//   handles, and every operation accepts them (and any other invalid handle)
//   and then does nothing.
// - Coordinates are in the 640x480 logical screen, origin top left, y down,
//   whatever the size of the window on the desktop.
// - Colours are packed 0x00RRGGBB values as returned by GetColorValue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// ---------------------------------------------------------------------------
// Window and library lifetime
// ---------------------------------------------------------------------------

int ChangeWindowMode(int windowed);                       // 1 = window, 0 = full screen; before StartDxLib
int SetScreenMode(int width, int height, int colourBits, int refreshRate);
int SetFlipWaitsForVSync(int on);                         // may be changed at any time
int SetTextureDithering(int on);
int SetMainWindowTitle(const char* utf8Title);
int SetLogOutputEnabled(int on);                          // the library writes no log either way
int StartDxLib();                                         // opens the window and the audio device; 0 or -1
int EndDxLib();                                           // frees every handle and closes the window
void* GetMainWindow();                                    // the SDL_Window*, or nullptr before start
int SetCreatedGraphAlpha(int on);
int SetCursorVisible(int visible);
int SetDrawTarget(int target);                            // -2 = back buffer (the only target)
int SetDefaultFontSize(int size);
int SetDefaultFontType(int type);                         // 1 = edged

// Pumps window and input events and refills the streamed music.
// 0, or -1 once the window is closing (and on every call after that).
int ProcessWindowMessages();
// True once ProcessWindowMessages has reported the window closing (pumps nothing).
bool IsWindowClosing();
// True once a quit has been asked for (the window's close box, SIGTERM or
// SIGINT, a headless close request), taken by a message pump yet or not:
// looks for one now, leaving the window's messages for the next
// ProcessWindowMessages to report. For work between message pumps, such
// as the start's loading. Game thread only.
bool QuitRequested();

// Presents the back buffer. With vertical sync on, waits for the next frame
// (never faster than 60 per second, whatever the display's refresh rate).
int FlipScreen();
int WaitVerticalBlanks(int count);                        // waits count 1/60 s periods (pumps nothing)

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

enum BlendMode { BLEND_NONE = 0, BLEND_ALPHA = 1, BLEND_ADD = 2, BLEND_SUB = 3 };

uint32_t GetColorValue(int r, int g, int b);
int SetBlendingMode(int mode, int strength);              // mode BlendMode, strength 0..255
int SetDrawBrightness(int r, int g, int b);               // 0..255 per channel, multiplies every draw
int SetDrawFilterMode(int mode);                          // 0 nearest, 1 bilinear
int SetTransparentColor(int r, int g, int b);             // colour key of images loaded afterwards

// transparent != 0: pixels of the transparent colour are not drawn.
int DrawGraph(int x, int y, int handle, int transparent);                  // top-left at (x, y)
int DrawMirroredGraph(int x, int y, int handle, int transparent);          // same footprint, flipped left-right
// Centred on (x, y); angle in radians, clockwise on screen (y down);
// a negative scale turns the picture through half a turn; scale 0 draws nothing.
int DrawRotaGraph(int x, int y, double scale, double angle, int handle, int transparent);
// Stretched onto (x1, y1)-(x2, y2), right and bottom exclusive; an empty or
// inverted rectangle draws nothing.
int DrawExtendGraph(int x1, int y1, int x2, int y2, int handle, int transparent);
// The image's top-left, top-right, bottom-right and bottom-left corners onto
// the four points (two triangles).
int DrawModiGraph(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int handle, int transparent);
// Right and bottom exclusive; fill = 0 draws the one-pixel outline.
int DrawRectangle(int x1, int y1, int x2, int y2, uint32_t colour, int fill);
int DrawCircle(int x, int y, int radius, uint32_t colour, int fill);
// The default font (size 12, edged): text in UTF-8, top-left at (x, y).
int DrawStringDefaultFont(int x, int y, const char* utf8Text, uint32_t colour, uint32_t edgeColour);

// ---------------------------------------------------------------------------
// Images
// ---------------------------------------------------------------------------

// The largest picture file the loaders read; no picture the game could use
// comes near it (a 1024x1024 sheet, the largest it cuts cells from, stored
// uncompressed at 16 bits a channel is 8 MiB). A larger file is refused (-1)
// before anything of it is read.
constexpr int64_t MAX_IMAGE_FILE_BYTES = int64_t(64) << 20;

int LoadGraphFile(const char* path);                      // PNG or JPEG; a handle or -1
// Changes an image file's bytes in place before they are decoded.
using PrepareImageBytes = void (*)(uint8_t* bytes, size_t size);
// LoadGraphFile with the file's bytes passed through prepare first.
int LoadPreparedGraphFile(const char* path, PrepareImageBytes prepare);
int LoadGraphFromMemory(const void* data, int size);      // PNG or JPEG bytes; a handle or -1

// The pixels of an image: width x height RGBA bytes, rows top to bottom, as
// the loaders decode them before the colour key and the textures.
struct DecodedImage {
  int width = 0;
  int height = 0;
  uint8_t* pixels = nullptr;
};
// Decodes PNG or JPEG bytes held in memory (what LoadGraphFromMemory does
// first); needs no started library. False, with nothing held, for bytes that
// are not a whole image of at most 16384 pixels a side.
bool DecodeImage(const void* data, int size, DecodedImage* out);
// Frees the pixels; the image is left empty.
void FreeDecodedImage(DecodedImage* image);
// A cell of src sharing its pixels; the rectangle is clipped to src. A zero
// size or an invalid src gives a handle that draws nothing (or -1 for an
// invalid src).
int DeriveGraph(int x, int y, int width, int height, int srcHandle);
int GetGraphSize(int handle, int* width, int* height);

// ---------------------------------------------------------------------------
// Sound
// ---------------------------------------------------------------------------

enum SoundLoadMode { SOUND_LOAD_MEMORY = 0, SOUND_LOAD_STREAM = 2 };
enum SoundPlayType { PLAY_BACK = 1, PLAY_LOOP = 3 };       // both in the background

// The largest sound or music file the loaders take; no sound of the game
// comes near it. A larger one is refused, as a damaged one is (-1).
constexpr int64_t MAX_SOUND_FILE_BYTES = int64_t(256) << 20;

int SetSoundLoadMode(int mode);
int LoadSoundFile(const char* path);                      // WAV or Ogg Vorbis by content; a handle or -1
int PlaySoundHandle(int handle, int playType, int fromStart);
int StopSoundHandle(int handle);
int IsSoundPlaying(int handle);                           // 1 while playing, 0 when not, -1 invalid
// v in 0..10000 is an attenuation of (10000 - v) hundredths of a decibel;
// values outside are clamped.
int SetSoundVolume(int volume, int handle);

// Sound as the loaders decode it: interleaved signed 16-bit samples, one or
// two channels.
struct DecodedSound {
  int channels = 0;
  int rate = 0;
  int64_t frames = 0;
  int16_t* samples = nullptr;   // frames x channels
};
// Decodes a whole WAV (8- or 16-bit PCM) or Ogg Vorbis file held in memory,
// told apart by content, as LoadSoundFile does for the sounds it holds in
// memory; needs no started library. False, with nothing held, when the bytes
// are neither.
bool DecodeSound(const void* data, int size, DecodedSound* out);
// Frees the samples; the sound is left empty.
void FreeDecodedSound(DecodedSound* sound);

// ---------------------------------------------------------------------------
// Loading ahead
// ---------------------------------------------------------------------------

// A start names the files it is about to load, in the order it will load
// them: a thread of the library reads and decodes them meanwhile, and
// LoadPreparedGraphFile, LoadGraphFile and LoadSoundFile then take what it
// made (waiting for a file it has not finished) and only make the textures
// and handles, on the calling thread and in the calling order: every handle,
// every picture and every sound is the same as without. May be called
// before StartDxLib; what is never loaded is dropped by EndDxLib. A load
// matches a preload of the same path (and preparation, or load mode).
void PreloadGraphFile(const char* path, PrepareImageBytes prepare);
void PreloadSoundFile(const char* path, int loadMode);

// ---------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------

// Input types: low four bits = joypad number (1 = first), 0x1000 = keyboard.
constexpr int INPUT_KEYBOARD = 0x1000;
// Raw input bits: 0x1 down, 0x2 left, 0x4 right, 0x8 up, 0x10 << n joypad
// button n; keyboard Z X C A S D Q W Esc Space = 0x10 .. 0x2000.
int GetInputState(int inputType);
int GetJoypadCount();                                     // joypads found at start

// ---------------------------------------------------------------------------
// Time
// ---------------------------------------------------------------------------

// Milliseconds since boot, wrapping at 32 bits, never 0 right after start.
int GetTimeMilliseconds(int unused = 0);
// Keeps the window responsive while it waits (the headless frame hook is
// not called from here). A closing window (its close box, SIGTERM) cuts
// the wait short: -1 then (a headless run's wait only moves its virtual
// clock, and always all of it).
int WaitMilliseconds(int ms);
// One step of a busy wait on the millisecond clock: gives the processor away
// until about the clock's next tick (sleeping to just before it, spinning
// only the rest), since no reading can change before then.
void SpinWait();

// ---------------------------------------------------------------------------
// Operating system
// ---------------------------------------------------------------------------

enum MessageBoxButtons { MB_BUTTONS_OK = 0, MB_BUTTONS_YES_NO_CANCEL = 3 };
enum MessageBoxResult {
  MB_RESULT_NOT_SHOWN = 0,   // no box could be shown (no display): nobody answered
  MB_RESULT_OK = 1,
  MB_RESULT_CANCEL = 2,
  MB_RESULT_YES = 6,
  MB_RESULT_NO = 7,
};
// Shows a modal box and gives the button pressed. Headless runs answer
// headlessAnswer without showing anything. Outside them a box that cannot
// be shown (no display) answers MB_RESULT_NOT_SHOWN, and the text of an OK
// box goes to standard error instead. A box never outlives the process that
// shows it.
int ShowMessageBox(const char* utf8Text, const char* utf8Caption, int buttons, int headlessAnswer);
// Tells the player why the program cannot go on: the text on standard error
// and, unless headless, in a modal box with an OK button.
void ShowErrorMessage(const char* utf8Text, const char* utf8Caption);
void PostQuitMessage(int exitCode);                       // the window counts as closing from now on
// Claims the working folder for this process while it runs: an advisory
// lock on the folder itself (nothing is written into it), which the system
// lets go however the process ends: the processes it starts hold no part
// of it. 1 when claimed, 0 when another process
// holds the claim, -1 when it cannot be told (a file system without locks:
// nothing is claimed).
int ClaimWorkingFolder();
void ReleaseWorkingFolder();
// Replaces this process by a fresh start of its own executable.
// Returns -1 when that failed.
int RestartProgram();
// Opens a file for reading ("rb") only when it is a regular file: a named
// pipe, a device or a folder at that name is refused at once, never waited
// on. nullptr with errno ENOENT when nothing has that name, EISDIR for a
// folder, ENODEV for any other kind of file, or why it could not be opened.
std::FILE* OpenRegularFile(const char* path);
// The folder of the running executable; false when it cannot be told.
bool GetProgramFolder(char* out, size_t size);
// Makes the folder of the running executable the working directory.
int ChangeToProgramFolder();
