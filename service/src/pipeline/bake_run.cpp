#include "pipeline/bake_run.hpp"

#include <string>

#include "pipeline/verify_rom.hpp"

namespace tessarel::pipeline {

Result<VerifiedSlotImage> open_verified_slot(const BakeRun& run, RomSlotId slot) {
  auto file = run.open_slot_rom(slot);
  if (!file) return fail(std::move(file.error()));
  containers::nitrofs::FileRomImage image(std::move(*file));
  auto record = verify_rom_slot(slot, image, run.config);
  if (!record) return fail(std::move(record.error()));
  return VerifiedSlotImage{std::move(image), std::move(*record)};
}

Result<void> write_asset(const BakeRun& run, std::string_view relative_path, std::vector<std::uint8_t> bytes) {
  return run.assets.write_bytes(std::string(relative_path), std::move(bytes));
}

}  // namespace tessarel::pipeline
