// WAV and Ogg Vorbis decoding for the mixer.
#include "platform/audio_decode.h"
#include "platform/platform.h"

#include <SDL2/SDL_endian.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kMaxDecodedSamples = size_t(1) << 28;   // 512 MiB of 16-bit samples
// The highest sample rate taken from a file, WAV or Ogg Vorbis: far above any
// real sound, and well inside an int.
constexpr long kMaxSampleRate = 1000000;

uint32_t ReadLe32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t ReadLe16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

// --- What opening an Ogg stream may read ------------------------------------
// The opener finds a stream's last page by stepping back from the end and
// reading forward again from each step. A file with no page near its end (a
// header followed by zeros, say) is then read over and over, for a time that
// grows with the square of its size: minutes for a large one. A sound file
// opens reading about its own size at most, so the opener gets twice the
// file and a mebibyte; a read beyond that fails, and so does the open.
constexpr uint64_t kUnbounded = UINT64_MAX;

uint64_t OpenReadBudget(uint64_t fileBytes) { return 2 * fileBytes + (uint64_t(1) << 20); }

// Takes bytes from what may still be read; false (errno set, which the
// opener takes for a read error) when nothing is left.
bool SpendReadBudget(uint64_t& left, uint64_t bytes) {
  if (left == 0) {
    errno = EIO;
    return false;
  }
  if (left != kUnbounded) left = bytes >= left ? 0 : left - bytes;
  return true;
}

// --- Ogg callbacks over a block of memory ---------------------------------
struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t pos;
  uint64_t readBudget;
};

size_t MemoryRead(void* ptr, size_t size, size_t count, void* source) {
  MemoryReader* r = static_cast<MemoryReader*>(source);
  if (size == 0) return 0;
  size_t left = r->size - r->pos;
  size_t items = count;
  if (items > left / size) items = left / size;
  if (items > 0 && !SpendReadBudget(r->readBudget, uint64_t(items) * size)) return 0;
  std::memcpy(ptr, r->data + r->pos, items * size);
  r->pos += items * size;
  return items;
}

int MemorySeek(void* source, ogg_int64_t offset, int whence) {
  MemoryReader* r = static_cast<MemoryReader*>(source);
  int64_t base = 0;
  if (whence == SEEK_CUR) base = int64_t(r->pos);
  else if (whence == SEEK_END) base = int64_t(r->size);
  else if (whence != SEEK_SET) return -1;
  int64_t target = base + offset;
  if (target < 0 || target > int64_t(r->size)) return -1;
  r->pos = size_t(target);
  return 0;
}

int MemoryClose(void*) { return 0; }

long MemoryTell(void* source) { return long(static_cast<MemoryReader*>(source)->pos); }

// --- Ogg callbacks over a FILE ----------------------------------------------
// The stream's source: the file and what may still be read from it.
struct FileSource {
  FILE* file;
  uint64_t readBudget;
};

size_t FileRead(void* ptr, size_t size, size_t count, void* source) {
  FileSource* s = static_cast<FileSource*>(source);
  if (size == 0 || count == 0 || !SpendReadBudget(s->readBudget, 0)) return 0;
  const size_t got = std::fread(ptr, size, count, s->file);
  SpendReadBudget(s->readBudget, uint64_t(got) * size);
  return got;
}

int FileSeek(void* source, ogg_int64_t offset, int whence) {
  return fseeko(static_cast<FileSource*>(source)->file, off_t(offset), whence);
}

int FileClose(void* source) {
  FileSource* s = static_cast<FileSource*>(source);
  const int result = std::fclose(s->file);
  delete s;
  return result;
}

long FileTell(void* source) { return long(ftello(static_cast<FileSource*>(source)->file)); }

bool AcceptOggInfo(OggVorbis_File* vf, int* channels, int* rate) {
  vorbis_info* info = ov_info(vf, -1);
  // The stream's rate is a 32-bit field read into a long: refuse what an int
  // cannot hold rather than let it turn negative.
  if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0 || info->rate > kMaxSampleRate)
    return false;
  *channels = info->channels;
  *rate = int(info->rate);
  return true;
}

}  // namespace

int OggHostBigEndian() { return SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0; }

SoundFileKind DetectSoundFile(const uint8_t* head, size_t size) {
  if (size >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0)
    return SOUND_FILE_WAV;
  if (size >= 4 && std::memcmp(head, "OggS", 4) == 0) return SOUND_FILE_OGG;
  return SOUND_FILE_UNKNOWN;
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>& out) {
  out.clear();
  if (!path) return false;
  FILE* f = OpenRegularFile(path);
  if (!f) return false;
  bool ok = false;
  if (fseeko(f, 0, SEEK_END) == 0) {
    off_t size = ftello(f);
    if (size >= 0 && uint64_t(size) <= uint64_t(MAX_SOUND_FILE_BYTES) && fseeko(f, 0, SEEK_SET) == 0) {
      out.resize(size_t(size));
      ok = size == 0 || std::fread(out.data(), 1, size_t(size), f) == size_t(size);
    }
  }
  std::fclose(f);
  if (!ok) out.clear();
  return ok;
}

bool DecodeWav(const uint8_t* data, size_t size, PcmSound& out) {
  if (DetectSoundFile(data, size) != SOUND_FILE_WAV) return false;
  const uint8_t* fmt = nullptr;
  size_t fmtSize = 0;
  const uint8_t* pcm = nullptr;
  size_t pcmSize = 0;
  // Walk the chunks; they may come in any order, each padded to an even size.
  size_t pos = 12;
  while (pos + 8 <= size) {
    uint32_t chunkSize = ReadLe32(data + pos + 4);
    const uint8_t* body = data + pos + 8;
    size_t avail = size - (pos + 8);
    if (std::memcmp(data + pos, "fmt ", 4) == 0 && !fmt) {
      if (chunkSize > avail) return false;
      fmt = body;
      fmtSize = chunkSize;
    } else if (std::memcmp(data + pos, "data", 4) == 0 && !pcm) {
      // A data chunk cut short by a truncated file keeps what is there.
      pcm = body;
      pcmSize = chunkSize < avail ? chunkSize : avail;
    }
    if (chunkSize >= avail) break;
    pos += 8 + size_t(chunkSize) + (chunkSize & 1);
  }
  if (!fmt || fmtSize < 16 || !pcm) return false;

  uint16_t tag = ReadLe16(fmt);
  int channels = ReadLe16(fmt + 2);
  uint32_t rate = ReadLe32(fmt + 4);
  int blockAlign = ReadLe16(fmt + 12);
  int bits = ReadLe16(fmt + 14);
  if (tag == 0xFFFE) {
    // WAVE_FORMAT_EXTENSIBLE: the sub-format GUID starts with the real tag.
    if (fmtSize < 40) return false;
    tag = ReadLe16(fmt + 24);
  }
  if (tag != 1) return false;
  if (channels < 1 || channels > 2 || rate == 0 || rate > uint32_t(kMaxSampleRate)) return false;
  if (bits != 8 && bits != 16) return false;
  int frameBytes = channels * (bits / 8);
  if (blockAlign != frameBytes) return false;

  int64_t frames = int64_t(pcmSize / size_t(frameBytes));
  out.channels = channels;
  out.rate = int(rate);
  out.frames = frames;
  out.samples.resize(size_t(frames) * size_t(channels));
  size_t count = out.samples.size();
  if (bits == 8) {
    for (size_t i = 0; i < count; ++i) out.samples[i] = int16_t((int(pcm[i]) - 128) * 256);
  } else {
    for (size_t i = 0; i < count; ++i) out.samples[i] = int16_t(ReadLe16(pcm + 2 * i));
  }
  return true;
}

bool DecodeOggMemory(const uint8_t* data, size_t size, PcmSound& out) {
  if (DetectSoundFile(data, size) != SOUND_FILE_OGG) return false;
  MemoryReader reader{data, size, 0, OpenReadBudget(size)};
  ov_callbacks callbacks{MemoryRead, MemorySeek, MemoryClose, MemoryTell};
  OggVorbis_File vf;
  if (ov_open_callbacks(&reader, &vf, nullptr, 0, callbacks) != 0) return false;
  reader.readBudget = kUnbounded;   // decoding reads each page once
  int channels = 0, rate = 0;
  if (!AcceptOggInfo(&vf, &channels, &rate)) {
    ov_clear(&vf);
    return false;
  }
  out.samples.clear();
  ogg_int64_t total = ov_pcm_total(&vf, -1);
  // Trust the stated length only as far as the file could plausibly hold it.
  if (total > 0 && uint64_t(total) * uint64_t(channels) <= uint64_t(size) * 64 &&
      uint64_t(total) * uint64_t(channels) <= kMaxDecodedSamples)
    out.samples.reserve(size_t(total) * size_t(channels));

  int16_t chunk[4096];
  bool failed = false;
  for (;;) {
    int bitstream = 0;
    long got = ov_read(&vf, reinterpret_cast<char*>(chunk), int(sizeof chunk), OggHostBigEndian(), 2, 1,
                       &bitstream);
    if (got == 0) break;
    if (got == OV_HOLE) continue;          // a gap in the data: play on after it
    if (got < 0) {
      failed = out.samples.empty();        // damage after good audio keeps the good part
      break;
    }
    vorbis_info* info = ov_info(&vf, bitstream);
    if (!info || info->channels != channels) break;   // a chained stream of another shape ends it
    size_t samples = size_t(got) / sizeof(int16_t);
    if (out.samples.size() + samples > kMaxDecodedSamples) {
      failed = true;
      break;
    }
    out.samples.insert(out.samples.end(), chunk, chunk + samples);
  }
  ov_clear(&vf);
  // A stream that gives not one sample holds no sound: its header pages
  // followed by anything but audio (zeros, say), which the opener passes.
  if (failed || out.samples.empty()) {
    out.samples.clear();
    return false;
  }
  out.channels = channels;
  out.rate = rate;
  out.frames = int64_t(out.samples.size() / size_t(channels));
  return true;
}

bool DecodeSoundBytes(const uint8_t* data, size_t size, PcmSound& out) {
  switch (DetectSoundFile(data, size)) {
    case SOUND_FILE_WAV:
      return DecodeWav(data, size, out);
    case SOUND_FILE_OGG:
      return DecodeOggMemory(data, size, out);
    case SOUND_FILE_UNKNOWN:
      break;
  }
  return false;
}

bool DecodeSound(const void* data, int size, DecodedSound* out) {
  if (out == nullptr) return false;
  *out = DecodedSound{};
  if (data == nullptr || size <= 0) return false;
  PcmSound pcm;
  if (!DecodeSoundBytes(static_cast<const uint8_t*>(data), size_t(size), pcm)) return false;
  if (!pcm.samples.empty()) {
    out->samples = static_cast<int16_t*>(std::malloc(pcm.samples.size() * sizeof(int16_t)));
    if (out->samples == nullptr) return false;
    std::memcpy(out->samples, pcm.samples.data(), pcm.samples.size() * sizeof(int16_t));
  }
  out->channels = pcm.channels;
  out->rate = pcm.rate;
  out->frames = pcm.frames;
  return true;
}

void FreeDecodedSound(DecodedSound* sound) {
  if (sound == nullptr) return;
  std::free(sound->samples);
  *sound = DecodedSound{};
}

bool OpenOggFile(FILE* file, uint64_t fileBytes, OggVorbis_File* vf, int* channels, int* rate) {
  FileSource* source = new FileSource{file, OpenReadBudget(fileBytes)};
  ov_callbacks callbacks{FileRead, FileSeek, FileClose, FileTell};
  if (ov_open_callbacks(source, vf, nullptr, 0, callbacks) != 0) {
    FileClose(source);   // a failed open leaves the source with us
    return false;
  }
  source->readBudget = kUnbounded;   // playing and looping seek and read freely
  // A stream without one sample (its header pages followed by anything but
  // audio: the opener finds its last page among them) is no music.
  if (!AcceptOggInfo(vf, channels, rate) || !ov_seekable(vf) || ov_pcm_total(vf, -1) <= 0) {
    ov_clear(vf);        // closes the file through FileClose
    return false;
  }
  return true;
}
