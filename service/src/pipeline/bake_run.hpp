#pragma once

// The working state that the slot steps of one bake share.

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "codecs/bytes.hpp"
#include "containers/nitrofs/rom_image.hpp"
#include "error/rom_extractor_error.hpp"
#include "pipeline/asset_writer.hpp"
#include "pipeline/bake_progress.hpp"
#include "pipeline/extraction_config.hpp"
#include "pipeline/records.hpp"
#include "shell/read_only_file.hpp"

namespace tessarel::pipeline {

// The slot opener of a bake: opens the ROM image chosen for a slot, read-only.
// The image closes when the returned file is dropped.
using OpenSlotRom = std::function<Result<shell::ReadOnlyFile>(RomSlotId)>;

struct BakeRun {
  std::filesystem::path cache_dir;  // the versioned cache directory
  const ExtractionConfig& config;
  const OpenSlotRom& open_slot_rom;
  // Every file and progress event of the run goes through here, in order.
  AssetWriter& assets;
  SlotMap<VerifiedSlotRecord> slots;  // filled slot by slot
  CacheAssetCounts counts;
};

// A slot's image, open, with the record its verification gave.
struct VerifiedSlotImage {
  containers::nitrofs::FileRomImage image;
  VerifiedSlotRecord record;
};

// Opens the slot's image and verifies it with the run's configuration. On a
// failure the image is already closed.
Result<VerifiedSlotImage> open_verified_slot(const BakeRun& run, RomSlotId slot);

// Queues an asset at `relative_path` ("/"-separated) inside the cache; its
// parent directories are created when it is written.
Result<void> write_asset(const BakeRun& run, std::string_view relative_path, std::vector<std::uint8_t> bytes);

}  // namespace tessarel::pipeline
