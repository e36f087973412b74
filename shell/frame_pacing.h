// Frame counter, the wait that ends a frame, and the cached blend setter.
#pragma once

#include <cstdint>

extern int32_t FrameCounter;
extern int32_t OddFrame;
extern int32_t FrameMod4;
extern int32_t FrameMod8;
extern int32_t FrameMod16;
extern int32_t LastFrameTime;
extern int32_t BlendModeCache;
extern int32_t BlendValueCache;

enum FrameControl : int { FRAME_VSYNC = 0, FRAME_TIMER = 1, FRAME_NONWAIT = 2 };

void AdvanceFrameCounter();
void WaitFrame(int milliseconds);
void SetBlend(int mode, int value);
// True on the frames the 30-frames-per-second setting does not draw.
bool IsSkippedDrawFrame();
