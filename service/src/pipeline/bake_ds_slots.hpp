#pragma once

// The three DS steps of the bake, run after the GBA steps in this order. Each
// verifies its slot's image and puts the record into the run's slots.

#include "error/rom_extractor_error.hpp"
#include "pipeline/bake_run.hpp"

namespace tessarel::pipeline {

// Black/White: battle sprites with their metadata, and the cries.
Result<void> bake_black_white_slot(BakeRun& run);

// HeartGold/SoulSilver: follower sheets; ends with the event that Platinum is next.
Result<void> bake_heartgold_soulsilver_slot(BakeRun& run);

// Platinum: reserve icons.
Result<void> bake_platinum_slot(BakeRun& run);

}  // namespace tessarel::pipeline
