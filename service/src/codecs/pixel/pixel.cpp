/*
 * Turns 4-bit indexed pixel data and 15-bit colours into RGBA bytes. Colours are widened once into
 * a palette, and each drawing routine then copies that palette into a fixed 16-entry table, so the
 * pixel loops do plain lookups by nibble. The two decoders check the input length before they
 * allocate and return a new canvas, while the tile blitter draws into a canvas owned by its caller
 * and drops what does not fit. In each packed byte the low nibble is the left pixel.
 */
#include "codecs/pixel/pixel.hpp"

#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "codecs/pixel/wide_size.hpp"

namespace tessarel::codecs::pixel {
namespace {

// An 8x8 tile has 64 pixels of 4 bits each, which makes 32 bytes, or 4 bytes per row.
constexpr std::size_t kTileBytes = 32;

// Copies the top three bits into the empty low bits so the full range is reached: 31 gives 248 | 7
// = 255, 16 gives 128 | 4 = 132, and 0 stays 0.
std::uint8_t widen5(unsigned c) { return static_cast<std::uint8_t>((c << 3) | (c >> 2)); }

// The 16 colours a 4bpp index can name, as the 4 bytes written to a canvas.
using ColorTable = std::array<std::array<std::uint8_t, 4>, 16>;

// Always fills 16 entries, with transparent black for colours the palette lacks, so a nibble can
// index the table without a bounds check.
ColorTable color_table(const Palette& palette) {
  ColorTable table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    const Rgba c = palette_color(palette, i);
    table[i] = {c.r, c.g, c.b, c.a};
  }
  return table;
}

void put_pixel(std::uint8_t* dst, const std::array<std::uint8_t, 4>& color) {
  std::memcpy(dst, color.data(), 4);
}

// Byte offset of pixel (column, row) in a canvas of `width` pixels per row, or
// nothing when its four bytes would not lie inside `canvas_size` bytes.
std::optional<std::size_t> pixel_offset(std::size_t canvas_size, std::size_t width,
                                        std::size_t column, std::size_t row) {
  std::size_t index = 0;
  if (__builtin_mul_overflow(row, width, &index) || __builtin_add_overflow(index, column, &index) ||
      index >= canvas_size / 4) {
    return std::nullopt;
  }
  return index * 4;
}

}  // namespace

Rgba bgr555_to_rgba(std::uint16_t value) {
  return Rgba{widen5(value & 0x1F), widen5((value >> 5) & 0x1F), widen5((value >> 10) & 0x1F), 255};
}

Palette parse_bgr555_palette(ByteSpan bytes, bool transparent_index0) {
  Palette palette;
  palette.reserve(bytes.size() / 2);
  // Testing i + 1 keeps both bytes of the colour in range: 5 input bytes give 2 colours.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    palette.push_back(bgr555_to_rgba(le16(bytes, i)));
  }
  if (transparent_index0 && !palette.empty()) palette[0] = Rgba{};
  return palette;
}

Result<std::vector<std::uint8_t>> decode_tiled_4bpp_to_rgba(ByteSpan data, std::size_t tiles_wide,
                                                            std::size_t tiles_high,
                                                            const Palette& palette) {
  // Formed in WideSize because a size_t product could wrap to a small number and let short data
  // pass the check.
  const WideSize required = WideSize{tiles_wide} * tiles_high * kTileBytes;
  if (data.size() < required) {
    return fail(RomExtractorError::corrupt_container(
        "4bpp-tiled", "expected at least " + to_decimal(required) + " bytes for " +
                          std::to_string(tiles_wide) + "x" + std::to_string(tiles_high) +
                          " tiles, got " + std::to_string(data.size())));
  }
  // The check above bounds every size below by the data length.
  const std::size_t row_pixels = tiles_wide * 8;
  // Each 32-byte tile becomes 64 pixels of 4 bytes, 256 in all, hence the factor 8.
  std::vector<std::uint8_t> canvas(static_cast<std::size_t>(required) * 8);
  const ColorTable colors = color_table(palette);
  for (std::size_t ty = 0; ty < tiles_high; ++ty) {
    for (std::size_t tx = 0; tx < tiles_wide; ++tx) {
      const std::uint8_t* tile = data.data() + (ty * tiles_wide + tx) * kTileBytes;
      for (std::size_t row = 0; row < 8; ++row) {
        // Tiles are stored one after another but the canvas is stored by pixel rows, so each tile
        // row is placed separately. In a canvas 2 tiles wide, row 2 of tile (1, 0) starts at (2 *
        // 16 + 8) * 4 = 160.
        std::uint8_t* dst = canvas.data() + ((ty * 8 + row) * row_pixels + tx * 8) * 4;
        for (std::size_t k = 0; k < 4; ++k, dst += 8) {
          const std::uint8_t pair = tile[row * 4 + k];
          put_pixel(dst, colors[pair & 0x0F]);
          put_pixel(dst + 4, colors[pair >> 4]);
        }
      }
    }
  }
  return canvas;
}

Result<std::vector<std::uint8_t>> decode_linear_4bpp_to_rgba(ByteSpan data, std::size_t width,
                                                             std::size_t height,
                                                             const Palette& palette) {
  const WideSize pixels = WideSize{width} * height;
  const WideSize required = pixels / 2;
  if (data.size() < required) {
    return fail(RomExtractorError::corrupt_container(
        "4bpp-linear", "expected at least " + to_decimal(required) + " bytes for " +
                           std::to_string(width) + "x" + std::to_string(height) + ", got " +
                           std::to_string(data.size())));
  }
  // pixels <= 2 * data length + 1, so the canvas size fits.
  std::vector<std::uint8_t> canvas(static_cast<std::size_t>(pixels) * 4);
  const ColorTable colors = color_table(palette);
  std::uint8_t* dst = canvas.data();
  // Runs over the required bytes, not the whole input, so surplus data cannot write past the
  // canvas. With an odd pixel count the half rounds down: 3x3 needs 4 bytes, which set 8 pixels,
  // and the ninth stays transparent black.
  for (std::size_t i = 0; i < static_cast<std::size_t>(required); ++i, dst += 8) {
    put_pixel(dst, colors[data[i] & 0x0F]);
    put_pixel(dst + 4, colors[data[i] >> 4]);
  }
  return canvas;
}

void blit_gba_tile_4bpp(std::span<std::uint8_t> canvas, std::size_t canvas_width, std::size_t x,
                        std::size_t y, ByteSpan tile, const Palette& palette, bool h_flip,
                        bool v_flip, bool color0_opaque) {
  if (tile.size() < kTileBytes) return;
  ColorTable colors = color_table(palette);
  const Rgba zero = palette_color(palette, 0);
  // Forces alpha to 255 because the palette may hold a transparent colour 0. The entry is read
  // only when color0_opaque is set, since index 0 is skipped otherwise.
  colors[0] = {zero.r, zero.g, zero.b, 255};
  for (std::size_t r = 0; r < 8; ++r) {
    // Flipping mirrors the source position while the destination runs in normal order. With
    // h_flip, c = 0 reads column 7, the high nibble of the row's byte 3.
    const std::size_t src_row = v_flip ? 7 - r : r;
    for (std::size_t c = 0; c < 8; ++c) {
      const std::size_t src_col = h_flip ? 7 - c : c;
      const std::uint8_t pair = tile[src_row * 4 + src_col / 2];
      const std::size_t index = (src_col & 1) != 0 ? pair >> 4 : pair & 0x0F;
      if (index == 0 && !color0_opaque) continue;
      std::size_t column = 0;
      std::size_t row = 0;
      if (__builtin_add_overflow(x, c, &column) || __builtin_add_overflow(y, r, &row)) continue;
      const auto offset = pixel_offset(canvas.size(), canvas_width, column, row);
      if (!offset) continue;
      put_pixel(canvas.data() + *offset, colors[index]);
    }
  }
}

}  // namespace tessarel::codecs::pixel
