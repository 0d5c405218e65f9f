#pragma once

#include <string>

#include "error/rom_extractor_error.hpp"
#include "pipeline/records.hpp"
#include "shell/app_handle.hpp"

namespace tessarel::pipeline {

// Opens the ROM named by `uri_or_path`, verifies it for `slot_id` and closes it.
Result<VerifiedSlotRecord> verify_single_rom_slot_blocking(const shell::AppHandle& app, RomSlotId slot_id,
                                                           std::string uri_or_path);

}  // namespace tessarel::pipeline
