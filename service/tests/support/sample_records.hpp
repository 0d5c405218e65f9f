#pragma once

#include "pipeline/records.hpp"

namespace tessarel::testing_support {

// A record for `slot` whose values differ from slot to slot.
pipeline::VerifiedSlotRecord sample_slot_record(pipeline::RomSlotId slot);

// A finished manifest: version 1, ready, all five slots, every counter and URL set.
pipeline::CacheLockManifest sample_manifest();

}  // namespace tessarel::testing_support
