#pragma once

#include "error/rom_extractor_error.hpp"
#include "pipeline/records.hpp"
#include "shell/app_handle.hpp"

namespace tessarel {

// The versioned cache directory and its valid lock manifest, if any. Creates,
// writes and removes nothing.
Result<pipeline::RomCacheState> get_rom_cache_state_blocking(const shell::AppHandle& app);

// Removes the versioned cache directory with everything in it; nothing to do
// when it is absent. Its parent and the data root stay.
Result<void> clear_rom_cache_blocking(const shell::AppHandle& app);

}  // namespace tessarel
