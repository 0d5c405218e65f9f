#include "pipeline/bake_ds_slots.hpp"

namespace tessarel::pipeline {
namespace {

// Verifies the slot's image, records it and closes the image. The DS assets
// themselves are baked by the slot steps below once their readers exist.
Result<void> verify_and_record(BakeRun& run, RomSlotId slot) {
  auto opened = open_verified_slot(run, slot);
  if (!opened) return fail(std::move(opened.error()));
  run.slots[slot] = std::move(opened->record);
  return {};
}

}  // namespace

Result<void> bake_black_white_slot(BakeRun& run) {
  return verify_and_record(run, RomSlotId::slot3_black_white);
}

Result<void> bake_heartgold_soulsilver_slot(BakeRun& run) {
  if (auto done = verify_and_record(run, RomSlotId::slot4_heartgold_soulsilver); !done) {
    return done;
  }
  run.emit_bake_progress(bake_progress::platinum_started());
  return {};
}

Result<void> bake_platinum_slot(BakeRun& run) {
  return verify_and_record(run, RomSlotId::slot5_platinum);
}

}  // namespace tessarel::pipeline
