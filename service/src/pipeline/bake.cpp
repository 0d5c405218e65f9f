/*
 * Connects the application to the bake: it resolves the data root, checks the request and wraps
 * file opening and event sending in two callbacks. The call blocks until the bake ends, which is
 * why both callbacks may hold `app` by reference.
 */
#include "pipeline/bake.hpp"

#include <string>

#include "lib/app_data_root.hpp"
#include "lib/rom_opener.hpp"
#include "pipeline/bake_all_slots.hpp"

namespace tessarel::pipeline {
namespace {

RomExtractorError missing_slot_uri(RomSlotId slot) {
  return RomExtractorError::io("missing selected ROM URI/path for " + std::string(slot.name()));
}

}  // namespace

Result<CacheLockManifest> bake_all_rom_slots_blocking(const shell::AppHandle& app,
                                                      BakeAllSlotsRequest request) {
  auto root = resolve_app_local_data_root(app);
  if (!root) return fail(std::move(root.error()));
  // Checked for all slots up front, so a missing last ROM fails before the bake has started.
  for (const RomSlotId slot : kAllRomSlots) {
    if (!request.slotUris.contains(slot)) return fail(missing_slot_uri(slot));
  }
  const ExtractionConfig config{};

  // Takes the URIs over from the request, which must not be read for them afterwards.
  const OpenSlotRom open_slot_rom = [&app, uris = std::move(request.slotUris)](
                                        RomSlotId slot) -> Result<shell::ReadOnlyFile> {
    const auto uri = uris.find(slot);
    if (uri == uris.end()) return fail(missing_slot_uri(slot));
    return open_cross_platform_rom_reader(app, uri->second);
  };
  const EmitBakeProgress emit_bake_progress = [&app](const BakeProgressPayload& payload) {
    auto event = payload.serialize_event(kRomBakeProgressEvent);
    if (event) app.emit_event(event->event, std::move(event->payload));  // failures are dropped
  };
  return bake_all_slots(*root, config, open_slot_rom, emit_bake_progress);
}

}  // namespace tessarel::pipeline
