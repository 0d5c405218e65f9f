/*
 * Opens a slot's ROM image for a bake, starts its verification, and hands asset bytes to the run's
 * writer.
 */
#include "pipeline/bake_run.hpp"

#include <string>

#include "pipeline/verify_rom.hpp"

namespace tessarel::pipeline {

Result<VerifiedSlotImage> open_verified_slot(const BakeRun& run, RomSlotId slot) {
  auto file = run.open_slot_rom(slot);
  if (!file) return fail(std::move(file.error()));
  containers::nitrofs::FileRomImage image(std::move(*file));
  auto verified = verify_rom_slot_digest_aside(slot, image, run.config);
  if (!verified) return fail(std::move(verified.error()));
  VerifiedSlotImage opened{std::move(image), std::move(verified->first), DigestGuard(verified->second)};
  auto gate = run.assets.write_made([digest = verified->second]() -> Result<PlannedFiles> {
    if (const auto& sha1 = digest.get(); !sha1) return fail(sha1.error());
    // An empty plan writes no file; the job exists only to wait for the digest and pass on its
    // error.
    return PlannedFiles{};
  });
  // Returning here destroys `opened`, whose guard waits for the digest before the image closes.
  if (!gate) return fail(std::move(gate.error()));
  return opened;
}

Result<void> write_asset(const BakeRun& run, std::string_view relative_path, std::vector<std::uint8_t> bytes) {
  return run.assets.write_bytes(std::string(relative_path), std::move(bytes));
}

}  // namespace tessarel::pipeline
