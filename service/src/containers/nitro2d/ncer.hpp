#pragma once

#include <cstdint>
#include <vector>

#include "codecs/bytes.hpp"
#include "error/rom_extractor_error.hpp"

namespace tessarel::containers::nitro2d {

// One OAM part of a cell.
struct OamObjPart {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint8_t width = 0;
  std::uint8_t height = 0;
  std::uint16_t tileOffset = 0;
  bool hFlip = false;
  bool vFlip = false;
  friend bool operator==(const OamObjPart&, const OamObjPart&) = default;
};

// One cell of a cell bank: its position in the table and its parts in file order.
struct OamCellDescriptor {
  std::uint64_t cellIndex = 0;
  std::vector<OamObjPart> parts;
  friend bool operator==(const OamCellDescriptor&, const OamCellDescriptor&) = default;
};

// Upper bound on the parts of all cells together; cells may share part data, so
// without it a small file could expand into gigabytes of part lists.
inline constexpr std::uint64_t kMaxNcerTotalParts = 1u << 20;

// Reads the cells of an NCER cell bank (LZ-compressed or plain). Entries and parts
// past the end of the data end their list rather than failing.
Result<std::vector<OamCellDescriptor>> parse_ncer_cells(codecs::ByteSpan bytes);

// Decodes the three OAM attribute words of a part.
OamObjPart decode_oam_part(std::uint16_t attr0, std::uint16_t attr1, std::uint16_t attr2);

}  // namespace tessarel::containers::nitro2d
