#pragma once

// SHA-1 digests of the known clean dumps, per slot. The same list is kept in
// service/config/known_digests.json for the web client's display copy; a unit
// test checks that the two agree.

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "pipeline/records.hpp"

namespace tessarel::pipeline {

// Known-dump digests (40 lower-case hex digits each) for each slot, in slot order.
struct KnownDumpDigests {
  std::array<std::span<const std::string_view>, RomSlotId::kCount> by_slot;

  [[nodiscard]] constexpr std::span<const std::string_view> of(RomSlotId slot) const {
    return by_slot[slot];
  }
  // Whether `sha1_hex` equals one of the slot's digests as a whole string.
  [[nodiscard]] constexpr bool contains(RomSlotId slot, std::string_view sha1_hex) const {
    return std::ranges::find(of(slot), sha1_hex) != of(slot).end();
  }
};

namespace known_dumps {

inline constexpr std::array<std::string_view, 2> kFireRed = {
    "41cb23d8dccc8ebd7c649cd8fbb58eeace6e2fdc",
    "dd5945db9b930750cb39d00c84da8571feebf417",
};
inline constexpr std::array<std::string_view, 1> kEmerald = {
    "f3ae088181bf583e55daf962a92bb46f4f1d07b7",
};
inline constexpr std::array<std::string_view, 2> kBlackWhite = {
    "26ad0b9967aa279c4a266ee69f52b9b2332399a5",
    "bc696a0dfb448c7b3a8a206f0f8214411a039208",
};
inline constexpr std::array<std::string_view, 3> kHeartGoldSoulSilver = {
    "4fcded0e2713dc03929845de631d0932ea2b5a37",
    "f8dc38ea20c17541a43b58c5e6d18c1732c7e582",
    "eb47ab4ba0326ae842135f62c7ec68cf85c9785f",
};
inline constexpr std::array<std::string_view, 3> kPlatinum = {
    "ce81046eda7d232513069519cb2085349896dec7",
    "0862ec35b24de5c7e2dcb88c9eea0873110d755c",
    "8d15cd443d4e83e20493c79d3f9dc408c4f51ae0",
};

}  // namespace known_dumps

// The digests the service decides with.
inline constexpr KnownDumpDigests kKnownDumpDigests = {{
    known_dumps::kFireRed,
    known_dumps::kEmerald,
    known_dumps::kBlackWhite,
    known_dumps::kHeartGoldSoulSilver,
    known_dumps::kPlatinum,
}};

}  // namespace tessarel::pipeline
