#pragma once

#include <cstdint>
#include <vector>

#include "codecs/bytes.hpp"

namespace tessarel::testing_support {

// How compress_lz11 writes the decompressed size.
enum class Lz11SizeField {
  kAuto,      // the 24-bit field when the size fits and is not 0, else the extended field
  kExtended,  // always a 24-bit 0 followed by the 32-bit size
};

// Greedy LZ77 compressors producing streams the decompressors accept, for
// building fixtures. compress_lz10 takes at most 0xFFFFFF bytes (it throws
// std::invalid_argument beyond that).
std::vector<std::uint8_t> compress_lz10(codecs::ByteSpan data);
std::vector<std::uint8_t> compress_lz11(codecs::ByteSpan data,
                                        Lz11SizeField size_field = Lz11SizeField::kAuto);

}  // namespace tessarel::testing_support
