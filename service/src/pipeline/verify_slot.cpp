#include "pipeline/verify_slot.hpp"

#include <utility>

#include "containers/nitrofs/rom_image.hpp"
#include "lib/rom_opener.hpp"
#include "pipeline/extraction_config.hpp"
#include "pipeline/verify_rom.hpp"

namespace tessarel::pipeline {

Result<VerifiedSlotRecord> verify_single_rom_slot_blocking(const shell::AppHandle& app, RomSlotId slot_id,
                                                           std::string uri_or_path) {
  auto file = open_cross_platform_rom_reader(app, uri_or_path);
  if (!file) return fail(std::move(file.error()));
  // The image owns the file and closes it on every way out of this scope.
  containers::nitrofs::FileRomImage image(std::move(*file));
  return verify_rom_slot(slot_id, image, kVerifyCommandConfig);
}

}  // namespace tessarel::pipeline
