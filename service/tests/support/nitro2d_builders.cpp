/*
 * Builds small Nitro 2D files for tests: palettes, tile graphics, sprite cells and animations as
 * one-block files, and textures as a BTX0 file. The one-block builders share one path:
 * start_nitro_file lays down zeroed headers, the builder writes its fields and data, and
 * finish_nitro_file fills in both sizes once the length is final. Data and table offsets in their
 * specs count from byte 0x18, just behind the block header. Optional declared counts and sizes
 * replace the real ones in the headers only, so a file can claim more or less than it holds.
 * build_btx0 assembles its block separately, then wraps it.
 */
#include "support/nitro2d_builders.hpp"

#include <algorithm>
#include <string_view>

#include "support/byte_writer.hpp"

namespace tessarel::testing_support {
namespace {

constexpr std::size_t kFileHeaderSize = 0x10;
constexpr std::size_t kBlockHeaderSize = 8;
constexpr std::size_t kBlockDataStart = kFileHeaderSize + kBlockHeaderSize;

void put_bytes(Bytes& out, std::size_t at, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return;
  if (out.size() < at + bytes.size()) out.resize(at + bytes.size());
  std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
}

void put_magic(Bytes& out, std::size_t at, std::string_view magic) {
  put_bytes(out, at, bytes_of(magic));
}

// File header and first block header of a one-block Nitro file whose block fields
// take `header_size` bytes in all (from the file start). Sizes are patched by `finish`.
Bytes start_nitro_file(std::string_view file_magic, std::string_view block_magic, std::size_t header_size) {
  Bytes out(header_size, 0);
  // Callers pass the magics as stored, with the letters reversed: an NCLR file starts with RLCN.
  put_magic(out, 0, file_magic);
  put_le16(out, 4, 0xFEFF);
  put_le16(out, 6, 0x0100);
  put_le16(out, 0x0C, kFileHeaderSize);
  put_le16(out, 0x0E, 1);
  put_magic(out, kFileHeaderSize, block_magic);
  return out;
}

void finish_nitro_file(Bytes& out) {
  put_le32(out, 8, static_cast<std::uint32_t>(out.size()));
  // The block size leaves out the 16-byte file header: 16 colours written from 0x28 give a file of
  // 0x48 bytes and a block of 0x38.
  put_le32(out, kFileHeaderSize + 4, static_cast<std::uint32_t>(out.size() - kFileHeaderSize));
}

}  // namespace

Bytes build_nclr(const NclrSpec& spec) {
  Bytes out = start_nitro_file("RLCN", "TTLP", 0x28);
  put_le32(out, 0x18, 3);  // bit depth field: 4 bits per pixel
  put_le32(out, 0x20, spec.declared_size.value_or(static_cast<std::uint32_t>(spec.colours.size() * 2)));
  put_le32(out, 0x24, spec.data_offset);
  // An offset of 0x10 puts the first colour at 0x28, right after the header fields.
  const std::size_t start = kBlockDataStart + spec.data_offset;
  for (std::size_t i = 0; i < spec.colours.size(); ++i) put_le16(out, start + 2 * i, spec.colours[i]);
  finish_nitro_file(out);
  return out;
}

Bytes build_ncgr(const NcgrSpec& spec) {
  Bytes out = start_nitro_file("RGCN", "RAHC", 0x30);
  put_le16(out, 0x18, spec.tiles_high);
  put_le16(out, 0x1A, spec.tiles_wide);
  put_le32(out, 0x1C, spec.colour_depth);
  put_le32(out, 0x24, spec.pixel_order);
  put_le32(out, 0x28, spec.declared_size.value_or(static_cast<std::uint32_t>(spec.pixels.size())));
  put_le32(out, 0x2C, spec.data_offset);
  // Pixels are written as given, so ncgr_pixels has to order and pack them beforehand. An offset
  // of 0x18 places them right after the fields.
  put_bytes(out, kBlockDataStart + spec.data_offset, spec.pixels);
  finish_nitro_file(out);
  return out;
}

std::vector<std::uint8_t> pack_4bit(std::span<const std::uint8_t> indices) {
  std::vector<std::uint8_t> out((indices.size() + 1) / 2, 0);
  for (std::size_t i = 0; i < indices.size(); ++i) {
    // The even index goes into the low nibble: 1, 2, 3 become 0x21, 0x03, with the last high
    // nibble left at 0.
    out[i / 2] |= static_cast<std::uint8_t>((indices[i] & 0x0F) << (i % 2 == 0 ? 0 : 4));
  }
  return out;
}

std::vector<std::uint8_t> ncgr_pixels(const IndexedImage& image, bool eight_bit, bool tiled) {
  std::vector<std::uint8_t> ordered;
  ordered.reserve(image.indices.size());
  if (!tiled) {
    ordered = image.indices;
  } else {
    // Tiles follow each other left to right, then down, each as 64 pixels row by row. In an image
    // 16 wide, row 1 of the second tile starts at source index 1 * 16 + 8 = 24 and lands at 64 + 8
    // = 72. Columns and rows beyond the last full tile are dropped.
    for (std::size_t ty = 0; ty < image.height / 8; ++ty) {
      for (std::size_t tx = 0; tx < image.width / 8; ++tx) {
        for (std::size_t row = 0; row < 8; ++row) {
          for (std::size_t col = 0; col < 8; ++col) {
            ordered.push_back(image.indices[(ty * 8 + row) * image.width + tx * 8 + col]);
          }
        }
      }
    }
  }
  return eight_bit ? ordered : pack_4bit(ordered);
}

OamWords encode_oam_part(const OamPartSpec& part) {
  OamWords w;
  // Coordinates are cut to 8 bits for y and 9 for x in two's complement, so -8 becomes 0xF8 in
  // attr0 and 0x1F8 in attr1.
  w.attr0 = static_cast<std::uint16_t>(static_cast<std::uint8_t>(part.y) | ((part.shape & 3) << 14));
  w.attr1 = static_cast<std::uint16_t>((static_cast<std::uint16_t>(part.x) & 0x1FF) | (part.h_flip ? 0x1000 : 0) |
                                       (part.v_flip ? 0x2000 : 0) | ((part.size & 3) << 14));
  w.attr2 = static_cast<std::uint16_t>(part.tile_offset & 0x3FF);
  return w;
}

Bytes build_ncer(const NcerSpec& spec) {
  Bytes out = start_nitro_file("RECN", "KBEC", 0x30);
  const std::size_t entry_size = spec.wide_entries ? 16 : 8;
  put_le16(out, 0x18, spec.declared_cell_count.value_or(static_cast<std::uint16_t>(spec.cells.size())));
  put_le16(out, 0x1A, spec.wide_entries ? 1 : 0);
  put_le32(out, 0x1C, spec.table_offset);

  const std::size_t table = kBlockDataStart + spec.table_offset;
  const std::size_t part_data = table + spec.cells.size() * entry_size;
  // Covers the table even when no cell has parts, and keeps the unwritten second half of wide
  // entries in the file.
  if (out.size() < part_data) out.resize(part_data);
  std::uint32_t next_part = 0;
  for (std::size_t i = 0; i < spec.cells.size(); ++i) {
    const NcerCellSpec& cell = spec.cells[i];
    const std::uint32_t offset = cell.part_offset.value_or(next_part);
    const std::size_t entry = table + i * entry_size;
    put_le16(out, entry, cell.declared_part_count.value_or(static_cast<std::uint16_t>(cell.parts.size())));
    put_le32(out, entry + 4, offset);
    for (std::size_t j = 0; j < cell.parts.size(); ++j) {
      const std::size_t at = part_data + offset + 6 * j;
      put_le16(out, at, cell.parts[j].attr0);
      put_le16(out, at + 2, cell.parts[j].attr1);
      put_le16(out, at + 4, cell.parts[j].attr2);
    }
    // Tracks the furthest end so far, so an explicit offset pointing back does not make the next
    // cell overwrite parts: after a cell of two parts at 0 and one of a single part also at 0, the
    // next free offset is still 12.
    if (!cell.parts.empty()) next_part = std::max(next_part, offset + static_cast<std::uint32_t>(6 * cell.parts.size()));
  }
  finish_nitro_file(out);
  return out;
}

Bytes build_nanr(const NanrSpec& spec) {
  Bytes out = start_nitro_file("RNAN", "KBNA", 0x30);
  put_le16(out, 0x18, spec.declared_count.value_or(static_cast<std::uint16_t>(spec.frame_counts.size())));
  put_le32(out, 0x1C, spec.table_offset);
  const std::size_t table = kBlockDataStart + spec.table_offset;
  for (std::size_t i = 0; i < spec.frame_counts.size(); ++i) {
    put_le16(out, table + 16 * i, spec.frame_counts[i]);
    put_le32(out, table + 16 * i + 12, 0);  // frame data offset, not read
  }
  finish_nitro_file(out);
  return out;
}

namespace {

constexpr std::size_t kTex0HeaderSize = 0x3C;
constexpr std::size_t kDictHeaderSize = 8;

// A dictionary of `count` entries of `entry_size` bytes at `at` (block-relative in
// `block`); returns the offset of its first entry.
std::size_t put_dictionary(Bytes& block, std::size_t at, std::uint8_t count, std::size_t real_entries,
                           std::size_t entry_size) {
  const std::size_t section = kDictHeaderSize;
  // Room is made for the entries that really follow, whatever count claims. Three 4-byte entries
  // give a dictionary of 8 + 4 + 12 = 24 bytes with the first entry at offset 12.
  block.resize(std::max(block.size(), at + section + 4 + real_entries * entry_size));
  block[at] = 0;
  block[at + 1] = count;
  put_le16(block, at + 2, static_cast<std::uint16_t>(section + 4 + real_entries * entry_size));
  put_le16(block, at + 4, kDictHeaderSize);
  put_le16(block, at + 6, static_cast<std::uint16_t>(section));
  put_le16(block, at + section, static_cast<std::uint16_t>(entry_size));
  put_le16(block, at + section + 2, static_cast<std::uint16_t>(4 + real_entries * entry_size));
  return at + section + 4;
}

}  // namespace

Bytes build_btx0(const Btx0Spec& spec) {
  Bytes block(kTex0HeaderSize, 0);
  put_magic(block, 0, "TEX0");

  const std::size_t texture_data = block.size();
  std::vector<std::uint16_t> texture_starts;
  std::size_t cursor = 0;
  for (const Btx0TextureSpec& tex : spec.textures) {
    const std::uint16_t units = tex.start_units.value_or(static_cast<std::uint16_t>(cursor / 8));
    texture_starts.push_back(units);
    put_bytes(block, texture_data + units * std::size_t{8}, tex.pixels);
    // Rounded up to a multiple of 8 so the next start fits in whole units: 20 bytes of pixels move
    // the cursor to 24, which is unit 3.
    if (!tex.pixels.empty()) cursor = std::max(cursor, (units * std::size_t{8} + tex.pixels.size() + 7) / 8 * 8);
  }
  // Pads the texture area to the rounded cursor, so its size divides by 8 without a remainder when
  // it goes into the header.
  block.resize(std::max(block.size(), texture_data + cursor));

  const std::size_t palette_data = block.size();
  std::vector<std::uint16_t> palette_starts;
  cursor = 0;
  for (const Btx0PaletteSpec& pal : spec.palettes) {
    const std::uint16_t units = pal.start_units.value_or(static_cast<std::uint16_t>(cursor / 8));
    palette_starts.push_back(units);
    for (std::size_t k = 0; k < pal.colours.size(); ++k) {
      put_le16(block, palette_data + units * std::size_t{8} + 2 * k, pal.colours[k]);
    }
    if (!pal.colours.empty()) cursor = std::max(cursor, (units * std::size_t{8} + 2 * pal.colours.size() + 7) / 8 * 8);
  }
  block.resize(std::max(block.size(), palette_data + cursor));

  const std::size_t palette_dict = block.size();
  std::size_t entry = put_dictionary(
      block, palette_dict, spec.declared_palette_count.value_or(static_cast<std::uint8_t>(spec.palettes.size())),
      spec.palettes.size(), 4);
  for (std::uint16_t units : palette_starts) {
    put_le16(block, entry, units);
    put_le16(block, entry + 2, 0);
    entry += 4;
  }

  const std::size_t texture_dict = block.size();
  entry = put_dictionary(
      block, texture_dict, spec.declared_texture_count.value_or(static_cast<std::uint8_t>(spec.textures.size())),
      spec.textures.size(), 8);
  for (std::size_t i = 0; i < spec.textures.size(); ++i) {
    const Btx0TextureSpec& tex = spec.textures[i];
    // Start unit 3 with width code 1 and height code 2 gives 3 | 1 << 20 | 2 << 23 | 3 << 26 =
    // 0x0D100003.
    const std::uint32_t param = texture_starts[i] | (std::uint32_t{tex.width_code & 7u} << 20) |
                                (std::uint32_t{tex.height_code & 7u} << 23) | (3u << 26);  // format: 16 colours
    put_le32(block, entry, param);
    put_le32(block, entry + 4, 0);
    entry += 8;
  }

  // The offsets are relative to the block and known only after its parts are placed, so the header
  // is filled in last. The sizes of the two data areas are in 8-byte units.
  put_le32(block, 4, static_cast<std::uint32_t>(block.size()));
  put_le16(block, 0x0C, static_cast<std::uint16_t>((palette_data - texture_data) / 8));
  put_le16(block, 0x0E, static_cast<std::uint16_t>(texture_dict));
  put_le32(block, 0x14, static_cast<std::uint32_t>(texture_data));
  put_le32(block, 0x30, static_cast<std::uint32_t>((palette_dict - palette_data) / 8));
  put_le16(block, 0x34, static_cast<std::uint16_t>(palette_dict));
  put_le32(block, 0x38, static_cast<std::uint32_t>(palette_data));

  // start_nitro_file does not fit here: a BTX0 file has the offset of its block at 0x10, where
  // that function puts the block magic.
  Bytes out(kBtx0Tex0Offset, 0);
  put_magic(out, 0, "BTX0");
  put_le16(out, 4, 0xFEFF);
  put_le16(out, 6, 1);
  put_le32(out, 8, static_cast<std::uint32_t>(kBtx0Tex0Offset + block.size()));
  put_le16(out, 0x0C, 0x10);
  put_le16(out, 0x0E, 1);
  put_le32(out, 0x10, kBtx0Tex0Offset);
  put_bytes(out, kBtx0Tex0Offset, block);
  return out;
}

}  // namespace tessarel::testing_support
