/*
 * Keeps a frame counter with its parity and low-bit remainders, ends each frame by waiting out a
 * millisecond timer when the timer setting is on, and caches the last blend setting. WaitFrame
 * measures from LastFrameTime, which each call stamps afresh.
 */
#include "shell/frame_pacing.h"

#include "platform/platform.h"
#include "shell/config.h"

int32_t FrameCounter = 0;
int32_t OddFrame = 0;
int32_t FrameMod4 = 0;
int32_t FrameMod8 = 0;
int32_t FrameMod16 = 0;
int32_t LastFrameTime = 0;
int32_t BlendModeCache = 0;
int32_t BlendValueCache = 0;

void AdvanceFrameCounter() {
  FrameCounter += 1;
  OddFrame = FrameCounter % 2;
  FrameMod4 = FrameCounter & 3;
  FrameMod8 = FrameCounter & 7;
  FrameMod16 = FrameCounter & 15;
}

// Milliseconds from 'since' to now, correct across the clock's wrap-around.
static int32_t ElapsedSince(int32_t since) {
  return static_cast<int32_t>(static_cast<uint32_t>(GetTimeMilliseconds(0)) - static_cast<uint32_t>(since));
}

void WaitFrame(int milliseconds) {
  if (Config.frameControl == FRAME_TIMER) {
    for (;;) {
      int32_t remaining = milliseconds - ElapsedSince(LastFrameTime);
      if (remaining <= 0) break;
      // More than 2 ms left sleeps 1 ms at a time; the last 2 ms are spun out for an exact end.
      if (remaining > 2) {
        if (WaitMilliseconds(1) != 0) break;   // the window is closing
      } else {
        SpinWait();
      }
    }
  }
  LastFrameTime = GetTimeMilliseconds(0);
}

void SetBlend(int mode, int value) {
  if (value < 0) value = 0;
  if (value > 255) value = 255;
  // Compared after clamping, so 300 and 255 are the same setting and skip the library call.
  if (mode == BlendModeCache && value == BlendValueCache) return;
  SetBlendingMode(mode, value);
  BlendModeCache = mode;
  BlendValueCache = value;
}

bool IsSkippedDrawFrame() { return Config.frameRate > 0 && OddFrame > 0; }
