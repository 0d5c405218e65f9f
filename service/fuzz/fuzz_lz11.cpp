// libFuzzer target: LZ11 decompression of arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "codecs/lz/lz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const tessarel::codecs::ByteSpan input(data, size);
  auto out = tessarel::codecs::lz::decompress_lz11(input);
  if (out) {
    // A decoded stream is exactly as long as its header says, and never above 16 MiB.
    std::size_t declared = tessarel::codecs::le32(input, 0) >> 8;
    if (declared == 0) declared = tessarel::codecs::le32(input, 4);
    if (out->size() != declared || out->size() > tessarel::codecs::lz::kLz11MaxDecompressedSize) {
      __builtin_trap();
    }
  }
  auto unpacked = tessarel::codecs::lz::unpack_nitro_if_compressed(input);
  if (size >= 4 && data[0] == 0x11 && unpacked.has_value() != out.has_value()) __builtin_trap();
  return 0;
}
