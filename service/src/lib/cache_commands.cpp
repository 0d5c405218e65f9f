/*
 * Reports on and clears the versioned cache below the application-data root. Both functions
 * resolve the root first, pass its error on unchanged, and derive the directory with the same
 * helper, so they refer to the same place.
 */
#include "lib/cache_commands.hpp"

#include <system_error>

#include "lib/app_data_root.hpp"
#include "pipeline/cache_lock.hpp"
#include "pipeline/cache_paths.hpp"
#include "pipeline/utf8_text.hpp"

namespace tessarel {

Result<pipeline::RomCacheState> get_rom_cache_state_blocking(const shell::AppHandle& app) {
  auto root = resolve_app_local_data_root(app);
  if (!root) return fail(std::move(root.error()));
  pipeline::RomCacheState state;
  state.cacheProtocolVersion = pipeline::kCacheVersion;
  state.cacheRootDir = pipeline::to_utf8_lossy(pipeline::versioned_cache_dir(*root).native());
  state.existingLock = pipeline::read_valid_cache_lock(*root);
  return state;
}

Result<void> clear_rom_cache_blocking(const shell::AppHandle& app) {
  auto root = resolve_app_local_data_root(app);
  if (!root) return fail(std::move(root.error()));
  const auto cache_dir = pipeline::versioned_cache_dir(*root);
  std::error_code ec;
  const auto status = std::filesystem::status(cache_dir, ec);
  if (ec || !std::filesystem::exists(status)) return {};  // nothing to clear
  // This overload reports failure through ec instead of throwing. Entries deleted before a failure
  // stay deleted, so an error can leave the directory partly emptied.
  std::filesystem::remove_all(cache_dir, ec);
  if (ec) return fail(RomExtractorError::from(ec));
  return {};
}

}  // namespace tessarel
