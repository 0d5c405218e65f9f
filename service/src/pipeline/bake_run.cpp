#include "pipeline/bake_run.hpp"

#include <string>

#include "pipeline/cache_files.hpp"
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

Result<void> write_asset(const BakeRun& run, std::string_view relative_path, codecs::ByteSpan bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return write_file_creating_parents(run.cache_dir / relative_path, text);
}

}  // namespace tessarel::pipeline
