#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tessarel::pipeline {

// The cache layout version: the "v1" directory, `cacheProtocolVersion` and
// the manifest's `extractorVersion`.
inline constexpr std::uint32_t kCacheVersion = 1;

inline constexpr std::string_view kCacheLockFileName = "cache-lock.json";
inline constexpr std::string_view kCacheLockTempFileName = "cache-lock.json.tmp";
// A manifest counts as valid only while this file is in the cache.
inline constexpr std::string_view kReadinessMarkerPath = "maps/kanto/general__pallet_town_bottom.webp";

// The versioned cache directory under the application-data root. Pure path
// arithmetic: nothing on disk is created or examined.
inline std::filesystem::path versioned_cache_dir(const std::filesystem::path& app_data_root) {
  return app_data_root / "rom-cache" / ("v" + std::to_string(kCacheVersion));
}

inline std::filesystem::path cache_lock_path(const std::filesystem::path& cache_dir) {
  return cache_dir / kCacheLockFileName;
}

}  // namespace tessarel::pipeline
