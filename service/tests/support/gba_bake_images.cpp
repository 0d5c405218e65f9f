/*
 * Assembles GBA images that hold what a bake needs: a game header, a tileset table with its anchor
 * and, for FireRed, the overworld and item icon tables. Every image starts from the same setup
 * step, which can fill it with noise and keep the allocator out of the low area. Callers pass
 * their own tilesets or just a count, which yields small alternating sets. The full-size variants
 * use realistic tileset sizes over a noisy background and spread the data over the upper half.
 */
#include "support/gba_bake_images.hpp"

#include <algorithm>
#include <array>
#include <random>

#include "support/firered_sprite_tables.hpp"
#include "support/lz_compressor.hpp"

namespace tessarel::testing_support {
namespace {

GbaImageBuilder start_image(GbaGame game, const GbaBakeImageOptions& options) {
  GbaImageBuilder builder(options.image_size);
  if (options.random_fill) {
    // The fixed seed makes the noise the same on each run, and adding the game gives each game its
    // own.
    std::mt19937 rng(4242 + static_cast<unsigned>(game));
    std::vector<std::uint8_t> noise(options.image_size);
    for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
    // The noise covers the whole image, so it has to be written before the header and all later
    // data, which it would otherwise overwrite.
    builder.write(0, noise);
  }
  builder.set_game_header(game);
  // The reserved range ends at data_start, which pushes allocated blocks to that offset or later.
  // The test also keeps the subtraction from wrapping for smaller values.
  if (options.data_start > 0x200) builder.reserve(0x200, options.data_start - 0x200);
  return builder;
}

void add_clean_table(GbaImageBuilder& builder, GbaGame game, std::span<const GbaTilesetSpec> sets,
                     const GbaBakeImageOptions& options) {
  const GbaTilesetTable table = builder.add_tileset_table(options.table_offset, game, sets);
  // The anchor refers to the first tileset header, so sets must not be empty.
  builder.place_clean_anchor(game, table.headers.front());
}

std::vector<GbaTilesetSpec> small_sets(std::size_t count) {
  std::vector<GbaTilesetSpec> sets(count);
  // Even indexes are primary and odd ones secondary; three sets come out as primary, secondary,
  // primary.
  for (std::size_t i = 0; i < count; ++i) sets[i].secondary = i % 2 == 1;
  return sets;
}

// Tile bytes that compress about as well as real graphics: runs of repeated rows.
std::vector<std::uint8_t> tile_bytes(std::size_t tiles, std::size_t seed) {
  std::vector<std::uint8_t> bytes(tiles * 32);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The factor 0x11 puts the same value, 1 to 15, in both halves of a byte, so no pixel is 0. A
    // value lasts eight bytes: seed 0 gives 0x11, then 0x88, 0xFF and 0x77. The i / 256 term
    // shifts the sequence after every eight tiles.
    bytes[i] = static_cast<std::uint8_t>(0x11 * (((i / 8) * 7 + seed + (i / 256)) % 15 + 1));
  }
  return bytes;
}

}  // namespace

std::vector<std::uint8_t> make_firered_bake_image(std::span<const GbaTilesetSpec> sets,
                                                  const GbaBakeImageOptions& options) {
  GbaImageBuilder builder = start_image(GbaGame::FireRed, options);
  add_clean_table(builder, GbaGame::FireRed, sets, options);
  add_firered_overworld_tables(builder);
  add_firered_item_icon_table(builder);
  return std::move(builder).build();
}

std::vector<std::uint8_t> make_firered_bake_image(std::size_t count,
                                                  const GbaBakeImageOptions& options) {
  return make_firered_bake_image(small_sets(count), options);
}

std::vector<std::uint8_t> make_emerald_bake_image(std::span<const GbaTilesetSpec> sets,
                                                  const GbaBakeImageOptions& options) {
  GbaImageBuilder builder = start_image(GbaGame::Emerald, options);
  add_clean_table(builder, GbaGame::Emerald, sets, options);
  return std::move(builder).build();
}

std::vector<std::uint8_t> make_emerald_bake_image(std::size_t count,
                                                  const GbaBakeImageOptions& options) {
  return make_emerald_bake_image(small_sets(count), options);
}

std::vector<GbaTilesetSpec> game_sized_tilesets(GbaGame game, std::size_t count,
                                                std::span<const std::size_t> primaries) {
  const bool firered = game == GbaGame::FireRed;
  std::vector<GbaTilesetSpec> sets(count);
  for (std::size_t i = 0; i < count; ++i) {
    const bool primary = std::ranges::find(primaries, i) != primaries.end();
    // A primary and a secondary set add up to 1024 in both games: 640 + 384 for FireRed, 512 + 512
    // for Emerald. Indexes in primaries at or beyond count have no effect.
    const std::size_t size = primary ? (firered ? 640 : 512) : (firered ? 384 : 512);
    sets[i].secondary = !primary;
    sets[i].compressed = true;
    sets[i].tile_count = size;
    sets[i].metatile_count = size;
    // The tiles are handed over already compressed, matching the flag set above; a 640-tile set is
    // 20480 bytes before compression.
    sets[i].tiles = compress_lz10(tile_bytes(size, i));
  }
  return sets;
}

std::vector<std::uint8_t> make_full_size_firered_image(std::size_t size) {
  constexpr std::array<std::size_t, 2> kPrimaries = {0, 12};
  const auto sets = game_sized_tilesets(GbaGame::FireRed, 43, kPrimaries);
  // For a 16 MiB image, allocated data starts at 8 MiB and the tileset table sits at 12 MiB.
  return make_firered_bake_image(
      sets, {.image_size = size, .table_offset = size / 4 * 3, .data_start = size / 2,
             .random_fill = true});
}

std::vector<std::uint8_t> make_full_size_emerald_image(std::size_t size) {
  // Only set 0 is primary here, so the other 16 are secondary.
  constexpr std::array<std::size_t, 1> kPrimaries = {0};
  const auto sets = game_sized_tilesets(GbaGame::Emerald, 17, kPrimaries);
  return make_emerald_bake_image(
      sets, {.image_size = size, .table_offset = size / 4 * 3, .data_start = size / 2,
             .random_fill = true});
}

}  // namespace tessarel::testing_support
