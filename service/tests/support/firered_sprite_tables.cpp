/*
 * Places synthetic overworld and item icon tables in a GBA image and reports where they went. Both
 * are built bottom up: pixel and colour blocks go in first, their offsets become pointers in
 * records or entries, and the finished table follows with padding behind it. The returned
 * structures keep the offsets, and for the overworld also the raw bytes, so that a test can
 * compare them with what a reader extracts. Data is generated from seeds, which makes the content
 * repeatable.
 */
#include "support/firered_sprite_tables.hpp"

#include <array>

#include "support/byte_writer.hpp"
#include "support/lz_compressor.hpp"

namespace tessarel::testing_support {
namespace {

// The position in this list is also the position in the palette table and the seed of the colours,
// so reordering changes both.
constexpr std::array<std::uint16_t, 18> kPaletteTags = {
    0x1103, 0x1101, 0x1102, 0x1104, 0x1105, 0x1106, 0x1107, 0x1108, 0x1100,
    0x1109, 0x110A, 0x110B, 0x110C, 0x110D, 0x110E, 0x110F, 0x1110, 0x1111};

// Colour words with a high byte of 0x40 or more never read as image pointers.
std::vector<std::uint8_t> colour_block(std::size_t colours, std::size_t seed) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < colours; ++i) {
    // The mask and the set bit keep each word within 0x4000 to 0x7FFF for any seed. With i = 1 and
    // seed = 2 the sum is 0x0421 + 0x026A = 0x068B, stored as 0x468B.
    append_le16(bytes, static_cast<std::uint16_t>(0x4000 | ((i * 0x0421 + seed * 0x0135) & 0x3FFF)));
  }
  return bytes;
}

std::vector<std::uint8_t> pattern_bytes(std::size_t size, std::size_t seed) {
  std::vector<std::uint8_t> bytes(size);
  // Modulo 256, a step in i adds 37 and a step in seed adds 38. Seed 7 therefore starts with 10,
  // then 47, and seeds 128 apart give the same bytes.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>((i + seed) * 37 + seed);
  return bytes;
}

// The scans start at this offset, so nothing of the tables goes below it.
void keep_above_scan_start(GbaImageBuilder& builder) { builder.reserve(0, 4096); }

// The scans stop well before the image end (up to 800 bytes), so a table is
// followed by padding rather than ending the image.
std::uint32_t put_table(GbaImageBuilder& builder, const std::vector<std::uint8_t>& table) {
  const std::uint32_t at = builder.put_block(table);
  builder.allocate(1024);
  return at;
}

}  // namespace

OverworldGraphicsSpec default_overworld_graphics(std::uint16_t index) {
  OverworldGraphicsSpec spec;
  if (index == 0) spec.palette_tag = 0x1100;
  if (index == 7) spec.palette_tag = 0x1110;
  return spec;
}

OverworldTables add_firered_overworld_tables(GbaImageBuilder& builder,
                                             const OverworldTablesSpec& spec) {
  keep_above_scan_start(builder);
  OverworldTables tables;
  if (spec.palette_table) {
    std::vector<std::uint8_t> table;
    for (std::size_t j = 0; j < kPaletteTags.size(); ++j) {
      auto colours = colour_block(16, j);
      const std::uint32_t at = builder.put_block(colours);
      // The colours are moved only after put_block has read them; the other order would place an
      // empty block.
      tables.palettes[kPaletteTags[j]] = std::move(colours);
      append_le32(table, gba_pointer(at));
      append_le16(table, kPaletteTags[j]);
      append_le16(table, 0);
    }
    tables.palette_table = put_table(builder, table);
  }
  if (!spec.graphics_table) return tables;

  std::vector<std::uint8_t> table;
  for (std::size_t i = 0; i < spec.graphics_count; ++i) {
    const auto index = static_cast<std::uint16_t>(i);
    const auto found = spec.graphics.find(index);
    // A spec given by a test replaces the default as a whole. One for index 0 or 7 has to set the
    // signature tag itself, or it gets 0x1102.
    const OverworldGraphicsSpec g =
        found != spec.graphics.end() ? found->second : default_overworld_graphics(index);
    std::vector<std::uint8_t> frame_table;
    auto& frames = tables.frames[index];
    for (std::size_t k = 0; k < g.frame_count; ++k) {
      frames.push_back(pattern_bytes(g.frame_size, i * 16 + k));
      const std::uint32_t at = builder.put_block(frames.back());
      // Only the size written in the entry changes, not the data. With first_wrong_size_entry = 3
      // and nine frames of 256 bytes, entries 3 to 8 say 257.
      const bool wrong = g.first_wrong_size_entry && k >= *g.first_wrong_size_entry;
      append_le32(frame_table, gba_pointer(at));
      append_le16(frame_table, static_cast<std::uint16_t>(g.frame_size + (wrong ? 1 : 0)));
      append_le16(frame_table, 0);
    }
    const std::uint32_t frame_table_at = builder.put_block(frame_table);
    // Fields not set below stay zero. The frame table must already be placed, because its offset
    // goes into the record at byte 28.
    std::vector<std::uint8_t> record(36, 0);
    put_le16(record, 0, 0xFFFF);
    put_le16(record, 2, g.palette_tag);
    put_le16(record, 6, g.frame_size);
    put_le16(record, 8, g.width);
    put_le16(record, 10, g.height);
    put_le32(record, 28, gba_pointer(frame_table_at));
    const std::uint32_t record_at = builder.put_block(record);
    tables.records[index] = record_at;
    append_le32(table, gba_pointer(record_at));
  }
  tables.graphics_table = put_table(builder, table);
  return tables;
}

ItemIconTableSpec default_item_icon_table() {
  constexpr std::size_t kEntries = 87;
  ItemIconTableSpec spec;
  for (std::size_t k = 0; k < kEntries; ++k) {
    std::size_t picture = k;
    if (k == 21 || k == 22) picture = 13;
    if (k >= 16 && k <= 18) picture = 15;
    if (k == 20) picture = 19;
    spec.picture_of.push_back(picture);
    spec.palettes.push_back(colour_block(16, k + 100));
  }
  // All 87 pictures are made so that an entry number is also a valid picture index. Pictures 16,
  // 17, 18, 20, 21 and 22 are placed with no entry pointing at them.
  for (std::size_t p = 0; p < kEntries; ++p) spec.pictures.push_back(pattern_bytes(512, p + 7));
  return spec;
}

ItemIconTable add_firered_item_icon_table(GbaImageBuilder& builder, const ItemIconTableSpec& spec) {
  keep_above_scan_start(builder);
  ItemIconTable out;
  for (const auto& picture : spec.pictures) {
    out.picture_offsets.push_back(builder.put_block(compress_lz10(picture)));
  }
  std::vector<std::uint8_t> table;
  // Lookups are unchecked: palettes needs at least as many elements as picture_of, and each
  // picture_of value must be below the number of pictures. Entries 13, 21 and 22 of the default
  // table get the same picture pointer but palettes of their own.
  for (std::size_t k = 0; k < spec.picture_of.size(); ++k) {
    out.palette_offsets.push_back(builder.put_block(compress_lz10(spec.palettes[k])));
    append_le32(table, gba_pointer(out.picture_offsets[spec.picture_of[k]]));
    append_le32(table, gba_pointer(out.palette_offsets.back()));
  }
  out.table_offset = put_table(builder, table);
  return out;
}

}  // namespace tessarel::testing_support
