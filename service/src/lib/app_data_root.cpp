/*
 * Asks the app handle for its local data directory and turns a failure into an Io error that keeps
 * the handle's reason.
 */
#include "lib/app_data_root.hpp"

namespace tessarel {

Result<std::filesystem::path> resolve_app_local_data_root(const shell::AppHandle& app) {
  auto dir = app.app_local_data_dir();
  if (!dir) return fail(RomExtractorError::io("unable to resolve AppLocalData dir: " + dir.error()));
  return *dir;
}

}  // namespace tessarel
