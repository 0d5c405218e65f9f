#include "pipeline/cache_lock.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "pipeline/cache_files.hpp"
#include "pipeline/cache_paths.hpp"
#include "pipeline/utf8_text.hpp"
#include "shell/regular_file.hpp"

namespace tessarel::pipeline {
namespace {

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
  // Only a regular file is read: a FIFO or device under the name reads as absent.
  const auto text = shell::read_regular_file(cache_lock_path(cache_dir), kMaxCacheLockBytes);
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
  // The lock must never reach the disk before what it seals, or a power cut could
  // leave a valid lock over empty files: the temporary lock and then the cache's
  // whole file system (every asset written since the start) are flushed first.
  if (auto written = write_whole_file_synced(temp, *text); !written) return written;
  const shell::ReadOnlyFile directory(::open(cache_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!directory.is_open() || ::syncfs(directory.fd()) != 0) {
    return fail(RomExtractorError::from(std::error_code(errno, std::system_category())));
  }

  std::error_code ec;
  std::filesystem::rename(temp, cache_lock_path(cache_dir), ec);
  if (ec) return fail(RomExtractorError::from(ec));
  // Makes the rename itself durable. A failure is not reported: the cache is
  // complete on disk, and losing the rename only leaves it not ready.
  ::fsync(directory.fd());
  return {};
}

}  // namespace tessarel::pipeline
