#include "pipeline/bake.hpp"

namespace tessarel::pipeline {

Result<CacheLockManifest> bake_all_rom_slots_blocking(const shell::AppHandle&, BakeAllSlotsRequest) {
  return fail(RomExtractorError::io("not available"));
}

}  // namespace tessarel::pipeline
