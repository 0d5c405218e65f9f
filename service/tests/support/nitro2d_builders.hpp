#pragma once

// Builders of synthetic Nitro 2D graphics files (NCLR, NCGR, NCER, NANR) and BTX0
// texture files. Each spec describes the content; the optional fields override what
// the header declares so that tests can build inconsistent files.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tessarel::testing_support {

using Bytes = std::vector<std::uint8_t>;

// ---- NCLR ----
struct NclrSpec {
  std::vector<std::uint16_t> colours{};          // BGR555 palette data
  std::optional<std::uint32_t> declared_size{};  // default: 2 bytes per colour
  std::uint32_t data_offset = 0x10;            // from 0x18; the default follows the header
};
Bytes build_nclr(const NclrSpec& spec);

// ---- NCGR ----
inline constexpr std::uint32_t kNcgrDepth4Bit = 3;
inline constexpr std::uint32_t kNcgrDepth8Bit = 4;
inline constexpr std::uint32_t kNcgrTiled = 0;
inline constexpr std::uint32_t kNcgrLinear = 1;
inline constexpr std::uint16_t kNcgrGridNotGiven = 0xFFFF;

struct NcgrSpec {
  std::uint16_t tiles_high = kNcgrGridNotGiven;
  std::uint16_t tiles_wide = kNcgrGridNotGiven;
  std::uint32_t colour_depth = kNcgrDepth4Bit;
  std::uint32_t pixel_order = kNcgrTiled;
  std::vector<std::uint8_t> pixels{};
  std::optional<std::uint32_t> declared_size{};  // default: the pixel byte count
  std::uint32_t data_offset = 0x18;            // from 0x18; the default follows the header
};
Bytes build_ncgr(const NcgrSpec& spec);

// A picture as one colour index per pixel, row by row.
struct IndexedImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> indices{};
};

// 4-bit pixel bytes from one colour index per pixel (low nibble first).
std::vector<std::uint8_t> pack_4bit(std::span<const std::uint8_t> indices);

// The pixel bytes of `image` as an NCGR stores them: 8 or 4 bits per pixel, in
// linear rows or in 8x8 tiles taken row by row (the sides must then be multiples of 8).
std::vector<std::uint8_t> ncgr_pixels(const IndexedImage& image, bool eight_bit, bool tiled);

// ---- NCER ----
struct OamPartSpec {
  std::int16_t x = 0;          // -256..255
  std::int8_t y = 0;
  std::uint8_t shape = 0;      // 0 square, 1 wide, 2 tall, 3 none
  std::uint8_t size = 0;       // 0..3
  std::uint16_t tile_offset = 0;
  bool h_flip = false;
  bool v_flip = false;
};
struct OamWords {
  std::uint16_t attr0 = 0;
  std::uint16_t attr1 = 0;
  std::uint16_t attr2 = 0;
};
OamWords encode_oam_part(const OamPartSpec& part);

struct NcerCellSpec {
  std::vector<OamWords> parts{};
  std::optional<std::uint16_t> declared_part_count{};  // default: parts.size()
  std::optional<std::uint32_t> part_offset{};          // default: after all parts placed so far
};
struct NcerSpec {
  std::vector<NcerCellSpec> cells{};
  bool wide_entries = false;                         // 16-byte cell entries
  std::optional<std::uint16_t> declared_cell_count{};  // default: cells.size()
  std::uint32_t table_offset = 0x18;                 // from 0x18; the default follows the header
};
// Cell table, then the part data of every cell in order.
Bytes build_ncer(const NcerSpec& spec);

// ---- NANR ----
struct NanrSpec {
  std::vector<std::uint16_t> frame_counts{};             // one 16-byte entry each
  std::optional<std::uint16_t> declared_count{};         // default: frame_counts.size()
  std::uint32_t table_offset = 0x18;                   // from 0x18; the default follows the header
};
Bytes build_nanr(const NanrSpec& spec);

// ---- BTX0 ----
inline constexpr std::size_t kBtx0Tex0Offset = 0x14;

struct Btx0TextureSpec {
  std::uint8_t width_code = 0;   // width 8 << code
  std::uint8_t height_code = 0;  // height 8 << code
  std::vector<std::uint8_t> pixels{};         // 4-bit linear, width × height / 2 bytes
  std::optional<std::uint16_t> start_units{}; // default: after the textures placed so far, in 8-byte units
};
struct Btx0PaletteSpec {
  std::vector<std::uint16_t> colours{};       // BGR555, normally 16
  std::optional<std::uint16_t> start_units{}; // default: after the palettes placed so far, in 8-byte units
};
struct Btx0Spec {
  std::vector<Btx0TextureSpec> textures{};
  std::vector<Btx0PaletteSpec> palettes{};
  std::optional<std::uint8_t> declared_texture_count{};  // default: textures.size()
  std::optional<std::uint8_t> declared_palette_count{};  // default: palettes.size()
};
// File header, TEX0 header, texture data, palette data, palette dictionary, and the
// texture dictionary last, so that a declared count beyond the entries runs off the end.
Bytes build_btx0(const Btx0Spec& spec);

}  // namespace tessarel::testing_support
