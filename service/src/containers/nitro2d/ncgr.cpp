/*
 * Turns an NCGR character file and a palette into an RGBA image. Both public decoders unpack the
 * file and check its magics first, then read the same header fields. The general path settles the
 * tile grid and splits on bit depth: 8-bit pixels are drawn here, 4-bit ones by the shared pixel
 * codecs. The battle path rearranges its tiles into plain row order before decoding, and passes
 * files of another shape to the general path without unpacking them again.
 */
#include "containers/nitro2d/ncgr.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "containers/nitro2d/nitro_file.hpp"

namespace tessarel::containers::nitro2d {
namespace {

using codecs::pixel::Palette;
using codecs::pixel::RgbaImage;

// The 48-byte minimum ends just after the last header field read, the 32-bit value at 0x2C, so
// read_header needs no bounds checks of its own.
constexpr NitroFormat kNcgr{"NCGR", "RGCN", "RAHC", 48};
constexpr std::uint16_t kGridNotGiven = 0xFFFF;
constexpr std::uint32_t kDepth8Bit = 4;
constexpr std::uint32_t kDepth4BitBattle = 3;
constexpr std::uint32_t kOrderLinear = 1;
constexpr std::uint32_t kOrderTiledBattle = 0;

struct NcgrHeader {
  std::uint16_t tiles_high;
  std::uint16_t tiles_wide;
  std::uint32_t colour_depth;
  std::uint32_t pixel_order;
  std::uint32_t pixel_size;
  std::uint64_t pixel_start;  // absolute
};

// Needs data that open_nitro_file has accepted. The stored pixel offset counts from 0x18, so a
// stored 0x18 gives a pixel_start of 0x30; the sum is 64-bit and cannot wrap.
NcgrHeader read_header(codecs::ByteSpan data) {
  return NcgrHeader{
      .tiles_high = codecs::le16(data, 0x18),
      .tiles_wide = codecs::le16(data, 0x1A),
      .colour_depth = codecs::le32(data, 0x1C),
      .pixel_order = codecs::le32(data, 0x24),
      .pixel_size = codecs::le32(data, 0x28),
      .pixel_start = kBlockDataStart + std::uint64_t{codecs::le32(data, 0x2C)},
  };
}

bool grid_given(std::uint16_t tiles) { return tiles != 0 && tiles != kGridNotGiven; }

struct Grid {
  std::uint64_t wide;
  std::uint64_t high;
};

// Uses the header's grid only when both sides are given; one missing side discards the other too.
// The width returned is at least 1, which the tiled 8-bit decoder relies on when it divides by it.
Grid tile_grid(const NcgrHeader& header, bool eight_bit) {
  if (grid_given(header.tiles_wide) && grid_given(header.tiles_high)) {
    return {header.tiles_wide, header.tiles_high};
  }
  // A tile has 64 pixels: 64 bytes at 8 bits, 32 at 4 bits. A trailing partial tile is not
  // counted.
  const std::uint64_t tiles = header.pixel_size / (eight_bit ? 64 : 32);
  if (tiles == 144) return {12, 12};
  if (tiles == 32) return {4, 8};
  // Other counts get up to 8 tiles per row, with the rows rounded up: 20 tiles give 8x3, 3 tiles
  // give 3x1. Below one whole tile the clamp keeps the divisor at 1 and the grid is 1x0.
  const std::uint64_t wide = std::clamp<std::uint64_t>(tiles, 1, 8);
  return {wide, (tiles + wide - 1) / wide};
}

// The 256 colours an 8-bit index can name, as the 4 bytes written to a canvas.
using ColourTable = std::array<std::array<std::uint8_t, 4>, 256>;

// Resolves all 256 indices up front, so the pixel loops only copy 4 bytes and any byte value is a
// valid table index.
ColourTable colour_table(const Palette& palette) {
  ColourTable table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    const codecs::pixel::Rgba c = codecs::pixel::palette_color(palette, i);
    table[i] = {c.r, c.g, c.b, c.a};
  }
  return table;
}

// 8 bits per pixel: one palette index per byte; pixels without a byte stay transparent.
std::vector<std::uint8_t> decode_8bit(codecs::ByteSpan pixels, Grid grid, bool linear, const Palette& palette) {
  const ColourTable colours = colour_table(palette);
  const std::size_t width = grid.wide * 8;
  // The zero fill is what supplies the transparent pixels. The caller must have bounded the grid
  // before this allocation.
  std::vector<std::uint8_t> canvas(width * grid.high * 8 * 4, 0);
  if (linear) {
    // Stops at the shorter of data and canvas: surplus bytes are ignored, and a partial last row
    // is still drawn.
    const std::size_t count = std::min<std::size_t>(pixels.size(), canvas.size() / 4);
    for (std::size_t i = 0; i < count; ++i) std::memcpy(canvas.data() + i * 4, colours[pixels[i]].data(), 4);
    return canvas;
  }
  // Only whole tiles are drawn, so the 64-byte reads below stay inside the data. On a 12-wide grid
  // tile 13 lands at x0 = 8, y0 = 8.
  const std::size_t tiles = std::min<std::size_t>(grid.wide * grid.high, pixels.size() / 64);
  for (std::size_t t = 0; t < tiles; ++t) {
    const std::size_t x0 = (t % grid.wide) * 8;
    const std::size_t y0 = (t / grid.wide) * 8;
    const std::uint8_t* tile = pixels.data() + t * 64;
    for (std::size_t row = 0; row < 8; ++row) {
      std::uint8_t* dst = canvas.data() + ((y0 + row) * width + x0) * 4;
      for (std::size_t col = 0; col < 8; ++col) std::memcpy(dst + col * 4, colours[tile[row * 8 + col]].data(), 4);
    }
  }
  return canvas;
}

// The general decoder over data whose magics have been checked.
Result<RgbaImage> decode_checked_ncgr(codecs::ByteSpan data, const Palette& palette) {
  const NcgrHeader header = read_header(data);
  // Must come before subspan, which does not check its range.
  if (header.pixel_size == 0 || !fits(header.pixel_start, header.pixel_size, data.size())) {
    return fail(RomExtractorError::corrupt_container("NCGR", "pixel buffer out of bounds"));
  }
  const codecs::ByteSpan pixels = data.subspan(header.pixel_start, header.pixel_size);
  // Any depth other than 4 is decoded as 4-bit, and any order other than 1 as tiles.
  const bool eight_bit = header.colour_depth == kDepth8Bit;
  const bool linear = header.pixel_order == kOrderLinear;
  const Grid grid = tile_grid(header, eight_bit);
  // Grid sides are at most 0xFFFE tiles, so the pixel sizes fit in 32 bits.
  RgbaImage image{.width = static_cast<std::uint32_t>(grid.wide * 8),
                  .height = static_cast<std::uint32_t>(grid.high * 8),
                  .pixels = {}};

  if (eight_bit) {
    // A header can declare a grid far larger than its pixel data, so the limit is applied before
    // the canvas is allocated. At 4 bytes per pixel it allows at most 64 MiB.
    if (grid.wide * grid.high * 64 > kMaxNcgr8BitPixels) {
      return fail(RomExtractorError::corrupt_container(
          "NCGR", "tile grid " + std::to_string(grid.wide) + "x" + std::to_string(grid.high) +
                      " exceeds the image size limit"));
    }
    image.pixels = decode_8bit(pixels, grid, linear, palette);
    return image;
  }
  // The linear decoder takes its size in pixels, the tiled one in tiles.
  auto canvas = linear ? codecs::pixel::decode_linear_4bpp_to_rgba(pixels, image.width, image.height, palette)
                       : codecs::pixel::decode_tiled_4bpp_to_rgba(pixels, grid.wide, grid.high, palette);
  if (!canvas) return fail(std::move(canvas.error()));
  image.pixels = std::move(*canvas);
  return image;
}

constexpr std::uint64_t kBattleTiles = 144;
constexpr std::uint64_t kBattlePixelBytes = kBattleTiles * 32;
constexpr std::uint64_t kBattleGridSide = 12;

bool battle_side(std::uint16_t tiles) { return tiles == kBattleGridSide || tiles == kGridNotGiven; }

// Demands exactly 144 * 32 = 4608 pixel bytes, all inside the data, so the fixed-size subspan and
// tile copies that follow stay in bounds.
bool has_battle_layout(const NcgrHeader& header, std::size_t data_size) {
  return battle_side(header.tiles_wide) && battle_side(header.tiles_high) &&
         header.colour_depth == kDepth4BitBattle && header.pixel_order == kOrderTiledBattle &&
         header.pixel_size == kBattlePixelBytes && fits(header.pixel_start, kBattlePixelBytes, data_size);
}

// Index in the file of the tile shown at (tx, ty) of the 12x12 battle grid: blocks
// of 8x8, 4x8, 8x4 and 4x4 tiles, stored one after another, each row by row.
std::size_t battle_source_tile(std::size_t tx, std::size_t ty) {
  // The blocks start at tiles 0, 64, 96 and 128. Tile (9, 1) is in the second block: 64 + 1 * 4 +
  // 1 = 69.
  if (ty < 8) return tx < 8 ? ty * 8 + tx : 64 + ty * 4 + (tx - 8);
  // Tile (2, 9) is in the third block: 96 + 1 * 8 + 2 = 106. The last tile, (11, 11), gives 128 +
  // 3 * 4 + 3 = 143.
  return tx < 8 ? 96 + (ty - 8) * 8 + tx : 128 + (ty - 8) * 4 + (tx - 8);
}

}  // namespace

Result<RgbaImage> decode_ncgr_with_palette(codecs::ByteSpan bytes, const Palette& palette) {
  auto opened = open_nitro_file(bytes, kNcgr);
  if (!opened) return fail(std::move(opened.error()));
  return decode_checked_ncgr(*opened, palette);
}

Result<RgbaImage> decode_bw_battle_ncgr_with_palette(codecs::ByteSpan bytes, const Palette& palette) {
  auto opened = open_nitro_file(bytes, kNcgr);
  if (!opened) return fail(std::move(opened.error()));
  const codecs::ByteSpan data(*opened);
  const NcgrHeader header = read_header(data);
  if (!has_battle_layout(header, data.size())) return decode_checked_ncgr(data, palette);

  // Reorder the tiles into plain row-major order of the 12x12 grid, then decode.
  const codecs::ByteSpan source = data.subspan(header.pixel_start, kBattlePixelBytes);
  std::vector<std::uint8_t> ordered(kBattlePixelBytes);
  for (std::size_t ty = 0; ty < kBattleGridSide; ++ty) {
    for (std::size_t tx = 0; tx < kBattleGridSide; ++tx) {
      // The mapping hits each of the 144 source tiles once, so every 32-byte slot of the buffer
      // gets filled.
      std::memcpy(ordered.data() + (ty * kBattleGridSide + tx) * 32,
                  source.data() + battle_source_tile(tx, ty) * 32, 32);
    }
  }
  auto canvas = codecs::pixel::decode_tiled_4bpp_to_rgba(ordered, kBattleGridSide, kBattleGridSide, palette);
  if (!canvas) return fail(std::move(canvas.error()));
  return RgbaImage{.width = 96, .height = 96, .pixels = std::move(*canvas)};
}

}  // namespace tessarel::containers::nitro2d
