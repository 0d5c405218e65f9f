#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "codecs/pixel/pixel.hpp"
#include "containers/nitro2d/nanr.hpp"
#include "containers/nitro2d/ncer.hpp"
#include "error/rom_extractor_error.hpp"

namespace tessarel::pipeline {

// The parsers of the archive members that the DS bake reads; each takes the
// member's bytes.

// The member's cells, or nothing when it does not parse.
std::optional<std::vector<containers::nitro2d::OamCellDescriptor>> try_parse_ncer_entry(
    std::vector<std::uint8_t> member);

// The member's animation sequences, or nothing when it does not parse.
std::optional<std::vector<containers::nitro2d::NanrSequenceSummary>> try_parse_nanr_entry(
    std::vector<std::uint8_t> member);

// The member's palette with colour 0 transparent.
Result<codecs::pixel::Palette> parse_nclr_entry(std::vector<std::uint8_t> member);

// The member's image drawn with `palette`.
Result<codecs::pixel::RgbaImage> decode_ncgr_entry(std::vector<std::uint8_t> member,
                                                   const codecs::pixel::Palette& palette);

}  // namespace tessarel::pipeline
