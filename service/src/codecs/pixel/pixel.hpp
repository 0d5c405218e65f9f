#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "codecs/bytes.hpp"
#include "error/rom_extractor_error.hpp"

namespace tessarel::codecs::pixel {

// One colour: red, green, blue, alpha. Transparent black is all zero.
struct Rgba {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

// A list of colours addressed by index; an index past the end reads as
// transparent black.
using Palette = std::vector<Rgba>;

// Decoded pixels: 4 bytes per pixel (RGBA), rows top to bottom without gaps.
struct RgbaImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> pixels;
  friend bool operator==(const RgbaImage&, const RgbaImage&) = default;
};

// The colour at `index`, or transparent black when the palette is too short.
inline Rgba palette_color(const Palette& palette, std::size_t index) {
  return index < palette.size() ? palette[index] : Rgba{};
}

// Widens a BGR555 value (red in bits 0-4; bit 15 ignored) to an opaque colour.
Rgba bgr555_to_rgba(std::uint16_t value);

// One colour per two bytes (a trailing odd byte is ignored). With
// `transparent_index0`, colour 0 becomes transparent black.
Palette parse_bgr555_palette(ByteSpan bytes, bool transparent_index0);

// Decodes row-major 8x8 4bpp tiles (32 bytes each) into an RGBA canvas of
// (tiles_wide * 8) x (tiles_high * 8) pixels. Fails with CORRUPT_CONTAINER
// ("4bpp-tiled") when the data is too short.
Result<std::vector<std::uint8_t>> decode_tiled_4bpp_to_rgba(ByteSpan data, std::size_t tiles_wide,
                                                            std::size_t tiles_high,
                                                            const Palette& palette);

// Decodes row-major 4bpp pixels (low nibble first) into a width x height RGBA
// canvas. Fails with CORRUPT_CONTAINER ("4bpp-linear") when the data is too short.
Result<std::vector<std::uint8_t>> decode_linear_4bpp_to_rgba(ByteSpan data, std::size_t width,
                                                             std::size_t height,
                                                             const Palette& palette);

// Draws one 32-byte GBA 4bpp tile with its top-left pixel at (x, y) of `canvas`
// (`canvas_width` pixels per row). Index 0 is skipped unless `color0_opaque`, in
// which case it draws palette colour 0 with alpha 255. Pixels that would fall
// outside the canvas buffer are skipped; short tile data draws nothing.
void blit_gba_tile_4bpp(std::span<std::uint8_t> canvas, std::size_t canvas_width, std::size_t x,
                        std::size_t y, ByteSpan tile, const Palette& palette, bool h_flip,
                        bool v_flip, bool color0_opaque);

// The largest width and height the WebP encoder takes.
inline constexpr std::uint32_t kMaxWebpSide = 16383;

// The encoder's own refusal of a width or height it cannot take (zero, or above
// kMaxWebpSide), so that a canvas of that size is refused before it is allocated.
Result<void> check_webp_dimensions(std::uint64_t width, std::uint64_t height);

// Encodes a width x height RGBA canvas as a complete lossless WebP file. Fails
// with WEBP_ENCODE on a size mismatch or an encoder error.
Result<std::vector<std::uint8_t>> encode_rgba_to_lossless_webp(ByteSpan rgba, std::uint32_t width,
                                                               std::uint32_t height);

}  // namespace tessarel::codecs::pixel
