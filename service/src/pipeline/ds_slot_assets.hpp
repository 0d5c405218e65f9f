#pragma once

// The extraction work of the three DS slots of the bake, on an image that is
// already open, verified and indexed: Black/White battle sprites, their cell
// and animation metadata and the cries; HeartGold/SoulSilver follower sheets;
// Platinum reserve icons. Each sets its counters in the run.

#include <cstdint>
#include <string_view>

#include "containers/nitrofs/nitrofs_index.hpp"
#include "containers/nitrofs/rom_image.hpp"
#include "error/rom_extractor_error.hpp"
#include "pipeline/bake_run.hpp"

namespace tessarel::pipeline {

// Archive and file paths inside the DS images.
inline constexpr std::string_view kBattleSpriteArchivePath = "/a/0/0/4";
inline constexpr std::string_view kBlackWhiteSoundArchivePath = "/wb_sound_data.sdat";
inline constexpr std::string_view kFollowerArchivePath = "/a/0/8/1";
inline constexpr std::string_view kPlatinumIconArchivePath = "/poketool/icongra/pl_poke_icon.narc";
inline constexpr std::string_view kPlatinumIconArchiveFallbackPath = "/poketool/icongra/poke_icon.narc";

// Members per Black/White species in the battle archive.
inline constexpr std::uint64_t kBattleMembersPerSpecies = 20;

// Battle sprites of species 1..`bw_species_count` with "sprites/battle/oam-metadata.json"
// (events 5, then 6), then the cries of the same species. Sets
// `battleSpritesSpecies` and `criesWavCount`.
Result<void> bake_black_white_assets(BakeRun& run, containers::nitrofs::RomImage& image,
                                     const containers::nitrofs::NitroFsIndex& index);

// Follower sheets of species 1..min(`hgss_species_count`, 493) (event 7); sets
// `followerSpritesSpecies`.
Result<void> bake_heartgold_soulsilver_followers(BakeRun& run, containers::nitrofs::RomImage& image,
                                                 const containers::nitrofs::NitroFsIndex& index);

// Reserve icons 7, 8 and 9, best effort (only a failed file write fails); sets
// `sinnohReserveIcons`.
Result<void> bake_platinum_reserve_icons(BakeRun& run, containers::nitrofs::RomImage& image,
                                         const containers::nitrofs::NitroFsIndex& index);

}  // namespace tessarel::pipeline
