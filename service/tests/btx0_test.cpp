/*
 * Checks how follower textures become a normal and a shiny sheet, and how damaged files are
 * refused. Helpers build a small BTX0 file from frames and palettes with known values, and a
 * second set of helpers paints the sheet that should come out, so decoder and expectation meet in
 * plain RGBA bytes. Two outcomes are kept apart: damage to a single frame or palette leaves
 * transparent pixels, while damage to the headers, or a sheet too wide for the encoder, is an
 * error.
 */
#include <gtest/gtest.h>

#include <webp/decode.h>

#include <cstdint>
#include <string>
#include <vector>

#include "codecs/pixel/pixel.hpp"
#include "containers/nitro2d/btx0.hpp"
#include "support/byte_writer.hpp"
#include "support/failure_cases.hpp"
#include "support/lz_compressor.hpp"
#include "support/nitro2d_builders.hpp"
#include "support/rgba_canvas.hpp"

namespace {

using namespace tessarel::testing_support;
using tessarel::codecs::pixel::bgr555_to_rgba;
using tessarel::codecs::pixel::encode_rgba_to_lossless_webp;
using tessarel::codecs::pixel::Palette;
using tessarel::codecs::pixel::Rgba;
using tessarel::containers::nitro2d::decode_btx0_follower_sheets;
using tessarel::containers::nitro2d::FollowerSheets;

// Start of the TEX0 block in the built files. Field positions below are written relative to it.
constexpr std::size_t kTex0 = kBtx0Tex0Offset;

// Sixteen colours at a fixed distance, cut to 15 bits. Seed 0x0111 gives 0x0111, 0x0934, 0x1157
// and so on, so a wrong index shows up as a wrong colour.
std::vector<std::uint16_t> palette_colours(std::uint16_t seed) {
  std::vector<std::uint16_t> colours;
  for (std::uint16_t k = 0; k < 16; ++k) colours.push_back(static_cast<std::uint16_t>((seed + k * 0x0823) & 0x7FFF));
  return colours;
}

// The palette as the decoder should see it: colour 0 transparent.
Palette decoded_palette(const std::vector<std::uint16_t>& colours) {
  Palette palette;
  for (const std::uint16_t c : colours) palette.push_back(bgr555_to_rgba(c));
  palette[0] = Rgba{};
  return palette;
}

// Indices of a frame: a pattern of its own for each frame, index 0 included.
std::vector<std::uint8_t> frame_indices(std::size_t frame, std::size_t width, std::size_t height) {
  // The factor 7 shifts the pattern from frame to frame: frames 0, 1 and 2 start with index 0, 7
  // and 14, so swapped frames cannot look alike. A row of 16 pixels uses each index once.
  std::vector<std::uint8_t> indices;
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) indices.push_back(static_cast<std::uint8_t>((frame * 7 + x + y * 3) % 16));
  }
  return indices;
}

// A size code c stands for 8 << c pixels, so code 1 is 16 and code 0 is 8.
constexpr std::uint32_t kFrameWidth = 16;  // width code 1
constexpr std::uint32_t kFrameHeight = 8;  // height code 0

Btx0TextureSpec texture(std::size_t frame) {
  return {.width_code = 1, .height_code = 0, .pixels = pack_4bit(frame_indices(frame, kFrameWidth, kFrameHeight)),
          .start_units = {}};
}

// The order matters: the first palette colours the normal sheet and the second the shiny one.
Btx0Spec three_frames_two_palettes() {
  return {.textures = {texture(0), texture(1), texture(2)},
          .palettes = {{.colours = palette_colours(0x0111)}, {.colours = palette_colours(0x4210)}}};
}

// Expected sheet: frame i drawn from its indices with `palette` when drawn[i], else transparent.
std::vector<std::uint8_t> expected_sheet(const std::vector<bool>& drawn, const Palette& palette) {
  // Frames stand side by side in one row. The sheet begins as zeros, which is transparent, so a
  // frame that is skipped needs no drawing but keeps its place.
  const std::size_t sheet_width = drawn.size() * kFrameWidth;
  std::vector<std::uint8_t> sheet(sheet_width * kFrameHeight * 4, 0);
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    if (!drawn[i]) continue;
    const std::vector<std::uint8_t> frame = paint_indices(frame_indices(i, kFrameWidth, kFrameHeight), palette);
    for (std::size_t y = 0; y < kFrameHeight; ++y) {
      std::copy_n(frame.begin() + static_cast<std::ptrdiff_t>(y * kFrameWidth * 4), kFrameWidth * 4,
                  sheet.begin() + static_cast<std::ptrdiff_t>((y * sheet_width + i * kFrameWidth) * 4));
    }
  }
  return sheet;
}

std::vector<std::uint8_t> webp_round_trip(const std::vector<std::uint8_t>& rgba, std::uint32_t width,
                                          std::uint32_t height) {
  // Any failure gives an empty vector, which cannot equal a sheet that has pixels, so the callers
  // need no check of their own.
  auto webp = encode_rgba_to_lossless_webp(rgba, width, height);
  if (!webp) return {};
  int w = 0;
  int h = 0;
  std::uint8_t* pixels = WebPDecodeRGBA(webp->data(), webp->size(), &w, &h);
  if (pixels == nullptr) return {};
  // The pixels are copied first because the buffer belongs to libwebp and has to be given back
  // with WebPFree.
  std::vector<std::uint8_t> out(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
  WebPFree(pixels);
  return out;
}

TEST(Btx0FollowerSheets, DrawsEveryFrameWithTheNormalAndShinyPalettes) {
  const Btx0Spec spec = three_frames_two_palettes();
  auto sheets = decode_btx0_follower_sheets(build_btx0(spec));
  ASSERT_TRUE(sheets.has_value()) << sheets.error().display();
  EXPECT_EQ(sheets->frame_count, 3u);
  EXPECT_EQ(sheets->frame_width, kFrameWidth);
  EXPECT_EQ(sheets->frame_height, kFrameHeight);
  EXPECT_EQ(sheets->sheet_width, 3 * kFrameWidth);
  EXPECT_EQ(sheets->sheet_height, kFrameHeight);
  const std::vector<std::uint8_t> normal = expected_sheet({true, true, true}, decoded_palette(spec.palettes[0].colours));
  const std::vector<std::uint8_t> shiny = expected_sheet({true, true, true}, decoded_palette(spec.palettes[1].colours));
  EXPECT_TRUE(sheets->normal == normal);
  EXPECT_TRUE(sheets->shiny == shiny);
  // Makes sure the two palettes really lead to different sheets; otherwise a decoder that used one
  // palette twice would pass.
  EXPECT_NE(sheets->normal, sheets->shiny);
  // Pixel value 0 is transparent in both sheets (frame 0 starts with index 0).
  EXPECT_EQ(pixel_at(sheets->normal, sheets->sheet_width, 0, 0), Rgba{});
  EXPECT_EQ(pixel_at(sheets->shiny, sheets->sheet_width, 0, 0), Rgba{});
  // The sheets survive lossless WebP encoding as the caller stores them.
  EXPECT_TRUE(webp_round_trip(sheets->normal, sheets->sheet_width, sheets->sheet_height) == normal);
  EXPECT_TRUE(webp_round_trip(sheets->shiny, sheets->sheet_width, sheets->sheet_height) == shiny);
}

TEST(Btx0FollowerSheets, PalettesAndTexturesAreFoundByTheirEntries) {
  // Palettes stored in reverse order and textures out of order: the entries decide.
  Btx0Spec spec = three_frames_two_palettes();
  // Reading the data in stored order would swap normal and shiny and reverse the frames, so both
  // comparisons would fail.
  spec.palettes[0].start_units = 4;
  spec.palettes[1].start_units = 0;
  spec.textures[0].start_units = 32;
  spec.textures[1].start_units = 16;
  spec.textures[2].start_units = 0;
  auto sheets = decode_btx0_follower_sheets(build_btx0(spec));
  ASSERT_TRUE(sheets.has_value()) << sheets.error().display();
  EXPECT_TRUE(sheets->normal == expected_sheet({true, true, true}, decoded_palette(spec.palettes[0].colours)));
  EXPECT_TRUE(sheets->shiny == expected_sheet({true, true, true}, decoded_palette(spec.palettes[1].colours)));
}

// With no second palette the shiny sheet is drawn with the first one, instead of being empty or an
// error.
TEST(Btx0FollowerSheets, OnePaletteGivesIdenticalSheets) {
  Btx0Spec spec = three_frames_two_palettes();
  spec.palettes.pop_back();
  auto sheets = decode_btx0_follower_sheets(build_btx0(spec));
  ASSERT_TRUE(sheets.has_value()) << sheets.error().display();
  EXPECT_TRUE(sheets->normal == expected_sheet({true, true, true}, decoded_palette(spec.palettes[0].colours)));
  EXPECT_EQ(sheets->shiny, sheets->normal);
}

// A palette that lies outside the block spoils its own sheet alone. The sheet keeps its full size,
// filled with zeros, and the decoding still succeeds.
TEST(Btx0FollowerSheets, PaletteEntryPastTheBlockGivesATransparentSheet) {
  Btx0Spec spec = three_frames_two_palettes();
  spec.palettes[1].start_units = 0xFFFF;
  spec.palettes[1].colours.clear();
  auto sheets = decode_btx0_follower_sheets(build_btx0(spec));
  ASSERT_TRUE(sheets.has_value()) << sheets.error().display();
  EXPECT_TRUE(sheets->normal == expected_sheet({true, true, true}, decoded_palette(spec.palettes[0].colours)));
  EXPECT_EQ(sheets->shiny, std::vector<std::uint8_t>(sheets->normal.size(), 0));
}

TEST(Btx0FollowerSheets, TextureOfAnotherSizeOrOutsideTheBlockLeavesItsFrameTransparent) {
  Btx0Spec other_size = three_frames_two_palettes();
  // An 8x8 texture where the first texture has set the frame size to 16x8. Its pixels all have
  // index 1, which is not transparent, so drawing it by mistake would be visible.
  other_size.textures[1] = {.width_code = 0, .height_code = 0, .pixels = std::vector<std::uint8_t>(32, 0x11),
                            .start_units = {}};
  Btx0Spec outside = three_frames_two_palettes();
  outside.textures[1] = {.width_code = 1, .height_code = 0, .pixels = {}, .start_units = 0xFFFF};
  for (const Btx0Spec& spec : {other_size, outside}) {
    auto sheets = decode_btx0_follower_sheets(build_btx0(spec));
    ASSERT_TRUE(sheets.has_value()) << sheets.error().display();
    // A frame that cannot be drawn still counts, so the later frames keep their position in the
    // sheet.
    EXPECT_EQ(sheets->frame_count, 3u);
    EXPECT_TRUE(sheets->normal == expected_sheet({true, false, true}, decoded_palette(spec.palettes[0].colours)));
    EXPECT_TRUE(sheets->shiny == expected_sheet({true, false, true}, decoded_palette(spec.palettes[1].colours)));
  }
}

TEST(Btx0FollowerSheets, DrawingStopsAtTheLastEntryInsideTheBlock) {
  // Five textures declared, three entries present; the texture dictionary ends the file.
  Btx0Spec spec = three_frames_two_palettes();
  spec.declared_texture_count = 5;
  auto sheets = decode_btx0_follower_sheets(build_btx0(spec));
  ASSERT_TRUE(sheets.has_value()) << sheets.error().display();
  // The frame count comes from the declared number, not from the entries found, so the sheet is 5
  // * 16 = 80 pixels wide and its last two frames stay empty.
  EXPECT_EQ(sheets->frame_count, 5u);
  EXPECT_EQ(sheets->sheet_width, 5 * kFrameWidth);
  EXPECT_TRUE(sheets->normal ==
              expected_sheet({true, true, true, false, false}, decoded_palette(spec.palettes[0].colours)));
}

TEST(Btx0FollowerSheets, TextureSizeComesFromItsParameterWord) {
  // A 32x16 texture (codes 2 and 1) and a 8x64 one (codes 0 and 3).
  for (const auto& [wc, hc] : {std::pair{2, 1}, std::pair{0, 3}}) {
    // Codes 2 and 1 give 8 << 2 = 32 by 8 << 1 = 16. With one texture the sheet is the frame
    // itself, so the painted indices can be compared directly.
    const std::uint32_t width = 8u << wc;
    const std::uint32_t height = 8u << hc;
    const std::vector<std::uint8_t> indices = frame_indices(0, width, height);
    Btx0Spec spec{.textures = {{.width_code = static_cast<std::uint8_t>(wc), .height_code = static_cast<std::uint8_t>(hc),
                                .pixels = pack_4bit(indices), .start_units = {}}},
                  .palettes = {{.colours = palette_colours(0x1234)}}};
    auto sheets = decode_btx0_follower_sheets(build_btx0(spec));
    ASSERT_TRUE(sheets.has_value()) << sheets.error().display();
    EXPECT_EQ(sheets->frame_width, width);
    EXPECT_EQ(sheets->frame_height, height);
    EXPECT_EQ(sheets->sheet_width, width);
    EXPECT_TRUE(sheets->normal == paint_indices(indices, decoded_palette(spec.palettes[0].colours)));
  }
}

// `file` with the texture count set to `count` and the first texture's size codes to `width_code`, `height_code`.
Bytes with_first_texture(Bytes file, std::uint8_t count, std::uint32_t width_code, std::uint32_t height_code) {
  // The file is taken by value, so the caller's copy stays intact for the next case. Offsets in
  // the block are relative to its start, which is why kTex0 is added throughout.
  const std::size_t texture_dict = tessarel::codecs::le16(file, kTex0 + 0x0E);
  file[kTex0 + texture_dict + 1] = count;
  // The 16-bit value at byte 6 of the dictionary leads to the entries, and the first one begins 4
  // bytes after that place.
  const std::size_t entry = kTex0 + texture_dict + tessarel::codecs::le16(file, kTex0 + texture_dict + 6) + 4;
  const std::uint32_t param = tessarel::codecs::le32(file, entry);
  // The width code sits in bits 20 to 22 and the height code in bits 23 to 25. The mask 0x3F << 20
  // clears both and keeps the rest of the word.
  put_le32(file, entry, (param & ~(0x3Fu << 20)) | (width_code << 20) | (height_code << 23));
  return file;
}

// The size must be checked from the declared numbers before any canvas is made, because a few
// changed bytes can ask for a huge one. The refusal has to equal the encoder's own error.
TEST(Btx0FollowerSheets, SheetWiderThanTheEncoderTakesIsRefusedWithItsErrorBeforeAllocation) {
  const Bytes good = build_btx0(three_frames_two_palettes());
  // What the encoder answers for a size it cannot take.
  const auto encoder_refusal = encode_rgba_to_lossless_webp({}, 0, 0);
  ASSERT_FALSE(encoder_refusal.has_value());
  // 255 textures of 1024x1024 declared in a small file: a 261,120-pixel-wide sheet
  // would need 1 GiB per canvas.
  for (const auto& [count, width_code] : {std::pair<std::uint8_t, std::uint32_t>{255, 7}, {32, 6}}) {
    SCOPED_TRACE(count);
    // The second case, 32 frames of 512 pixels, makes 16,384 and is one pixel over the limit. The
    // first is far beyond it in width and also uses the greatest height.
    const auto sheets = decode_btx0_follower_sheets(with_first_texture(good, count, width_code, width_code == 7 ? 7 : 0));
    ASSERT_FALSE(sheets.has_value());
    EXPECT_EQ(sheets.error(), encoder_refusal.error());
  }
  // 31 frames of 512 pixels make 15,872, within the encoder's 16,383.
  const auto widest = decode_btx0_follower_sheets(with_first_texture(good, 31, 6, 0));
  // The built file has three textures, yet 31 declared ones are accepted: entries that are not
  // there leave empty frames and are no error.
  ASSERT_TRUE(widest.has_value()) << widest.error().display();
  EXPECT_EQ(widest->sheet_width, 31u * 512u);
}

TEST(Btx0FollowerSheets, FailuresCarryTheirLabelAndReason) {
  const Bytes good = build_btx0(three_frames_two_palettes());
  // The TEX0 block reaches to the end of the file, so its length is what remains after its start.
  const std::size_t block = good.size() - kTex0;
  const std::string header = "BTX0: missing BTX0 header magic";
  const std::string offsets = "BTX0-TEX0: invalid TEX0/PLTT offsets";
  // Copies the good file and overwrites one field, of 32 bits when wide is set and of 16 bits
  // otherwise. Each case thus differs from a valid file in one place.
  const auto with = [&good](std::size_t at, std::uint32_t value, bool wide) {
    Bytes file = good;
    if (wide) {
      put_le32(file, at, value);
    } else {
      put_le16(file, at, static_cast<std::uint16_t>(value));
    }
    return file;
  };
  const std::size_t texture_dict = tessarel::codecs::le16(good, kTex0 + 0x0E);
  const std::size_t palette_dict = tessarel::codecs::le16(good, kTex0 + 0x34);
  Bytes no_textures = good;
  no_textures[kTex0 + texture_dict + 1] = 0;
  Bytes no_palettes = good;
  no_palettes[kTex0 + palette_dict + 1] = 0;
  Bytes tex0_magic = good;
  tex0_magic[kTex0 + 1] = 'X';
  // A texture dictionary whose 8 bytes end the block passes the offset check; its
  // first entry then lies outside.
  Bytes dictionary_at_end = good;
  put_le16(dictionary_at_end, kTex0 + 0x0E, static_cast<std::uint16_t>(block - 8));
  // The dictionary starts 8 bytes before the end, so its count is at size - 7 and its entry offset
  // at size - 2. The count must not be zero, or the check for missing textures would answer first.
  // With offset 1 the entry is at block - 8 + 1 + 4 = block - 3, too close to the end for a 4-byte
  // word.
  dictionary_at_end[good.size() - 7] = 1;
  put_le16(dictionary_at_end, good.size() - 2, 1);  // first entry at L - 3
  Bytes short_block = build_btx0(three_frames_two_palettes());
  put_le32(short_block, 0x10, static_cast<std::uint32_t>(short_block.size() - 59));

  // The labels tell which check answered. An offset one past the end fails the bounds check, while
  // one exactly at the end passes it and fails at the magic. Compressed files are refused by their
  // header, so a caller has to decompress them first. For both dictionaries 7 bytes are left where
  // 8 are needed.
  const std::vector<FailureCase> cases = {
      {"79 bytes", Bytes(good.begin(), good.begin() + 79), header},
      {"no magic", with(0, 0x31585442, true), header},  // "BTX1"
      {"LZ10-compressed", compress_lz10(good), header},
      {"LZ11-compressed", compress_lz11(good), header},
      {"TEX0 offset past the end", with(0x10, static_cast<std::uint32_t>(good.size() + 1), true),
       "BTX0-TEX0: TEX0 offset out of bounds"},
      {"TEX0 offset at the end", with(0x10, static_cast<std::uint32_t>(good.size()), true),
       "BTX0-TEX0: missing TEX0 block magic"},
      {"block of 59 bytes", short_block, "BTX0-TEX0: missing TEX0 block magic"},
      {"no TEX0 magic", tex0_magic, "BTX0-TEX0: missing TEX0 block magic"},
      {"palette data at the block end", with(kTex0 + 0x38, static_cast<std::uint32_t>(block), true), offsets},
      {"palette dictionary cut", with(kTex0 + 0x34, static_cast<std::uint32_t>(block - 7), false), offsets},
      {"texture dictionary cut", with(kTex0 + 0x0E, static_cast<std::uint32_t>(block - 7), false), offsets},
      {"no textures", no_textures, "BTX0-TEX0: zero textures or palettes in BTX0"},
      {"no palettes", no_palettes, "BTX0-TEX0: zero textures or palettes in BTX0"},
      {"first texture entry outside the block", with(kTex0 + texture_dict + 6, 0xFFF0, false),
       "BTX0-TEX0: missing first texture entry"},
      {"texture dictionary ending the block", dictionary_at_end, "BTX0-TEX0: missing first texture entry"},
  };
  expect_failures(cases, [](const Bytes& file) { return decode_btx0_follower_sheets(file); });
}

}  // namespace
