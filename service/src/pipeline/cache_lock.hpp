#pragma once

#include <filesystem>
#include <optional>

#include "error/rom_extractor_error.hpp"
#include "pipeline/records.hpp"

namespace tessarel::pipeline {

// The largest "cache-lock.json" that is read; a manifest is a few kilobytes.
inline constexpr std::uintmax_t kMaxCacheLockBytes = 4u << 20;

// The lock manifest of the versioned cache under `app_data_root`, when it is
// valid: version 1, ready, all five slots, and the readiness marker present.
// Every problem gives no manifest.
std::optional<CacheLockManifest> read_valid_cache_lock(const std::filesystem::path& app_data_root);

// First step of a bake: creates the versioned cache directory and removes an
// old lock manifest, so that the cache reads as not ready. Returns the directory.
Result<std::filesystem::path> start_cache_bake(const std::filesystem::path& app_data_root);

// Last step of a bake: writes `manifest` as indented JSON to
// "cache-lock.json.tmp" and renames it to "cache-lock.json".
Result<void> finish_cache_bake(const std::filesystem::path& cache_dir,
                               const CacheLockManifest& manifest);

}  // namespace tessarel::pipeline
