#pragma once

// The image the GBA fuzz targets hand to the readers: a small one built around
// the input, so that each run stays cheap whatever the corpus holds (the readers'
// work grows with the image, and every structure they look for fits in far less).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessarel::fuzzing {

// The largest image a run builds, zero-filled start included.
inline constexpr std::size_t kMaxFuzzImageBytes = 64 * 1024;

// `zero_start` zero bytes (a region the reader skips), then the input, cut so that
// the image holds at most kMaxFuzzImageBytes.
inline std::vector<std::uint8_t> small_gba_image(const std::uint8_t* data, std::size_t size,
                                                 std::size_t zero_start = 0) {
  const std::size_t taken = std::min(size, kMaxFuzzImageBytes - zero_start);
  std::vector<std::uint8_t> image(zero_start + taken, 0);
  std::copy_n(data, taken, image.begin() + static_cast<std::ptrdiff_t>(zero_start));
  return image;
}

}  // namespace tessarel::fuzzing
