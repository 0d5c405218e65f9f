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
#include "pipeline/verify_rom.hpp"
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

// Waits for a digest that reads the image before the image closes.
class DigestGuard {
 public:
  explicit DigestGuard(PendingDigest pending) : pending_(std::move(pending)) {}
  DigestGuard(DigestGuard&&) noexcept = default;
  DigestGuard& operator=(DigestGuard&&) noexcept = default;
  ~DigestGuard() {
    if (pending_.valid()) pending_.wait();
  }
  [[nodiscard]] const PendingDigest& pending() const { return pending_; }

 private:
  PendingDigest pending_;
};

// A slot's image, open, with the record its verification gave; its digest may
// still be running (settle_digest fills it into the record).
struct VerifiedSlotImage {
  containers::nitrofs::FileRomImage image;
  VerifiedSlotRecord record;
  DigestGuard digest;  // after the image: destroyed, and so waited for, first

  Result<void> settle_digest() { return settle_verified_digest(record, digest.pending()); }
};

// Opens the slot's image and verifies it with the run's configuration, its
// digest running beside what follows. A gate is queued to the run's writer
// first: nothing the slot writes or emits goes out before the digest is done,
// and a failed digest is the slot's error, as if verification had failed. On a
// failure here the image is already closed.
Result<VerifiedSlotImage> open_verified_slot(const BakeRun& run, RomSlotId slot);

// Queues an asset at `relative_path` ("/"-separated) inside the cache; its
// parent directories are created when it is written.
Result<void> write_asset(const BakeRun& run, std::string_view relative_path, std::vector<std::uint8_t> bytes);

}  // namespace tessarel::pipeline
