#include "pipeline/bake_ds_slots.hpp"

#include <utility>

#include "containers/nitrofs/nitrofs_index.hpp"
#include "pipeline/ds_slot_assets.hpp"

namespace tessarel::pipeline {
namespace {

using containers::nitrofs::NitroFsIndex;
using containers::nitrofs::RomImage;
using AssetStep = Result<void> (*)(BakeRun&, RomImage&, const NitroFsIndex&);

// Opens and verifies the slot's image, indexes its file system, runs `assets`
// on it and records the slot. The image and its index are released before this
// returns, whatever the outcome.
Result<void> bake_ds_slot(BakeRun& run, RomSlotId slot, AssetStep assets) {
  auto opened = open_verified_slot(run, slot);
  if (!opened) return fail(std::move(opened.error()));
  auto index = NitroFsIndex::open(opened->image);
  if (!index) return fail(std::move(index.error()));
  if (auto baked = assets(run, opened->image, *index); !baked) return baked;
  if (auto settled = opened->settle_digest(); !settled) return settled;
  run.slots[slot] = std::move(opened->record);
  return {};
}

}  // namespace

Result<void> bake_black_white_slot(BakeRun& run) {
  return bake_ds_slot(run, RomSlotId::slot3_black_white, bake_black_white_assets);
}

Result<void> bake_heartgold_soulsilver_slot(BakeRun& run) {
  if (auto done = bake_ds_slot(run, RomSlotId::slot4_heartgold_soulsilver,
                               bake_heartgold_soulsilver_followers);
      !done) {
    return done;
  }
  return run.assets.emit(bake_progress::platinum_started());
}

Result<void> bake_platinum_slot(BakeRun& run) {
  return bake_ds_slot(run, RomSlotId::slot5_platinum, bake_platinum_reserve_icons);
}

}  // namespace tessarel::pipeline
