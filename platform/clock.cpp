// The millisecond clock and the waits: the system's monotonic clock, or the
// virtual clock of a headless run, which moves only through these waits.
#include <sched.h>
#include <time.h>

#include <SDL2/SDL.h>

#include "platform/platform.h"
#include "platform/platform_internal.h"

uint64_t MonotonicMicros() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}

void SleepUntilMicros(uint64_t deadline) {
  for (;;) {
    uint64_t now = MonotonicMicros();
    if (now >= deadline) return;
    uint64_t left = deadline - now;
    if (left > 2000) {
      SDL_Delay(static_cast<Uint32>((left - 1000) / 1000));
    } else {
      sched_yield();
    }
  }
}

int GetTimeMilliseconds(int) {
  uint32_t ms;
  if (Headless.on) {
    ms = Headless.options.startClockMs + static_cast<uint32_t>(Headless.clockMicros / 1000u);
  } else {
    ms = static_cast<uint32_t>(MonotonicMicros() / 1000u);
  }
  // 0 means "not masked" to the settings file, which seeds from this clock.
  if (ms == 0) ms = 1;
  return static_cast<int>(ms);
}

int WaitMilliseconds(int ms) {
  if (ms < 0) ms = 0;
  if (Headless.on) {
    PumpEvents();
    AudioPump();
    HeadlessAdvanceMicros(static_cast<uint64_t>(ms) * 1000u);
    return 0;
  }
  uint64_t deadline = MonotonicMicros() + static_cast<uint64_t>(ms) * 1000u;
  for (;;) {
    if (Lib.started) {
      PumpEvents();
      AudioPump();
    }
    uint64_t now = MonotonicMicros();
    if (now >= deadline) break;
    uint64_t step = deadline - now;
    if (step > 5000) step = 5000;  // stay responsive during long waits
    SleepUntilMicros(now + step);
  }
  return 0;
}

void SpinWait() {
  if (Headless.on) {
    HeadlessAdvanceMicros(100);
    return;
  }
  sched_yield();
}

int WaitVerticalBlanks(int count) {
  if (count <= 0) return 0;
  if (Headless.on) {
    HeadlessAdvanceMicros(VBLANK_MICROS * static_cast<uint64_t>(count));
    return 0;
  }
  for (int i = 0; i < count; ++i) {
    // The next 1/60 s boundary of the monotonic clock.
    uint64_t now = MonotonicMicros();
    uint64_t period = now * 60u / 1000000u + 1u;
    SleepUntilMicros(period * 1000000u / 60u);
  }
  return 0;
}
