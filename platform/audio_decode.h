// Sound file decoding for the mixer: WAV and Ogg Vorbis to 16-bit PCM.
// Everything here runs at load time on the game's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

enum SoundFileKind { SOUND_FILE_UNKNOWN, SOUND_FILE_WAV, SOUND_FILE_OGG };

// PCM as the mixer plays it: interleaved signed 16-bit, mono or stereo.
struct PcmSound {
  std::vector<int16_t> samples;
  int channels = 0;
  int rate = 0;
  int64_t frames = 0;
};

// Tells the format from the first bytes of a file (never from its name).
SoundFileKind DetectSoundFile(const uint8_t* head, size_t size);

// Reads a whole file; false when it cannot be read or is larger than
// MAX_SOUND_FILE_BYTES.
bool ReadWholeFile(const char* path, std::vector<uint8_t>& out);

// RIFF WAVE with 8- or 16-bit PCM, one or two channels, any rate.
bool DecodeWav(const uint8_t* data, size_t size, PcmSound& out);

// A whole Ogg Vorbis file held in memory, decoded completely; false when
// not one sample comes out of it.
bool DecodeOggMemory(const uint8_t* data, size_t size, PcmSound& out);

// A whole WAV or Ogg Vorbis file held in memory, told apart by content.
bool DecodeSoundBytes(const uint8_t* data, size_t size, PcmSound& out);

// Opens an Ogg Vorbis stream over an open file of fileBytes bytes, which the
// stream then owns (ov_clear closes it). On failure the file is closed here
// and false returned. Only one- and two-channel streams that hold samples
// are accepted, and only a file that opens without reading more than about
// twice its size (a damaged one is refused in a moment rather than searched
// for minutes).
bool OpenOggFile(FILE* file, uint64_t fileBytes, OggVorbis_File* vf, int* channels, int* rate);

// ov_read's byte order argument for this machine.
int OggHostBigEndian();
