/*
 * Checks the palette parser, the tiled and linear 4-bit decoders and the tile blitter on canvases
 * of a few pixels. Many inputs use index_palette, in which a colour spells out its own index, so
 * pixel_at on the RGBA bytes shows which source pixel landed there. The decoders return a new
 * canvas or an error with the required size; the blitter draws into the caller's canvas and leaves
 * out what does not fit.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "codecs/pixel/pixel.hpp"
#include "support/error_text.hpp"

namespace {

using tessarel::RomExtractorError;
using tessarel::codecs::pixel::blit_gba_tile_4bpp;
using tessarel::codecs::pixel::decode_linear_4bpp_to_rgba;
using tessarel::codecs::pixel::decode_tiled_4bpp_to_rgba;
using tessarel::codecs::pixel::Palette;
using tessarel::codecs::pixel::parse_bgr555_palette;
using tessarel::codecs::pixel::Rgba;
using tessarel::testing_support::container_failure;
using Bytes = std::vector<std::uint8_t>;

// Colour i of this palette is (i, 2i, 3i, 255), so pixels name their index.
Palette index_palette(std::size_t n) {
  Palette p;
  // Up to 86 colours fit before 3 * i passes 255; the tests use 16 at most.
  for (std::size_t i = 0; i < n; ++i) {
    p.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(2 * i),
                 static_cast<std::uint8_t>(3 * i), 255});
  }
  return p;
}

// Rows follow each other without padding: with width 16, pixel (1, 8) starts at byte 516. There is
// no range check, so x and y must lie inside the canvas.
Rgba pixel_at(const Bytes& canvas, std::size_t width, std::size_t x, std::size_t y) {
  const std::size_t at = (y * width + x) * 4;
  return {canvas[at], canvas[at + 1], canvas[at + 2], canvas[at + 3]};
}

// A tile whose pixel (c, r) has index (c + r) % 16: row r is the bytes
// ((r+1)<<4 | r), ((r+3)<<4 | (r+2)), ...
Bytes gradient_tile() {
  Bytes tile(32);
  for (std::size_t r = 0; r < 8; ++r) {
    for (std::size_t k = 0; k < 4; ++k) {
      // The low nibble is the left pixel of the pair. Row 1 with k = 2 covers columns 4 and 5 with
      // indices 5 and 6, so tile[6] is 0x65.
      const std::size_t lo = (r + 2 * k) % 16;
      const std::size_t hi = (r + 2 * k + 1) % 16;
      tile[r * 4 + k] = static_cast<std::uint8_t>(hi << 4 | lo);
    }
  }
  return tile;
}

TEST(Bgr555Palette, WidensEachChannelAndIgnoresBit15) {
  struct Case {
    Bytes bytes;
    Rgba color;
  };
  // Colours are 16-bit little-endian with red in the lowest five bits. The expected values fit v
  // << 3 | v >> 2: 0x4210 holds 16 three times, and 128 | 4 is 132. 0x8000 is still opaque black,
  // and the odd byte at the end of the last case adds no colour.
  for (const Case& c : std::vector<Case>{{{0xFF, 0x7F}, {255, 255, 255, 255}},
                                         {{0x1F, 0x00}, {255, 0, 0, 255}},
                                         {{0xE0, 0x03}, {0, 255, 0, 255}},
                                         {{0x00, 0x7C}, {0, 0, 255, 255}},
                                         {{0x00, 0x80}, {0, 0, 0, 255}},
                                         {{0x10, 0x42}, {132, 132, 132, 255}},  // 16 -> 132
                                         {{0x01, 0x00, 0x77}, {8, 0, 0, 255}}}) {
    const Palette p = parse_bgr555_palette(c.bytes, false);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0], c.color);
  }
  EXPECT_TRUE(parse_bgr555_palette({}, true).empty());
}

TEST(Bgr555Palette, TransparentIndexZeroClearsOnlyTheFirstColour) {
  const Palette p = parse_bgr555_palette(Bytes{0xFF, 0x7F, 0xFF, 0x7F}, true);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0], (Rgba{0, 0, 0, 0}));
  EXPECT_EQ(p[1], (Rgba{255, 255, 255, 255}));
}

TEST(Tiled4bpp, PlacesTilesRowMajorWithLowNibbleFirst) {
  // 2 x 2 tiles; tile t is filled with index t + 1 except its first byte 0x21.
  Bytes data(4 * 32);
  for (std::size_t t = 0; t < 4; ++t) {
    std::fill(data.begin() + static_cast<std::ptrdiff_t>(t * 32),
              data.begin() + static_cast<std::ptrdiff_t>(t * 32 + 32),
              static_cast<std::uint8_t>((t + 1) * 0x11));
    // Equal nibbles cannot show which is drawn first; 0x21 puts index 1 at the left and 2 beside
    // it.
    data[t * 32] = 0x21;
  }
  data.push_back(0xEE);  // bytes past the tiles are ignored
  const Palette palette = index_palette(16);
  auto canvas = decode_tiled_4bpp_to_rgba(data, 2, 2, palette);
  ASSERT_TRUE(canvas.has_value());
  ASSERT_EQ(canvas->size(), 16u * 16 * 4);
  for (std::size_t t = 0; t < 4; ++t) {
    const std::size_t ox = (t % 2) * 8;
    const std::size_t oy = (t / 2) * 8;
    EXPECT_EQ(pixel_at(*canvas, 16, ox, oy), palette[1]);
    EXPECT_EQ(pixel_at(*canvas, 16, ox + 1, oy), palette[2]);
    EXPECT_EQ(pixel_at(*canvas, 16, ox + 7, oy + 7), palette[t + 1]);
  }
}

TEST(Tiled4bpp, IndexPastThePaletteIsTransparentBlack) {
  const Bytes data(32, 0x99);
  auto canvas = decode_tiled_4bpp_to_rgba(data, 1, 1, index_palette(4));
  ASSERT_TRUE(canvas.has_value());
  EXPECT_EQ(*canvas, Bytes(256, 0));
}

TEST(Tiled4bpp, ShortDataFails) {
  auto short_data = decode_tiled_4bpp_to_rgba(Bytes(63, 0), 2, 1, {});
  ASSERT_FALSE(short_data.has_value());
  EXPECT_EQ(container_failure(short_data.error()),
            "4bpp-tiled: expected at least 64 bytes for 2x1 tiles, got 63");

  // A required size beyond 64 bits is still reported exactly.
  const std::size_t huge = std::size_t{1} << 62;
  auto overflow = decode_tiled_4bpp_to_rgba(Bytes(32, 0), huge, 4, {});
  ASSERT_FALSE(overflow.has_value());
  EXPECT_EQ(container_failure(overflow.error()),
            "4bpp-tiled: expected at least 590295810358705651712 bytes for 4611686018427387904x4 "
            "tiles, got 32");

  auto empty = decode_tiled_4bpp_to_rgba({}, 0, 7, {});
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
}

TEST(Linear4bpp, OddPixelCountLeavesTheLastPixelTransparent) {
  const Palette palette = index_palette(16);
  // Nine pixels need 9 / 2 = 4 bytes, rounded down, so the ninth has no data. The fifth byte is
  // extra: had it been read, the last pixel would have index 15.
  auto canvas = decode_linear_4bpp_to_rgba(Bytes{0x21, 0x43, 0x65, 0x87, 0xFF}, 3, 3, palette);
  ASSERT_TRUE(canvas.has_value());
  ASSERT_EQ(canvas->size(), 9u * 4);
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(pixel_at(*canvas, 3, i % 3, i / 3), palette[i + 1]) << "pixel " << i;
  }
  EXPECT_EQ(pixel_at(*canvas, 3, 2, 2), (Rgba{}));

  auto short_data = decode_linear_4bpp_to_rgba(Bytes(3, 0), 3, 3, palette);
  ASSERT_FALSE(short_data.has_value());
  EXPECT_EQ(container_failure(short_data.error()),
            "4bpp-linear: expected at least 4 bytes for 3x3, got 3");
}

TEST(BlitGbaTile, FlipsChooseTheSourcePixel) {
  const Bytes tile = gradient_tile();
  const Palette palette = index_palette(16);
  for (const bool h : {false, true}) {
    for (const bool v : {false, true}) {
      Bytes canvas(8 * 8 * 4, 0);
      blit_gba_tile_4bpp(canvas, 8, 0, 0, tile, palette, h, v, true);
      for (std::size_t r = 0; r < 8; ++r) {
        for (std::size_t c = 0; c < 8; ++c) {
          // A flip mirrors the source position: with only h set, canvas pixel (0, 2) comes from
          // tile pixel (7, 2), index 9.
          const std::size_t sc = h ? 7 - c : c;
          const std::size_t sr = v ? 7 - r : r;
          Rgba expected = palette[(sc + sr) % 16];
          expected.a = 255;
          ASSERT_EQ(pixel_at(canvas, 8, c, r), expected) << "h=" << h << " v=" << v << " at " << c << "," << r;
        }
      }
    }
  }
}

TEST(BlitGbaTile, FirstRowBytesDrawIndicesLeftToRight) {
  Bytes tile(32, 0);
  tile[0] = 0x10;
  tile[1] = 0x32;
  tile[2] = 0x54;
  tile[3] = 0x76;
  const Palette palette = index_palette(16);
  Bytes plain(8 * 8 * 4, 0);
  Bytes mirrored = plain;
  Bytes flipped = plain;
  blit_gba_tile_4bpp(plain, 8, 0, 0, tile, palette, false, false, true);
  blit_gba_tile_4bpp(mirrored, 8, 0, 0, tile, palette, true, false, true);
  blit_gba_tile_4bpp(flipped, 8, 0, 0, tile, palette, false, true, true);
  // Only the first tile row has colour. Mirroring puts index 6 at column 1, and the vertical flip
  // moves the row to canvas row 7 with its order kept.
  for (std::size_t c = 1; c < 8; ++c) {
    EXPECT_EQ(pixel_at(plain, 8, c, 0), palette[c]);
    EXPECT_EQ(pixel_at(mirrored, 8, c, 0), palette[7 - c]);
    EXPECT_EQ(pixel_at(flipped, 8, c, 7), palette[c]);
  }
}

TEST(BlitGbaTile, ColourZeroIsSkippedOrDrawnOpaque) {
  Bytes tile(32, 0x00);
  tile[0] = 0x20;  // pixel 1 has index 2, the rest index 0
  const Rgba background{9, 9, 9, 255};
  // Entry 0 is stored with alpha 0 and entry 2 with 128. Drawing colour 0 opaque raises only entry
  // 0 to 255; entry 2 is copied with its alpha and not blended with the background.
  const Palette palette = {{10, 20, 30, 0}, {1, 1, 1, 255}, {40, 50, 60, 128}};
  auto canvas_of = [&](bool color0_opaque) {
    Bytes canvas;
    for (int i = 0; i < 64; ++i) canvas.insert(canvas.end(), {background.r, background.g, background.b, background.a});
    blit_gba_tile_4bpp(canvas, 8, 0, 0, tile, palette, false, false, color0_opaque);
    return canvas;
  };
  const Bytes transparent0 = canvas_of(false);
  EXPECT_EQ(pixel_at(transparent0, 8, 0, 0), background);
  EXPECT_EQ(pixel_at(transparent0, 8, 1, 0), (Rgba{40, 50, 60, 128}));  // stored alpha kept
  EXPECT_EQ(pixel_at(transparent0, 8, 7, 7), background);

  const Bytes opaque0 = canvas_of(true);
  EXPECT_EQ(pixel_at(opaque0, 8, 0, 0), (Rgba{10, 20, 30, 255}));
  EXPECT_EQ(pixel_at(opaque0, 8, 1, 0), (Rgba{40, 50, 60, 128}));
}

TEST(BlitGbaTile, AllTransparentPaletteWithOpaqueZeroGivesOpaqueBlack) {
  Bytes tile(32, 0x00);
  // Pixel 0 has index 0 and pixel 1 index 3. Index 3 overwrites the 0x77 fill with transparent
  // black, whether it is a clear palette entry or lies past an empty palette.
  tile[0] = 0x30;
  for (const Palette& palette : {Palette(4, Rgba{}), Palette{}}) {
    Bytes canvas(8 * 8 * 4, 0x77);
    blit_gba_tile_4bpp(canvas, 8, 0, 0, tile, palette, false, false, true);
    EXPECT_EQ(pixel_at(canvas, 8, 0, 0), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixel_at(canvas, 8, 1, 0), (Rgba{0, 0, 0, 0}));
  }
}

TEST(BlitGbaTile, DrawsOnlyWhatFitsInTheCanvas) {
  const Bytes tile(32, 0x11);
  const Palette palette = index_palette(2);
  // 8 x 5 canvas: a tile at y = 2 keeps its first three rows.
  Bytes canvas(8 * 5 * 4, 0);
  blit_gba_tile_4bpp(canvas, 8, 0, 2, tile, palette, false, false, false);
  for (std::size_t y = 0; y < 5; ++y) {
    EXPECT_EQ(pixel_at(canvas, 8, 3, y), y >= 2 ? palette[1] : Rgba{}) << "row " << y;
  }

  // A canvas whose length is not a whole number of pixels loses the last one.
  Bytes ragged(8 * 4 - 1, 0);
  blit_gba_tile_4bpp(ragged, 8, 0, 0, tile, palette, false, false, false);
  EXPECT_EQ(pixel_at(ragged, 8, 6, 0), palette[1]);
  EXPECT_EQ(ragged[28], 0);

  // Nothing is drawn for short tiles or positions far outside the canvas.
  const Bytes before = canvas;
  blit_gba_tile_4bpp(canvas, 8, 0, 0, Bytes(31, 0x11), palette, false, false, true);
  // In wrapping arithmetic kMax - 3 plus 4 is 0, which would draw the second half of the tile at
  // the canvas edge. In the last call the row offset 3 * (kMax / 2) goes beyond the type as well.
  constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
  blit_gba_tile_4bpp(canvas, 8, kMax - 3, 0, tile, palette, false, false, true);
  blit_gba_tile_4bpp(canvas, 8, 0, kMax - 3, tile, palette, false, false, true);
  blit_gba_tile_4bpp(canvas, kMax / 2, 0, 3, tile, palette, false, false, true);
  EXPECT_EQ(canvas, before);
}

}  // namespace
