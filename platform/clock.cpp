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

namespace {

// How late a sleep may wake: the last stretch of a wait is spun instead.
constexpr uint64_t SPIN_MICROS = 200;

}  // namespace

// Sleeps on the monotonic clock to shortly before the deadline, then spins
// (yielding) through the rest, so a wait ends on time without spinning long.
// A wait that need not end on time sleeps to the deadline and spins nothing.
void SleepUntilMicros(uint64_t deadline, bool onTime) {
  const uint64_t spin = onTime ? SPIN_MICROS : 0;
  for (;;) {
    uint64_t now = MonotonicMicros();
    if (now >= deadline) return;
    if (deadline - now > spin) {
      const uint64_t wake = deadline - spin;
      timespec ts;
      ts.tv_sec = static_cast<time_t>(wake / 1000000u);
      ts.tv_nsec = static_cast<long>(wake % 1000000u) * 1000;
      clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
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
      if (Lib.closing) return -1;   // nothing waited for matters any more
    }
    uint64_t now = MonotonicMicros();
    if (now >= deadline) break;
    uint64_t step = deadline - now;
    if (step > 5000) step = 5000;  // stay responsive during long waits
    SleepUntilMicros(now + step, false);  // at least ms, a little more is fine
  }
  return 0;
}

void SpinWait() {
  if (Headless.on) {
    HeadlessAdvanceMicros(100);
    return;
  }
  // The millisecond clock moves only at the next whole millisecond: nothing
  // a busy wait reads can change before then.
  SleepUntilMicros((MonotonicMicros() / 1000u + 1u) * 1000u);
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
