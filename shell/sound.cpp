/*
 * Loads the sound effects into memory and the music tracks as streams through the platform
 * library, keeps their handles, and plays, stops and fades them. Full volumes are a per-sound base
 * times the clamped player setting. PlayMusic and RestartMusic set CurrentTrack and MusicVolume to
 * the track's full value. The fade functions move MusicVolume toward 0 or toward that value, and
 * apply it to FadeTrack only.
 */
#include "shell/sound.h"

#include "platform/platform.h"
#include "shell/config.h"
#include "shell/loading_screen.h"

// Indexed by effect number; only entries 1..35 are loaded, and effect 33 is the one Ogg file.
const char* const SoundFileNames[SOUND_SLOTS] = {
    "se/se0.wav",  "se/se1.wav",  "se/se2.wav",  "se/se3.wav",  "se/se4.wav",  "se/se5.wav",  "se/se6.wav",
    "se/se7.wav",  "se/se8.wav",  "se/se9.wav",  "se/se10.wav", "se/se11.wav", "se/se12.wav", "se/se13.wav",
    "se/se14.wav", "se/se15.wav", "se/se16.wav", "se/se17.wav", "se/se18.wav", "se/se19.wav", "se/se20.wav",
    "se/se21.wav", "se/se22.wav", "se/se23.wav", "se/se24.wav", "se/se25.wav", "se/se26.wav", "se/se27.wav",
    "se/se28.wav", "se/se29.wav", "se/se30.wav", "se/se31.wav", "se/se32.wav", "se/se33.ogg", "se/se34.wav",
    "se/se35.wav", "se/se36.wav", "se/se37.wav", "se/se38.wav", "se/se39.wav",
};
const char* const MusicFileNames[MUSIC_TRACKS] = {
    "kvbgm0.ogg", "kvbgm1.ogg", "kvbgm2.ogg", "kvbgm3.ogg", "kvbgm4.ogg",
    "kvbgm5.ogg", "kvbgm6.ogg", "kvbgm7.ogg", "kvbgm8.ogg", "kvbgm9.ogg",
};

int32_t SoundHandles[SOUND_SLOTS];
int32_t MusicHandles[MUSIC_TRACKS];
// Track t plays at MusicBaseVolumes[t] × ClampedBgmVolume(), for example 95 × the setting for
// track 2.
const int32_t MusicBaseVolumes[MUSIC_TRACKS] = {90, 90, 95, 95, 95, 95, 95, 95, 100, 90};
// Not a track number, so the first PlayMusic of any valid track sees a different track and starts
// it.
int32_t CurrentTrack = NO_TRACK_LOADED;
int32_t FadeTrack = 0;
int32_t MusicVolume = 0;

namespace {

bool IsEffect(int n) { return n >= SOUND_EFFECT_FIRST && n <= SOUND_EFFECT_LAST; }
bool IsTrack(int t) { return t >= 0 && t < MUSIC_TRACKS; }
// The settings file is read unchecked: volumes go through the clamped words.
int TrackFullVolume(int t) { return MusicBaseVolumes[t] * ClampedBgmVolume(); }

}  // namespace

int SoundEffectBaseVolume(int n) {
  if (n == 10 || n == 35) return 98;
  if (n == 21) return 97;
  return 90;
}

void PreloadSounds() {
  for (int n = SOUND_EFFECT_FIRST; n <= SOUND_EFFECT_LAST; n++) PreloadSoundFile(SoundFileNames[n], SOUND_LOAD_MEMORY);
  for (int t = 0; t < MUSIC_TRACKS; t++) PreloadSoundFile(MusicFileNames[t], SOUND_LOAD_STREAM);
}

void LoadSoundEffects() {
  // Adds one more start-up line to the loading screen. The frame drawn after each of the 35
  // effects moves its progress bar 35 ticks.
  LoadingStep += 1;
  SetSoundLoadMode(SOUND_LOAD_MEMORY);
  for (int n = SOUND_EFFECT_FIRST; n <= SOUND_EFFECT_LAST; n++) {
    SoundHandles[n] = LoadSoundFile(SoundFileNames[n]);
    DrawLoadingScreen();
  }
  // Volumes are set only once every handle exists.
  ApplySoundEffectVolumes();
}

void LoadMusic() {
  SetSoundLoadMode(SOUND_LOAD_STREAM);
  for (int t = 0; t < MUSIC_TRACKS; t++) MusicHandles[t] = LoadSoundFile(MusicFileNames[t]);
  ApplyMusicVolumes();
  // Reset to 99 after loading so that the next PlayMusic starts its track.
  CurrentTrack = NO_TRACK_LOADED;
}

void ApplySoundEffectVolumes() {
  for (int n = SOUND_EFFECT_FIRST; n <= SOUND_EFFECT_LAST; n++) {
    SetSoundVolume(SoundEffectBaseVolume(n) * ClampedSeVolume(), SoundHandles[n]);
  }
}

void ApplyMusicVolumes() {
  for (int t = 0; t < MUSIC_TRACKS; t++) SetSoundVolume(TrackFullVolume(t), MusicHandles[t]);
}

void PlaySoundEffect(int n) {
  if (!IsEffect(n)) return;
  // An effect never overlaps itself: a repeated request restarts it.
  if (IsSoundPlaying(SoundHandles[n]) > 0) StopSoundHandle(SoundHandles[n]);
  PlaySoundHandle(SoundHandles[n], PLAY_BACK, 1);
}

void PlayMusic(int track) {
  if (!IsTrack(track)) return;
  // A request for the track already playing leaves it running; only MusicVolume and CurrentTrack
  // are set, and the handle's volume is left as it is.
  if (track != CurrentTrack) {
    StopAllMusic();
    PlaySoundHandle(MusicHandles[track], PLAY_LOOP, 1);
  }
  MusicVolume = TrackFullVolume(track);
  CurrentTrack = track;
}

// Starts the track whatever CurrentTrack holds, and stops no other track.
void RestartMusic(int track) {
  if (!IsTrack(track)) return;
  PlaySoundHandle(MusicHandles[track], PLAY_LOOP, 1);
  MusicVolume = TrackFullVolume(track);
  CurrentTrack = track;
}

void StopAllMusic() {
  for (int t = 0; t < MUSIC_TRACKS; t++) {
    SetSoundVolume(0, MusicHandles[t]);
    StopSoundHandle(MusicHandles[t]);
  }
  // -1 here and 99 after loading are both outside the track range, so PlayMusic starts any valid
  // track next.
  CurrentTrack = -1;
}

void FadeOutMusic(int step) {
  MusicVolume -= step;
  // Clamped at 0: a volume of 500 with step 200 goes to 300, then 100, then 0. MusicVolume falls
  // even when FadeTrack is not a track.
  if (MusicVolume < 0) MusicVolume = 0;
  if (IsTrack(FadeTrack)) SetSoundVolume(MusicVolume, MusicHandles[FadeTrack]);
}

void FadeInMusic(int step) {
  if (!IsTrack(FadeTrack)) return;
  const int target = TrackFullVolume(FadeTrack);
  // Stops at the track's full volume: with a target of 900 and step 200, 800 becomes 900, not
  // 1000.
  if (MusicVolume >= target) return;
  MusicVolume += step;
  if (MusicVolume > target) MusicVolume = target;
  SetSoundVolume(MusicVolume, MusicHandles[FadeTrack]);
}
