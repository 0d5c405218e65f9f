#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "codecs/bytes.hpp"
#include "error/rom_extractor_error.hpp"

namespace tessarel::containers::nitro2d {

// Every data offset held by the first block is counted from here: the end of the
// 16-byte file header plus the block's 8-byte header.
inline constexpr std::size_t kBlockDataStart = 0x18;

// The frame shared by NCLR, NCGR, NCER and NANR files: a file magic at 0, the first
// block's magic at 0x10, and a minimum length that covers the fields read.
struct NitroFormat {
  std::string_view container;    // error label, e.g. "NCGR"
  std::string_view file_magic;   // 4 bytes at 0x00
  std::string_view block_magic;  // 4 bytes at 0x10
  std::size_t min_size;
};

// Unpacks `bytes` (LZ10/LZ11 or plain) and checks it against `format`; fails with
// the format's "missing <file>/<block> magic" error.
Result<std::vector<std::uint8_t>> open_nitro_file(codecs::ByteSpan bytes, const NitroFormat& format);

// Whether `count` bytes from `at` lie inside `size` bytes, without overflow.
inline bool fits(std::uint64_t at, std::uint64_t count, std::uint64_t size) {
  return at <= size && size - at >= count;
}

// How many records of a table starting at `start`, one every `stride` bytes, have
// their first `read` bytes inside `size` bytes.
inline std::uint64_t records_inside(std::uint64_t start, std::uint64_t stride, std::uint64_t read,
                                    std::uint64_t size) {
  if (!fits(start, read, size)) return 0;
  return (size - start - read) / stride + 1;
}

}  // namespace tessarel::containers::nitro2d
