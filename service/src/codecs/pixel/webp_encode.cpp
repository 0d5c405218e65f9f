/*
 * Wraps the libwebp encoder so that an RGBA buffer becomes a lossless WebP file held in a vector.
 * The buffer length and the dimensions are checked first, then the samples are imported into a
 * picture and encoded, with the output arriving piece by piece through a callback. Library
 * failures are turned into WEBP_ENCODE errors with readable text. A guard object owns the picture,
 * so each early return releases its memory.
 */
#include <webp/encode.h>

#include <new>
#include <string>

#include "codecs/pixel/pixel.hpp"
#include "codecs/pixel/wide_size.hpp"

namespace tessarel::codecs::pixel {
namespace {

// Codes without a case of their own are reported by number, so an unexpected value still gives a
// usable message.
std::string encoder_error_text(WebPEncodingError code) {
  switch (code) {
    case VP8_ENC_ERROR_OUT_OF_MEMORY:
      return "out of memory allocating encoder objects";
    case VP8_ENC_ERROR_BITSTREAM_OUT_OF_MEMORY:
      return "out of memory while flushing the bitstream";
    case VP8_ENC_ERROR_NULL_PARAMETER:
      return "a required encoder parameter is null";
    case VP8_ENC_ERROR_INVALID_CONFIGURATION:
      return "invalid encoder configuration";
    case VP8_ENC_ERROR_BAD_DIMENSION:
      return "picture has invalid width/height";
    case VP8_ENC_ERROR_PARTITION0_OVERFLOW:
      return "partition is bigger than 512k";
    case VP8_ENC_ERROR_PARTITION_OVERFLOW:
      return "partition is bigger than 16M";
    case VP8_ENC_ERROR_BAD_WRITE:
      return "error while writing the encoded bytes";
    case VP8_ENC_ERROR_FILE_TOO_BIG:
      return "file is bigger than 4G";
    case VP8_ENC_ERROR_USER_ABORT:
      return "encoding aborted";
    default:
      return "encoder error " + std::to_string(static_cast<int>(code));
  }
}

// Frees the picture's pixel buffers however the encode ends.
struct PictureGuard {
  // Zeroed from the start, so the destructor has null buffers to free if WebPPictureInit fails.
  WebPPicture picture{};
  // Not copyable, because two guards holding the same buffer pointers would free them twice.
  PictureGuard(const PictureGuard&) = delete;
  PictureGuard& operator=(const PictureGuard&) = delete;
  PictureGuard() = default;
  ~PictureGuard() { WebPPictureFree(&picture); }
};

// Encoder output callback: appends to the std::vector behind custom_ptr.
int append_to_vector(const std::uint8_t* data, std::size_t size, const WebPPicture* picture) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(picture->custom_ptr);
  // A failed allocation must not unwind through the C encoder's frames. Returning 0 makes the
  // encoder stop and report a write error instead.
  try {
    out->insert(out->end(), data, data + size);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

// Stops the build if the limit published in the header ever differs from the library's own.
static_assert(kMaxWebpSide == WEBP_MAX_DIMENSION);

}  // namespace

// Refused here as the encoder would refuse them: it takes int dimensions and
// does not report empty ones from the import step.
Result<void> check_webp_dimensions(std::uint64_t width, std::uint64_t height) {
  if (width == 0 || height == 0 || width > kMaxWebpSide || height > kMaxWebpSide) {
    return fail(RomExtractorError::webp_encode(encoder_error_text(VP8_ENC_ERROR_BAD_DIMENSION)));
  }
  return {};
}

Result<std::vector<std::uint8_t>> encode_rgba_to_lossless_webp(ByteSpan rgba, std::uint32_t width,
                                                               std::uint32_t height) {
  const WideSize expected = WideSize{width} * height * 4;
  if (rgba.size() != expected) {
    return fail(RomExtractorError::webp_encode(
        "RGBA buffer size mismatch: expected " + to_decimal(expected) + " for " +
        std::to_string(width) + "x" + std::to_string(height) + ", got " +
        std::to_string(rgba.size())));
  }
  // Must come before the casts to int below. It also catches a 0x0 picture, whose empty buffer
  // matches the expected size of 0.
  if (auto fits = check_webp_dimensions(width, height); !fits) return fail(std::move(fits.error()));

  WebPConfig config;
  // Fills in the default settings, so it has to run before single fields are changed.
  if (WebPConfigInit(&config) == 0) {
    return fail(RomExtractorError::webp_encode("encoder library version mismatch"));
  }
  config.lossless = 1;
  // Keep the colour of fully transparent pixels, so decoding gives back every byte.
  config.exact = 1;

  PictureGuard guard;
  WebPPicture& picture = guard.picture;
  if (WebPPictureInit(&picture) == 0) {
    return fail(RomExtractorError::webp_encode("encoder library version mismatch"));
  }
  // Selects ARGB storage for the import. Otherwise the samples would be converted to YUV, which
  // loses colour detail before lossless coding starts.
  picture.use_argb = 1;
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  std::vector<std::uint8_t> out;
  // Set after WebPPictureInit, which resets the structure. The vector must stay alive until
  // WebPEncode returns.
  picture.writer = append_to_vector;
  picture.custom_ptr = &out;

  // The stride is in bytes; at the largest width it is 16383 * 4 = 65532, well within int. A
  // failed import may leave error_code at OK, hence the fallback text.
  if (WebPPictureImportRGBA(&picture, rgba.data(), static_cast<int>(width) * 4) == 0) {
    return fail(RomExtractorError::webp_encode(
        picture.error_code != VP8_ENC_OK ? encoder_error_text(picture.error_code)
                                         : "cannot import the RGBA samples"));
  }
  if (WebPEncode(&config, &picture) == 0) {
    return fail(RomExtractorError::webp_encode(encoder_error_text(picture.error_code)));
  }
  return out;
}

}  // namespace tessarel::codecs::pixel
