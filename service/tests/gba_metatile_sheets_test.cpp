/*
 * Checks the baking of two-layer metatile sheets from a primary and an optional secondary tile
 * set. make_pair lays random tiles, palettes and metatiles into an image, and ReferenceSheets
 * works out from the same bytes what each pixel should be. expect_sheets_match_reference bakes
 * both layers, decodes them and compares them with that model. The remaining tests use known data
 * instead: a metatile drawn by hand, a damaged compressed stream, and tile reads that reach the
 * image end.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "codecs/lz/lz.hpp"
#include "containers/gba/metatile_sheets.hpp"
#include "support/gba_image_builder.hpp"
#include "support/lz_compressor.hpp"
#include "support/webp_decode.hpp"

namespace {

using tessarel::containers::gba::bake_gba_dual_layer_metatile_sheets;
using tessarel::containers::gba::GbaGame;
using tessarel::containers::gba::GbaTilesetHeader;
using tessarel::containers::gba::read_tileset_tile_data;
using tessarel::testing_support::compress_lz10;
using tessarel::testing_support::decode_webp;
using tessarel::testing_support::DecodedWebp;
using tessarel::testing_support::GbaImageBuilder;
using Bytes = std::vector<std::uint8_t>;
using Pixel = std::array<std::uint8_t, 4>;

// The per-game split of tiles, palette slots and metatiles, written out again
// for the reference model.
struct Split {
  // In both splits the tiles of the two sets add up to 1024, and so do the metatiles: 640 + 384
  // for FireRed, 512 + 512 for the other. A change to one half must be matched in the other.
  std::size_t primary_tiles, secondary_tiles, first_secondary_palette, primary_metatiles,
      max_secondary_metatiles;
};
Split split_of(GbaGame game) {
  return game == GbaGame::FireRed ? Split{640, 384, 7, 640, 384} : Split{512, 512, 6, 512, 512};
}

// Draws from the caller's generator, so the order of calls decides the content of each block. The
// sequence of mt19937 is fixed by the C++ standard, which makes the data repeatable.
Bytes random_bytes(std::mt19937& rng, std::size_t n) {
  Bytes out(n);
  for (auto& b : out) b = static_cast<std::uint8_t>(rng());
  return out;
}

// A tile-set pair laid out in an image, with the raw tile bytes the sets hold
// (before any compression).
struct PairFixture {
  GbaGame game = GbaGame::FireRed;
  Bytes image;
  GbaTilesetHeader primary;
  GbaTilesetHeader secondary;
  // Kept uncompressed even when the image holds a compressed stream, so the reference model never
  // depends on the decoder.
  Bytes primary_tiles;
  Bytes secondary_tiles;
};

struct PairOptions {
  GbaGame game = GbaGame::FireRed;
  bool compress_secondary = false;
  std::size_t secondary_tile_count = 384;
  // Sets the gap between metatiles and attributes, from which the number of secondary metatiles is
  // worked out.
  std::size_t secondary_metatiles = 300;  // attributes follow right after them
  std::size_t secondary_palettes_in_image = 16;  // the block is cut at the image end
};

PairFixture make_pair(const PairOptions& options) {
  // The seed depends only on the game, so the same options give the same image on each run.
  std::mt19937 rng(1234 + static_cast<unsigned>(options.game));
  const Split split = split_of(options.game);
  GbaImageBuilder builder(0x200);
  PairFixture f;
  f.game = options.game;
  // A 4-bit tile takes 32 bytes. A metatile takes 16: eight 2-byte entries, four for each layer.
  f.primary_tiles = random_bytes(rng, split.primary_tiles * 32);
  f.secondary_tiles = random_bytes(rng, options.secondary_tile_count * 32);
  f.primary.tiles_offset = builder.put_block(f.primary_tiles);
  // Room for 16 palettes of 16 two-byte colours: 16 * 32 = 512.
  f.primary.palettes_offset = builder.put_block(random_bytes(rng, 512));
  f.primary.metatiles_offset = builder.put_block(random_bytes(rng, split.primary_metatiles * 16));
  f.primary.metatile_attributes_offset = builder.put_block(random_bytes(rng, 64));
  f.secondary.compressed = options.compress_secondary;
  f.secondary.secondary = true;
  f.secondary.tiles_offset = builder.put_block(
      options.compress_secondary ? compress_lz10(f.secondary_tiles) : f.secondary_tiles);
  f.secondary.metatiles_offset =
      builder.put_block(random_bytes(rng, options.secondary_metatiles * 16));
  // The attributes must come straight after the metatiles. With 300 metatiles the gap is 4800
  // bytes, and 4800 / 16 gives the count back; a block placed between them would raise it.
  f.secondary.metatile_attributes_offset = builder.put_block(random_bytes(rng, 64));
  // The secondary palettes go last so that the resize below cuts nothing else. Keeping 10 of them
  // leaves 320 bytes, and slots 10 to 15 are past the end.
  f.secondary.palettes_offset = builder.put_block(random_bytes(rng, 512));
  builder.resize(f.secondary.palettes_offset + 32 * options.secondary_palettes_in_image);
  f.image = std::move(builder).build();
  return f;
}

// Fills the low three bits from the top ones, so that 31 becomes 255; a plain shift would stop at
// 248.
std::uint8_t widen(unsigned c) { return static_cast<std::uint8_t>((c << 3) | (c >> 2)); }

// What a sheet should show, computed pixel by pixel from the fixture's bytes.
class ReferenceSheets {
 public:
  ReferenceSheets(const PairFixture& f, bool with_secondary, std::optional<std::uint64_t> override)
      : f_(f), split_(split_of(f.game)), with_secondary_(with_secondary) {
    // Tile numbers in metatile entries have ten bits, so 1024 tiles cover each possible number.
    // Slots that no set fills read as colour 0.
    tiles_.assign(1024 * 32, 0);
    std::copy_n(f.primary_tiles.begin(), std::min(f.primary_tiles.size(), split_.primary_tiles * 32),
                tiles_.begin());
    if (with_secondary) {
      // Secondary tiles start right after the primary's slots, at tile 640 for FireRed. The limit
      // matters when a set is too long: of 400 tiles 384 are copied, and the other 16 would run
      // past the store.
      std::copy_n(f.secondary_tiles.begin(),
                  std::min(f.secondary_tiles.size(), split_.secondary_tiles * 32),
                  tiles_.begin() + static_cast<std::ptrdiff_t>(split_.primary_tiles * 32));
    }
    palettes_.fill({});
    // Only slots 0 to 12 are loaded. Slots 13 to 15 stay all zero, alpha included, although an
    // entry can still name them.
    for (std::size_t k = 0; k < 13; ++k) {
      const bool from_primary = k < split_.first_secondary_palette;
      if (!from_primary && !with_secondary) continue;
      // The slot number is kept when reading from the secondary set: FireRed's slot 7 comes from
      // 32 * 7 bytes into the secondary palettes, not from their start.
      const std::size_t at = (from_primary ? f.primary : f.secondary).palettes_offset + 32 * k;
      // A palette that does not fit whole in the image is skipped and its slot stays zero.
      if (at + 32 > f.image.size()) continue;
      for (std::size_t c = 0; c < 16; ++c) {
        const unsigned v = f.image[at + 2 * c] | (f.image[at + 2 * c + 1] << 8);
        palettes_[k][c] = {widen(v & 31), widen((v >> 5) & 31), widen((v >> 10) & 31), 255};
      }
    }
    // The maximum stands unless the gap between metatiles and attributes gives a count from 1 to
    // that maximum.
    secondary_count_ = split_.max_secondary_metatiles;
    const auto& s = f.secondary;
    if (s.metatile_attributes_offset > s.metatiles_offset) {
      const std::size_t q = (s.metatile_attributes_offset - s.metatiles_offset) / 16;
      if (q >= 1 && q <= split_.max_secondary_metatiles) secondary_count_ = q;
    }
    // An override wins whenever it is present, even when it is 0. Otherwise a pair fills 1024
    // cells, however few metatiles the secondary set has.
    count_ = override.value_or(with_secondary ? 1024 : split_.primary_metatiles);
  }

  [[nodiscard]] std::uint32_t height() const {
    // Rounds up to whole rows of 16 metatiles and keeps at least one: 17 metatiles give 2 rows and
    // 32 pixels, and 0 still gives 16 pixels.
    return static_cast<std::uint32_t>(std::max<std::uint64_t>(1, (count_ + 15) / 16) * 16);
  }

  // Goes from the pixel to its metatile, then to the tile entry, the tile's pixel and the palette
  // colour. A cell without a metatile gives transparent black on both layers.
  [[nodiscard]] Pixel at(std::uint32_t x, std::uint32_t y, bool bottom) const {
    // Sixteen cells to a row: pixel (20, 650) is in row 40, column 1, which is metatile 641.
    const std::size_t i = (y / 16) * 16 + x / 16;
    if (i >= count_) return {};
    std::size_t entry_at = 0;
    if (i < split_.primary_metatiles) {
      entry_at = f_.primary.metatiles_offset + 16 * i;
    } else if (!with_secondary_ || i - split_.primary_metatiles >= secondary_count_) {
      return {};
    } else {
      // Secondary metatiles are stored from their own index 0, so with FireRed's split cell 641
      // reads the secondary's metatile 1.
      entry_at = f_.secondary.metatiles_offset + 16 * (i - split_.primary_metatiles);
    }
    if (entry_at + 16 > f_.image.size()) return {};
    // Entries 0 to 3 are the bottom layer and 4 to 7 the top, each ordered left to right, then
    // down. Pixel (20, 650) is 4 across and 10 down in its cell, so it uses entry 2 or 6.
    const std::size_t e = (bottom ? 0 : 4) + ((y % 16) / 8) * 2 + (x % 16) / 8;
    const unsigned word = f_.image[entry_at + 2 * e] | (f_.image[entry_at + 2 * e + 1] << 8);
    // Bit 10 mirrors the tile horizontally and bit 11 vertically. The source pixel is mirrored
    // here, before the byte and its half are chosen.
    const std::size_t col = (word & 0x400) != 0 ? 7 - x % 8 : x % 8;
    const std::size_t row = (word & 0x800) != 0 ? 7 - y % 8 : y % 8;
    const std::uint8_t pair = tiles_[(word & 0x3FF) * 32 + row * 4 + col / 2];
    const std::size_t index = col % 2 == 1 ? pair >> 4 : pair & 15;
    // The top four bits of the entry give 0 to 15, which is why the palette array has 16 slots
    // although fewer are loaded.
    const Pixel colour = palettes_[word >> 12][index];
    // The stored alpha is kept: 255 from a loaded palette and 0 from an unloaded one, where
    // colours 1 to 15 are therefore invisible.
    if (index != 0) return colour;
    if (!bottom) return {};
    // Colour 0 is forced opaque on the bottom layer, so an unloaded palette shows opaque black
    // here.
    return {colour[0], colour[1], colour[2], 255};
  }

  [[nodiscard]] Bytes sheet(bool bottom) const {
    Bytes out;
    for (std::uint32_t y = 0; y < height(); ++y) {
      for (std::uint32_t x = 0; x < 256; ++x) {
        const Pixel p = at(x, y, bottom);
        out.insert(out.end(), p.begin(), p.end());
      }
    }
    return out;
  }

 private:
  // A reference, not a copy: the fixture must outlive this object, since at() reads metatiles from
  // its image.
  const PairFixture& f_;
  Split split_;
  bool with_secondary_;
  std::vector<std::uint8_t> tiles_;
  std::array<std::array<Pixel, 16>, 16> palettes_{};
  std::size_t secondary_count_ = 0;
  // Number of cells on the sheet, which can exceed the metatiles that exist; the surplus cells are
  // empty.
  std::uint64_t count_ = 0;
};

// "" when equal, else where the first pixel differs.
std::string first_difference(const Bytes& actual, const Bytes& expected) {
  // Unequal sizes must be reported first, because the loop indexes both buffers by the length of
  // one.
  if (actual.size() != expected.size()) {
    return "sizes " + std::to_string(actual.size()) + " and " + std::to_string(expected.size());
  }
  for (std::size_t i = 0; i < actual.size(); ++i) {
    // Four bytes make a pixel, so a mismatch at byte 9 is reported as pixel 2. The short text
    // replaces a dump of both buffers.
    if (actual[i] != expected[i]) return "first difference at pixel " + std::to_string(i / 4);
  }
  return "";
}

DecodedWebp decoded(const Bytes& webp) {
  auto image = decode_webp(webp);
  EXPECT_TRUE(image.has_value());
  EXPECT_TRUE(image && image->lossless);
  return image.value_or(DecodedWebp{});
}

// The ASSERT checks in here end only this helper, not the test that calls it.
void expect_sheets_match_reference(const PairFixture& f, bool with_secondary,
                                   std::optional<std::uint64_t> override,
                                   std::uint32_t expected_height) {
  const auto sheets = bake_gba_dual_layer_metatile_sheets(
      f.image, f.game, f.primary, with_secondary ? std::optional(f.secondary) : std::nullopt,
      override);
  ASSERT_TRUE(sheets.has_value()) << sheets.error().display();
  const ReferenceSheets reference(f, with_secondary, override);
  // Holds the model itself to a height written out in the test, so a mistake made by both model
  // and baker does not pass.
  ASSERT_EQ(reference.height(), expected_height);
  for (const bool bottom : {true, false}) {
    const DecodedWebp sheet = decoded(bottom ? sheets->bottom_webp : sheets->top_webp);
    EXPECT_EQ(sheet.width, 256u);
    EXPECT_EQ(sheet.height, expected_height);
    EXPECT_EQ(first_difference(sheet.rgba, reference.sheet(bottom)), "")
        << (bottom ? "bottom" : "top") << " sheet";
  }
}

struct PairCase {
  const char* name;
  PairOptions options;
};

class MetatilePairTest : public testing::TestWithParam<PairCase> {};

TEST_P(MetatilePairTest, PairRendersAsTheReferenceAt256By1024) {
  expect_sheets_match_reference(make_pair(GetParam().options), true, std::nullopt, 1024);
}

// The Emerald case with 200 secondary metatiles also covers empty cells: those from 512 + 200 =
// 712 on have nothing to show.
INSTANTIATE_TEST_SUITE_P(
    Games, MetatilePairTest,
    testing::Values(
        PairCase{"FireRedRawSecondary", {.game = GbaGame::FireRed}},
        // 400 tiles of secondary data, cut to the 384 slots left in the store.
        PairCase{"FireRedCompressedSecondaryLongerThanItsSlots",
                 {.game = GbaGame::FireRed, .compress_secondary = true, .secondary_tile_count = 400}},
        PairCase{"EmeraldCompressedSecondary",
                 {.game = GbaGame::Emerald, .compress_secondary = true,
                  .secondary_tile_count = 512, .secondary_metatiles = 200}},
        // Secondary palette slots 10 to 12 lie past the image end.
        PairCase{"EmeraldPalettesCutAtImageEnd",
                 {.game = GbaGame::Emerald, .secondary_tile_count = 512,
                  .secondary_palettes_in_image = 10}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MetatileSheets, SecondaryStartsAtRow40AndCellsAfterItsLastMetatileStayEmpty) {
  const PairFixture f = make_pair({.game = GbaGame::FireRed, .secondary_metatiles = 300});
  const auto sheets = bake_gba_dual_layer_metatile_sheets(f.image, f.game, f.primary, f.secondary,
                                                          std::nullopt);
  ASSERT_TRUE(sheets.has_value());
  const DecodedWebp bottom = decoded(sheets->bottom_webp);
  // Metatile 640 (the secondary's first) is the first cell of row 40 and is drawn
  // opaque on the bottom sheet; metatiles 940 to 1023 are empty.
  std::size_t opaque_in_cell_640 = 0;
  // Row 40 starts at y = 40 * 16 = 640.
  for (std::uint32_t y = 640; y < 656; ++y) {
    for (std::uint32_t x = 0; x < 16; ++x) opaque_in_cell_640 += bottom.pixel(x, y)[3] == 255;
  }
  // Not all 256 pixels need to be opaque: the random entries may name a palette slot that is not
  // loaded, whose colours other than 0 are transparent.
  EXPECT_GT(opaque_in_cell_640, 0u);
  for (const auto* webp : {&sheets->bottom_webp, &sheets->top_webp}) {
    const DecodedWebp sheet = decoded(*webp);
    for (std::uint32_t y = 58 * 16; y < 1024; ++y) {  // metatile 940 lies in row 58
      for (std::uint32_t x = 0; x < 256; ++x) {
        // Row 58 starts at metatile 928, so its first 12 cells still belong to the secondary set
        // and are passed over.
        if ((y / 16) * 16 + x / 16 < 940) continue;
        ASSERT_EQ(sheet.pixel(x, y), Bytes(4, 0)) << x << "," << y;
      }
    }
  }
}

struct SizeCase {
  const char* name;
  GbaGame game;
  bool with_secondary;
  std::optional<std::uint64_t> override;
  std::uint32_t height;
};

class MetatileSheetSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(MetatileSheetSizeTest, HeightFollowsTheMetatileCount) {
  const SizeCase& c = GetParam();
  // For Emerald, 384 tiles fill only part of the 512 secondary slots, so entries that name the
  // rest draw colour 0.
  expect_sheets_match_reference(make_pair({.game = c.game, .secondary_tile_count = 384}),
                                c.with_secondary, c.override, c.height);
}

// A row holds 16 metatiles and is 16 pixels high, so for whole rows the height equals the count:
// 640, 512, 16 and 1024.
INSTANTIATE_TEST_SUITE_P(
    Counts, MetatileSheetSizeTest,
    testing::Values(SizeCase{"FireRedPrimaryAlone", GbaGame::FireRed, false, std::nullopt, 640},
                    SizeCase{"EmeraldPrimaryAlone", GbaGame::Emerald, false, std::nullopt, 512},
                    SizeCase{"OverrideOneRow", GbaGame::FireRed, true, 16, 16},
                    SizeCase{"OverrideZeroStillOneEmptyRow", GbaGame::Emerald, true, 0, 16},
                    SizeCase{"OverridePartRow", GbaGame::FireRed, true, 17, 32},
                    // Rows past the primary metatiles stay empty without a secondary set.
                    SizeCase{"OverrideBeyondPrimaryAlone", GbaGame::FireRed, false, 1024, 1024}),
    [](const auto& info) { return std::string(info.param.name); });

// One metatile drawn by hand: a tile of colour 0 everywhere except colour 1 in
// its first pixel, palette 0 loaded with colour 0 = red and colour 1 = green.
TEST(MetatileSheets, ColourZeroIsOpaqueOnTheBottomSheetOnly) {
  GbaImageBuilder builder(0x200);
  Bytes tile(32, 0);
  // The low half of a byte is the left pixel, so 0x01 colours only pixel (0, 0).
  tile[0] = 0x01;  // pixel (0, 0) uses colour 1
  GbaTilesetHeader primary;
  primary.tiles_offset = builder.put_block(tile);
  Bytes palettes(512, 0);
  palettes[0] = 0x1F;  // colour 0: red 31
  // Colours are stored low byte first: 0xE0 and 0x03 form 0x03E0, which is the green field filled.
  palettes[2] = 0xE0;  // colour 1: green 31
  palettes[3] = 0x03;
  primary.palettes_offset = builder.put_block(palettes);
  // Metatile 0: bottom quarters with palette 0, 14, 9 (not loaded without a
  // secondary set) and 0 with a horizontal flip; the top quarters the same.
  const std::array<std::uint16_t, 4> quarters = {0x0000, 0xE000, 0x9000, 0x0400};
  Bytes metatile;
  // Both layers get the same four entries, so differences between the sheets come from the layer
  // rules alone.
  for (int layer = 0; layer < 2; ++layer) {
    for (const std::uint16_t word : quarters) {
      metatile.push_back(static_cast<std::uint8_t>(word));
      metatile.push_back(static_cast<std::uint8_t>(word >> 8));
    }
  }
  primary.metatiles_offset = builder.put_block(metatile);
  primary.metatile_attributes_offset = builder.put_block(Bytes(64, 0));
  const Bytes image = std::move(builder).build();

  // Sixteen metatiles are asked for although one was written; the checks below look only at pixels
  // of cell 0.
  const auto sheets = bake_gba_dual_layer_metatile_sheets(image, GbaGame::FireRed, primary,
                                                          std::nullopt, 16);
  ASSERT_TRUE(sheets.has_value()) << sheets.error().display();
  const DecodedWebp bottom = decoded(sheets->bottom_webp);
  const DecodedWebp top = decoded(sheets->top_webp);
  const Bytes red = {255, 0, 0, 255};
  const Bytes green = {0, 255, 0, 255};
  const Bytes opaque_black = {0, 0, 0, 255};
  const Bytes clear = {0, 0, 0, 0};

  EXPECT_EQ(bottom.pixel(0, 0), green);
  EXPECT_EQ(bottom.pixel(1, 0), red);
  EXPECT_EQ(top.pixel(0, 0), green);
  EXPECT_EQ(top.pixel(1, 0), clear);
  // Palette slot 14 and the unloaded slot 9: opaque black at colour 0 on the
  // bottom sheet, transparent black at colour 1 on both.
  for (const std::uint32_t x0 : {8u, 0u}) {
    // The quarter at x 8, y 0 is the second entry, with slot 14; the one at x 0, y 8 is the third,
    // with slot 9.
    const std::uint32_t y0 = x0 == 8 ? 0 : 8;
    EXPECT_EQ(bottom.pixel(x0, y0), clear);
    EXPECT_EQ(bottom.pixel(x0 + 1, y0), opaque_black);
    EXPECT_EQ(top.pixel(x0, y0), clear);
    EXPECT_EQ(top.pixel(x0 + 1, y0), clear);
  }
  // The flipped quarter has its colour-1 pixel in the top-right corner.
  EXPECT_EQ(bottom.pixel(15, 8), green);
  // The mirrored tile has colour 0 at its left edge, so red shows where the unmirrored one would
  // be green.
  EXPECT_EQ(bottom.pixel(8, 8), red);
  EXPECT_EQ(bottom.width, 256u);
  EXPECT_EQ(bottom.height, 16u);
}

TEST(MetatileSheets, CorruptCompressedTilesFailWithTheDecoderError) {
  PairFixture f = make_pair({.game = GbaGame::FireRed, .compress_secondary = true});
  // Keep the header byte and the size, but cut the stream after its first flag.
  const Bytes broken = {0x10, 0x00, 0x30, 0x00, 0x00, 0x41};
  GbaTilesetHeader bad = f.secondary;
  // The offset must be taken before the insert, while the image size is still the position where
  // the broken stream will start.
  bad.tiles_offset = static_cast<std::uint32_t>(f.image.size());
  f.image.insert(f.image.end(), broken.begin(), broken.end());
  // Running the decoder directly supplies the expected error, so the test checks that the baker
  // passes it on unchanged.
  const auto expected = tessarel::codecs::lz::decompress_lz10(broken);
  ASSERT_FALSE(expected.has_value());

  const auto as_secondary =
      bake_gba_dual_layer_metatile_sheets(f.image, f.game, f.primary, bad, std::nullopt);
  ASSERT_FALSE(as_secondary.has_value());
  EXPECT_EQ(as_secondary.error(), expected.error());

  // The same damaged data is now used as the primary set, to show that the error comes through
  // from either position.
  bad.secondary = false;
  const auto as_primary =
      bake_gba_dual_layer_metatile_sheets(f.image, f.game, bad, std::nullopt, std::nullopt);
  ASSERT_FALSE(as_primary.has_value());
  EXPECT_EQ(as_primary.error(), expected.error());
}

TEST(TilesetTileData, RawDataIsCutAtTheImageEndAndCompressedIsExpandedWhole) {
  Bytes image(100);
  // Each byte holds its own offset, so a read from the wrong place would show in the values.
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i);
  // Only 100 - 40 = 60 bytes are left, and they are returned as a success, not as an error.
  const auto cut = read_tileset_tile_data(image, 40, false, 4);  // wants 128 bytes
  ASSERT_TRUE(cut.has_value());
  EXPECT_EQ(*cut, Bytes(image.begin() + 40, image.end()));
  const auto exact = read_tileset_tile_data(image, 4, false, 1);
  ASSERT_TRUE(exact.has_value());
  EXPECT_EQ(*exact, Bytes(image.begin() + 4, image.begin() + 36));
  // An offset equal to the image size is still accepted and gives an empty result.
  const auto at_end = read_tileset_tile_data(image, 100, false, 4);
  ASSERT_TRUE(at_end.has_value());
  EXPECT_TRUE(at_end->empty());

  const Bytes raw(96, 0x5A);  // three tiles
  // Eight filler bytes put the stream at a non-zero offset, so the test fails if the offset is
  // ignored.
  Bytes packed(8, 0xEE);
  const Bytes stream = compress_lz10(raw);
  packed.insert(packed.end(), stream.begin(), stream.end());
  // A count of 1 would mean 32 bytes for raw data, yet the full 96 bytes come back; cutting them
  // to the available slots is left to the caller.
  const auto expanded = read_tileset_tile_data(packed, 8, true, 1);  // the count does not cut it
  ASSERT_TRUE(expanded.has_value());
  EXPECT_EQ(*expanded, raw);
}

}  // namespace
