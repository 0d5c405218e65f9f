/*
 * Encodes RGBA buffers as lossless WebP and decodes them again with libwebp to show that every
 * byte survives. Further tests pin the refusals: a buffer that does not fit the stated size, and
 * dimensions the encoder itself rejects.
 */
#include <gtest/gtest.h>

#include <webp/decode.h>

#include <cstdint>
#include <random>
#include <vector>

#include "codecs/pixel/pixel.hpp"

namespace {

using tessarel::codecs::pixel::encode_rgba_to_lossless_webp;
using Bytes = std::vector<std::uint8_t>;

struct Decoded {
  int width = 0;
  int height = 0;
  Bytes rgba;
  bool lossless = false;
  bool has_alpha = false;
};

// A failure returns the fields filled so far, with rgba empty, so the caller's comparisons fail
// without a separate error path.
Decoded decode(const Bytes& webp) {
  Decoded out;
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(webp.data(), webp.size(), &features) != VP8_STATUS_OK) return out;
  // libwebp reports format 2 for lossless data; the decoded pixels alone could not show it.
  out.lossless = features.format == 2;
  out.has_alpha = features.has_alpha != 0;
  std::uint8_t* pixels = WebPDecodeRGBA(webp.data(), webp.size(), &out.width, &out.height);
  if (pixels == nullptr) return out;
  out.rgba.assign(pixels, pixels + static_cast<std::size_t>(out.width) * out.height * 4);
  WebPFree(pixels);
  return out;
}

TEST(LosslessWebp, DecodesBackToTheSamePixels) {
  // Random colours and alphas, including fully transparent pixels with colour.
  std::mt19937 rng(42);
  const std::uint32_t width = 37;
  const std::uint32_t height = 19;
  Bytes rgba(width * height * 4);
  for (auto& b : rgba) b = static_cast<std::uint8_t>(rng());
  // Starts at the first alpha byte and steps 16 bytes, clearing the alpha of every fourth pixel
  // while its colours stay. An encoder free to alter invisible colours would fail the comparison
  // below.
  for (std::size_t i = 3; i < rgba.size(); i += 16) rgba[i] = 0;

  auto webp = encode_rgba_to_lossless_webp(rgba, width, height);
  ASSERT_TRUE(webp.has_value()) << webp.error().display();
  ASSERT_GE(webp->size(), 12u);
  EXPECT_EQ(Bytes(webp->begin(), webp->begin() + 4), (Bytes{'R', 'I', 'F', 'F'}));
  const Decoded decoded = decode(*webp);
  EXPECT_TRUE(decoded.lossless);
  EXPECT_TRUE(decoded.has_alpha);
  EXPECT_EQ(decoded.width, 37);
  EXPECT_EQ(decoded.height, 19);
  EXPECT_EQ(decoded.rgba, rgba);
}

TEST(LosslessWebp, FullyTransparentCanvasStaysAllZero) {
  const Bytes rgba(16 * 16 * 4, 0);
  auto webp = encode_rgba_to_lossless_webp(rgba, 16, 16);
  ASSERT_TRUE(webp.has_value()) << webp.error().display();
  const Decoded decoded = decode(*webp);
  EXPECT_EQ(decoded.width, 16);
  EXPECT_EQ(decoded.rgba, rgba);
}

TEST(LosslessWebp, BufferMustMatchTheSize) {
  // 16 x 16 pixels of 4 bytes need 1024, so this buffer is one byte short.
  auto short_buffer = encode_rgba_to_lossless_webp(Bytes(1023, 0), 16, 16);
  ASSERT_FALSE(short_buffer.has_value());
  EXPECT_EQ(short_buffer.error().code(), "WEBP_ENCODE");
  EXPECT_EQ(short_buffer.error().display(),
            "WebP encoding error: RGBA buffer size mismatch: expected 1024 for 16x16, got 1023");

  // The expected size is computed without overflow.
  auto huge = encode_rgba_to_lossless_webp(Bytes(4, 0), 0xFFFFFFFF, 0xFFFFFFFF);
  // The product 4 x 4294967295 x 4294967295 does not fit in 64 bits. Wrapped arithmetic would
  // print a much smaller number in the message.
  ASSERT_FALSE(huge.has_value());
  EXPECT_EQ(huge.error().display(),
            "WebP encoding error: RGBA buffer size mismatch: expected 73786976260478468100 for "
            "4294967295x4294967295, got 4");
}

TEST(LosslessWebp, EncoderRefusalsCarryItsErrorText) {
  for (const auto& [width, height] :
       std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 0}, {0, 5}, {16384, 1}, {1, 16384}}) {
    // The buffer matches the stated size in every row, being empty where a side is 0, so the size
    // check passes and the refusal comes from the encoder. WebP sides end at 16383, which makes
    // 16384 the first one too large.
    auto refused = encode_rgba_to_lossless_webp(Bytes(std::size_t{width} * height * 4, 0), width, height);
    ASSERT_FALSE(refused.has_value()) << width << "x" << height;
    EXPECT_EQ(refused.error().display(), "WebP encoding error: picture has invalid width/height")
        << width << "x" << height;
  }
}

}  // namespace
