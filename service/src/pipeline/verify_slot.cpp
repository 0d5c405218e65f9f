#include "pipeline/verify_slot.hpp"

namespace tessarel::pipeline {

Result<VerifiedSlotRecord> verify_single_rom_slot_blocking(const shell::AppHandle&, RomSlotId,
                                                           std::string) {
  return fail(RomExtractorError::io("not available"));
}

}  // namespace tessarel::pipeline
