#pragma once

// Synthetic DS images for the three DS slots: header code and revision, and the
// NitroFS files that verification checks and the bake reads. Archive members
// other than the checked ones are empty, so the images stay small even with
// the full member counts; write_padded_image brings one to a reference size.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarel::testing_support {

// How a checked archive member is stored.
enum class MemberStorage { kRaw, kLz10, kLz11 };

// Reference image sizes of the three DS games.
inline constexpr std::uint64_t kBlackWhiteReferenceSize = 256ull << 20;
inline constexpr std::uint64_t kHeartGoldSoulSilverReferenceSize = 128ull << 20;
inline constexpr std::uint64_t kPlatinumReferenceSize = 128ull << 20;

// Members that the given species counts need: 20 for each species plus 20 for
// "/a/0/0/4", species + 297 (846 from 493 species on) for "/a/0/8/1".
std::size_t bw_battle_sprite_members_for(std::size_t species);
std::size_t hgss_follower_members_for(std::size_t species);

// `text` followed by zeros up to `size` bytes.
std::vector<std::uint8_t> text_padded_to(std::string_view text, std::size_t size);

// A minimal NCGR file (16 bytes or more, "RGCN" first) and BTX0 file (24 bytes
// or more, "BTX0" first).
std::vector<std::uint8_t> minimal_ncgr_file();
std::vector<std::uint8_t> minimal_btx0_file();

struct BlackWhiteImageSpec {
  std::string game_code = "IRBO";
  std::uint8_t revision = 0;
  // Members of "/a/0/0/4"; no archive at all when empty. Default: 649 species.
  std::optional<std::size_t> battle_sprite_members = bw_battle_sprite_members_for(649);
  // Member 20 (species #001's sprite) before storage; it is placed only when the
  // archive has more than 20 members.
  std::vector<std::uint8_t> first_species_sprite = minimal_ncgr_file();
  MemberStorage first_species_sprite_storage = MemberStorage::kRaw;
  bool sound_archive = true;  // "/wb_sound_data.sdat"
};

struct HeartGoldSoulSilverImageSpec {
  std::string game_code = "IPKE";
  std::uint8_t revision = 0;
  // Members of "/a/0/8/1"; no archive at all when empty. Default: 493 species.
  std::optional<std::size_t> follower_members = hgss_follower_members_for(493);
  // Member 297 (species #001's follower sheet) before storage.
  std::vector<std::uint8_t> first_species_follower = minimal_btx0_file();
  MemberStorage first_species_follower_storage = MemberStorage::kRaw;
};

struct PlatinumImageSpec {
  std::string game_code = "CPUE";
  std::uint8_t revision = 0;
  // Members of "/poketool/icongra/pl_poke_icon.narc" and of the older
  // "/poketool/icongra/poke_icon.narc"; an archive is left out when empty.
  std::optional<std::size_t> icon_members = 12;
  std::optional<std::size_t> fallback_icon_members = std::nullopt;
  bool sound_archive = true;  // "/data/sound/pl_sound_data.sdat"
};

std::vector<std::uint8_t> build_black_white_image(const BlackWhiteImageSpec& spec = {});
std::vector<std::uint8_t> build_heartgold_soulsilver_image(const HeartGoldSoulSilverImageSpec& spec = {});
std::vector<std::uint8_t> build_platinum_image(const PlatinumImageSpec& spec = {});

// Writes `head` to `path` and extends the file to `size` bytes (when larger)
// with a fixed non-zero pattern, without holding the padding in memory.
void write_padded_image(const std::filesystem::path& path, const std::vector<std::uint8_t>& head,
                        std::uint64_t size);

}  // namespace tessarel::testing_support
