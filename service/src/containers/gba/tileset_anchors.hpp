#pragma once

#include <string_view>

#include "containers/gba/gba_image.hpp"

namespace tessarel::containers::gba {

// Tile-set anchor fingerprints of clean dumps: SHA-256 of the first tile set's
// first 64 palette bytes followed by its first 64 metatile-attribute bytes,
// first 8 digest bytes in lower-case hex.
inline constexpr std::string_view kFireRedTilesetAnchor = "cfa2650b2c20523a";
inline constexpr std::string_view kEmeraldTilesetAnchor = "a20598a9036bc255";

constexpr std::string_view expected_tileset_anchor(GbaGame game) {
  return game == GbaGame::FireRed ? kFireRedTilesetAnchor : kEmeraldTilesetAnchor;
}

}  // namespace tessarel::containers::gba
