// Every Nitro 2D reader unpacks LZ10/LZ11 input first and reports decompression
// errors unchanged.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "codecs/pixel/pixel.hpp"
#include "containers/nitro2d/nanr.hpp"
#include "containers/nitro2d/ncer.hpp"
#include "containers/nitro2d/ncgr.hpp"
#include "containers/nitro2d/nclr.hpp"
#include "support/error_text.hpp"
#include "support/lz_compressor.hpp"
#include "support/nitro2d_builders.hpp"

namespace {

using namespace tessarel::testing_support;
using namespace tessarel::containers::nitro2d;
using tessarel::codecs::ByteSpan;
using tessarel::codecs::pixel::bgr555_to_rgba;
using tessarel::codecs::pixel::Palette;

// A back-reference before any output: the LZ10 decoder refuses it.
const Bytes kCorruptLz10 = {0x10, 0x20, 0x00, 0x00, 0x80, 0x00, 0x00};

// Runs one reader on the plain file first and uses that result as the reference for both
// compressed forms. It is a template because the readers return different types; the value only
// needs to support comparison. A failed assertion leaves this helper but not the calling test, so
// a second call there still runs.
template <class Read>
void expect_unpacked_like_plain(const Bytes& plain, Read read) {
  const auto expected = read(plain);
  ASSERT_TRUE(expected.has_value()) << expected.error().display();
  for (const Bytes& packed : {compress_lz10(plain), compress_lz11(plain)}) {
    // Makes sure the input really was transformed; otherwise the comparison below would pass
    // without any unpacking.
    ASSERT_NE(packed, plain);
    const auto got = read(packed);
    ASSERT_TRUE(got.has_value()) << got.error().display();
    EXPECT_EQ(*got, *expected);
  }
  const auto corrupt = read(kCorruptLz10);
  ASSERT_FALSE(corrupt.has_value());
  // The reason is the same for every reader, so none of them may replace it with its own
  // missing-magic error.
  EXPECT_EQ(compression_reason(corrupt.error()), "LZ10 displacement 1 exceeds output length 0");
}

// Three colours leave most 4-bit values without an entry, so the NCGR comparisons include
// transparent pixels as well.
const Palette kPalette = {bgr555_to_rgba(0x001F), bgr555_to_rgba(0x03E0), bgr555_to_rgba(0x7C00)};

TEST(NitroUnpacking, NclrReadsCompressedInputLikePlain) {
  expect_unpacked_like_plain(build_nclr({.colours = {0x7FFF, 0x1F, 0x3E0, 0x7C00}}),
                             [](ByteSpan b) { return parse_nclr_palette(b, true); });
}

TEST(NitroUnpacking, NcgrDecodersReadCompressedInputLikePlain) {
  // 4608 bytes are 144 tiles of 4-bit data, so the battle decoder uses its four-block layout here
  // instead of falling back to the general one.
  std::vector<std::uint8_t> pixels(4608);
  // The byte pattern repeats every 256 bytes, which gives the compressors matches to refer back
  // to.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7);
  const Bytes file = build_ncgr({.pixels = pixels});
  expect_unpacked_like_plain(file, [](ByteSpan b) { return decode_ncgr_with_palette(b, kPalette); });
  expect_unpacked_like_plain(file, [](ByteSpan b) { return decode_bw_battle_ncgr_with_palette(b, kPalette); });
}

TEST(NitroUnpacking, NcerReadsCompressedInputLikePlain) {
  // The first part uses several fields at once: it is wide with size 2, so 32x16, at x -16 and y
  // -8 with tile offset 0x123.
  const NcerSpec spec{.cells = {{.parts = {{0x40F8, 0x81F0, 0x0123}, {0, 1, 2}}}, {.parts = {{1, 2, 3}}}}};
  expect_unpacked_like_plain(build_ncer(spec), [](ByteSpan b) { return parse_ncer_cells(b); });
}

TEST(NitroUnpacking, NanrReadsCompressedInputLikePlain) {
  expect_unpacked_like_plain(build_nanr({.frame_counts = {3, 0, 9, 1}}),
                             [](ByteSpan b) { return parse_nanr_sequences(b); });
}

}  // namespace
