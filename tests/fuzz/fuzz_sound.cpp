// Sound files as the loader reads them (WAV or Ogg Vorbis by content,
// decoded whole): any bytes are decoded or refused without harm; decoded
// sound has one or two channels, a rate and exactly frames x channels
// samples, decodes the same every time and frees everything it took; and a
// decoded WAV written back as 16-bit PCM decodes to the same samples.
//
// Most changed bytes of an Ogg stream break a page's checksum, and the
// decoder skips that page. So that the fuzzer reaches what lies behind the
// checksums, each input is decoded as it is and once more with every whole
// page's checksum made right.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; i++) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A 16-bit PCM RIFF WAVE file of the decoded samples.
std::vector<uint8_t> EncodeWav(const DecodedSound& sound) {
  const uint32_t dataBytes = static_cast<uint32_t>(sound.frames * sound.channels * 2);
  std::vector<uint8_t> out;
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  PutLe(out, 36 + dataBytes, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);
  PutLe(out, static_cast<uint32_t>(sound.channels), 2);
  PutLe(out, static_cast<uint32_t>(sound.rate), 4);
  PutLe(out, static_cast<uint32_t>(sound.rate * sound.channels * 2), 4);
  PutLe(out, static_cast<uint32_t>(sound.channels * 2), 2);
  PutLe(out, 16, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  PutLe(out, dataBytes, 4);
  for (int64_t i = 0; i < sound.frames * sound.channels; i++) PutLe(out, static_cast<uint16_t>(sound.samples[i]), 2);
  return out;
}

// The Ogg page checksum: CRC-32 with polynomial 0x04C11DB7, not reflected,
// over the page with its checksum field as zeros.
uint32_t OggCrc(const uint8_t* p, size_t size) {
  uint32_t crc = 0;
  for (size_t i = 0; i < size; i++) {
    crc ^= uint32_t(p[i]) << 24;
    for (int bit = 0; bit < 8; bit++) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  return crc;
}

// Recomputes the checksum of every page that lies wholly inside the bytes;
// true when any changed.
bool FixOggChecksums(std::vector<uint8_t>& ogg) {
  bool changed = false;
  size_t pos = 0;
  while (pos + 27 <= ogg.size() && std::memcmp(&ogg[pos], "OggS", 4) == 0) {
    const size_t segments = ogg[pos + 26];
    if (pos + 27 + segments > ogg.size()) break;
    size_t body = 0;
    for (size_t i = 0; i < segments; i++) body += ogg[pos + 27 + i];
    const size_t pageSize = 27 + segments + body;
    if (pos + pageSize > ogg.size()) break;
    uint8_t stored[4];
    std::memcpy(stored, &ogg[pos + 22], 4);
    std::memset(&ogg[pos + 22], 0, 4);
    const uint32_t crc = OggCrc(&ogg[pos], pageSize);
    for (int i = 0; i < 4; i++) ogg[pos + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
    changed = changed || std::memcmp(stored, &ogg[pos + 22], 4) != 0;
    pos += pageSize;
  }
  return changed;
}

bool SameSound(const DecodedSound& a, const DecodedSound& b) {
  return a.channels == b.channels && a.rate == b.rate && a.frames == b.frames &&
         (a.frames == 0 ||
          std::memcmp(a.samples, b.samples, static_cast<size_t>(a.frames * a.channels) * sizeof(int16_t)) == 0);
}

void CheckDecoding(const uint8_t* data, size_t size) {
  const int length = static_cast<int>(size);
  DecodedSound first{};
  if (!DecodeSound(data, length, &first)) {
    FUZZ_CHECK(first.samples == nullptr);
    return;
  }
  FUZZ_CHECK(first.channels == 1 || first.channels == 2);
  FUZZ_CHECK(first.rate > 0);
  FUZZ_CHECK(first.frames >= 0);
  FUZZ_CHECK(first.frames == 0 || first.samples != nullptr);

  DecodedSound again{};
  FUZZ_CHECK(DecodeSound(data, length, &again));
  FUZZ_CHECK(SameSound(first, again));
  FreeDecodedSound(&again);

  if (size >= 4 && std::memcmp(data, "RIFF", 4) == 0 && first.frames < (1 << 24)) {
    const std::vector<uint8_t> written = EncodeWav(first);
    DecodedSound back{};
    FUZZ_CHECK(DecodeSound(written.data(), static_cast<int>(written.size()), &back));
    FUZZ_CHECK(SameSound(first, back));
    FreeDecodedSound(&back);
  }
  FreeDecodedSound(&first);
  FUZZ_CHECK(first.samples == nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckDecoding(data, size);
  std::vector<uint8_t> fixed(data, data + size);
  if (FixOggChecksums(fixed)) CheckDecoding(fixed.data(), fixed.size());
  return 0;
}
