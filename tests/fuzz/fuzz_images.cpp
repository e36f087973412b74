// Image files as the loader reads them (the PNG signature put back over the
// stored mask, then decoded as PNG or JPEG): any bytes are decoded or
// refused without harm; a decoded image has a size within the decoder's
// limits and every one of its pixels readable, decodes to the same pixels
// every time, and frees everything it took.
//
// Most changed bytes of a PNG break a chunk's checksum, and the decoder
// stops there. So that the fuzzer reaches what lies behind the checksums,
// each input is decoded as it is and once more with every whole chunk's
// checksum made right.
#include <cstdint>
#include <cstring>
#include <vector>

#include <zlib.h>

#include "platform/platform.h"
#include "shell/graphics.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr int MAX_SIDE = 16384;

uint32_t ReadBe32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Recomputes the CRC of every chunk that lies wholly inside the bytes; true
// when any changed.
bool FixPngChecksums(std::vector<uint8_t>& png) {
  bool changed = false;
  size_t pos = 8;
  while (pos + 12 <= png.size()) {
    const uint32_t length = ReadBe32(&png[pos]);
    if (length > png.size() - pos - 12) break;
    const uint32_t crc = static_cast<uint32_t>(crc32(0, &png[pos + 4], static_cast<uInt>(length + 4)));
    uint8_t* stored = &png[pos + 8 + length];
    if (ReadBe32(stored) != crc) {
      for (int i = 0; i < 4; i++) stored[i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
      changed = true;
    }
    pos += 12 + length;
  }
  return changed;
}

size_t PixelBytes(const DecodedImage& image) {
  return static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
}

void CheckDecoding(const std::vector<uint8_t>& bytes) {
  const int length = static_cast<int>(bytes.size());
  DecodedImage first{};
  if (!DecodeImage(bytes.data(), length, &first)) {
    FUZZ_CHECK(first.pixels == nullptr);
    return;
  }
  FUZZ_CHECK(first.pixels != nullptr);
  FUZZ_CHECK(first.width >= 1 && first.width <= MAX_SIDE && first.height >= 1 && first.height <= MAX_SIDE);
  // Compared whole, every pixel of both is read (and must be there).
  DecodedImage again{};
  FUZZ_CHECK(DecodeImage(bytes.data(), length, &again));
  FUZZ_CHECK(again.width == first.width && again.height == first.height);
  FUZZ_CHECK(std::memcmp(first.pixels, again.pixels, PixelBytes(first)) == 0);
  FreeDecodedImage(&again);
  FreeDecodedImage(&first);
  FUZZ_CHECK(first.pixels == nullptr && first.width == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  UnmaskImageBytes(bytes.data(), bytes.size());
  CheckDecoding(bytes);
  if (FixPngChecksums(bytes)) CheckDecoding(bytes);
  return 0;
}
