/*
 * Runs the five slot steps one after another on the calling thread, sharing a `BakeRun` that
 * collects slot records and counts, then seals the cache with a manifest built from them. Steps
 * hand files to the `AssetWriter`, so a step that has returned may still have files in flight. The
 * order is therefore fixed: steps, `drain`, manifest, final event.
 */
#include "pipeline/bake_all_slots.hpp"

#include <array>
#include <string>

#include "pipeline/bake_ds_slots.hpp"
#include "pipeline/bake_gba_slots.hpp"
#include "pipeline/cache_lock.hpp"
#include "pipeline/cache_paths.hpp"

namespace tessarel::pipeline {
namespace {

constexpr std::string_view kAssetUrlPrefix = "local-asset://localhost/";

std::string asset_url(std::string_view relative_path) {
  return std::string(kAssetUrlPrefix) + std::string(relative_path);
}

// The choice is made per game count: 649 species give "25", while a shortened run with 10 gives
// "1".
std::string sample_species(std::uint16_t species_count) {
  return species_count >= 25 ? "25" : "1";
}

using SlotStep = Result<void> (*)(BakeRun&);

// The slot steps in bake order.
constexpr std::array<SlotStep, 5> kSlotSteps = {bake_firered_slot, bake_emerald_slot,
                                                bake_black_white_slot,
                                                bake_heartgold_soulsilver_slot, bake_platinum_slot};

}  // namespace

// Only builds strings and does not look at the disk. The paths must match what the slot steps
// write: the first Kanto map row, `general__pallet_town`, gets its `_top.webp` suffix in
// `write_sheets`, so renaming either side breaks the link.
SamplePreviewAssets sample_preview_assets(const ExtractionConfig& config) {
  const std::string b = sample_species(config.bw_species_count);
  const std::string h = sample_species(config.hgss_species_count);
  return {
      .kantoGeneralBottomUrl = asset_url(kReadinessMarkerPath),
      .kantoGeneralTopUrl = asset_url("maps/kanto/general__pallet_town_top.webp"),
      .playerRedOverworldUrl = asset_url("sprites/overworld/kanto/player_red.webp"),
      .pokeBallIconUrl = asset_url("icons/items/poke_ball.webp"),
      .pikachuBattleFrontUrl = asset_url("sprites/battle/" + b + "_front.webp"),
      .pikachuBattleShinyUrl = asset_url("sprites/battle/" + b + "_front_shiny.webp"),
      .pikachuFollowerNormalUrl = asset_url("sprites/follower/" + h + "_normal.webp"),
      .pikachuFollowerShinyUrl = asset_url("sprites/follower/" + h + "_shiny.webp"),
      .pikachuCryWavUrl = asset_url("audio/cries/" + b + ".wav"),
  };
}

Result<CacheLockManifest> bake_all_slots(const std::filesystem::path& root,
                                         const ExtractionConfig& config,
                                         const OpenSlotRom& open_slot_rom,
                                         const EmitBakeProgress& emit_bake_progress,
                                         unsigned encode_workers) {
  auto cache_dir = start_cache_bake(root);
  if (!cache_dir) return fail(std::move(cache_dir.error()));
  // Copies the directory, so this has to come before the next statement moves it into `run`.
  AssetWriter assets(*cache_dir, encode_workers, emit_bake_progress);
  BakeRun run{.cache_dir = std::move(*cache_dir),
              .config = config,
              .open_slot_rom = open_slot_rom,
              .assets = assets,
              .slots = {},
              .counts = {}};
  // Sent directly, not through the writer, because no file precedes it.
  emit_bake_progress(bake_progress::firered_started());
  for (const SlotStep step : kSlotSteps) {
    if (auto done = step(run); !done) {
      // Files queued before the failure are still written as they would have
      // been; a failure among them comes first.
      if (auto drained = assets.drain(); !drained) return fail(std::move(drained.error()));
      return fail(std::move(done.error()));
    }
  }
  // A step's success covers queueing only; encode and write errors can surface as late as here.
  // Sealing before this point could lock a cache whose files are incomplete.
  if (auto drained = assets.drain(); !drained) return fail(std::move(drained.error()));

  CacheLockManifest manifest{.extractorVersion = kCacheVersion,
                             .ready = true,
                             .slots = std::move(run.slots),
                             .assetCounts = run.counts,
                             .samplePreviewAssets = sample_preview_assets(config)};
  if (auto sealed = finish_cache_bake(run.cache_dir, manifest); !sealed) {
    return fail(std::move(sealed.error()));
  }
  // The writer is empty after `drain`, so a direct call cannot overtake an earlier event.
  emit_bake_progress(bake_progress::all_slots_finished());
  return manifest;
}

}  // namespace tessarel::pipeline
