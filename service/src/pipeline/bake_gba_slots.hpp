#pragma once

// The two GBA steps of the bake.

#include <array>
#include <cstddef>
#include <string_view>

#include "error/rom_extractor_error.hpp"
#include "pipeline/bake_run.hpp"

namespace tessarel::pipeline {

// A Kanto map row: two indices into the FireRed tile-set header list and the
// name its sheets are stored under.
struct KantoMapRow {
  std::size_t primary;
  std::size_t secondary;
  std::string_view name;
};

inline constexpr std::array<KantoMapRow, 10> kKantoMapRows = {{
    {0, 1, "general__pallet_town"},
    {0, 2, "general__viridian_city"},
    {0, 3, "general__pewter_city"},
    {0, 34, "general__viridian_forest"},
    {12, 13, "building__mart"},
    {12, 14, "building__pokemon_center"},
    {12, 20, "building__generic_building_1"},
    {12, 21, "building__lab"},
    {12, 26, "building__pewter_gym"},
    {12, 42, "building__generic_building_2"},
}};

// FireRed: verifies the image, writes the sheets of every Kanto map row whose
// headers exist, the overworld sheets and the item icons, and records the slot.
Result<void> bake_firered_slot(BakeRun& run);

// Emerald: verifies the image, writes the general Hoenn sheets (one row of
// metatiles when the anchor check is off) and records the slot.
Result<void> bake_emerald_slot(BakeRun& run);

}  // namespace tessarel::pipeline
