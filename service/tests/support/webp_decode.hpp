#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "codecs/bytes.hpp"

namespace tessarel::testing_support {

// The pixels of a WebP file as libwebp's decoder gives them back.
struct DecodedWebp {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;  // 4 bytes per pixel, rows top to bottom
  bool lossless = false;

  // The four bytes of pixel (x, y).
  [[nodiscard]] std::vector<std::uint8_t> pixel(std::uint32_t x, std::uint32_t y) const;
};

// Decodes a WebP file, or nothing when libwebp refuses it.
std::optional<DecodedWebp> decode_webp(codecs::ByteSpan webp);

}  // namespace tessarel::testing_support
