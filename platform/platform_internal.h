// Hooks between the parts of the game library (not for the game's code).
#pragma once

#include <cstdint>

// Sound (platform/audio.cpp).
bool AudioOpen(bool headless);            // from StartDxLib: false when no device could be opened
void AudioClose();                        // from EndDxLib: stops and frees every sound handle
void AudioPump();                         // from every ProcessWindowMessages: refills the streamed music
void AudioAdvanceClock(uint64_t micros);  // whenever the headless virtual clock advances
