#pragma once

#include <filesystem>

namespace tessarel::pipeline {

// The versioned cache directory under the application-data root.
inline std::filesystem::path versioned_cache_dir(const std::filesystem::path& app_data_root) {
  return app_data_root / "rom-cache" / "v1";
}

}  // namespace tessarel::pipeline
