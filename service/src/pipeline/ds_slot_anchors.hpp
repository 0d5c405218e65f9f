#pragma once

#include <cstdint>
#include <string>

#include "containers/nitrofs/rom_image.hpp"
#include "error/rom_extractor_error.hpp"
#include "pipeline/extraction_config.hpp"
#include "pipeline/records.hpp"

namespace tessarel::pipeline {

// Members the Black/White battle-sprite archive "/a/0/0/4" must have.
[[nodiscard]] constexpr std::uint64_t bw_battle_sprite_min_members(const ExtractionConfig& config) {
  return 20 * static_cast<std::uint64_t>(config.bw_species_count) + 20;
}

// Members the HeartGold/SoulSilver follower archive "/a/0/8/1" must have.
[[nodiscard]] constexpr std::uint64_t hgss_follower_min_members(const ExtractionConfig& config) {
  return config.hgss_species_count <= 492 ? config.hgss_species_count + 297u : 846u;
}

// Checks the graphics containers that the bake reads from a DS slot's image and
// returns the slot's anchor text ("bw_narc_{n}", "hgss_btx0_{n}", "pt_icons_{n}").
// `slot` must be one of the three DS slots.
Result<std::string> ds_slot_anchor(RomSlotId slot, containers::nitrofs::RomImage& image,
                                   const ExtractionConfig& config);

}  // namespace tessarel::pipeline
