#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "pipeline/records.hpp"

namespace tessarel::pipeline {

enum class RomImageKind : std::uint8_t { Gba, Ds };

// Where a slot's image keeps its header fields and which game codes it accepts.
struct RomSlotLayout {
  RomImageKind kind;
  std::uint64_t game_code_offset;
  std::uint64_t revision_offset;
  // Accepted game-code prefixes, in the order they are tested and reported.
  std::span<const std::string_view> code_prefixes;
};

namespace slot_layout {
inline constexpr std::array<std::string_view, 1> kFireRedPrefixes = {"BPR"};
inline constexpr std::array<std::string_view, 1> kEmeraldPrefixes = {"BPE"};
inline constexpr std::array<std::string_view, 2> kBlackWhitePrefixes = {"IRB", "IRA"};
inline constexpr std::array<std::string_view, 2> kHeartGoldSoulSilverPrefixes = {"IPK", "IPG"};
inline constexpr std::array<std::string_view, 1> kPlatinumPrefixes = {"CPU"};

inline constexpr std::uint64_t kGbaGameCodeOffset = 0xAC;
inline constexpr std::uint64_t kGbaRevisionOffset = 0xBC;
inline constexpr std::uint64_t kDsGameCodeOffset = 0x0C;
inline constexpr std::uint64_t kDsRevisionOffset = 0x1E;

inline constexpr std::array<RomSlotLayout, RomSlotId::kCount> kLayouts = {{
    {RomImageKind::Gba, kGbaGameCodeOffset, kGbaRevisionOffset, kFireRedPrefixes},
    {RomImageKind::Gba, kGbaGameCodeOffset, kGbaRevisionOffset, kEmeraldPrefixes},
    {RomImageKind::Ds, kDsGameCodeOffset, kDsRevisionOffset, kBlackWhitePrefixes},
    {RomImageKind::Ds, kDsGameCodeOffset, kDsRevisionOffset, kHeartGoldSoulSilverPrefixes},
    {RomImageKind::Ds, kDsGameCodeOffset, kDsRevisionOffset, kPlatinumPrefixes},
}};
}  // namespace slot_layout

[[nodiscard]] constexpr const RomSlotLayout& rom_slot_layout(RomSlotId slot) {
  return slot_layout::kLayouts[slot];
}

// Whether `code` begins with one of the slot's accepted prefixes (case matters;
// the fourth character, the region letter, is free).
[[nodiscard]] constexpr bool slot_accepts_game_code(RomSlotId slot, std::string_view code) {
  for (std::string_view prefix : rom_slot_layout(slot).code_prefixes) {
    if (code.starts_with(prefix)) return true;
  }
  return false;
}

}  // namespace tessarel::pipeline
