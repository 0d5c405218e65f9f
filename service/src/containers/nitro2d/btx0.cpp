/*
 * Decodes the textures in the TEX0 block of a BTX0 file into two RGBA sheets that share their
 * pixels and differ in palette. The header leads to a texture and a palette dictionary; the
 * palettes and the size of the first texture are settled before any frame is drawn, because that
 * size fixes the sheet. Texture i goes to column i, so a skipped one leaves a gap and does not
 * shift the others. Offsets are added in 64 bits, so sums of 32-bit file values cannot wrap before
 * they are checked.
 */
#include "containers/nitro2d/btx0.hpp"

#include <algorithm>
#include <cstring>

#include "codecs/pixel/pixel.hpp"
#include "containers/nitro2d/nitro_file.hpp"

namespace tessarel::containers::nitro2d {
namespace {

using codecs::pixel::Palette;

constexpr std::size_t kMinFileSize = 80;
// Reaches the end of the last header field read, the 32-bit word at 0x38: 56 + 4 = 60.
constexpr std::size_t kMinBlockSize = 60;
constexpr std::size_t kPaletteBytes = 32;
constexpr std::size_t kPaletteColours = 16;
constexpr std::size_t kTextureEntrySize = 8;
constexpr std::size_t kPaletteEntrySize = 4;

RomExtractorError tex0_error(std::string reason) {
  return RomExtractorError::corrupt_container("BTX0-TEX0", std::move(reason));
}

bool starts_with(codecs::ByteSpan data, std::string_view magic) {
  return data.size() >= magic.size() && std::equal(magic.begin(), magic.end(), data.begin());
}

// Offset of a dictionary's first entry; the dictionary's first 8 bytes are inside the block.
std::uint64_t first_entry(codecs::ByteSpan block, std::uint64_t dictionary) {
  // The result may lie outside the block, so entries are read with the try_ functions. A stored 20
  // gives dictionary + 24.
  return dictionary + codecs::le16(block, dictionary + 6) + 4;
}

// The palette named by the entry at `entry`: 16 colours from the palette data, cut
// at the block end, or all transparent when its start lies outside the block.
Palette read_palette(codecs::ByteSpan block, std::uint64_t palette_data, std::uint64_t entry) {
  // Units are 8 bytes, so a value of 4 means byte 32, one full palette further on. An entry that
  // cannot be read counts as 0 and gives the start of the palette data.
  const auto units = codecs::try_le16(block, entry);
  const std::uint64_t start = palette_data + (units ? std::uint64_t{*units} * 8 : 0);
  if (start >= block.size()) return Palette(kPaletteColours);
  const std::uint64_t length = std::min<std::uint64_t>(kPaletteBytes, block.size() - start);
  return codecs::pixel::parse_bgr555_palette(block.subspan(start, length), true);
}

struct TextureSize {
  std::uint32_t width;
  std::uint32_t height;
  friend bool operator==(const TextureSize&, const TextureSize&) = default;
};

// Two 3-bit exponents, width at bit 20 and height at bit 23, give sides of 8 to 1024. For
// 0x01200000 both are 2, so the size is 32x32.
TextureSize texture_size(std::uint32_t param) {
  return {8u << ((param >> 20) & 7), 8u << ((param >> 23) & 7)};
}

// Copies a decoded frame into column `index` of a sheet of equally sized frames.
void place_frame(std::vector<std::uint8_t>& sheet, const std::vector<std::uint8_t>& frame, TextureSize size,
                 std::uint64_t index, std::uint64_t sheet_width) {
  const std::size_t row_bytes = std::size_t{size.width} * 4;
  for (std::size_t y = 0; y < size.height; ++y) {
    std::memcpy(sheet.data() + (y * sheet_width + index * size.width) * 4, frame.data() + y * row_bytes,
                row_bytes);
  }
}

}  // namespace

Result<FollowerSheets> decode_btx0_follower_sheets(codecs::ByteSpan bytes) {
  if (bytes.size() < kMinFileSize || !starts_with(bytes, "BTX0")) {
    return fail(RomExtractorError::corrupt_container("BTX0", "missing BTX0 header magic"));
  }
  const std::uint64_t tex0_offset = codecs::le32(bytes, 0x10);
  if (tex0_offset > bytes.size()) return fail(tex0_error("TEX0 offset out of bounds"));
  const codecs::ByteSpan block = bytes.subspan(tex0_offset);
  if (block.size() < kMinBlockSize || !starts_with(block, "TEX0")) {
    return fail(tex0_error("missing TEX0 block magic"));
  }

  const std::uint64_t size = block.size();
  const std::uint64_t texture_dict = codecs::le16(block, 0x0E);
  const std::uint64_t texture_data = codecs::le32(block, 0x14);
  const std::uint64_t palette_dict = codecs::le16(block, 0x34);
  const std::uint64_t palette_data = codecs::le32(block, 0x38);
  // The 8 bytes checked per dictionary cover its count at +1 and the offset that first_entry reads
  // at +6. texture_data is not checked here because the frame loop tests each pixel range.
  if (palette_data >= size || !fits(palette_dict, 8, size) || !fits(texture_dict, 8, size)) {
    return fail(tex0_error("invalid TEX0/PLTT offsets"));
  }
  const std::uint64_t texture_count = block[texture_dict + 1];
  const std::uint64_t palette_count = block[palette_dict + 1];
  if (texture_count == 0 || palette_count == 0) return fail(tex0_error("zero textures or palettes in BTX0"));

  const std::uint64_t normal_entry = first_entry(block, palette_dict);
  const std::uint64_t shiny_entry = palette_count == 1 ? normal_entry : normal_entry + kPaletteEntrySize;
  const Palette normal_palette = read_palette(block, palette_data, normal_entry);
  const Palette shiny_palette = read_palette(block, palette_data, shiny_entry);

  const std::uint64_t textures = first_entry(block, texture_dict);
  const auto first_param = codecs::try_le32(block, textures);
  if (!first_param) return fail(tex0_error("missing first texture entry"));
  const TextureSize frame = texture_size(*first_param);

  // At most 255 frames of at most 1024x1024 pixels; a sheet the encoder cannot take
  // is refused with its error before the canvases are allocated.
  const std::uint64_t sheet_width = texture_count * frame.width;
  // This fits hides the bounds helper of the same name, but only within the if statement; the loop
  // below calls the helper.
  if (auto fits = codecs::pixel::check_webp_dimensions(sheet_width, frame.height); !fits) {
    return fail(std::move(fits.error()));
  }
  FollowerSheets sheets;
  sheets.frame_count = texture_count;
  sheets.frame_width = frame.width;
  sheets.frame_height = frame.height;
  sheets.sheet_width = static_cast<std::uint32_t>(sheet_width);
  sheets.sheet_height = frame.height;
  const std::size_t sheet_bytes = std::size_t{sheets.sheet_width} * sheets.sheet_height * 4;
  sheets.normal.assign(sheet_bytes, 0);
  sheets.shiny.assign(sheet_bytes, 0);

  for (std::uint64_t i = 0; i < texture_count; ++i) {
    const auto param = codecs::try_le32(block, textures + i * kTextureEntrySize);
    // Later entries lie further on, so none of them can be read either.
    if (!param) break;
    if (texture_size(*param) != frame) continue;
    // The low 16 bits count 8-byte units, and two pixels share a byte, so a 32x32 frame takes 512
    // bytes.
    const std::uint64_t start = texture_data + std::uint64_t{*param & 0xFFFF} * 8;
    const std::uint64_t length = std::uint64_t{frame.width} * frame.height / 2;
    if (!fits(start, length, size)) continue;
    const codecs::ByteSpan pixels = block.subspan(start, length);
    for (auto [sheet, palette] : {std::pair{&sheets.normal, &normal_palette}, std::pair{&sheets.shiny, &shiny_palette}}) {
      auto decoded = codecs::pixel::decode_linear_4bpp_to_rgba(pixels, frame.width, frame.height, *palette);
      // Unlike a texture of another size, a decoder error ends the whole decode.
      if (!decoded) return fail(std::move(decoded.error()));
      place_frame(*sheet, *decoded, frame, i, sheets.sheet_width);
    }
  }
  return sheets;
}

}  // namespace tessarel::containers::nitro2d
