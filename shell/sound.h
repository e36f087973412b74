// Sound effects (35, loaded whole) and music (10 tracks, streamed and looped).
// Every volume is a base percentage of the sound times the player's setting.
#pragma once

#include <cstdint>

constexpr int SOUND_SLOTS = 40;           // entries 0 and 36..39 are never loaded
constexpr int SOUND_EFFECT_FIRST = 1;
constexpr int SOUND_EFFECT_LAST = 35;
constexpr int MUSIC_TRACKS = 10;
constexpr int NO_TRACK_LOADED = 99;       // CurrentTrack after loading

extern const char* const SoundFileNames[SOUND_SLOTS];
extern const char* const MusicFileNames[MUSIC_TRACKS];
extern int32_t SoundHandles[SOUND_SLOTS];
extern int32_t MusicHandles[MUSIC_TRACKS];
extern const int32_t MusicBaseVolumes[MUSIC_TRACKS];
extern int32_t CurrentTrack;
extern int32_t FadeTrack;
extern int32_t MusicVolume;

// Base percentage of effect n (90, 98 for 10 and 35, 97 for 21).
int SoundEffectBaseVolume(int n);

// Names the sound effects and the music to the library's loading thread, in
// the order LoadSoundEffects and LoadMusic load them.
void PreloadSounds();
void LoadSoundEffects();
void LoadMusic();
void ApplySoundEffectVolumes();
void ApplyMusicVolumes();
// Numbers outside the tables are ignored: enemy programs pass them from data.
void PlaySoundEffect(int n);
void PlayMusic(int track);
void RestartMusic(int track);
void StopAllMusic();
void FadeOutMusic(int step);
void FadeInMusic(int step);
