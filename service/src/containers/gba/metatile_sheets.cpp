/*
 * Draws the metatiles of a primary tileset, and optionally a secondary one, onto two sheets of 16
 * cells per row. Palettes and tiles of both sets are first loaded into shared slot arrays, split
 * between the sets as the game's layout says. Each metatile's entries then pick a tile and a
 * palette from those arrays and are drawn on the bottom or top canvas. Both sets must be loaded
 * before drawing starts, because an entry may name any slot. The bake function encodes the two
 * finished canvases as WebP.
 */
#include "containers/gba/metatile_sheets.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "codecs/lz/lz.hpp"
#include "codecs/pixel/pixel.hpp"

namespace tessarel::containers::gba {
namespace {

namespace pixel = codecs::pixel;

constexpr std::size_t kTileBytes = 32;
// Matches the 10-bit tile number in a metatile entry, so every number an entry can hold has a
// slot.
constexpr std::size_t kTileSlots = 1024;
constexpr std::size_t kPaletteSlots = 16;
constexpr std::size_t kPaletteBytes = 32;
// Eight 16-bit tile entries, four for each layer.
constexpr std::size_t kMetatileBytes = 16;
constexpr std::size_t kCellsPerRow = 16;
constexpr std::size_t kCellPixels = 16;
constexpr std::size_t kSheetWidth = kCellsPerRow * kCellPixels;
// The WebP encoder takes at most kMaxWebpSide pixels per side.
constexpr std::uint64_t kMaxSheetRows = codecs::pixel::kMaxWebpSide / kCellPixels;

// How one game splits the tile store, the palette slots and the metatile numbers
// between its primary and secondary sets.
struct GameLayout {
  std::size_t primary_tiles;
  std::size_t secondary_tiles;
  std::size_t first_secondary_palette;  // primary sets fill the slots below it
  std::size_t end_secondary_palette;    // secondary sets fill up to this slot (exclusive)
  std::size_t primary_metatiles;
  std::size_t max_secondary_metatiles;
};

// In both layouts the primary and secondary tiles add up to the 1024 slots. FireRed's primary set
// fills palettes 0-6 and its secondary set 7-12; for Emerald the split is 0-5 and 6-12.
constexpr GameLayout kFireRedLayout{640, 384, 7, 13, 640, 384};
constexpr GameLayout kEmeraldLayout{512, 512, 6, 13, 512, 512};
// Equals the primary count plus the secondary maximum in either layout: 640 + 384 or 512 + 512.
constexpr std::uint64_t kPairMetatiles = 1024;

const GameLayout& layout_of(GbaGame game) {
  return game == GbaGame::FireRed ? kFireRedLayout : kEmeraldLayout;
}

using TileStore = std::array<std::uint8_t, kTileSlots * kTileBytes>;
using PaletteSlots = std::array<pixel::Palette, kPaletteSlots>;

// Decodes palette slots [first, end) of a set from the image; slots whose
// bytes are not all inside the image keep their transparent colours.
void load_palettes(codecs::ByteSpan image, std::uint32_t palettes_offset, std::size_t first,
                   std::size_t end, PaletteSlots& slots) {
  for (std::size_t k = first; k < end; ++k) {
    // The slot number also indexes the set's own palette data. A FireRed secondary set is
    // therefore read from its palette 7, 224 bytes after palettes_offset, not from its start.
    const std::size_t at = static_cast<std::size_t>(palettes_offset) + kPaletteBytes * k;
    // Compares the remaining length after the offset is known to be inside, so the subtraction
    // cannot wrap.
    if (at > image.size() || image.size() - at < kPaletteBytes) continue;
    // Colour 0 keeps its real value here because the bottom layer draws it; transparency is
    // decided when a tile is drawn.
    slots[k] = pixel::parse_bgr555_palette(image.subspan(at, kPaletteBytes), false);
  }
}

// Copies at most `tile_count` tiles of a set into the store from slot `first_slot`.
Result<void> load_tiles(codecs::ByteSpan image, const GbaTilesetHeader& set, std::size_t first_slot,
                        std::size_t tile_count, TileStore& store) {
  auto data = read_tileset_tile_data(image, set.tiles_offset, set.compressed, tile_count);
  if (!data) return fail(std::move(data.error()));
  // An expanded stream may be longer than the set's share. Cutting it keeps primary tiles out of
  // the secondary slots and secondary tiles inside the store; a shorter one leaves the remaining
  // slots zero.
  const std::size_t n = std::min(data->size(), tile_count * kTileBytes);
  std::copy_n(data->begin(), n, store.begin() + static_cast<std::ptrdiff_t>(first_slot * kTileBytes));
  return {};
}

// Metatiles the secondary set holds: the game's maximum, or fewer when its
// attributes follow its metatiles closer than that.
std::size_t secondary_metatile_count(const GameLayout& layout, const GbaTilesetHeader& secondary) {
  // Attributes at or before the metatiles say nothing about the count, and the unsigned
  // subtraction below would wrap.
  if (secondary.metatile_attributes_offset <= secondary.metatiles_offset) {
    return layout.max_secondary_metatiles;
  }
  // With metatiles at 0x1000 and attributes at 0x1800 the gap is 2048 bytes, so the set holds 128
  // metatiles. A quotient of 0 or above the maximum falls back to the maximum.
  const std::size_t quotient =
      (secondary.metatile_attributes_offset - secondary.metatiles_offset) / kMetatileBytes;
  if (quotient >= 1 && quotient <= layout.max_secondary_metatiles) return quotient;
  return layout.max_secondary_metatiles;
}

using Canvas = std::vector<std::uint8_t>;

// Draws the eight tile entries of one metatile: entries 0-3 on the bottom
// canvas, 4-7 on the top one, as the quarters TL, TR, BL, BR of the cell at (x, y).
void draw_metatile(codecs::ByteSpan entry, const TileStore& store, const PaletteSlots& palettes,
                   std::size_t x, std::size_t y, Canvas& bottom, Canvas& top) {
  for (std::size_t e = 0; e < 8; ++e) {
    // Bits 0-9 are the tile, 10 and 11 the flips, 12-15 the palette. For example, 0x3405 is tile 5
    // flipped horizontally with palette 3.
    const std::uint16_t word = codecs::le16(entry, 2 * e);
    const std::size_t tile_slot = word & 0x3FF;
    const bool h_flip = (word & 0x400) != 0;
    const bool v_flip = (word & 0x800) != 0;
    const pixel::Palette& palette = palettes[word >> 12];
    // Entry 6 is quarter 2 of the top layer, so it is drawn at (x, y + 8).
    const std::size_t quarter = e % 4;
    const std::size_t qx = x + (quarter % 2) * 8;
    const std::size_t qy = y + (quarter / 2) * 8;
    const bool bottom_layer = e < 4;
    Canvas& canvas = bottom_layer ? bottom : top;
    // The bottom layer paints colour 0 as opaque backdrop, while the top layer leaves those pixels
    // transparent so the bottom shows through when the sheets are stacked. The largest tile
    // number, 1023, ends exactly at the end of the store.
    pixel::blit_gba_tile_4bpp(canvas, kSheetWidth, qx, qy,
                              codecs::ByteSpan(store).subspan(tile_slot * kTileBytes, kTileBytes),
                              palette, h_flip, v_flip, bottom_layer);
  }
}

}  // namespace

Result<std::vector<std::uint8_t>> read_tileset_tile_data(codecs::ByteSpan image,
                                                         std::uint32_t tiles_offset,
                                                         bool compressed, std::size_t tile_count) {
  // Clamped because subspan requires an offset within the image; an offset past the end gives an
  // empty span.
  const std::size_t start = std::min<std::size_t>(tiles_offset, image.size());
  const codecs::ByteSpan rest = image.subspan(start);
  // tile_count limits raw data only. A compressed stream is returned at its full declared size,
  // and load_tiles cuts it.
  if (compressed) return codecs::lz::decompress_lz10(rest);
  const std::size_t n = std::min(rest.size(), tile_count * kTileBytes);
  return std::vector<std::uint8_t>(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(n));
}

Result<DualLayerMetatileCanvases> render_gba_dual_layer_metatile_canvases(
    codecs::ByteSpan image, GbaGame game, const GbaTilesetHeader& primary,
    const std::optional<GbaTilesetHeader>& secondary,
    std::optional<std::uint64_t> metatile_count_override) {
  const GameLayout& layout = layout_of(game);

  PaletteSlots palettes;
  // Every slot starts with 16 transparent-black colours, so an entry may name a slot that was not
  // loaded. Slots 13-15 stay this way in both layouts.
  palettes.fill(pixel::Palette(16));
  load_palettes(image, primary.palettes_offset, 0, layout.first_secondary_palette, palettes);
  if (secondary) {
    load_palettes(image, secondary->palettes_offset, layout.first_secondary_palette,
                  layout.end_secondary_palette, palettes);
  }

  // Zeroed so that slots without tile data hold only index 0, which draws nothing on the top
  // layer.
  TileStore store{};
  if (auto loaded = load_tiles(image, primary, 0, layout.primary_tiles, store); !loaded) {
    return fail(std::move(loaded.error()));
  }
  if (secondary) {
    auto loaded =
        load_tiles(image, *secondary, layout.primary_tiles, layout.secondary_tiles, store);
    if (!loaded) return fail(std::move(loaded.error()));
  }

  std::uint64_t count = secondary ? kPairMetatiles : layout.primary_metatiles;
  const std::size_t secondary_count = secondary ? secondary_metatile_count(layout, *secondary) : 0;
  // The override changes how many cells are laid out, not where the secondary set begins or how
  // many metatiles it holds.
  if (metatile_count_override) count = *metatile_count_override;

  // Rounds up to whole rows: 17 metatiles need (17 + 15) / 16 = 2 rows. A count of 0 still gives
  // one blank row, since the encoder refuses an empty picture.
  const std::uint64_t rows = std::max<std::uint64_t>(1, (count + kCellsPerRow - 1) / kCellsPerRow);
  // Refused before the canvases are allocated, which bounds each of them to 256 * 16368 * 4 bytes.
  if (rows > kMaxSheetRows) {
    return fail(RomExtractorError::webp_encode("metatile sheet of " + std::to_string(rows) +
                                               " rows exceeds the encoder's size limit"));
  }
  const auto height = static_cast<std::uint32_t>(rows * kCellPixels);
  Canvas bottom(kSheetWidth * height * 4);
  Canvas top(kSheetWidth * height * 4);

  for (std::uint64_t i = 0; i < count; ++i) {
    std::size_t entry_at = 0;
    if (i < layout.primary_metatiles) {
      entry_at = static_cast<std::size_t>(primary.metatiles_offset) + kMetatileBytes * i;
    } else if (!secondary) {
      // Without a secondary set, all later numbers are out of range too, so the loop can end.
      break;
    } else if (i - layout.primary_metatiles >= secondary_count) {
      // The cell stays blank but keeps its place, so a metatile's number still gives its position
      // on the sheet.
      continue;
    } else {
      // Numbering restarts in the secondary set: FireRed metatile 650 is its entry 10, 160 bytes
      // after metatiles_offset.
      entry_at = static_cast<std::size_t>(secondary->metatiles_offset) +
                 kMetatileBytes * (i - layout.primary_metatiles);
    }
    if (entry_at > image.size() || image.size() - entry_at < kMetatileBytes) continue;
    // Metatile 35 goes to column 3 of row 2, with its corner at pixel (48, 32).
    draw_metatile(image.subspan(entry_at, kMetatileBytes), store, palettes,
                  kCellPixels * (i % kCellsPerRow), kCellPixels * (i / kCellsPerRow), bottom, top);
  }

  return DualLayerMetatileCanvases{height, std::move(bottom), std::move(top)};
}

Result<DualLayerMetatileSheets> bake_gba_dual_layer_metatile_sheets(
    codecs::ByteSpan image, GbaGame game, const GbaTilesetHeader& primary,
    const std::optional<GbaTilesetHeader>& secondary,
    std::optional<std::uint64_t> metatile_count_override) {
  auto canvases = render_gba_dual_layer_metatile_canvases(image, game, primary, secondary,
                                                          metatile_count_override);
  if (!canvases) return fail(std::move(canvases.error()));
  // Both sheets share one width and height, so a cell has the same position in each. If either
  // encode fails, no sheet is returned.
  auto bottom_webp = pixel::encode_rgba_to_lossless_webp(canvases->bottom, kSheetWidth, canvases->height);
  if (!bottom_webp) return fail(std::move(bottom_webp.error()));
  auto top_webp = pixel::encode_rgba_to_lossless_webp(canvases->top, kSheetWidth, canvases->height);
  if (!top_webp) return fail(std::move(top_webp.error()));
  return DualLayerMetatileSheets{std::move(*bottom_webp), std::move(*top_webp)};
}

}  // namespace tessarel::containers::gba
