// Sound: the handle table, our own mixer and the streamed music.
//
// Every loaded sound is one voice: a handle plays at most once at a time,
// with its own volume, loop flag and position. Effects are decoded whole at
// load; music is decoded from its file on the game's thread (each time the
// window messages are pumped) into a ring buffer per stream, and the mixer
// only reads ring buffers and decoded memory. The mixer runs in the SDL
// audio callback, or, headless, on the game's thread as the virtual clock
// advances, so that positions and ends are the same on every run. A headless
// run may also ask for no mixing at all: then nothing is decoded after
// loading and each voice's position, loop and end follow the clock by
// arithmetic, exactly as the mixer would move them.
#include "platform/audio_decode.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <atomic>
#include <thread>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kDeviceRate = 44100;
constexpr int kMaxSounds = 128;          // handles 1..128
constexpr int kMixChunk = 1024;          // frames mixed in one pass
constexpr uint64_t kRingFrames = 32768;  // about 0.75 s of music per stream
constexpr int kFullVolume = 10000;

enum SoundKind : uint8_t { SOUND_NONE, SOUND_MEMORY, SOUND_STREAM };

struct Sound {
  SoundKind kind = SOUND_NONE;
  int channels = 0;
  int rate = 0;
  int64_t frames = 0;    // length in source frames
  uint64_t step = 0;     // source frames per device frame, 32.32 fixed point

  std::vector<int16_t> pcm;  // memory sounds: the whole sound

  // Streams: the decoder (game's thread only) and a single-reader,
  // single-writer ring of decoded frames.
  OggVorbis_File* vf = nullptr;   // its own allocation: the decoder's parts point into it
  std::vector<int16_t> ring;
  std::atomic<uint64_t> written{0};   // frames ever put into the ring
  std::atomic<uint64_t> consumed{0};  // frames ever taken out by the mixer
  std::atomic<bool> decoderAtEnd{false};

  // The voice. Changed by the game's thread only under the mixer lock.
  std::atomic<bool> playing{false};
  bool looping = false;
  bool finished = false;  // a single play ran out: the next play starts over
  int64_t pos = 0;        // the source frame being played
  uint32_t frac = 0;      // and how far towards the next one
  int volume = kFullVolume;
  double gain = 1.0;
  float mixGain = 1.0f;
  uint64_t plays = 0;     // PlaySoundHandle calls since the load (for tests)
};

Sound Sounds[kMaxSounds];
bool AudioIsOpen = false;
bool AudioHeadless = false;
bool AudioMixes = true;   // false: voices advance without decoding or mixing
SDL_AudioDeviceID Device = 0;
int LoadMode = SOUND_LOAD_MEMORY;

// Headless: the virtual clock in microseconds and the frames mixed so far.
uint64_t VirtualMicros = 0;
uint64_t VirtualFramesMixed = 0;

float MixBuffer[kMixChunk * 2];

void LockMixer() {
  if (Device != 0) SDL_LockAudioDevice(Device);
}
void UnlockMixer() {
  if (Device != 0) SDL_UnlockAudioDevice(Device);
}

Sound* FindSound(int handle) {
  if (!AudioIsOpen || handle < 1 || handle > kMaxSounds) return nullptr;
  Sound* s = &Sounds[handle - 1];
  return s->kind == SOUND_NONE ? nullptr : s;
}

double GainForVolume(int volume) {
  if (volume <= 0) return 0.0;
  return std::pow(10.0, -(kFullVolume - volume) / 2000.0);
}

// Decodes music into the free part of a stream's ring. At the end of the
// file a looping stream goes on from the beginning, so the loop is seamless.
void RefillStream(Sound& s) {
  const uint64_t frameSamples = uint64_t(s.channels);
  bool seekedWithoutData = false;
  for (;;) {
    uint64_t w = s.written.load(std::memory_order_relaxed);
    uint64_t freeFrames = kRingFrames - (w - s.consumed.load(std::memory_order_acquire));
    if (freeFrames == 0) return;
    if (s.decoderAtEnd.load(std::memory_order_relaxed)) {
      // A file that yields nothing even from its start must not spin here.
      if (!s.looping || seekedWithoutData) return;
      if (ov_pcm_seek(s.vf, 0) != 0) return;
      s.decoderAtEnd.store(false, std::memory_order_release);
      seekedWithoutData = true;
    }
    uint64_t index = w % kRingFrames;
    uint64_t run = kRingFrames - index;
    if (run > freeFrames) run = freeFrames;
    if (run > 4096) run = 4096;
    int bitstream = 0;
    long got = ov_read(s.vf, reinterpret_cast<char*>(&s.ring[index * frameSamples]),
                       int(run * frameSamples * sizeof(int16_t)), OggHostBigEndian(), 2, 1, &bitstream);
    if (got == OV_HOLE) continue;
    vorbis_info* info = got > 0 ? ov_info(s.vf, bitstream) : nullptr;
    if (got <= 0 || !info || info->channels != s.channels) {
      // The end of the file, a decoding error or a chained stream of another
      // shape: the music ends here (or loops).
      s.decoderAtEnd.store(true, std::memory_order_release);
      continue;
    }
    s.written.store(w + uint64_t(got) / (frameSamples * sizeof(int16_t)), std::memory_order_release);
    seekedWithoutData = false;
  }
}

void EndVoice(Sound& s) {
  s.playing.store(false, std::memory_order_relaxed);
  s.finished = true;
  s.pos = 0;
  s.frac = 0;
}

// Advances a 32.32 position by one device frame; returns whole frames passed.
uint64_t StepFrames(Sound& s) {
  uint64_t acc = uint64_t(s.frac) + (s.step & 0xFFFFFFFFu);
  s.frac = uint32_t(acc);
  return (s.step >> 32) + (acc >> 32);
}

void MixMemory(Sound& s, float* out, int count) {
  const int64_t length = s.frames;
  if (length <= 0) {
    EndVoice(s);
    return;
  }
  const int16_t* pcm = s.pcm.data();
  const int ch = s.channels;
  const float gain = s.mixGain * (1.0f / 32768.0f);
  for (int i = 0; i < count; ++i) {
    int64_t a = s.pos;
    int64_t b = a + 1;
    if (b >= length) b = s.looping ? 0 : a;
    float t = float(s.frac) * (1.0f / 4294967296.0f);
    const int16_t* fa = pcm + a * ch;
    const int16_t* fb = pcm + b * ch;
    float left = float(fa[0]) + (float(fb[0]) - float(fa[0])) * t;
    float right = ch == 2 ? float(fa[1]) + (float(fb[1]) - float(fa[1])) * t : left;
    out[2 * i] += left * gain;
    out[2 * i + 1] += right * gain;
    s.pos += int64_t(StepFrames(s));
    if (s.pos >= length) {
      if (!s.looping) {
        EndVoice(s);
        return;
      }
      s.pos %= length;  // back to the beginning, carrying the overshoot
    }
  }
}

void MixStream(Sound& s, float* out, int count) {
  const int ch = s.channels;
  const float gain = s.mixGain * (1.0f / 32768.0f);
  uint64_t consumed = s.consumed.load(std::memory_order_relaxed);
  for (int i = 0; i < count; ++i) {
    uint64_t avail = s.written.load(std::memory_order_acquire) - consumed;
    // Headless, the mixer runs on the game's thread and decodes what it
    // needs, so the music never starves however far the clock jumps.
    if (AudioHeadless && avail < 4) {
      s.consumed.store(consumed, std::memory_order_release);
      RefillStream(s);
      avail = s.written.load(std::memory_order_acquire) - consumed;
    }
    if (avail == 0) {
      if (s.decoderAtEnd.load(std::memory_order_acquire) && !s.looping) EndVoice(s);
      break;  // otherwise starved: silence until the next refill
    }
    const int16_t* fa = &s.ring[(consumed % kRingFrames) * uint64_t(ch)];
    const int16_t* fb = avail >= 2 ? &s.ring[((consumed + 1) % kRingFrames) * uint64_t(ch)] : fa;
    float t = float(s.frac) * (1.0f / 4294967296.0f);
    float left = float(fa[0]) + (float(fb[0]) - float(fa[0])) * t;
    float right = ch == 2 ? float(fa[1]) + (float(fb[1]) - float(fa[1])) * t : left;
    out[2 * i] += left * gain;
    out[2 * i + 1] += right * gain;
    uint64_t advance = StepFrames(s);
    if (advance > avail) advance = avail;
    consumed += advance;
    s.pos += int64_t(advance);
    if (s.frames > 0 && s.pos >= s.frames) {
      if (!s.looping) {
        EndVoice(s);  // what the ring still holds lies past the end
        break;
      }
      s.pos %= s.frames;
    }
  }
  s.consumed.store(consumed, std::memory_order_release);
}

// Where the mixer would leave a voice after count device frames, without
// reading a sample. A voice's place is one 32.32 number, pos and frac, that
// every device frame moves on by step; a loop wraps it at the length.
void AdvanceVoice(Sound& s, uint64_t count) {
  const int64_t length = s.frames;
  if (length <= 0) {
    // An empty sound ends at once; an empty looping stream has nothing to
    // play and stays where it is.
    if (s.kind == SOUND_MEMORY || !s.looping) EndVoice(s);
    return;
  }
  using u128 = unsigned __int128;
  const u128 end = u128(uint64_t(length)) << 32;
  u128 place = (u128(uint64_t(s.pos)) << 32) + s.frac + u128(count) * s.step;
  if (place >= end) {
    if (!s.looping) {
      EndVoice(s);
      return;
    }
    place %= end;
  }
  s.pos = int64_t(uint64_t(place >> 32));
  s.frac = uint32_t(place);
}

void MixInto(float* out, int count) {
  std::memset(out, 0, sizeof(float) * 2 * size_t(count));
  for (Sound& s : Sounds) {
    if (!s.playing.load(std::memory_order_relaxed)) continue;
    if (s.kind == SOUND_MEMORY) MixMemory(s, out, count);
    else if (s.kind == SOUND_STREAM) MixStream(s, out, count);
  }
}

void SDLCALL AudioCallback(void*, Uint8* stream, int length) {
  int16_t* out = reinterpret_cast<int16_t*>(stream);
  int frames = length / int(2 * sizeof(int16_t));
  while (frames > 0) {
    int n = frames < kMixChunk ? frames : kMixChunk;
    MixInto(MixBuffer, n);
    for (int i = 0; i < 2 * n; ++i) {
      float v = MixBuffer[i] * 32768.0f;
      if (v > 32767.0f) v = 32767.0f;
      if (v < -32768.0f) v = -32768.0f;
      out[i] = int16_t(std::lrint(v));
    }
    out += 2 * n;
    frames -= n;
  }
}

bool AnyPlaying() {
  for (const Sound& s : Sounds)
    if (s.playing.load(std::memory_order_relaxed)) return true;
  return false;
}

// The sound device is opened on a thread of its own while the game starts
// (a sound server can take a tenth of a second to answer), and left paused:
// the game's thread takes it over, and starts it, at its next message pump
// or first sound to play, so the mixer never runs while the game's thread
// still believes there is no device to lock.
std::thread Opener;
std::atomic<bool> OpenerDone{false};
SDL_AudioDeviceID OpenedDevice = 0;   // written by the opener before OpenerDone
bool OpenedDirect = false;            // its driver started without the subsystem's count
char OpenedSilentWhy[160] = "";       // the real device's refusal, when the dummy one stands in
bool DeviceDirect = false;

// While a device is looked for, the sound library's own complaints are kept
// off standard error: without a sound card ALSA prints a handful of "ALSA
// lib" lines on its way to failing, and the game says in one line that it
// runs silent. ALSA's error handler is set through the library SDL itself
// loads (nothing more is linked) and put back once the device is open, so
// that later troubles of a working device are told as ever.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);

void SayNothing(const char*, int, const char*, int, const char*, ...) {}

struct QuietSoundLibrary {
  void* alsa = nullptr;
  AlsaSetErrorHandler setHandler = nullptr;
  QuietSoundLibrary() {
    alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa != nullptr) setHandler = reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler != nullptr) setHandler(SayNothing);
  }
  ~QuietSoundLibrary() {
    if (setHandler != nullptr) setHandler(nullptr);   // ALSA's own handler again
    if (alsa != nullptr) dlclose(alsa);
  }
};

void OpenDevice() {
  QuietSoundLibrary quiet;
  SDL_AudioSpec want{};
  SDL_AudioSpec have{};
  want.freq = kDeviceRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = AudioCallback;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    OpenedDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (OpenedDevice == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  // A machine without a working sound device still plays on, silently: the
  // dummy driver keeps time like a real device. (Started by name: a hint
  // set here could be read by the game's thread at the same time.)
  if (OpenedDevice == 0) {
    const char* why = SDL_GetError();
    std::snprintf(OpenedSilentWhy, sizeof OpenedSilentWhy, "%s", why != nullptr && why[0] != '\0' ? why : "none found");
  }
  if (OpenedDevice == 0 && SDL_AudioInit("dummy") == 0) {
    OpenedDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    OpenedDirect = OpenedDevice != 0;
    if (OpenedDevice == 0) SDL_AudioQuit();
  }
  OpenerDone.store(true, std::memory_order_release);
}

// Takes the opened device over (waiting for the opener when wait) and
// starts it.
void TakeOverDevice(bool wait) {
  if (!Opener.joinable() || (!wait && !OpenerDone.load(std::memory_order_acquire))) return;
  Opener.join();
  Device = OpenedDevice;
  DeviceDirect = OpenedDirect;
  if (Device != 0) SDL_PauseAudioDevice(Device, 0);
  else ReportOnce("cannot open the sound device: the game goes on without sound");
  // The player is told once when the game plays on the silent dummy device.
  if (Device != 0 && DeviceDirect)
    std::fprintf(stderr, "game library: no sound device (%s); the game runs silent\n", OpenedSilentWhy);
}

void FreeSound(Sound& s) {
  if (s.vf) {
    ov_clear(s.vf);  // also closes the file
    delete s.vf;
  }
  s.kind = SOUND_NONE;
  std::vector<int16_t>().swap(s.pcm);
  std::vector<int16_t>().swap(s.ring);
  s.vf = nullptr;
  s.written.store(0);
  s.consumed.store(0);
  s.decoderAtEnd.store(false);
  s.playing.store(false);
  s.looping = false;
  s.finished = false;
  s.pos = 0;
  s.frac = 0;
  s.volume = kFullVolume;
  s.gain = 1.0;
  s.mixGain = 1.0f;
  s.plays = 0;
  s.channels = 0;
  s.rate = 0;
  s.frames = 0;
  s.step = 0;
}

void InitVoice(Sound& s, int channels, int rate, int64_t frames) {
  s.channels = channels;
  s.rate = rate;
  s.frames = frames;
  // Rounded up, so that a sound never outlasts its length on the clock.
  s.step = ((uint64_t(rate) << 32) + uint64_t(kDeviceRate) - 1) / uint64_t(kDeviceRate);
}

// Puts a stream back to its first frame with the ring full. The voice must
// not be playing (the mixer then leaves the stream alone).
bool RewindStream(Sound& s) {
  s.pos = 0;
  s.frac = 0;
  s.finished = false;
  // Nothing taken from the ring yet: it still begins at the first frame.
  if (s.consumed.load() == 0 && s.written.load() > 0) return true;
  if (ov_pcm_seek(s.vf, 0) != 0) return false;
  s.written.store(0);
  s.consumed.store(0);
  s.decoderAtEnd.store(false);
  RefillStream(s);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Hooks from the rest of the library
// ---------------------------------------------------------------------------

bool AudioOpen(bool headless, bool mix) {
  if (AudioIsOpen) AudioClose();
  AudioHeadless = headless;
  AudioMixes = !headless || mix;
  VirtualMicros = 0;
  VirtualFramesMixed = 0;
  if (!headless) {
    OpenerDone.store(false);
    OpenedDevice = 0;
    OpenedDirect = false;
    OpenedSilentWhy[0] = '\0';
    Opener = std::thread(OpenDevice);
  }
  AudioIsOpen = true;
  return true;
}

void AudioClose() {
  TakeOverDevice(true);
  if (Device != 0) {
    SDL_CloseAudioDevice(Device);
    Device = 0;
    if (DeviceDirect) SDL_AudioQuit();
    else SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  for (Sound& s : Sounds) FreeSound(s);
  AudioIsOpen = false;
  AudioHeadless = false;
  AudioMixes = true;
  LoadMode = SOUND_LOAD_MEMORY;
}

void AudioPump() {
  TakeOverDevice(false);
  if (!AudioIsOpen || !AudioMixes) return;
  for (Sound& s : Sounds)
    if (s.kind == SOUND_STREAM) RefillStream(s);
}

void AudioAdvanceClock(uint64_t micros) {
  if (!AudioIsOpen || !AudioHeadless) return;
  VirtualMicros += micros;
  uint64_t target = VirtualMicros * uint64_t(kDeviceRate) / 1000000u;
  if (!AudioMixes) {
    const uint64_t count = target - VirtualFramesMixed;
    VirtualFramesMixed = target;
    if (count == 0) return;
    for (Sound& s : Sounds)
      if (s.playing.load(std::memory_order_relaxed)) AdvanceVoice(s, count);
    return;
  }
  while (VirtualFramesMixed < target) {
    if (!AnyPlaying()) {
      VirtualFramesMixed = target;
      break;
    }
    uint64_t n = target - VirtualFramesMixed;
    if (n > uint64_t(kMixChunk)) n = kMixChunk;
    MixInto(MixBuffer, int(n));
    VirtualFramesMixed += n;
  }
}

// ---------------------------------------------------------------------------
// The game's sound calls
// ---------------------------------------------------------------------------

int SetSoundLoadMode(int mode) {
  if (mode != SOUND_LOAD_MEMORY && mode != SOUND_LOAD_STREAM) return -1;
  LoadMode = mode;
  return 0;
}

namespace {

// Reads a sound file into s (a free voice): decoded whole, or, an Ogg
// Vorbis file asked for as a stream, opened with its ring filled when mix.
// Touches nothing but s, so the loading thread may run it.
bool ReadSound(Sound& s, const char* path, int loadMode, bool mix) {
  FILE* file = OpenRegularFile(path);
  if (!file) return false;
  uint8_t head[12];
  size_t headSize = std::fread(head, 1, sizeof head, file);
  SoundFileKind kind = DetectSoundFile(head, headSize);

  if (kind == SOUND_FILE_OGG && loadMode == SOUND_LOAD_STREAM) {
    // Streamed music is held to the size of a sound read whole.
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || info.st_size > MAX_SOUND_FILE_BYTES || fseeko(file, 0, SEEK_SET) != 0) {
      std::fclose(file);
      return false;
    }
    int channels = 0, rate = 0;
    OggVorbis_File* vf = new OggVorbis_File{};
    if (!OpenOggFile(file, uint64_t(info.st_size), vf, &channels, &rate)) {
      delete vf;
      return false;
    }
    s.vf = vf;
    ogg_int64_t total = ov_pcm_total(s.vf, -1);
    InitVoice(s, channels, rate, total > 0 ? int64_t(total) : 0);
    s.written.store(0);
    s.consumed.store(0);
    s.decoderAtEnd.store(false);
    s.kind = SOUND_STREAM;
    if (mix) {
      s.ring.assign(size_t(kRingFrames) * size_t(channels), 0);
      RefillStream(s);
    }
    return true;
  }

  // Everything else is decoded whole. A WAV asked for as a stream is read
  // whole as well: it is already raw samples.
  std::fclose(file);
  if (kind == SOUND_FILE_UNKNOWN) return false;
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return false;
  PcmSound decoded;
  if (!DecodeSoundBytes(bytes.data(), bytes.size(), decoded)) return false;
  InitVoice(s, decoded.channels, decoded.rate, decoded.frames);
  s.pcm.swap(decoded.samples);
  s.kind = SOUND_MEMORY;
  return true;
}

int FreeSoundSlot() {
  for (int i = 0; i < kMaxSounds; ++i)
    if (Sounds[i].kind == SOUND_NONE) return i;
  return -1;
}

// Sounds read ahead by the loading thread, each waiting for its handle.
Sound Staged[MAX_PRELOADS];

// Moves a read sound (not playing) into a free voice.
void MoveSound(Sound& to, Sound& from) {
  to.kind = from.kind;
  to.channels = from.channels;
  to.rate = from.rate;
  to.frames = from.frames;
  to.step = from.step;
  to.pcm.swap(from.pcm);
  to.vf = from.vf;
  from.vf = nullptr;
  to.ring.swap(from.ring);
  to.written.store(from.written.load());
  to.consumed.store(from.consumed.load());
  to.decoderAtEnd.store(from.decoderAtEnd.load());
  FreeSound(from);
}

}  // namespace

bool StageSound(int job, const char* path, int loadMode, bool mix) {
  if (job < 0 || job >= MAX_PRELOADS) return false;
  FreeSound(Staged[job]);
  if (ReadSound(Staged[job], path, loadMode, mix)) return true;
  FreeSound(Staged[job]);
  return false;
}

void DropStagedSound(int job) {
  if (job >= 0 && job < MAX_PRELOADS) FreeSound(Staged[job]);
}

int LoadSoundFile(const char* path) {
  if (!AudioIsOpen || !path) return -1;
  const int job = TakePreload(PRELOAD_SOUND, path, nullptr, LoadMode);
  if (job == PRELOAD_ABANDONED) return -1;
  if (job >= 0) {
    // Read ahead (its result is kept whether or not it worked, as a load
    // here would have had it).
    const int slot = Staged[job].kind != SOUND_NONE ? FreeSoundSlot() : -1;
    if (slot < 0) {
      FreeSound(Staged[job]);
      return -1;
    }
    MoveSound(Sounds[slot], Staged[job]);
    if (Sounds[slot].kind == SOUND_STREAM && AudioMixes && Sounds[slot].ring.empty()) {
      // Read ahead for a run that mixes nothing: the ring is filled now.
      Sounds[slot].ring.assign(size_t(kRingFrames) * size_t(Sounds[slot].channels), 0);
      RefillStream(Sounds[slot]);
    }
    return slot + 1;
  }
  const int slot = FreeSoundSlot();
  if (slot < 0) return -1;
  if (ReadSound(Sounds[slot], path, LoadMode, AudioMixes)) return slot + 1;
  FreeSound(Sounds[slot]);
  return -1;
}

int PlaySoundHandle(int handle, int playType, int fromStart) {
  TakeOverDevice(true);
  Sound* s = FindSound(handle);
  if (!s || (playType != PLAY_BACK && playType != PLAY_LOOP)) return -1;
  bool loop = playType == PLAY_LOOP;
  bool restart = fromStart != 0 || s->finished;
  if (s->kind == SOUND_STREAM && restart && AudioMixes) {
    LockMixer();
    s->playing.store(false);
    UnlockMixer();
    s->looping = loop;  // before the refill: a short loop decodes past its end
    if (!RewindStream(*s)) return -1;
  }
  LockMixer();
  if (restart) {
    s->pos = 0;
    s->frac = 0;
    s->finished = false;
  }
  s->looping = loop;
  s->playing.store(true);
  s->plays += 1;
  UnlockMixer();
  return 0;
}

int StopSoundHandle(int handle) {
  Sound* s = FindSound(handle);
  if (!s) return -1;
  LockMixer();
  s->playing.store(false);
  UnlockMixer();
  return 0;
}

int IsSoundPlaying(int handle) {
  Sound* s = FindSound(handle);
  if (!s) return -1;
  return s->playing.load() ? 1 : 0;
}

int SetSoundVolume(int volume, int handle) {
  Sound* s = FindSound(handle);
  if (!s) return -1;
  if (volume < 0) volume = 0;
  if (volume > kFullVolume) volume = kFullVolume;
  double gain = GainForVolume(volume);
  LockMixer();
  s->volume = volume;
  s->gain = gain;
  s->mixGain = float(gain);
  UnlockMixer();
  return 0;
}

// ---------------------------------------------------------------------------
// Test support
// ---------------------------------------------------------------------------

double HeadlessSoundGain(int handle) {
  Sound* s = FindSound(handle);
  return s ? s->gain : 0.0;
}

uint64_t HeadlessSoundPlays(int handle) {
  Sound* s = FindSound(handle);
  return s ? s->plays : 0;
}

int64_t HeadlessSoundPosition(int handle) {
  Sound* s = FindSound(handle);
  if (!s) return -1;
  LockMixer();
  int64_t pos = s->pos;
  UnlockMixer();
  return pos;
}
