/*
 * Turns WebP bytes into RGBA pixels through libwebp, so tests can compare single pixels and see
 * whether the file was stored losslessly.
 */
#include "support/webp_decode.hpp"

#include <webp/decode.h>

namespace tessarel::testing_support {

std::vector<std::uint8_t> DecodedWebp::pixel(std::uint32_t x, std::uint32_t y) const {
  // Widening y first keeps the product out of 32-bit arithmetic. With width 10, pixel (2, 1)
  // starts at byte 48. Coordinates must lie inside the image, as nothing checks them here.
  const std::size_t at = (std::size_t{y} * width + x) * 4;
  return {rgba.begin() + static_cast<std::ptrdiff_t>(at),
          rgba.begin() + static_cast<std::ptrdiff_t>(at + 4)};
}

std::optional<DecodedWebp> decode_webp(codecs::ByteSpan webp) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(webp.data(), webp.size(), &features) != VP8_STATUS_OK) return std::nullopt;
  int width = 0;
  int height = 0;
  std::uint8_t* pixels = WebPDecodeRGBA(webp.data(), webp.size(), &width, &height);
  if (pixels == nullptr) return std::nullopt;
  DecodedWebp out;
  out.width = static_cast<std::uint32_t>(width);
  out.height = static_cast<std::uint32_t>(height);
  // Copied before WebPFree, since libwebp owns the buffer it returned.
  out.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  out.lossless = features.format == 2;
  WebPFree(pixels);
  return out;
}

}  // namespace tessarel::testing_support
