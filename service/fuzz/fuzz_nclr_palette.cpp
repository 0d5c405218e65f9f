// Feeds arbitrary bytes (plain or LZ-packed) to the NCLR palette reader; a palette
// that reads has one colour per two bytes at most of the unpacked input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "containers/nitro2d/nclr.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const tessarel::codecs::ByteSpan bytes(data, size);
  const auto palette = tessarel::containers::nitro2d::parse_nclr_palette(bytes, (size & 1) != 0);
  // Unpacked data is the input itself or at most 16 MiB of expansion.
  if (palette && palette->size() > std::max<std::size_t>(size, 0x1000000) / 2) std::abort();
  return 0;
}
