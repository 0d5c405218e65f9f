#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "error/rom_extractor_error.hpp"

namespace tessarel::pipeline {

// Size of the one buffer the digest streams through.
inline constexpr std::size_t kDigestReadSize = 0x10000;

// Fills a prefix of the buffer and returns how many bytes it wrote; 0 means the end.
using ReadSome = std::function<Result<std::size_t>(std::span<std::uint8_t>)>;

// SHA-1 of everything `read_some` delivers, read through one 64 KiB buffer until
// a read returns 0 bytes, as 40 lower-case hex digits. Read errors pass through.
Result<std::string> sha1_hex_streaming(const ReadSome& read_some);

// SHA-1 of the whole file, read by absolute positions from 0 to the end of file;
// the file position is left alone, so other readers of the descriptor may run
// meanwhile. Any read error (EINTR included: no read is retried) is `IO` with
// the system's text.
Result<std::string> sha1_hex_of_file(int fd);

}  // namespace tessarel::pipeline
