#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "support/gba_image_builder.hpp"

namespace tessarel::testing_support {

// Graphics indexes of the eleven characters the overworld extractor builds.
inline constexpr std::size_t kOverworldCharacterCount = 11;

// One record of the overworld graphics table and its frame table.
struct OverworldGraphicsSpec {
  std::uint16_t palette_tag = 0x1102;
  std::uint16_t width = 16;
  std::uint16_t height = 32;
  std::uint16_t frame_size = 256;  // the record's field; each frame gets this many bytes
  std::size_t frame_count = 9;     // entries written to the frame table
  // Frame-table entries from this one on carry a size that differs from frame_size.
  std::optional<std::size_t> first_wrong_size_entry = std::nullopt;
};

// The palette table (18 entries with the tags 0x1100..0x1111, 0x1103 first and
// 0x1100 ninth, as the scan expects) and a graphics table of `graphics_count`
// records. Records 0 and 7 carry the table's signature unless a test replaces them.
struct OverworldTablesSpec {
  bool palette_table = true;
  bool graphics_table = true;
  std::size_t graphics_count = 73;
  std::map<std::uint16_t, OverworldGraphicsSpec> graphics;  // by index; the rest get defaults
};

// Where the tables went and the bytes they hold.
struct OverworldTables {
  std::size_t palette_table = 0;
  std::size_t graphics_table = 0;
  std::map<std::uint16_t, std::vector<std::uint8_t>> palettes;  // tag -> 32 bytes of BGR555
  std::map<std::uint16_t, std::size_t> records;                  // graphics index -> record offset
  std::map<std::uint16_t, std::vector<std::vector<std::uint8_t>>> frames;  // index -> frame bytes
};

// The default record of graphics index `index`: the signature records 0
// (tag 0x1100) and 7 (tag 0x1110), a 16x32 character of nine frames otherwise.
OverworldGraphicsSpec default_overworld_graphics(std::uint16_t index);

// Places the tables (and everything they point to) with the builder's allocator.
OverworldTables add_firered_overworld_tables(GbaImageBuilder& builder,
                                             const OverworldTablesSpec& spec = {});

// The item icon table: `picture_of[k]` names the picture of entry k, so that
// entries may share one picture block as the table's signature requires.
struct ItemIconTableSpec {
  std::vector<std::size_t> picture_of;              // entry -> index into pictures
  std::vector<std::vector<std::uint8_t>> pictures;  // raw 4bpp tiles, LZ10-compressed when placed
  std::vector<std::vector<std::uint8_t>> palettes;  // per entry: raw BGR555, LZ10-compressed
};

// 87 entries (item ids 0 to 86) with 512-byte pictures and 16-colour palettes,
// sharing pictures as the signature wants (13 = 21 = 22, 15 = 16 = 17 = 18, 19 = 20).
ItemIconTableSpec default_item_icon_table();

struct ItemIconTable {
  std::size_t table_offset = 0;
  std::vector<std::uint32_t> picture_offsets;  // per picture
  std::vector<std::uint32_t> palette_offsets;  // per entry
};

ItemIconTable add_firered_item_icon_table(GbaImageBuilder& builder,
                                          const ItemIconTableSpec& spec = default_item_icon_table());

}  // namespace tessarel::testing_support
