/*
 * Fills pipeline records with fixed values that tests can predict. The manifest builder calls the
 * slot builder for each entry of kAllRomSlots, so a slot in the manifest holds the same values as
 * a record built directly for that slot.
 */
#include "support/sample_records.hpp"

#include <string>

namespace tessarel::testing_support {

using pipeline::RomSlotId;

pipeline::VerifiedSlotRecord sample_slot_record(RomSlotId slot) {
  static constexpr const char* kCodes[] = {"BPRE", "BPEE", "IRBO", "IPKE", "CPUE"};
  // The enum's numeric value drives the fields below and indexes kCodes, so it must lie in 0..4.
  // Slot 2, for example, gives "IRBO", revision 2, 134217728 bytes, forty 'c' characters and
  // "fp3".
  const auto n = static_cast<unsigned>(slot);
  pipeline::VerifiedSlotRecord record;
  record.slotId = slot;
  record.gameCode = kCodes[n];
  record.revision = static_cast<std::uint8_t>(n);
  record.byteLength = n < 2 ? 16777216u : 134217728u;
  record.sha1Hex = std::string(40, static_cast<char>('a' + n));
  record.tier = n == 0 ? pipeline::VerificationTier::verified_exact
                       : pipeline::VerificationTier::verified_compatible;
  record.anchorFingerprint = "fp" + std::to_string(n + 1);
  return record;
}

pipeline::CacheLockManifest sample_manifest() {
  pipeline::CacheLockManifest m;
  m.extractorVersion = 1;
  m.ready = true;
  for (RomSlotId slot : pipeline::kAllRomSlots) m.slots[slot] = sample_slot_record(slot);
  // Filled by position, so the numbers follow the declaration order of the counters.
  m.assetCounts = {42, 12, 30, 1, 649, 493, 649, 3};
  const std::string base = "local-asset://localhost/";
  m.samplePreviewAssets = {base + "maps/kanto/general__pallet_town_bottom.webp",
                           base + "maps/kanto/general__pallet_town_top.webp",
                           base + "sprites/overworld/kanto/player_red.webp",
                           base + "icons/items/poke_ball.webp",
                           base + "sprites/battle/25_front.webp",
                           base + "sprites/battle/25_front_shiny.webp",
                           base + "sprites/follower/25_normal.webp",
                           base + "sprites/follower/25_shiny.webp",
                           base + "audio/cries/25.wav"};
  return m;
}

}  // namespace tessarel::testing_support
