#pragma once

// The extraction work of the three DS slots of the bake, on an image that is
// already open, verified and indexed: Black/White battle sprites, their cell
// and animation metadata and the cries; HeartGold/SoulSilver follower sheets;
// Platinum reserve icons.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "containers/nitrofs/nitrofs_index.hpp"
#include "containers/nitrofs/rom_image.hpp"
#include "error/rom_extractor_error.hpp"
#include "pipeline/records.hpp"

namespace tessarel::pipeline {

// Receives the bake's progress events; emission failures are the sink's own.
using BakeProgressSink = std::function<void(const BakeProgressPayload&)>;

// Archive and file paths inside the DS images.
inline constexpr std::string_view kBattleSpriteArchivePath = "/a/0/0/4";
inline constexpr std::string_view kBlackWhiteSoundArchivePath = "/wb_sound_data.sdat";
inline constexpr std::string_view kFollowerArchivePath = "/a/0/8/1";
inline constexpr std::string_view kPlatinumIconArchivePath = "/poketool/icongra/pl_poke_icon.narc";
inline constexpr std::string_view kPlatinumIconArchiveFallbackPath = "/poketool/icongra/poke_icon.narc";

// Members per Black/White species in the battle archive.
inline constexpr std::uint64_t kBattleMembersPerSpecies = 20;

// What the Black/White step wrote.
struct BlackWhiteAssetCounts {
  std::uint64_t battle_species = 0;
  std::uint64_t cries = 0;
};

// The progress phase of a streamed species loop: `label` followed by
// " (#sss/n)", s zero-padded to three digits.
std::string species_progress_phase(std::string_view label, std::uint64_t species, std::uint64_t total);

// Battle sprites of species 1..`species_count` with "sprites/battle/oam-metadata.json"
// (events 5, then 6), then the cries of the same species.
Result<BlackWhiteAssetCounts> bake_black_white_assets(containers::nitrofs::RomImage& image,
                                                      const containers::nitrofs::NitroFsIndex& index,
                                                      std::uint16_t species_count,
                                                      const std::filesystem::path& cache_dir,
                                                      const BakeProgressSink& emit_bake_progress);

// Follower sheets of species 1..min(`species_count`, 493) (event 7); answers the
// number of species whose sheets were written.
Result<std::uint64_t> bake_heartgold_soulsilver_followers(containers::nitrofs::RomImage& image,
                                                          const containers::nitrofs::NitroFsIndex& index,
                                                          std::uint16_t species_count,
                                                          const std::filesystem::path& cache_dir,
                                                          const BakeProgressSink& emit_bake_progress);

// Reserve icons 7, 8 and 9 (best effort: only a failed file write fails);
// answers the number written.
Result<std::uint64_t> bake_platinum_reserve_icons(containers::nitrofs::RomImage& image,
                                                  const containers::nitrofs::NitroFsIndex& index,
                                                  const std::filesystem::path& cache_dir);

}  // namespace tessarel::pipeline
