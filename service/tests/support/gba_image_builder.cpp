/*
 * Assembles synthetic GBA images in a growable byte vector, so that tests get a header, tile-set
 * records and data blocks at known offsets. Data blocks go through allocate, which walks a
 * forward-only cursor past the reserved ranges, while write, fill and the fixed-width writers put
 * bytes at a given offset without reserving it. add_tileset_table ties these together: it reserves
 * the table, places four blocks per set, then writes the record with their addresses and returns
 * the matching offsets. place_clean_anchor has to run after it, because it overwrites the start of
 * the first set's palettes and attributes.
 */
#include "support/gba_image_builder.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace tessarel::testing_support {
namespace {

// SHA-256 of these, first 8 bytes: cfa2650b2c20523a (FireRed), a20598a9036bc255 (Emerald).
constexpr std::array<std::uint8_t, 128> kFireRedAnchorInput = {
    0x00, 0x00, 0xf7, 0x47, 0x50, 0x33, 0x47, 0x1a, 0x67, 0x09, 0x8e, 0x31, 0xe8, 0x18, 0x1f, 0x7c,
    0x71, 0x5f, 0x1f, 0x3b, 0x1d, 0x36, 0xd8, 0x20, 0x94, 0x63, 0x2e, 0x53, 0xc8, 0x46, 0x83, 0x36,
    0x00, 0x00, 0x9b, 0x73, 0x38, 0x6b, 0xf5, 0x66, 0xef, 0x41, 0xc4, 0x1c, 0xbc, 0x77, 0xeb, 0x46,
    0x6b, 0x39, 0x5d, 0x63, 0x1b, 0x53, 0x57, 0x46, 0xb2, 0x35, 0x2f, 0x25, 0xeb, 0x20, 0x2e, 0x53,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x84, 0x00, 0x00, 0x20, 0x84, 0x00, 0x00, 0x20,
    0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x20,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x02, 0x00, 0x01, 0x02, 0x02, 0x00, 0x01,
    0x02, 0x02, 0x00, 0x01, 0x02, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

constexpr std::array<std::uint8_t, 128> kEmeraldAnchorInput = {
    0xa3, 0x28, 0xff, 0x7f, 0x9b, 0x77, 0x37, 0x73, 0xd3, 0x6e, 0x10, 0x46, 0x8c, 0x3d, 0x28, 0x35,
    0xf7, 0x42, 0xee, 0x7a, 0xac, 0x76, 0xee, 0x7a, 0x8c, 0x6e, 0x2a, 0x62, 0xc9, 0x55, 0x0e, 0x53,
    0xa3, 0x28, 0xff, 0x7f, 0x9b, 0x77, 0x37, 0x73, 0xd3, 0x6e, 0x10, 0x46, 0x8c, 0x3d, 0x28, 0x35,
    0xc5, 0x2c, 0xee, 0x7a, 0xac, 0x76, 0xff, 0x42, 0x5d, 0x3a, 0xbb, 0x31, 0x19, 0x29, 0x0e, 0x53,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

constexpr std::size_t kRecordBytes = 24;
constexpr std::size_t kPaletteBlockBytes = 512;
// place_clean_anchor overwrites 64 attribute bytes, so a generated block is never shorter, even
// when four FireRed metatiles need just 16.
constexpr std::size_t kMinAttributeBytes = 64;

// Generated blocks never hold a byte pattern that reads as a tile-set record:
// tile bytes are at least 0x11, colour words have a high byte of 0x40 or more,
// metatile and attribute words stay far below 0x08000000.
std::vector<std::uint8_t> generated_tiles(std::size_t count, std::size_t set) {
  std::vector<std::uint8_t> tiles(count * 32);
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    // Both nibbles are equal and run from 1 to 15, so no 4-bit pixel is 0: with set 0, byte 0 is
    // 0x11, byte 14 is 0xFF and byte 15 is 0x11 again. Adding the set index shifts the pattern, so
    // neighbouring sets differ.
    tiles[i] = static_cast<std::uint8_t>(0x11 * ((i + set) % 15 + 1));
  }
  return tiles;
}

std::vector<std::uint8_t> generated_palettes(std::size_t set) {
  std::vector<std::uint8_t> bytes(kPaletteBlockBytes);
  for (std::size_t i = 0; i < bytes.size() / 2; ++i) {
    const auto colour = static_cast<std::uint16_t>(0x4000 | ((i * 0x111 + set * 0x21) & 0x3FFF));
    bytes[2 * i] = static_cast<std::uint8_t>(colour);
    bytes[2 * i + 1] = static_cast<std::uint8_t>(colour >> 8);
  }
  return bytes;
}

std::vector<std::uint8_t> generated_metatiles(std::size_t count, std::size_t set) {
  std::vector<std::uint8_t> bytes(count * 16);
  for (std::size_t i = 0; i < count * 8; ++i) {
    // Eight 2-byte entries make a metatile. The low ten bits take a running tile number and the
    // top four a palette from 0 to 6; entry 9 of set 1 becomes 10 | 2 << 12 = 0x200A.
    const auto entry = static_cast<std::uint16_t>(((i + set) & 0x3FF) | ((i % 7) << 12));
    bytes[2 * i] = static_cast<std::uint8_t>(entry);
    bytes[2 * i + 1] = static_cast<std::uint8_t>(entry >> 8);
  }
  return bytes;
}

std::vector<std::uint8_t> generated_attributes(GbaGame game, std::size_t count, std::size_t set) {
  const std::size_t entry = metatile_attribute_bytes(game);
  std::vector<std::uint8_t> bytes(std::max(kMinAttributeBytes, count * entry));
  // The loop also covers the padding up to the minimum size, so 64 bytes hold 16 numbered FireRed
  // entries or 32 Emerald ones. Only the low byte of an entry is set.
  for (std::size_t i = 0; i < bytes.size(); i += entry) {
    bytes[i] = static_cast<std::uint8_t>(i / entry + set);  // behaviour
  }
  return bytes;
}

}  // namespace

std::span<const std::uint8_t, 128> clean_tileset_anchor_input(GbaGame game) {
  return game == GbaGame::FireRed ? std::span<const std::uint8_t, 128>(kFireRedAnchorInput)
                                  : std::span<const std::uint8_t, 128>(kEmeraldAnchorInput);
}

// Stores the data without any back reference: a 4-byte header with type 0x10 and the 24-bit size,
// then a zero flag byte before each group of up to eight bytes. Nine input bytes give 4 + 1 + 8 +
// 1 + 1 = 15 output bytes.
std::vector<std::uint8_t> lz10_literal_stream(std::span<const std::uint8_t> raw) {
  std::vector<std::uint8_t> out = {0x10, static_cast<std::uint8_t>(raw.size()),
                                   static_cast<std::uint8_t>(raw.size() >> 8),
                                   static_cast<std::uint8_t>(raw.size() >> 16)};
  for (std::size_t i = 0; i < raw.size(); i += 8) {
    out.push_back(0x00);  // eight literal bytes follow
    const std::size_t n = std::min<std::size_t>(8, raw.size() - i);
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(i),
               raw.begin() + static_cast<std::ptrdiff_t>(i + n));
  }
  return out;
}

GbaImageBuilder::GbaImageBuilder(std::size_t size, std::uint8_t fill)
    : image_(size, fill), fill_(fill) {}

GbaImageBuilder& GbaImageBuilder::set_header(std::string_view game_code, std::uint8_t revision,
                                             std::string_view title) {
  if (image_.size() < 0xC0) resize(0xC0);
  // Clearing first pads a short title with zeros even when the image is filled with another byte.
  fill(0xA0, 12, 0);
  std::copy_n(title.begin(), std::min<std::size_t>(title.size(), 12), image_.begin() + 0xA0);
  std::copy_n(game_code.begin(), std::min<std::size_t>(game_code.size(), 4), image_.begin() + 0xAC);
  image_[0xB0] = '0';
  image_[0xB1] = '1';
  image_[0xB2] = 0x96;
  image_[0xBC] = revision;
  return *this;
}

GbaImageBuilder& GbaImageBuilder::set_game_header(GbaGame game, std::uint8_t revision) {
  return set_header(game == GbaGame::FireRed ? "BPRE" : "BPEE", revision);
}

// Searches first fit from the cursor, which only moves forward, so gaps skipped in front of a
// reserved range are not used again. align must not be 0, but it need not be a power of two.
std::uint32_t GbaImageBuilder::allocate(std::size_t size, std::size_t align) {
  std::size_t at = (cursor_ + align - 1) / align * align;
  // A jump past a reserved range asks for another full pass, since the new position can run into a
  // range tested earlier in the list. The position only grows, so the search ends.
  for (bool moved = true; moved;) {
    moved = false;
    for (const auto& [begin, end] : reserved_) {
      // Half-open ranges overlap only if each starts before the other ends: 32 bytes at 0x2F0 hit
      // [0x300, 0x400) and move to 0x400.
      if (at < end && begin < at + size) {
        at = (end + align - 1) / align * align;
        moved = true;
      }
    }
  }
  // The cartridge address space is 32 MiB. This check comes before the image grows, so a request
  // that is too large leaves the image, reservations and cursor unchanged.
  if (at + size > 0x2000000) throw std::length_error("GBA image builder: image above 32 MiB");
  if (at + size > image_.size()) resize(at + size);
  reserve(at, size);
  cursor_ = at + size;
  return static_cast<std::uint32_t>(at);
}

// The data must not be a view of this builder's own bytes, because allocate may reallocate the
// image before they are copied.
std::uint32_t GbaImageBuilder::put_block(std::span<const std::uint8_t> data, std::size_t align) {
  const std::uint32_t at = allocate(data.size(), align);
  write(at, data);
  return at;
}

// Neither grows the image nor moves the cursor, so a range can be set aside before its bytes
// exist.
void GbaImageBuilder::reserve(std::size_t offset, std::size_t size) {
  reserved_.emplace_back(offset, offset + size);
}

void GbaImageBuilder::write(std::size_t offset, std::span<const std::uint8_t> data) {
  if (offset + data.size() > image_.size()) resize(offset + data.size());
  std::ranges::copy(data, image_.begin() + static_cast<std::ptrdiff_t>(offset));
}

void GbaImageBuilder::write_u8(std::size_t offset, std::uint8_t value) {
  write(offset, std::array<std::uint8_t, 1>{value});
}

void GbaImageBuilder::write_u16(std::size_t offset, std::uint16_t value) {
  write(offset, std::array<std::uint8_t, 2>{static_cast<std::uint8_t>(value),
                                            static_cast<std::uint8_t>(value >> 8)});
}

void GbaImageBuilder::write_u32(std::size_t offset, std::uint32_t value) {
  write_u16(offset, static_cast<std::uint16_t>(value));
  write_u16(offset + 2, static_cast<std::uint16_t>(value >> 16));
}

void GbaImageBuilder::fill(std::size_t offset, std::size_t size, std::uint8_t value) {
  if (offset + size > image_.size()) resize(offset + size);
  std::fill_n(image_.begin() + static_cast<std::ptrdiff_t>(offset), size, value);
}

void GbaImageBuilder::resize(std::size_t size) { image_.resize(size, fill_); }

void GbaImageBuilder::write_tileset_record(std::size_t offset, GbaGame game,
                                           const GbaTilesetRecordWords& words) {
  const bool firered = game == GbaGame::FireRed;
  write_u8(offset, words.compressed);
  write_u8(offset + 1, words.secondary);
  write_u16(offset + 2, words.reserved);
  write_u32(offset + 4, words.tiles);
  write_u32(offset + 8, words.palettes);
  write_u32(offset + 12, words.metatiles);
  write_u32(offset + 16, firered ? words.callback : words.metatile_attributes);
  write_u32(offset + 20, firered ? words.metatile_attributes : words.callback);
}

GbaTilesetTable GbaImageBuilder::add_tileset_table(std::size_t table_offset, GbaGame game,
                                                   std::span<const GbaTilesetSpec> sets) {
  const std::size_t table_end = table_offset + sets.size() * kRecordBytes;
  // Checked before anything is reserved, so a table that overlaps throws without changing the
  // builder.
  for (const auto& [begin, end] : reserved_) {
    if (table_offset < end && begin < table_end) {
      throw std::invalid_argument("GBA image builder: table overlaps data already placed");
    }
  }
  // Reserved before the blocks are placed, so they flow around the table. With default sets placed
  // from 0x200 and a table of 43 records at 0x1000, the fifth set's palettes would span 0xE80 to
  // 0x1080 and move to 0x1408, right behind the table.
  reserve(table_offset, table_end - table_offset);
  GbaTilesetTable table{.table_offset = table_offset, .headers = {}};
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const GbaTilesetSpec& set = sets[i];
    std::vector<std::uint8_t> tiles = set.tiles.value_or(generated_tiles(set.tile_count, i));
    if (set.compressed && !set.tiles) tiles = lz10_literal_stream(tiles);
    const std::uint32_t tiles_at = put_block(tiles);
    const std::uint32_t palettes_at = put_block(set.palettes.value_or(generated_palettes(i)));
    const std::uint32_t metatiles_at =
        put_block(set.metatiles.value_or(generated_metatiles(set.metatile_count, i)));
    const std::uint32_t attributes_at =
        put_block(set.attributes.value_or(generated_attributes(game, set.metatile_count, i)));
    // The record comes after its blocks because their addresses are known only now. It holds GBA
    // addresses, while the returned header holds plain image offsets.
    write_tileset_record(table_offset + i * kRecordBytes, game,
                         {.compressed = static_cast<std::uint8_t>(set.compressed),
                          .secondary = static_cast<std::uint8_t>(set.secondary),
                          .tiles = gba_pointer(tiles_at),
                          .palettes = gba_pointer(palettes_at),
                          .metatiles = gba_pointer(metatiles_at),
                          .metatile_attributes = gba_pointer(attributes_at),
                          .callback = set.callback});
    table.headers.push_back({.tiles_offset = tiles_at,
                             .palettes_offset = palettes_at,
                             .metatiles_offset = metatiles_at,
                             .metatile_attributes_offset = attributes_at,
                             .compressed = set.compressed,
                             .secondary = set.secondary});
  }
  return table;
}

GbaTilesetTable GbaImageBuilder::add_tileset_table(std::size_t table_offset, GbaGame game,
                                                   std::size_t count) {
  std::vector<GbaTilesetSpec> sets(count);
  for (std::size_t i = 0; i < count; ++i) sets[i].secondary = i % 2 == 1;
  return add_tileset_table(table_offset, game, sets);
}

void GbaImageBuilder::place_clean_anchor(GbaGame game, const GbaTilesetHeader& first) {
  const auto input = clean_tileset_anchor_input(game);
  // Both blocks must have at least 64 bytes; a shorter explicit block would let the write run into
  // its neighbour.
  write(first.palettes_offset, input.first<64>());
  write(first.metatile_attributes_offset, input.last<64>());
}

CleanGbaImage make_clean_gba_image(GbaGame game, std::size_t count, std::size_t image_size,
                                   std::size_t table_offset) {
  // Without a record, headers.front() below would have no element to refer to.
  if (count == 0) throw std::invalid_argument("make_clean_gba_image: a table needs records");
  GbaImageBuilder builder(image_size);
  builder.set_game_header(game);
  GbaTilesetTable table = builder.add_tileset_table(table_offset, game, count);
  builder.place_clean_anchor(game, table.headers.front());
  return {.bytes = std::move(builder).build(), .table = std::move(table)};
}

}  // namespace tessarel::testing_support
