/*
 * Turns a cell bank into lists of sprite parts, one list per cell. The header gives the number of
 * cells and the entry size; each entry gives a part count and a part offset relative to the end of
 * the cell table, and three 16-bit attribute words decode into one part. A table or part list that
 * runs past the data is cut short and is not an error, while too many parts in total is one.
 */
#include "containers/nitro2d/ncer.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "containers/nitro2d/nitro_file.hpp"

namespace tessarel::containers::nitro2d {
namespace {

constexpr NitroFormat kNcer{"NCER", "RECN", "KBEC", 48};
constexpr std::size_t kPartSize = 6;
constexpr std::size_t kEntryBytesRead = 8;

struct Size {
  std::uint8_t width;
  std::uint8_t height;
};

// Width and height in pixels by shape (rows) and size (columns).
constexpr std::array<std::array<Size, 4>, 4> kPartSizes{{
    {{{8, 8}, {16, 16}, {32, 32}, {64, 64}}},
    {{{16, 8}, {32, 8}, {32, 16}, {64, 32}}},
    {{{8, 16}, {8, 32}, {16, 32}, {32, 64}}},
    {{{8, 8}, {8, 8}, {8, 8}, {8, 8}}},
}};

}  // namespace

// For attr0 0x40F0 and attr1 0x81F8, shape 1 and size 2 give 32x16, y 0xF0 becomes -16 and x 0x1F8
// becomes 504 - 512 = -8.
OamObjPart decode_oam_part(std::uint16_t attr0, std::uint16_t attr1, std::uint16_t attr2) {
  const auto shape = static_cast<std::size_t>(attr0 >> 14);
  const auto size = static_cast<std::size_t>(attr1 >> 14);
  // Both indices are 2-bit values and the table has a row for shape 3 too, so no input can index
  // outside it.
  const Size dims = kPartSizes[shape][size];
  // Sign-extend the 8-bit y and the 9-bit x.
  const auto y = static_cast<std::int16_t>(static_cast<std::int8_t>(attr0 & 0xFF));
  const int x9 = attr1 & 0x1FF;
  const auto x = static_cast<std::int16_t>(x9 >= 0x100 ? x9 - 0x200 : x9);
  return OamObjPart{
      .x = x,
      .y = y,
      .width = dims.width,
      .height = dims.height,
      .tileOffset = static_cast<std::uint16_t>(attr2 & 0x3FF),
      .hFlip = (attr1 & 0x1000) != 0,
      .vFlip = (attr1 & 0x2000) != 0,
  };
}

Result<std::vector<OamCellDescriptor>> parse_ncer_cells(codecs::ByteSpan bytes) {
  auto opened = open_nitro_file(bytes, kNcer);
  if (!opened) return fail(std::move(opened.error()));
  const codecs::ByteSpan data(*opened);
  const std::uint64_t size = data.size();

  const std::uint64_t cell_count = codecs::le16(data, 0x18);
  // The larger entries carry 8 more bytes that are not read.
  const std::uint64_t entry_size = (data[0x1A] & 1) != 0 ? 16 : 8;
  const std::uint64_t table = kBlockDataStart + codecs::le32(data, 0x1C);
  // Uses the declared count, not the readable one, because part offsets are relative to the end of
  // the declared table.
  const std::uint64_t part_data = table + cell_count * entry_size;

  // Entries are read while their first 8 bytes are inside the data.
  const std::uint64_t readable_cells =
      std::min(cell_count, records_inside(table, entry_size, kEntryBytesRead, size));

  std::vector<OamCellDescriptor> cells;
  cells.reserve(readable_cells);
  std::uint64_t total_parts = 0;
  for (std::uint64_t i = 0; i < readable_cells; ++i) {
    const std::uint64_t entry = table + i * entry_size;
    const std::uint64_t part_count = codecs::le16(data, entry);
    const std::uint64_t first_part = part_data + codecs::le32(data, entry + 4);
    const std::uint64_t parts_inside = std::min(part_count, records_inside(first_part, kPartSize, kPartSize, size));

    // Checked before the reserve below: cells may point at the same bytes, so the data size alone
    // does not limit the sum to one part per 6 bytes.
    total_parts += parts_inside;
    if (total_parts > kMaxNcerTotalParts) {
      return fail(RomExtractorError::corrupt_container(
          "NCER", "more than " + std::to_string(kMaxNcerTotalParts) + " parts in total"));
    }

    OamCellDescriptor cell{.cellIndex = i, .parts = {}};
    cell.parts.reserve(parts_inside);
    for (std::uint64_t j = 0; j < parts_inside; ++j) {
      const std::uint64_t at = first_part + j * kPartSize;
      cell.parts.push_back(
          decode_oam_part(codecs::le16(data, at), codecs::le16(data, at + 2), codecs::le16(data, at + 4)));
    }
    cells.push_back(std::move(cell));
  }
  return cells;
}

}  // namespace tessarel::containers::nitro2d
