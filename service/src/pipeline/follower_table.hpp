#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tessarel::pipeline {

// Where species s keeps its follower files in the HeartGold/SoulSilver archive
// "/a/0/8/1": row s - 1 of the follower table.
struct FollowerTableRow {
  std::uint16_t follower_member = 0;
  std::uint16_t has_female = 0;     // 0 or 1
  std::uint16_t female_member = 0;  // 0 when there is no female variant
  friend constexpr bool operator==(const FollowerTableRow&, const FollowerTableRow&) = default;
};

inline constexpr std::size_t kFollowerSpecies = 493;
using FollowerTable = std::array<FollowerTableRow, kFollowerSpecies>;

namespace follower_table_detail {

struct SpeciesValue {
  std::uint16_t species;
  std::uint16_t value;
};

// Further members that a species occupies after its own (forms and variants).
inline constexpr std::array<SpeciesValue, 22> kExtraMembers = {{
    {3, 1},   {25, 1},  {154, 1}, {172, 1}, {201, 27}, {202, 1}, {208, 1}, {214, 1},
    {386, 3}, {412, 2}, {413, 2}, {415, 1}, {422, 1},  {423, 1}, {443, 1}, {444, 1},
    {445, 1}, {449, 1}, {450, 1}, {479, 5}, {487, 1},  {492, 1},
}};

// The member of each species' female variant.
inline constexpr std::array<SpeciesValue, 13> kFemaleMembers = {{
    {3, 300},   {25, 323},  {154, 453}, {201, 506}, {202, 530}, {208, 537}, {214, 544},
    {415, 753}, {443, 784}, {444, 786}, {445, 788}, {449, 793}, {450, 795},
}};

inline constexpr std::uint16_t kFirstFollowerMember = 297;

constexpr FollowerTable build() {
  FollowerTable table{};
  std::uint16_t member = kFirstFollowerMember;
  for (std::size_t s = 1; s <= kFollowerSpecies; ++s) {
    table[s - 1].follower_member = member;
    std::uint16_t extra = 0;
    for (const auto& e : kExtraMembers) {
      if (e.species == s) extra = e.value;
    }
    member = static_cast<std::uint16_t>(member + 1 + extra);
  }
  for (const auto& f : kFemaleMembers) table[f.species - 1] = {table[f.species - 1].follower_member, 1, f.value};
  return table;
}

}  // namespace follower_table_detail

// The fixed follower table, row s - 1 for species s.
inline constexpr FollowerTable kFollowerTable = follower_table_detail::build();

}  // namespace tessarel::pipeline
