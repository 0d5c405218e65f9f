#pragma once

// Archive contents for the DS steps of the bake: the Black/White battle archive,
// the HeartGold/SoulSilver follower archive and the Platinum icon archive, as
// member lists that tests may change before packing them with NarcBuilder.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "codecs/pixel/pixel.hpp"
#include "support/nitro2d_builders.hpp"

namespace tessarel::testing_support {

// ---- Black/White battle archive ----

inline constexpr std::size_t kBattleMembers = 20;
// Members of one species, relative to 20·s.
inline constexpr std::size_t kFrontMember = 0;
inline constexpr std::size_t kFrontFemaleMember = 1;
inline constexpr std::size_t kFrontCellsMember = 4;
inline constexpr std::size_t kFrontSequencesMember = 5;
inline constexpr std::size_t kBackMember = 9;
inline constexpr std::size_t kBackFemaleMember = 10;
inline constexpr std::size_t kBackCellsMember = 13;
inline constexpr std::size_t kBackSequencesMember = 14;
inline constexpr std::size_t kNormalPaletteMember = 18;
inline constexpr std::size_t kShinyPaletteMember = 19;

// Which sheets a species has.
enum class BattleSheets : std::uint8_t {
  None,         // empty front and back members
  FrontBack,    // front and back sheets
  WithFemale,   // front, back and both female sheets
};

// The 16 BGR555 colours of a test palette, distinct per seed.
std::vector<std::uint16_t> test_colours(std::uint32_t seed);
// The palette that parsing those colours gives, colour 0 transparent.
codecs::pixel::Palette decoded_test_palette(std::uint32_t seed);

// A 96x96 sprite-like picture (a blob on transparent index 0), distinct per seed.
IndexedImage battle_picture(std::uint32_t seed);
// An NCGR in the Black/White battle layout (four blocks of 4-bit tiles) of a 96x96 picture.
std::vector<std::uint8_t> battle_ncgr(const IndexedImage& picture);

// Seeds of species s's pictures and palettes.
std::uint32_t front_seed(std::uint16_t species);
std::uint32_t back_seed(std::uint16_t species);
std::uint32_t front_female_seed(std::uint16_t species);
std::uint32_t back_female_seed(std::uint16_t species);
std::uint32_t normal_palette_seed(std::uint16_t species);
std::uint32_t shiny_palette_seed(std::uint16_t species);

// The cells and sequences every species gets: front two cells (the first with
// parts at x -8 and 16) and sequences of 3 and 5 frames; back one cell and one
// sequence of 2 frames.
NcerSpec front_cells_spec();
NcerSpec back_cells_spec();
inline const std::vector<std::uint16_t> kFrontFrameCounts = {3, 5};
inline const std::vector<std::uint16_t> kBackFrameCounts = {2};

// The 20 members of species `species` (the ten that are read filled as `sheets` says).
std::array<std::vector<std::uint8_t>, kBattleMembers> battle_species_members(std::uint16_t species,
                                                                             BattleSheets sheets);
// Members 0..20·(n + 1) - 1 of a battle archive: species 0's members empty, then
// every species with the sheets `sheets_of(s)` answers.
template <class SheetsOf>
std::vector<std::vector<std::uint8_t>> battle_archive_members(std::uint16_t species_count, SheetsOf sheets_of) {
  std::vector<std::vector<std::uint8_t>> members(kBattleMembers);
  for (std::uint16_t s = 1; s <= species_count; ++s) {
    auto species = battle_species_members(s, sheets_of(s));
    for (auto& member : species) members.push_back(std::move(member));
  }
  return members;
}

// ---- HeartGold/SoulSilver follower archive ----

// A BTX0 follower file of `frames` frames, 8 << size_code pixels square, with
// pictures and two palettes distinct per seed.
std::vector<std::uint8_t> follower_btx0(std::uint32_t seed, std::uint8_t frames = 2, std::uint8_t size_code = 0);
// `member_count` members: a follower file (seeded with its member number) at
// every follower and female member of the follower table, empty elsewhere.
std::vector<std::vector<std::uint8_t>> follower_archive_members(std::size_t member_count, std::uint8_t frames = 2,
                                                                std::uint8_t size_code = 0);

// ---- Platinum icon archive ----

// A 32x64 4-bit icon NCGR, distinct per seed.
IndexedImage icon_picture(std::uint32_t seed);
std::vector<std::uint8_t> icon_ncgr(const IndexedImage& picture);
inline constexpr std::uint32_t kIconPaletteSeed = 77;
// Member 0 the shared NCLR palette, then icons seeded with their member number.
std::vector<std::vector<std::uint8_t>> icon_archive_members(std::size_t count = 10);

// Packs members into a NARC.
std::vector<std::uint8_t> pack_narc(const std::vector<std::vector<std::uint8_t>>& members);

}  // namespace tessarel::testing_support
