#pragma once

#include <filesystem>

#include "error/rom_extractor_error.hpp"
#include "shell/app_handle.hpp"

namespace tessarel {

// The per-user application-data root (data home joined with the identifier).
// Computed on every call; nothing on disk is created or examined.
Result<std::filesystem::path> resolve_app_local_data_root(const shell::AppHandle& app);

}  // namespace tessarel
