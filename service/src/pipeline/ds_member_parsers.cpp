/*
 * Adapts the nitro2d parsers to the DS bake, dropping the error for cells and sequences and
 * passing it on for palettes and images.
 */
#include "pipeline/ds_member_parsers.hpp"

#include "containers/nitro2d/ncgr.hpp"
#include "containers/nitro2d/nclr.hpp"

namespace tessarel::pipeline {

namespace nitro2d = containers::nitro2d;

std::optional<std::vector<nitro2d::OamCellDescriptor>> try_parse_ncer_entry(
    std::vector<std::uint8_t> member) {
  auto cells = nitro2d::parse_ncer_cells(member);
  // The parser's error is dropped here, so a caller cannot tell a damaged member from one of
  // another format.
  if (!cells) return std::nullopt;
  return std::move(*cells);
}

std::optional<std::vector<nitro2d::NanrSequenceSummary>> try_parse_nanr_entry(
    std::vector<std::uint8_t> member) {
  auto sequences = nitro2d::parse_nanr_sequences(member);
  if (!sequences) return std::nullopt;
  return std::move(*sequences);
}

Result<codecs::pixel::Palette> parse_nclr_entry(std::vector<std::uint8_t> member) {
  return nitro2d::parse_nclr_palette(member, /*transparent_index0=*/true);
}

Result<codecs::pixel::RgbaImage> decode_ncgr_entry(std::vector<std::uint8_t> member,
                                                   const codecs::pixel::Palette& palette) {
  return nitro2d::decode_ncgr_with_palette(member, palette);
}

}  // namespace tessarel::pipeline
