#pragma once

#include <cstdint>
#include <vector>

#include "codecs/bytes.hpp"
#include "error/rom_extractor_error.hpp"

namespace tessarel::codecs::lz {

// Largest output an LZ11 stream may declare through its extended size field.
inline constexpr std::uint32_t kLz11MaxDecompressedSize = 0x1000000;

// Expands an LZ10 stream (header byte 0x10, 24-bit size). Bytes after the last
// token are ignored. Fails with CORRUPT_COMPRESSION.
Result<std::vector<std::uint8_t>> decompress_lz10(ByteSpan data);

// Expands an LZ11 stream (header byte 0x11, 24-bit size or, when that is 0, a
// 32-bit size of at most 16 MiB). Fails with CORRUPT_COMPRESSION.
Result<std::vector<std::uint8_t>> decompress_lz11(ByteSpan data);

// The bytes a Nitro reader should parse: the expansion of an LZ10 or LZ11 stream
// chosen by the first byte, otherwise a copy of the input. Inputs shorter than
// four bytes are copied as they are.
Result<std::vector<std::uint8_t>> unpack_nitro_if_compressed(ByteSpan data);

}  // namespace tessarel::codecs::lz
