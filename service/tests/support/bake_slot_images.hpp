#pragma once

#include <cstdint>
#include <vector>

#include "pipeline/extraction_config.hpp"
#include "pipeline/records.hpp"

namespace tessarel::testing_support {

using SlotImages = pipeline::SlotMap<std::vector<std::uint8_t>>;

// Small synthetic images of all five slots that pass verification with
// `config` and carry every kind of asset: FireRed with `firered_tilesets` tile
// sets and the sprite tables, Emerald with `emerald_tilesets`, and the three DS
// images with battle sheets for species 1 and 25, cries, follower sheets and
// reserve icons.
SlotImages make_slot_images(const pipeline::ExtractionConfig& config,
                            std::size_t firered_tilesets = 43, std::size_t emerald_tilesets = 17);

// The DS image of `slot` (one of the three DS slots) that passes verification
// with `config` and that the bake extracts from.
std::vector<std::uint8_t> make_ds_slot_image(pipeline::RomSlotId slot,
                                             const pipeline::ExtractionConfig& config);

}  // namespace tessarel::testing_support
