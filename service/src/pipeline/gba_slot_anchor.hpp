#pragma once

#include <string>

#include "codecs/bytes.hpp"
#include "error/rom_extractor_error.hpp"
#include "pipeline/extraction_config.hpp"
#include "pipeline/records.hpp"

namespace tessarel::pipeline {

// Finds the tile-set table of a GBA slot's image (held whole) with the slot's
// game and minimum record count, and returns its anchor fingerprint; in strict
// mode the fingerprint must be the game's expected anchor. `slot` must be one of
// the two GBA slots.
Result<std::string> gba_slot_anchor(RomSlotId slot, codecs::ByteSpan image, const ExtractionConfig& config);

}  // namespace tessarel::pipeline
