#pragma once

#include <filesystem>

#include "error/rom_extractor_error.hpp"
#include "pipeline/asset_writer.hpp"
#include "pipeline/bake_progress.hpp"
#include "pipeline/bake_run.hpp"
#include "pipeline/extraction_config.hpp"
#include "pipeline/records.hpp"

namespace tessarel::pipeline {

// The bake: removes the old lock, verifies and extracts the five slots in slot
// order (one image open at a time) into the versioned cache under `root`,
// writes the lock manifest through a temporary file and a rename, and answers
// it. The first error of a step that is not best effort ends the bake; files
// already written stay and no manifest is written. The canvases are encoded
// and written by `encode_workers` workers in order behind the same events.
Result<CacheLockManifest> bake_all_slots(const std::filesystem::path& root,
                                         const ExtractionConfig& config,
                                         const OpenSlotRom& open_slot_rom,
                                         const EmitBakeProgress& emit_bake_progress,
                                         unsigned encode_workers = default_encode_workers());

// The nine sample URLs: species 25 for the DS samples when the configured
// species counts reach it, else species 1.
SamplePreviewAssets sample_preview_assets(const ExtractionConfig& config);

}  // namespace tessarel::pipeline
