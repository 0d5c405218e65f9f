#pragma once

// Expected-image helpers: paint colour indices with a palette, and read or clear
// pixels of an RGBA canvas.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "codecs/pixel/pixel.hpp"

namespace tessarel::testing_support {

// One RGBA pixel per index, looked up in `palette` (transparent black past its end).
inline std::vector<std::uint8_t> paint_indices(std::span<const std::uint8_t> indices,
                                               const codecs::pixel::Palette& palette) {
  std::vector<std::uint8_t> out;
  out.reserve(indices.size() * 4);
  for (const std::uint8_t index : indices) {
    const codecs::pixel::Rgba c = codecs::pixel::palette_color(palette, index);
    out.insert(out.end(), {c.r, c.g, c.b, c.a});
  }
  return out;
}

inline codecs::pixel::Rgba pixel_at(std::span<const std::uint8_t> rgba, std::size_t width, std::size_t x,
                                    std::size_t y) {
  const std::size_t at = (y * width + x) * 4;
  return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

// Sets the pixels of the rectangle to transparent black.
inline void clear_rect(std::vector<std::uint8_t>& rgba, std::size_t width, std::size_t x, std::size_t y,
                       std::size_t w, std::size_t h) {
  for (std::size_t row = y; row < y + h; ++row) {
    for (std::size_t col = x; col < x + w; ++col) {
      for (std::size_t k = 0; k < 4; ++k) rgba[(row * width + col) * 4 + k] = 0;
    }
  }
}

}  // namespace tessarel::testing_support
