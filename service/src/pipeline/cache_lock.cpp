#include "pipeline/cache_lock.hpp"

#include <fstream>
#include <string>
#include <system_error>

#include "pipeline/cache_files.hpp"
#include "pipeline/cache_paths.hpp"
#include "pipeline/utf8_text.hpp"

namespace tessarel::pipeline {
namespace {

// The whole file, or nothing when it cannot be read or exceeds `max_bytes`.
std::optional<std::string> read_small_file(const std::filesystem::path& path, std::uintmax_t max_bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  char buffer[64 * 1024];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > max_bytes) return std::nullopt;
  }
  if (in.bad()) return std::nullopt;
  return text;
}

// True when the metadata of `path` can be read, following symbolic links.
bool metadata_readable(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  return !ec && std::filesystem::exists(status);
}

bool has_all_slots(const CacheLockManifest& manifest) {
  for (RomSlotId slot : kAllRomSlots) {
    if (!manifest.slots.contains(slot)) return false;
  }
  return true;
}

}  // namespace

std::optional<CacheLockManifest> read_valid_cache_lock(const std::filesystem::path& app_data_root) {
  const auto cache_dir = versioned_cache_dir(app_data_root);
  const auto text = read_small_file(cache_lock_path(cache_dir), kMaxCacheLockBytes);
  if (!text || !is_valid_utf8(*text)) return std::nullopt;
  auto manifest = CacheLockManifest::deserialize(std::string_view(*text));
  if (!manifest) return std::nullopt;
  if (manifest->extractorVersion != kCacheVersion) return std::nullopt;
  if (!manifest->ready) return std::nullopt;
  if (!has_all_slots(*manifest)) return std::nullopt;
  if (!metadata_readable(cache_dir / kReadinessMarkerPath)) return std::nullopt;
  return std::move(*manifest);
}

Result<std::filesystem::path> start_cache_bake(const std::filesystem::path& app_data_root) {
  auto cache_dir = versioned_cache_dir(app_data_root);
  std::error_code ec;
  std::filesystem::create_directories(cache_dir, ec);
  if (ec) return fail(RomExtractorError::from(ec));
  const auto lock = cache_lock_path(cache_dir);
  if (metadata_readable(lock)) std::filesystem::remove(lock, ec);  // a failure is ignored
  return cache_dir;
}

Result<void> finish_cache_bake(const std::filesystem::path& cache_dir,
                               const CacheLockManifest& manifest) {
  const auto text = manifest.to_pretty_json();
  if (!text) return fail(RomExtractorError::from_json_error(text.error()));
  const auto temp = cache_dir / kCacheLockTempFileName;
  if (auto written = write_whole_file(temp, *text); !written) return written;
  std::error_code ec;
  std::filesystem::rename(temp, cache_lock_path(cache_dir), ec);
  if (ec) return fail(RomExtractorError::from(ec));
  return {};
}

}  // namespace tessarel::pipeline
