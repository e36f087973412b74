// Keyboard and joypads. The keyboard state is kept from SDL events (so that
// events pushed by a test count like real ones); joypads are read through
// SDL's game controller interface, or as plain joysticks when SDL knows no
// mapping for them.
#include <SDL2/SDL.h>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

constexpr int MAX_PADS = 4;
constexpr int STICK_DEAD_ZONE = 12000;  // of 32767: a resting stick reads no direction

bool KeyDown[SDL_NUM_SCANCODES];
SDL_GameController* Controllers[MAX_PADS];
SDL_Joystick* Joysticks[MAX_PADS];
int PadCount = 0;

struct KeyBit {
  SDL_Scancode key;
  uint32_t bit;
};
// Scancodes name key positions, so the layout of the keyboard does not move them.
constexpr KeyBit KEY_BITS[] = {
    {SDL_SCANCODE_DOWN, 0x1},   {SDL_SCANCODE_KP_2, 0x1},  {SDL_SCANCODE_LEFT, 0x2},   {SDL_SCANCODE_KP_4, 0x2},
    {SDL_SCANCODE_RIGHT, 0x4},  {SDL_SCANCODE_KP_6, 0x4},  {SDL_SCANCODE_UP, 0x8},     {SDL_SCANCODE_KP_8, 0x8},
    {SDL_SCANCODE_Z, 0x10},     {SDL_SCANCODE_X, 0x20},    {SDL_SCANCODE_C, 0x40},     {SDL_SCANCODE_A, 0x80},
    {SDL_SCANCODE_S, 0x100},    {SDL_SCANCODE_D, 0x200},   {SDL_SCANCODE_Q, 0x400},    {SDL_SCANCODE_W, 0x800},
    {SDL_SCANCODE_ESCAPE, 0x1000}, {SDL_SCANCODE_SPACE, 0x2000},
};

// Controller buttons in the order of the pad's button numbers: the face
// buttons first, then shoulders, triggers, Start (button 8, the default
// pause) and the rest.
constexpr SDL_GameControllerButton PAD_BUTTONS[] = {
    SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,          SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,          SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_INVALID,    SDL_CONTROLLER_BUTTON_INVALID,    // 6, 7: the triggers
    SDL_CONTROLLER_BUTTON_START,      SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_BUTTON_GUIDE,      SDL_CONTROLLER_BUTTON_MISC1,
    SDL_CONTROLLER_BUTTON_PADDLE1,    SDL_CONTROLLER_BUTTON_PADDLE2,    SDL_CONTROLLER_BUTTON_PADDLE3,
    SDL_CONTROLLER_BUTTON_PADDLE4,    SDL_CONTROLLER_BUTTON_TOUCHPAD,
};

// The virtual controllers of headless runs name SDL's own numbers.
constexpr bool SameNumber(int ours, int sdl) { return ours == sdl; }
static_assert(SameNumber(VPAD_A, SDL_CONTROLLER_BUTTON_A) && SameNumber(VPAD_START, SDL_CONTROLLER_BUTTON_START) &&
              SameNumber(VPAD_RIGHT_SHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) &&
              SameNumber(VPAD_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_UP) &&
              SameNumber(VPAD_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));

uint32_t StickBits(int x, int y) {
  uint32_t bits = 0;
  if (y > STICK_DEAD_ZONE) bits |= 0x1;
  if (x < -STICK_DEAD_ZONE) bits |= 0x2;
  if (x > STICK_DEAD_ZONE) bits |= 0x4;
  if (y < -STICK_DEAD_ZONE) bits |= 0x8;
  return bits;
}

uint32_t ControllerBits(SDL_GameController* c) {
  uint32_t bits = StickBits(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX),
                            SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
  if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) bits |= 0x1;
  if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) bits |= 0x2;
  if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) bits |= 0x4;
  if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP)) bits |= 0x8;
  constexpr int count = static_cast<int>(sizeof PAD_BUTTONS / sizeof PAD_BUTTONS[0]);
  for (int n = 0; n < count; ++n) {
    bool down;
    if (n == 6 || n == 7) {
      down = SDL_GameControllerGetAxis(c, n == 6 ? SDL_CONTROLLER_AXIS_TRIGGERLEFT : SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 16384;
    } else {
      down = SDL_GameControllerGetButton(c, PAD_BUTTONS[n]) != 0;
    }
    if (down) bits |= 0x10u << n;
  }
  return bits;
}

uint32_t JoystickBits(SDL_Joystick* j) {
  uint32_t bits = 0;
  if (SDL_JoystickNumAxes(j) >= 2) bits |= StickBits(SDL_JoystickGetAxis(j, 0), SDL_JoystickGetAxis(j, 1));
  if (SDL_JoystickNumHats(j) >= 1) {
    Uint8 hat = SDL_JoystickGetHat(j, 0);
    if (hat & SDL_HAT_DOWN) bits |= 0x1;
    if (hat & SDL_HAT_LEFT) bits |= 0x2;
    if (hat & SDL_HAT_RIGHT) bits |= 0x4;
    if (hat & SDL_HAT_UP) bits |= 0x8;
  }
  int buttons = SDL_JoystickNumButtons(j);
  for (int n = 0; n < buttons && n < 24; ++n) {
    if (SDL_JoystickGetButton(j, n)) bits |= 0x10u << n;
  }
  return bits;
}

uint32_t KeyboardBits() {
  uint32_t bits = 0;
  for (const KeyBit& k : KEY_BITS) {
    if (KeyDown[k.key]) bits |= k.bit;
  }
  return bits;
}

// Opens every joypad SDL knows of, up to MAX_PADS: as a game controller
// where SDL has a mapping for it, else as a plain joystick.
void OpenPads() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) != 0) return;
  int n = SDL_NumJoysticks();
  for (int i = 0; i < n && PadCount < MAX_PADS; ++i) {
    if (SDL_IsGameController(i)) {
      Controllers[PadCount] = SDL_GameControllerOpen(i);
      if (Controllers[PadCount]) {
        ++PadCount;
        continue;
      }
    }
    Joysticks[PadCount] = SDL_JoystickOpen(i);
    if (Joysticks[PadCount]) ++PadCount;
  }
}

// Plugs in the headless run's virtual controllers (SDL_Quit unplugs them).
void AttachVirtualControllers(int count) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) != 0) return;
  for (int i = 0; i < count && i < MAX_PADS; ++i) {
    if (SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                  SDL_CONTROLLER_BUTTON_MAX, 0) < 0) {
      ReportOnce("cannot attach a virtual controller");
    }
  }
}

// The SDL joystick behind a headless virtual controller, or nullptr.
SDL_Joystick* VirtualPad(int pad) {
  if (!Lib.started || !Headless.on || Headless.options.virtualControllers <= 0) return nullptr;
  if (pad < 1 || pad > PadCount || !Controllers[pad - 1]) return nullptr;
  return SDL_GameControllerGetJoystick(Controllers[pad - 1]);
}

// Headless runs read the injected joypad bits unless they plugged in
// virtual controllers, which are read through SDL like real ones.
bool InjectedPads() { return Headless.on && Headless.options.virtualControllers <= 0; }

}  // namespace

void InputStart() {
  for (bool& k : KeyDown) k = false;
  PadCount = 0;
  if (InjectedPads()) {
    PadCount = Headless.options.joypadCount < 0 ? 0 : Headless.options.joypadCount > MAX_PADS ? MAX_PADS : Headless.options.joypadCount;
    return;
  }
  if (Headless.on) AttachVirtualControllers(Headless.options.virtualControllers);
  OpenPads();
}

void InputEnd() {
  for (int i = 0; i < MAX_PADS; ++i) {
    if (Controllers[i]) SDL_GameControllerClose(Controllers[i]);
    if (Joysticks[i]) SDL_JoystickClose(Joysticks[i]);
    Controllers[i] = nullptr;
    Joysticks[i] = nullptr;
  }
  PadCount = 0;
  for (bool& k : KeyDown) k = false;
}

void InputHandleEvent(const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return;
  int code = event.key.keysym.scancode;
  if (code <= 0 || code >= SDL_NUM_SCANCODES) return;
  KeyDown[code] = event.type == SDL_KEYDOWN;
}

int GetInputState(int inputType) {
  if (!Lib.started) return 0;
  uint32_t bits = 0;
  if (inputType & INPUT_KEYBOARD) {
    bits |= KeyboardBits();
    if (Headless.on) bits |= Headless.rawInput[0];
  }
  int pad = inputType & 0xF;
  if (pad >= 1 && pad <= PadCount) {
    if (InjectedPads()) {
      bits |= Headless.rawInput[pad];
    } else if (Controllers[pad - 1]) {
      bits |= ControllerBits(Controllers[pad - 1]);
    } else if (Joysticks[pad - 1]) {
      bits |= JoystickBits(Joysticks[pad - 1]);
    }
  }
  return static_cast<int>(bits);
}

int GetJoypadCount() { return PadCount; }

int HeadlessSetVirtualPadButton(int pad, int button, bool down) {
  SDL_Joystick* j = VirtualPad(pad);
  if (!j || button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return -1;
  return SDL_JoystickSetVirtualButton(j, button, down ? 1 : 0) == 0 ? 0 : -1;
}

