#pragma once

#include "error/rom_extractor_error.hpp"
#include "pipeline/records.hpp"
#include "shell/app_handle.hpp"

namespace tessarel::pipeline {

// Bakes the whole asset cache from the five chosen ROMs and seals it with the
// lock manifest, which it returns.
Result<CacheLockManifest> bake_all_rom_slots_blocking(const shell::AppHandle& app,
                                                      BakeAllSlotsRequest request);

}  // namespace tessarel::pipeline
