#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "containers/gba/gba_image.hpp"
#include "containers/gba/tileset_discovery.hpp"

namespace tessarel::testing_support {

using containers::gba::GbaGame;
using containers::gba::GbaTilesetHeader;

// The GBA address of an image offset.
constexpr std::uint32_t gba_pointer(std::uint32_t offset) {
  return containers::gba::kGbaImageBase + offset;
}

// The 128 anchor input bytes of a clean dump: the first tile set's palettes 0 and
// 1 (64 bytes) followed by the first 64 bytes of its metatile attributes.
std::span<const std::uint8_t, 128> clean_tileset_anchor_input(GbaGame game);

// Bytes of a metatile-attribute entry: FireRed 4, Emerald 2.
constexpr std::size_t metatile_attribute_bytes(GbaGame game) {
  return game == GbaGame::FireRed ? 4 : 2;
}

// An LZ10 stream of literal blocks that decompresses to `raw`.
std::vector<std::uint8_t> lz10_literal_stream(std::span<const std::uint8_t> raw);

// The raw words of one 24-byte tile-set record. Pointer words are GBA
// addresses (see gba_pointer) or any word a test wants to plant.
struct GbaTilesetRecordWords {
  std::uint8_t compressed = 0;
  std::uint8_t secondary = 0;
  std::uint16_t reserved = 0;
  std::uint32_t tiles = 0;
  std::uint32_t palettes = 0;
  std::uint32_t metatiles = 0;
  std::uint32_t metatile_attributes = 0;
  std::uint32_t callback = 0;
};

// One tile set whose data blocks the builder allocates and fills. Explicit
// byte blocks replace the generated ones; compressed tiles given explicitly
// are written as they are (they must be a stream).
struct GbaTilesetSpec {
  bool compressed = false;
  bool secondary = false;
  std::size_t tile_count = 4;
  std::size_t metatile_count = 4;
  std::uint32_t callback = 0;
  std::optional<std::vector<std::uint8_t>> tiles = std::nullopt;
  std::optional<std::vector<std::uint8_t>> palettes =
      std::nullopt;  // generated: 16 palettes, 512 bytes
  std::optional<std::vector<std::uint8_t>> metatiles =
      std::nullopt;  // generated: 16 bytes per metatile
  std::optional<std::vector<std::uint8_t>> attributes =
      std::nullopt;  // generated: at least 64 bytes
};

// A tile-set table written by add_tileset_table.
struct GbaTilesetTable {
  std::size_t table_offset = 0;
  std::vector<GbaTilesetHeader> headers;  // as discovery reports them
};

// Builds a synthetic GBA image in memory: a cartridge header, a free-space
// allocator for data blocks (from 0x200 upward, skipping reserved ranges), raw
// writes, tile-set records and tables, and the clean anchor bytes.
class GbaImageBuilder {
 public:
  // An image of `size` bytes filled with `fill`. Allocation grows it as needed.
  explicit GbaImageBuilder(std::size_t size = 0x10000, std::uint8_t fill = 0);

  // Writes the title (0xA0, up to 12 bytes), game code (0xAC), maker code
  // "01", the fixed byte 0x96 (0xB2) and the revision (0xBC).
  GbaImageBuilder& set_header(std::string_view game_code, std::uint8_t revision = 0,
                              std::string_view title = "TESSAREL");
  // The header of a clean dump of `game`: "BPRE" or "BPEE".
  GbaImageBuilder& set_game_header(GbaGame game, std::uint8_t revision = 0);

  // A free, `align`-aligned range of `size` bytes, now reserved; returns its offset.
  std::uint32_t allocate(std::size_t size, std::size_t align = 4);
  // Allocates room for `data`, writes it there and returns its offset.
  std::uint32_t put_block(std::span<const std::uint8_t> data, std::size_t align = 4);
  // Marks [offset, offset + size) as used so allocation never lands there.
  void reserve(std::size_t offset, std::size_t size);

  void write(std::size_t offset, std::span<const std::uint8_t> data);
  void write_u8(std::size_t offset, std::uint8_t value);
  void write_u16(std::size_t offset, std::uint16_t value);
  void write_u32(std::size_t offset, std::uint32_t value);
  void fill(std::size_t offset, std::size_t size, std::uint8_t value);
  // Grows or shrinks the image; new bytes take the fill byte.
  void resize(std::size_t size);

  // Writes one record at `offset` in the layout of `game` (FireRed: callback at
  // 16, attributes at 20; Emerald the other way round).
  void write_tileset_record(std::size_t offset, GbaGame game, const GbaTilesetRecordWords& words);
  // Reserves the table range, then allocates and fills each set's data and
  // writes one record per set from `table_offset`. Throws when the table would
  // overlap a range already allocated or reserved.
  GbaTilesetTable add_tileset_table(std::size_t table_offset, GbaGame game,
                                    std::span<const GbaTilesetSpec> sets);
  // The same with `count` generated sets: the first primary, the rest
  // alternating secondary and primary.
  GbaTilesetTable add_tileset_table(std::size_t table_offset, GbaGame game, std::size_t count);
  // Writes the clean anchor input at the header's palette and attribute offsets,
  // so that the header yields the clean fingerprint of `game`.
  void place_clean_anchor(GbaGame game, const GbaTilesetHeader& first);

  [[nodiscard]] std::span<const std::uint8_t> bytes() const { return image_; }
  [[nodiscard]] std::size_t size() const { return image_.size(); }
  [[nodiscard]] std::vector<std::uint8_t> build() && { return std::move(image_); }

 private:
  std::vector<std::uint8_t> image_;
  std::uint8_t fill_;
  std::size_t cursor_ = 0x200;
  std::vector<std::pair<std::size_t, std::size_t>> reserved_;  // [begin, end)
};

// A clean-looking image of `game`: its header, a table of `count` generated
// sets at `table_offset` and the clean anchor at the first set.
struct CleanGbaImage {
  std::vector<std::uint8_t> bytes;
  GbaTilesetTable table;
};
CleanGbaImage make_clean_gba_image(GbaGame game, std::size_t count,
                                   std::size_t image_size = 0x40000,
                                   std::size_t table_offset = 0x1000);

}  // namespace tessarel::testing_support
