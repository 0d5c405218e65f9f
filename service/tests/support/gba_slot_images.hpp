#pragma once

// Synthetic GBA images for the two GBA slots: header code and revision and a
// tile-set table whose first record points at given anchor bytes. With the
// clean anchor bytes an image carries the real fingerprint of its game and
// passes strict verification.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tessarel::testing_support {

inline constexpr std::uint64_t kGbaReferenceSize = 16ull << 20;

enum class GbaLayout { kFireRed, kEmerald };

// The 128 bytes a clean dump's anchor is computed from: 64 bytes of the first
// tile set's palettes, then 64 bytes of its metatile attributes.
using AnchorBytes = std::array<std::uint8_t, 128>;
AnchorBytes clean_anchor_bytes(GbaLayout layout);

struct GbaSlotImageSpec {
  GbaLayout layout = GbaLayout::kFireRed;
  std::string game_code = "BPRE";
  std::uint8_t revision = 0;
  std::size_t tileset_records = 43;
  AnchorBytes anchor = clean_anchor_bytes(GbaLayout::kFireRed);
  std::size_t size = 64 * 1024;
};

std::vector<std::uint8_t> build_gba_slot_image(const GbaSlotImageSpec& spec);

// Clean-anchor images with the configured minimum record counts (43 and 17).
std::vector<std::uint8_t> build_clean_firered_image();
std::vector<std::uint8_t> build_clean_emerald_image();

}  // namespace tessarel::testing_support
