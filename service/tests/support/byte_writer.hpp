/*
 * Writes integers, text and padding into byte vectors, low byte first whatever the host's byte
 * order, because values are split by shifting. The put functions overwrite at a given offset,
 * which suits headers filled in later; the append functions extend the end.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tessarel::testing_support {

// Little-endian writes into fixture buffers. The put forms grow the buffer when
// `at` lies past its end.
inline void put_le16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t value) {
  // Writing at 6 into a 4-byte buffer grows it to 8 and leaves bytes 4 and 5 zero.
  if (out.size() < at + 2) out.resize(at + 2);
  out[at] = static_cast<std::uint8_t>(value);
  out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}
inline void put_le32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  if (out.size() < at + 4) out.resize(at + 4);
  // 0x12345678 is stored as 78 56 34 12.
  for (std::size_t i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}
inline void append_le16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}
inline void append_le32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
inline void append_text(std::vector<std::uint8_t>& out, std::string_view text) {
  for (const char c : text) out.push_back(static_cast<std::uint8_t>(c));
}
// The alignment must not be zero, as it is a divisor. A size of 5 with alignment 4 grows to 8; a
// size of 8 stays.
inline void pad_to_multiple(std::vector<std::uint8_t>& out, std::size_t alignment,
                            std::uint8_t fill = 0) {
  while (out.size() % alignment != 0) out.push_back(fill);
}

// Bytes of a string literal, for building fixtures inline.
inline std::vector<std::uint8_t> bytes_of(std::string_view text) {
  return {text.begin(), text.end()};
}

}  // namespace tessarel::testing_support
