/*
 * Checks two decoders that turn NCGR tile data and a palette into an RGBA image. Each test builds
 * a file from known palette indices, decodes it and compares it with an image painted separately
 * from the same indices. The general decoder takes its grid from the header or derives it from the
 * tile count. The battle decoder arranges 144 tiles in four blocks when the header and size fit,
 * and otherwise has to give the same result as the general one. The last tests cover bounds, size
 * limits and error texts.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "codecs/pixel/pixel.hpp"
#include "containers/nitro2d/ncgr.hpp"
#include "support/byte_writer.hpp"
#include "support/failure_cases.hpp"
#include "support/nitro2d_builders.hpp"
#include "support/rgba_canvas.hpp"

namespace {

using namespace tessarel::testing_support;
using tessarel::codecs::pixel::bgr555_to_rgba;
using tessarel::codecs::pixel::Palette;
using tessarel::codecs::pixel::RgbaImage;
using tessarel::codecs::pixel::Rgba;
using tessarel::containers::nitro2d::decode_bw_battle_ncgr_with_palette;
using tessarel::containers::nitro2d::decode_ncgr_with_palette;

// `count` distinct opaque colours; with `transparent0`, colour 0 is transparent.
Palette test_palette(std::size_t count, bool transparent0 = false) {
  Palette palette;
  for (std::size_t i = 0; i < count; ++i) {
    // The factors add up to 0x0428 per step: colour 1 is 0x0428, and colour 31 passes 15 bits and
    // wraps to 0x00D8. The mask keeps the value within the 15 colour bits.
    palette.push_back(bgr555_to_rgba(static_cast<std::uint16_t>((i * 0x0421 + i * 7) & 0x7FFF)));
  }
  // Needs a count of at least 1, as there is no colour 0 to replace in an empty palette.
  if (transparent0) palette[0] = Rgba{};
  return palette;
}

// Indices are stored row by row. The unequal factors make a swap of x and y visible: pixel (2, 1)
// is 11 and pixel (1, 2) is 13. The modulus must not exceed 256, or 16 for data that is later
// packed to 4 bits.
IndexedImage picture(std::uint32_t width, std::uint32_t height, unsigned modulus) {
  IndexedImage image{.width = width, .height = height, .indices = {}};
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) image.indices.push_back(static_cast<std::uint8_t>((x * 3 + y * 5) % modulus));
  }
  return image;
}

void expect_image(const RgbaImage& got, std::uint32_t width, std::uint32_t height,
                  const std::vector<std::uint8_t>& rgba, const std::string& name) {
  // All three checks are non-fatal, so a wrong size and wrong pixels are reported together and the
  // caller's remaining cases still run.
  EXPECT_EQ(got.width, width) << name;
  EXPECT_EQ(got.height, height) << name;
  EXPECT_TRUE(got.pixels == rgba) << name;
}

// Depth and order are raw header values, so a case can also hold a number that has no named
// constant.
struct DepthCase {
  std::string name;
  std::uint32_t depth;
  std::uint32_t order;
};

TEST(NcgrDecode, DecodesEachDepthAndPixelOrderOnTheHeaderGrid) {
  // A 3x2-tile grid, so that swapped sides or orders show.
  const std::vector<DepthCase> cases = {
      {"4-bit tiled", kNcgrDepth4Bit, kNcgrTiled},
      {"4-bit linear", kNcgrDepth4Bit, kNcgrLinear},
      {"4-bit, order 2 means tiled", kNcgrDepth4Bit, 2},
      {"depth 1 means 4-bit", 1, kNcgrTiled},
      {"8-bit tiled", kNcgrDepth8Bit, kNcgrTiled},
      {"8-bit linear", kNcgrDepth8Bit, kNcgrLinear},
  };
  for (const DepthCase& c : cases) {
    // Only this one depth value selects 8-bit data; depth 1 is packed and expected as 4-bit.
    const bool eight_bit = c.depth == kNcgrDepth8Bit;
    // 8-bit indices reach 144; the 100-colour palette leaves the higher ones transparent.
    const IndexedImage image = picture(24, 16, eight_bit ? 256 : 16);
    const Palette palette = test_palette(eight_bit ? 100 : 16);
    // The pixel data is laid out in tiles for every order except linear, which is how order 2 is
    // expected to be read. The 24x16 picture takes 192 bytes in 4-bit form and 384 in 8-bit form.
    const Bytes file = build_ncgr({.tiles_high = 2,
                                   .tiles_wide = 3,
                                   .colour_depth = c.depth,
                                   .pixel_order = c.order,
                                   .pixels = ncgr_pixels(image, eight_bit, c.order != kNcgrLinear)});
    auto decoded = decode_ncgr_with_palette(file, palette);
    ASSERT_TRUE(decoded.has_value()) << c.name << ": " << decoded.error().display();
    expect_image(*decoded, 24, 16, paint_indices(image.indices, palette), c.name);
  }
}

// The size is given in bytes rather than tiles, so that cases can end in the middle of a tile.
struct GridCase {
  std::string name;
  std::uint16_t tiles_high;
  std::uint16_t tiles_wide;
  std::uint32_t depth;
  std::size_t pixel_bytes;
  std::uint32_t expected_width;
  std::uint32_t expected_height;
};

TEST(NcgrDecode, GridComesFromTheHeaderOrFromTheTileCount) {
  const std::uint16_t none = kNcgrGridNotGiven;
  // A header grid counts only if both sides are given and nonzero. Otherwise the whole tiles
  // decide: 768 bytes of 4-bit data are 24 tiles, shown 8 wide and 3 high, while 32 tiles become 4
  // by 8 and 144 become 12 by 12. Data without a whole tile gives an image 8 wide and 0 high,
  // which is a success.
  const std::vector<GridCase> cases = {
      {"4-bit 1024 bytes: 32 tiles", none, none, kNcgrDepth4Bit, 1024, 32, 64},
      {"4-bit 100 bytes, grid 0: 3 tiles", 0, 0, kNcgrDepth4Bit, 100, 24, 8},
      {"4-bit 16 bytes: no tile", none, none, kNcgrDepth4Bit, 16, 8, 0},
      {"4-bit 4608 bytes: 144 tiles", none, none, kNcgrDepth4Bit, 4608, 96, 96},
      {"4-bit 768 bytes: 24 tiles", none, none, kNcgrDepth4Bit, 768, 64, 24},
      {"width alone is not a grid", none, 4, kNcgrDepth4Bit, 768, 64, 24},
      {"height alone is not a grid", 5, 0, kNcgrDepth4Bit, 768, 64, 24},
      {"8-bit 144 tiles", none, none, kNcgrDepth8Bit, 144 * 64, 96, 96},
      {"8-bit 32 tiles", none, none, kNcgrDepth8Bit, 32 * 64, 32, 64},
      {"8-bit 5 tiles", none, none, kNcgrDepth8Bit, 5 * 64 + 10, 40, 8},
      {"8-bit 20 tiles: the last row is short", none, none, kNcgrDepth8Bit, 20 * 64, 64, 24},
      {"8-bit header grid beyond the data", 2, 3, kNcgrDepth8Bit, 4 * 64 + 63, 24, 16},
  };
  const Palette palette = test_palette(16);
  for (const GridCase& c : cases) {
    const bool eight_bit = c.depth == kNcgrDepth8Bit;
    const std::size_t tile_bytes = eight_bit ? 64 : 32;
    // Tile t is filled with index t % 15 + 1; the bytes after the last whole tile are 0.
    std::vector<std::uint8_t> pixels(c.pixel_bytes, 0);
    // The division drops an incomplete tile: 4 * 64 + 63 bytes are 4 tiles. Its zero bytes would
    // paint the opaque colour 0 if a decoder drew them, so the transparent expectation catches
    // that.
    const std::size_t tiles = c.pixel_bytes / tile_bytes;
    for (std::size_t t = 0; t < tiles; ++t) {
      // The index runs from 1 to 15 and is never 0, so no stored tile can be mistaken for padding.
      // Tile 17 gets 17 % 15 + 1 = 3.
      const auto index = static_cast<std::uint8_t>(t % 15 + 1);
      for (std::size_t k = 0; k < tile_bytes; ++k) {
        // A 4-bit byte holds two pixels, so the index goes into both halves: 3 becomes 0x33.
        pixels[t * tile_bytes + k] = eight_bit ? index : static_cast<std::uint8_t>(index | (index << 4));
      }
    }
    const Bytes file = build_ncgr(
        {.tiles_high = c.tiles_high, .tiles_wide = c.tiles_wide, .colour_depth = c.depth, .pixels = pixels});
    auto decoded = decode_ncgr_with_palette(file, palette);
    ASSERT_TRUE(decoded.has_value()) << c.name << ": " << decoded.error().display();

    // Expected: tile t at column t mod width, row t / width; missing tiles transparent.
    const std::size_t tiles_wide = c.expected_width / 8;
    std::vector<std::uint8_t> expected(std::size_t{c.expected_width} * c.expected_height * 4, 0);
    for (std::uint32_t y = 0; y < c.expected_height; ++y) {
      for (std::uint32_t x = 0; x < c.expected_width; ++x) {
        // In a 64-pixel-wide image, pixel (9, 17) belongs to tile 2 * 8 + 1 = 17.
        const std::size_t t = (y / 8) * tiles_wide + x / 8;
        if (t >= tiles) continue;
        const Rgba colour = palette[t % 15 + 1];
        std::copy_n(std::array{colour.r, colour.g, colour.b, colour.a}.begin(), 4,
                    expected.begin() + (std::size_t{y} * c.expected_width + x) * 4);
      }
    }
    expect_image(*decoded, c.expected_width, c.expected_height, expected, c.name);
  }
}

TEST(NcgrDecode, EightBitLinearDataShorterThanTheImageLeavesTheRestTransparent) {
  const IndexedImage image = picture(16, 8, 16);
  // The image needs 128 bytes and gets 100, which covers six full rows and 4 pixels of the
  // seventh.
  const std::vector<std::uint8_t> pixels(image.indices.begin(), image.indices.begin() + 100);
  const Bytes file = build_ncgr(
      {.tiles_high = 1, .tiles_wide = 2, .colour_depth = kNcgrDepth8Bit, .pixel_order = kNcgrLinear, .pixels = pixels});
  const Palette palette = test_palette(16);
  auto decoded = decode_ncgr_with_palette(file, palette);
  ASSERT_TRUE(decoded.has_value()) << decoded.error().display();
  std::vector<std::uint8_t> expected = paint_indices(pixels, palette);
  // Appends 28 transparent pixels of 4 zero bytes each. Short 4-bit linear data is an error
  // instead, as the failure cases below show.
  expected.resize(16 * 8 * 4, 0);
  expect_image(*decoded, 16, 8, expected, "short linear");
}

// ---- Battle layout ----

constexpr std::size_t kBattleTiles = 144;

// Tile t holds a pattern of its own, its first two pixels spelling t in base 16;
// value 0 appears in every tile.
std::vector<std::uint8_t> battle_tile_indices(std::size_t t) {
  std::vector<std::uint8_t> indices(64);
  for (std::size_t r = 0; r < 8; ++r) {
    for (std::size_t c = 0; c < 8; ++c) indices[r * 8 + c] = static_cast<std::uint8_t>((t * 5 + r * 3 + c) % 16);
  }
  // The pattern above repeats every 16 tiles because t * 5 is taken modulo 16, so tiles 4 and 20
  // would look the same. These two pixels tell them apart: tile 20 starts with 4, 1.
  indices[0] = static_cast<std::uint8_t>(t % 16);
  indices[1] = static_cast<std::uint8_t>(t / 16);
  return indices;
}

// Tiles are appended in storage order with no placement. Each packs 64 indices into 32 bytes,
// giving the 4608 bytes that the battle layout requires.
std::vector<std::uint8_t> battle_pixels() {
  std::vector<std::uint8_t> pixels;
  for (std::size_t t = 0; t < kBattleTiles; ++t) {
    const std::vector<std::uint8_t> packed = pack_4bit(battle_tile_indices(t));
    pixels.insert(pixels.end(), packed.begin(), packed.end());
  }
  return pixels;
}

// The top-left corner of a tile, in pixels rather than tiles.
struct TilePlace {
  std::size_t x;
  std::size_t y;
};

// 96x96 expected image with tile t drawn at place[t].
std::vector<std::uint8_t> tiles_at(const std::vector<TilePlace>& place, const Palette& palette) {
  // The buffer starts as index 0, not as transparent pixels, so a position no tile covers would
  // show colour 0. Both place lists cover all 144 positions.
  std::vector<std::uint8_t> indices(96 * 96);
  for (std::size_t t = 0; t < place.size(); ++t) {
    const std::vector<std::uint8_t> tile = battle_tile_indices(t);
    for (std::size_t r = 0; r < 8; ++r) {
      // Each place must leave room for 8 pixels in both directions, as nothing checks the index.
      // With a tile at (64, 0), row 1, column 2 lands at 96 + 64 + 2 = 162.
      for (std::size_t c = 0; c < 8; ++c) indices[(place[t].y + r) * 96 + place[t].x + c] = tile[r * 8 + c];
    }
  }
  return paint_indices(indices, palette);
}

std::vector<TilePlace> row_major_places() {
  std::vector<TilePlace> place;
  // Twelve tiles fill a row of 96 pixels, so tile 13 sits at (8, 8).
  for (std::size_t t = 0; t < kBattleTiles; ++t) place.push_back({(t % 12) * 8, (t / 12) * 8});
  return place;
}

std::vector<TilePlace> four_block_places() {
  struct Block {
    std::size_t x, y, wide, high;
  };
  // Corners are in pixels, sizes in tiles. The blocks take 64, 32, 32 and 16 tiles in storage
  // order, 144 in all. Tile 70 is number 6 of the second block, so column 2, row 1, at (80, 8); in
  // plain order it would be at (80, 40).
  const std::array<Block, 4> blocks = {{{0, 0, 8, 8}, {64, 0, 4, 8}, {0, 64, 8, 4}, {64, 64, 4, 4}}};
  std::vector<TilePlace> place;
  for (const Block& b : blocks) {
    for (std::size_t ty = 0; ty < b.high; ++ty) {
      for (std::size_t tx = 0; tx < b.wide; ++tx) place.push_back({b.x + tx * 8, b.y + ty * 8});
    }
  }
  return place;
}

TEST(NcgrBattleDecode, FourBlockLayoutDiffersFromThePlainTileOrder) {
  const Bytes file = build_ncgr({.pixels = battle_pixels()});
  // Value 0 takes palette colour 0, opaque or transparent as the palette says.
  for (const bool transparent0 : {false, true}) {
    // The transparent variant makes sure that value 0 goes through the palette and is neither
    // skipped nor forced opaque.
    const Palette palette = test_palette(16, transparent0);
    auto general = decode_ncgr_with_palette(file, palette);
    auto battle = decode_bw_battle_ncgr_with_palette(file, palette);
    ASSERT_TRUE(general.has_value()) << general.error().display();
    ASSERT_TRUE(battle.has_value()) << battle.error().display();
    expect_image(*general, 96, 96, tiles_at(row_major_places(), palette), "general");
    expect_image(*battle, 96, 96, tiles_at(four_block_places(), palette), "battle");
    // Guards the test data itself: if both layouts gave the same picture, the battle tests could
    // not tell which one was used.
    EXPECT_NE(general->pixels, battle->pixels);
  }
}

TEST(NcgrBattleDecode, IndicesPastThePaletteAreTransparent) {
  const Bytes file = build_ncgr({.pixels = battle_pixels()});
  // Values 4 to 15 occur in the tiles but have no colour here, so the battle path needs its own
  // check against the palette size.
  const Palette palette = test_palette(4);
  auto battle = decode_bw_battle_ncgr_with_palette(file, palette);
  ASSERT_TRUE(battle.has_value()) << battle.error().display();
  expect_image(*battle, 96, 96, tiles_at(four_block_places(), palette), "4-colour palette");
}

struct LayoutCase {
  std::string name;
  NcgrSpec spec;
  bool battle;
};

TEST(NcgrBattleDecode, TakesTheBattleLayoutOnlyForItsExactShape) {
  const std::vector<std::uint8_t> pixels = battle_pixels();
  std::vector<std::uint8_t> longer = pixels;
  // Eight whole tiles are added to the 144, so this case differs from the battle shape in its size
  // alone.
  longer.resize(152 * 32, 0x11);
  // The shape asks for 4608 bytes of tiled 4-bit data with each grid side either 12 or not given.
  // It is stricter than general decoding: order 2 is read as tiled there and a grid of 0 counts as
  // missing, yet both rule out the battle layout.
  const std::vector<LayoutCase> cases = {
      {"grid not given", {.pixels = pixels}, true},
      {"grid 12x12", {.tiles_high = 12, .tiles_wide = 12, .pixels = pixels}, true},
      {"grid 12 high, width not given", {.tiles_high = 12, .pixels = pixels}, true},
      {"pixel data at another offset", {.pixels = pixels, .data_offset = 0x40}, true},
      {"grid 0", {.tiles_high = 0, .tiles_wide = 0, .pixels = pixels}, false},
      {"grid 18x8", {.tiles_high = 18, .tiles_wide = 8, .pixels = pixels}, false},
      {"colour depth 4", {.colour_depth = kNcgrDepth8Bit, .pixels = pixels}, false},
      {"colour depth 2", {.colour_depth = 2, .pixels = pixels}, false},
      {"linear order", {.pixel_order = kNcgrLinear, .pixels = pixels}, false},
      {"pixel order 2", {.pixel_order = 2, .pixels = pixels}, false},
      {"152 tiles", {.pixels = longer}, false},
      {"size 4576: general decoding fails", {.pixels = pixels, .declared_size = 4576}, false},
  };
  const Palette palette = test_palette(16);
  const std::vector<std::uint8_t> battle_image = tiles_at(four_block_places(), palette);
  for (const LayoutCase& c : cases) {
    const Bytes file = build_ncgr(c.spec);
    auto battle = decode_bw_battle_ncgr_with_palette(file, palette);
    if (c.battle) {
      ASSERT_TRUE(battle.has_value()) << c.name << ": " << battle.error().display();
      expect_image(*battle, 96, 96, battle_image, c.name);
    } else {
      // Compares whole results, errors included. That matters for size 4576, which is 143 tiles:
      // general decoding fails there, and the battle decoder must return the same error.
      EXPECT_TRUE(battle == decode_ncgr_with_palette(file, palette)) << c.name;
    }
  }
}

// ---- Failures ----

std::vector<FailureCase> ncgr_magic_failures() {
  // Shared by both failure tests, because the two decoders must reject a bad header with the same
  // text.
  return magic_failures(build_ncgr({.pixels = std::vector<std::uint8_t>(64, 1)}), 48,
                        "NCGR: missing RGCN/RAHC magic");
}

TEST(NcgrDecode, FailuresCarryTheirLabelAndReason) {
  const std::string bounds = "NCGR: pixel buffer out of bounds";
  const std::vector<std::uint8_t> pixels(256, 0x21);
  const Bytes good = build_ncgr({.pixels = pixels});
  Bytes offset_wraps = good;  // 0x18 + offset + size wraps in 32 bits
  // In 32 bits, 0x18 + 0xFFFFFFF0 is 8, and adding the size 0x20 gives 0x28, so both ends would
  // seem to lie inside the file.
  put_le32(offset_wraps, 0x2C, 0xFFFFFFF0);
  put_le32(offset_wraps, 0x28, 0x20);
  Bytes offset_past = good;
  put_le32(offset_past, 0x2C, static_cast<std::uint32_t>(good.size()));

  std::vector<FailureCase> cases = ncgr_magic_failures();
  // The data is 256 bytes, or 8 tiles. A size of 257 is one byte too many and is refused rather
  // than cut, and a 4x4 grid needs 16 * 32 = 512 bytes.
  cases.push_back({"size 0", build_ncgr({.pixels = pixels, .declared_size = 0}), bounds});
  cases.push_back({"size past the end", build_ncgr({.pixels = pixels, .declared_size = 257}), bounds});
  cases.push_back({"offset past the end", offset_past, bounds});
  cases.push_back({"offset wrapping in 32 bits", offset_wraps, bounds});
  cases.push_back({"4-bit tiled grid beyond the data",
                   build_ncgr({.tiles_high = 4, .tiles_wide = 4, .pixels = pixels}),
                   "4bpp-tiled: expected at least 512 bytes for 4x4 tiles, got 256"});
  cases.push_back({"4-bit linear grid beyond the data",
                   build_ncgr({.tiles_high = 4, .tiles_wide = 4, .pixel_order = kNcgrLinear, .pixels = pixels}),
                   "4bpp-linear: expected at least 512 bytes for 32x32, got 256"});
  // 4-bit data is decoded on the whole derived grid, which 20 tiles do not fill.
  cases.push_back({"4-bit 20 tiles without a grid", build_ncgr({.pixels = std::vector<std::uint8_t>(640, 0x21)}),
                   "4bpp-tiled: expected at least 768 bytes for 8x3 tiles, got 640"});
  // One column more than the 512x512 grid that is accepted further down. Since 8-bit data may be
  // shorter than its grid, a tiny file could otherwise ask for an image of any size.
  cases.push_back({"8-bit grid past the size limit",
                   build_ncgr({.tiles_high = 512, .tiles_wide = 513, .colour_depth = kNcgrDepth8Bit, .pixels = pixels}),
                   "NCGR: tile grid 513x512 exceeds the image size limit"});
  expect_failures(cases, [](const Bytes& file) { return decode_ncgr_with_palette(file, test_palette(16)); });
}

TEST(NcgrBattleDecode, FailuresCarryTheirLabelAndReason) {
  std::vector<FailureCase> cases = ncgr_magic_failures();
  // Battle-shaped header whose pixel data is cut: decoded by the general path.
  Bytes cut = build_ncgr({.pixels = battle_pixels()});
  // One missing byte puts the declared size past the end of the file, so the general error is
  // expected and not a partly filled battle image.
  cut.resize(cut.size() - 1);
  cases.push_back({"battle data cut short", cut, "NCGR: pixel buffer out of bounds"});
  expect_failures(cases, [](const Bytes& file) { return decode_bw_battle_ncgr_with_palette(file, test_palette(16)); });
}

TEST(NcgrDecode, EightBitGridAtTheSizeLimitDecodes) {
  // A single stored tile yields 4096x4096 pixels, which is 64 MiB of RGBA output.
  const Bytes file = build_ncgr({.tiles_high = 512,
                                 .tiles_wide = 512,
                                 .colour_depth = kNcgrDepth8Bit,
                                 .pixels = std::vector<std::uint8_t>(64, 1)});
  auto decoded = decode_ncgr_with_palette(file, test_palette(2));
  ASSERT_TRUE(decoded.has_value()) << decoded.error().display();
  EXPECT_EQ(decoded->width, 4096u);
  EXPECT_EQ(decoded->height, 4096u);
  // Pixel (7, 7) is the last of the only stored tile; (8, 0) is the first of the missing tile
  // beside it.
  EXPECT_EQ(pixel_at(decoded->pixels, 4096, 7, 7), test_palette(2)[1]);
  EXPECT_EQ(pixel_at(decoded->pixels, 4096, 8, 0), Rgba{});
}

}  // namespace
