#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "codecs/bytes.hpp"
#include "containers/gba/gba_image.hpp"
#include "containers/gba/tileset_discovery.hpp"
#include "error/rom_extractor_error.hpp"

namespace tessarel::containers::gba {

// Every metatile of a tile-set pair as 16x16 cells, 16 to a row, in metatile
// order: the bottom layer (colour 0 drawn opaque) and the top layer (colour 0
// transparent), each a lossless WebP file of 256 x 16*rows pixels.
struct DualLayerMetatileSheets {
  std::vector<std::uint8_t> bottom_webp;
  std::vector<std::uint8_t> top_webp;
};

// The raw 4bpp tile bytes of one tile set: the whole LZ10 expansion of the image
// from `tiles_offset` when `compressed` (decoder errors pass through), else the
// image bytes from `tiles_offset` for 32 * `tile_count` bytes, cut at the image end.
Result<std::vector<std::uint8_t>> read_tileset_tile_data(codecs::ByteSpan image,
                                                         std::uint32_t tiles_offset,
                                                         bool compressed, std::size_t tile_count);

// The two layers of a metatile sheet before encoding: RGBA canvases of 256 x
// `height` pixels.
struct DualLayerMetatileCanvases {
  std::uint32_t height = 0;
  std::vector<std::uint8_t> bottom;
  std::vector<std::uint8_t> top;
};

// Draws the layers that bake_gba_dual_layer_metatile_sheets encodes (same arguments).
Result<DualLayerMetatileCanvases> render_gba_dual_layer_metatile_canvases(
    codecs::ByteSpan image, GbaGame game, const GbaTilesetHeader& primary,
    const std::optional<GbaTilesetHeader>& secondary,
    std::optional<std::uint64_t> metatile_count_override);

// Renders a primary tile set and an optional secondary one into the two
// metatile sheets. `metatile_count_override` replaces the metatile count (640
// or 512 alone, 1024 with a secondary set); it is meant for small counts.
Result<DualLayerMetatileSheets> bake_gba_dual_layer_metatile_sheets(
    codecs::ByteSpan image, GbaGame game, const GbaTilesetHeader& primary,
    const std::optional<GbaTilesetHeader>& secondary,
    std::optional<std::uint64_t> metatile_count_override);

}  // namespace tessarel::containers::gba
