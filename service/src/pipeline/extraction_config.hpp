#pragma once

#include <cstdint>

namespace tessarel::pipeline {

// The fixed parameters that verification and the bake share. The defaults are
// the values used everywhere; tests may pass their own.
struct ExtractionConfig {
  // Fewest tile-set records the FireRed table must have.
  std::uint64_t firered_min_tileset_headers = 43;
  // Fewest tile-set records the Emerald table must have.
  std::uint64_t emerald_min_tileset_headers = 17;
  // Species in the Black/White battle-sprite archive; the bake's battle-sprite and cry range.
  std::uint16_t bw_species_count = 649;
  // Species in the HeartGold/SoulSilver follower archive; the bake's follower range.
  std::uint16_t hgss_species_count = 493;
  // Compare GBA tile-set anchors with their expected values and require the Platinum sound archive.
  bool strict_anchor_check = true;

  friend bool operator==(const ExtractionConfig&, const ExtractionConfig&) = default;
};

// The configuration of the `verify_single_rom_slot` command.
inline constexpr ExtractionConfig kVerifyCommandConfig{};

}  // namespace tessarel::pipeline
