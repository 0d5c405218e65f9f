/*
 * Turns a whole GBA image into its tile-set fingerprint with one table scan, whose game and
 * minimum record count both follow from the slot.
 */
#include "pipeline/gba_slot_anchor.hpp"

#include <utility>

#include "containers/gba/tileset_discovery.hpp"

namespace tessarel::pipeline {

Result<std::string> gba_slot_anchor(RomSlotId slot, codecs::ByteSpan image, const ExtractionConfig& config) {
  using containers::gba::GbaGame;
  // Any slot but this one is scanned as Emerald.
  const bool firered = slot == RomSlotId::slot1_firered;
  auto scan = containers::gba::discover_gba_tileset_headers(
      image, firered ? GbaGame::FireRed : GbaGame::Emerald,
      firered ? config.firered_min_tileset_headers : config.emerald_min_tileset_headers,
      config.strict_anchor_check);
  if (!scan) return fail(std::move(scan.error()));
  return std::move(scan->anchor_fingerprint);
}

}  // namespace tessarel::pipeline
