/*
 * Builds NCLR files from a short colour list and checks the palette that comes back. The tests
 * move the palette data, change its declared size and cut it, since the offset and size fields
 * decide which bytes are read. A slice that runs past the end is shortened, but one that is empty
 * or starts at or past the end is an error. The caller chooses whether colour 0 becomes
 * transparent.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "codecs/pixel/pixel.hpp"
#include "containers/nitro2d/nclr.hpp"
#include "support/byte_writer.hpp"
#include "support/failure_cases.hpp"
#include "support/nitro2d_builders.hpp"

namespace {

using namespace tessarel::testing_support;
using tessarel::codecs::pixel::bgr555_to_rgba;
using tessarel::codecs::pixel::Palette;
using tessarel::codecs::pixel::Rgba;
using tessarel::containers::nitro2d::parse_nclr_palette;

const std::vector<std::uint16_t> kColours = {0x7FFF, 0x001F, 0x03E0, 0x7C00, 0x1234};

// Uses the same colour conversion as the rest of the code base, so these tests check which colours
// are read and in what order, not the conversion itself.
Palette expected_palette(const std::vector<std::uint16_t>& colours, bool transparent_index0) {
  Palette palette;
  for (const std::uint16_t c : colours) palette.push_back(bgr555_to_rgba(c));
  if (transparent_index0 && !palette.empty()) palette[0] = Rgba{};
  return palette;
}

TEST(NclrPalette, DecodesEveryColourWithTheCallersColourZeroChoice) {
  const Bytes file = build_nclr({.colours = kColours});
  for (const bool transparent : {true, false}) {
    auto palette = parse_nclr_palette(file, transparent);
    ASSERT_TRUE(palette.has_value()) << palette.error().display();
    EXPECT_EQ(*palette, expected_palette(kColours, transparent)) << "transparent " << transparent;
  }
}

TEST(NclrPalette, ReadsTheSliceAtItsOffsetFromTheBlockFields) {
  // Palette data placed 0x40 bytes after 0x18 with filler before it.
  Bytes file = build_nclr({.colours = kColours, .data_offset = 0x40});
  // Fills 0x28 up to 0x57, where the palette would otherwise start. A reader that ignored the
  // offset would return colours made of 0xAB bytes.
  for (std::size_t at = 0x28; at < 0x18 + 0x40; ++at) file[at] = 0xAB;
  auto palette = parse_nclr_palette(file, false);
  ASSERT_TRUE(palette.has_value()) << palette.error().display();
  EXPECT_EQ(*palette, expected_palette(kColours, false));
}

TEST(NclrPalette, SliceRunningPastTheEndIsCutThere) {
  // 512 bytes declared, 5 colours present.
  auto palette = parse_nclr_palette(build_nclr({.colours = kColours, .declared_size = 512}), false);
  ASSERT_TRUE(palette.has_value()) << palette.error().display();
  EXPECT_EQ(*palette, expected_palette(kColours, false));
}

TEST(NclrPalette, DeclaredSizeShorterThanTheDataLimitsThePalette) {
  // Four bytes are two colours, so the other three are left out although the file holds them.
  auto palette = parse_nclr_palette(build_nclr({.colours = kColours, .declared_size = 4}), false);
  ASSERT_TRUE(palette.has_value()) << palette.error().display();
  EXPECT_EQ(*palette, expected_palette({0x7FFF, 0x001F}, false));
}

TEST(NclrPalette, FailuresCarryTheirLabelAndReason) {
  const std::string slice = "NCLR: invalid TTLP palette slice";
  const Bytes good = build_nclr({.colours = kColours});
  std::vector<FailureCase> cases = magic_failures(good, 40, "NCLR: missing RLCN/TTLP magic");
  // Exactly the 40 header bytes: the magic check passes, the slice is empty.
  cases.push_back({"header only", build_nclr({}), slice});
  cases.push_back({"size 0", build_nclr({.colours = kColours, .declared_size = 0}), slice});
  Bytes offset_at_end = good;
  // Offsets count from 0x18, so this one starts exactly at the end of the file and leaves no bytes
  // to read.
  put_le32(offset_at_end, 0x24, static_cast<std::uint32_t>(good.size() - 0x18));
  cases.push_back({"offset at the end", offset_at_end, slice});
  Bytes offset_past = good;
  // Adding 0x18 in 32 bits would wrap to offset 8 and yield a palette made of header bytes.
  put_le32(offset_past, 0x24, 0xFFFFFFF0);
  cases.push_back({"offset far past the end", offset_past, slice});
  expect_failures(cases, [](const Bytes& file) { return parse_nclr_palette(file, true); });
}

}  // namespace
