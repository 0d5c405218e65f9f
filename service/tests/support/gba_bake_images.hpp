#pragma once

// Whole GBA images that the bake accepts: a clean header, a tile-set table
// with the clean anchor and, for FireRed, the overworld and item icon tables.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "support/gba_image_builder.hpp"

namespace tessarel::testing_support {

struct GbaBakeImageOptions {
  std::size_t image_size = 0x40000;  // grown when the data does not fit
  std::size_t table_offset = 0x1000;
  std::size_t data_start = 0x200;  // data blocks are placed from here on (below the table)
  bool random_fill = false;        // noise instead of zeros around the data
};

// FireRed: the tile-set table of `sets`, then the overworld and icon tables.
std::vector<std::uint8_t> make_firered_bake_image(std::span<const GbaTilesetSpec> sets,
                                                  const GbaBakeImageOptions& options = {});
// `count` small generated sets (the first primary, then alternating).
std::vector<std::uint8_t> make_firered_bake_image(std::size_t count,
                                                  const GbaBakeImageOptions& options = {});

// Emerald: the tile-set table of `sets`.
std::vector<std::uint8_t> make_emerald_bake_image(std::span<const GbaTilesetSpec> sets,
                                                  const GbaBakeImageOptions& options = {});
std::vector<std::uint8_t> make_emerald_bake_image(std::size_t count,
                                                  const GbaBakeImageOptions& options = {});

// Tile sets of a game's real sizes: `count` sets, primary at the indices in
// `primaries` (640 or 512 tiles and metatiles), secondary elsewhere (384 or
// 512), tiles LZ10-compressed.
std::vector<GbaTilesetSpec> game_sized_tilesets(GbaGame game, std::size_t count,
                                                std::span<const std::size_t> primaries);

// Reference-size images (16 MiB, noise-filled, data from the middle on and the
// tile-set table at three quarters):
// FireRed with 43 game-sized sets (primaries 0 and 12) and the sprite tables,
// Emerald with 17 game-sized sets (primary 0).
std::vector<std::uint8_t> make_full_size_firered_image(std::size_t size = 16u << 20);
std::vector<std::uint8_t> make_full_size_emerald_image(std::size_t size = 16u << 20);

}  // namespace tessarel::testing_support
