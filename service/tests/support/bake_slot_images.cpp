/*
 * Assembles one synthetic ROM image per slot, keyed by slot id, for tests that need a complete
 * set. The two GBA images depend on the requested tile set counts, while the DS images go through
 * a switch that takes sizes from the extraction config where it needs them.
 */
#include "support/bake_slot_images.hpp"

#include "support/bakeable_ds_images.hpp"
#include "support/ds_slot_images.hpp"
#include "support/gba_bake_images.hpp"

namespace tessarel::testing_support {

using pipeline::RomSlotId;

SlotImages make_slot_images(const pipeline::ExtractionConfig& config, std::size_t firered_tilesets,
                            std::size_t emerald_tilesets) {
  SlotImages images;
  images[RomSlotId::slot1_firered] = make_firered_bake_image(firered_tilesets);
  images[RomSlotId::slot2_emerald] = make_emerald_bake_image(emerald_tilesets);
  for (const RomSlotId slot : {RomSlotId::slot3_black_white, RomSlotId::slot4_heartgold_soulsilver,
                               RomSlotId::slot5_platinum}) {
    images[slot] = make_ds_slot_image(slot, config);
  }
  return images;
}

std::vector<std::uint8_t> make_ds_slot_image(RomSlotId slot, const pipeline::ExtractionConfig& config) {
  switch (slot) {
    case RomSlotId::slot3_black_white:
      // Sheets for species 1 (verification reads its front sheet) and 25 (the
      // sample species, with female sheets); the other species have cells,
      // sequences, palettes and a cry only.
      return build_bakeable_black_white_image({.species = config.bw_species_count, .sheets_of = [](std::uint16_t s) {
        if (s == 25) return BattleSheets::WithFemale;
        return s == 1 ? BattleSheets::FrontBack : BattleSheets::None;
      }});
    case RomSlotId::slot4_heartgold_soulsilver:
      // The follower archive's length has to follow the configured species count, so it is derived
      // here instead of left at the spec's default.
      return build_bakeable_heartgold_soulsilver_image(
          {.follower_members = hgss_follower_members_for(config.hgss_species_count)});
    // Slot 5 lands here, and so would a GBA slot; the caller must pass a DS slot.
    default:
      return build_bakeable_platinum_image();
  }
}

}  // namespace tessarel::testing_support
