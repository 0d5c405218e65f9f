#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace tessarel::codecs {

using ByteSpan = std::span<const std::uint8_t>;

// Little-endian reads. The unchecked forms require the bytes to be there.
inline std::uint16_t le16(ByteSpan b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
inline std::uint32_t le32(ByteSpan b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Bounds-checked forms: nothing when the read would pass the end.
inline std::optional<std::uint16_t> try_le16(ByteSpan b, std::size_t at) {
  if (at > b.size() || b.size() - at < 2) return std::nullopt;
  return le16(b, at);
}
inline std::optional<std::uint32_t> try_le32(ByteSpan b, std::size_t at) {
  if (at > b.size() || b.size() - at < 4) return std::nullopt;
  return le32(b, at);
}

}  // namespace tessarel::codecs
