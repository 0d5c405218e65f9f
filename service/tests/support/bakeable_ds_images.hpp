#pragma once

// DS images for the three DS slots that pass verification and carry everything
// the bake extracts: battle sheets, cells, animations and cries; follower
// sheets; reserve icons. Unlike the verification images their archive members
// hold real content.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "support/ds_asset_fixtures.hpp"

namespace tessarel::testing_support {

struct BakeableBlackWhiteSpec {
  std::uint16_t species = 649;
  // The sheets species s gets; species 1 must have a front sheet (verification reads it).
  std::function<BattleSheets(std::uint16_t)> sheets_of = [](std::uint16_t) { return BattleSheets::WithFemale; };
  // Bytes of IMA-ADPCM data per cry (a 22050 Hz wave of about twice as many samples).
  std::size_t cry_adpcm_bytes = 64;
};

struct BakeableHeartGoldSoulSilverSpec {
  std::size_t follower_members = 846;
  std::uint8_t frames = 2;
  std::uint8_t size_code = 0;  // frames are 8 << size_code pixels square
};

// A cry: one IMA-ADPCM wave of `adpcm_bytes` data bytes, distinct per seed.
std::vector<std::uint8_t> cry_swar(std::uint32_t seed, std::size_t adpcm_bytes);

std::vector<std::uint8_t> build_bakeable_black_white_image(const BakeableBlackWhiteSpec& spec = {});
std::vector<std::uint8_t> build_bakeable_heartgold_soulsilver_image(const BakeableHeartGoldSoulSilverSpec& spec = {});
struct BakeablePlatinumSpec {
  std::uint8_t revision = 0;
  std::size_t icon_members = 12;
};

// The icon archive of icon_archive_members() and the sound archive strict verification asks for.
std::vector<std::uint8_t> build_bakeable_platinum_image(const BakeablePlatinumSpec& spec = {});

}  // namespace tessarel::testing_support
