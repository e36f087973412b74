// Loading the data set on a headless library that is already running, as
// start-up loads it: the caller loads the images, then the sound effects and
// music, and can take its figures in between.
#pragma once

#include "platform/platform.h"
#include "shell/config.h"
#include "shell/loading_screen.h"

namespace headless_loading {

// What start-up sets before the first file: the volumes of a first run, the
// loading screen's colours, and the loading screen's first frame.
inline void BeginLoading() {
  Config.seVolume = 90;
  Config.bgmVolume = 100;
  ColourWhite = GetColorValue(255, 255, 255);
  EdgeColour = GetColorValue(63, 0, 127);
  LoadingStep = 0;
  DrawLoadingScreen();
}

}  // namespace headless_loading
