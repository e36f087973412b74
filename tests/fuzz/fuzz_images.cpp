// Image files as the loader reads them (the PNG signature put back over the
// stored mask, then decoded as PNG or JPEG): any bytes are decoded or
// refused without harm; a decoded image has a size within the decoder's
// limits and every one of its pixels readable, decodes to the same pixels
// every time, and frees everything it took.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "shell/graphics.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr int MAX_SIDE = 16384;

uint64_t HashPixels(const DecodedImage& image) {
  uint64_t h = 1469598103934665603ull;
  const size_t bytes = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
  for (size_t i = 0; i < bytes; i++) {
    h ^= image.pixels[i];
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  UnmaskImageBytes(bytes.data(), bytes.size());
  const int length = static_cast<int>(bytes.size());
  DecodedImage first{};
  if (!DecodeImage(bytes.data(), length, &first)) {
    FUZZ_CHECK(first.pixels == nullptr);
    return 0;
  }
  FUZZ_CHECK(first.pixels != nullptr);
  FUZZ_CHECK(first.width >= 1 && first.width <= MAX_SIDE && first.height >= 1 && first.height <= MAX_SIDE);
  const uint64_t hash = HashPixels(first);
  FreeDecodedImage(&first);
  FUZZ_CHECK(first.pixels == nullptr);

  DecodedImage again{};
  FUZZ_CHECK(DecodeImage(bytes.data(), length, &again));
  FUZZ_CHECK(HashPixels(again) == hash);
  FreeDecodedImage(&again);
  return 0;
}
