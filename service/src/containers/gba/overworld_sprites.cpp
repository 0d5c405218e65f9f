/*
 * Scans a GBA image for two tables recognised by their byte patterns, one of sprite graphics
 * records and one of tagged palettes, and turns a fixed list of characters into WebP sheets. The
 * graphics table comes first because nothing can be built without it; the palettes are then read
 * once and shared by all characters. For each character the path runs from table slot to record,
 * frame table and frame pixels, with a palette chosen by the record's tag. A bad pointer costs a
 * palette, the remaining frames or one character, not the whole result.
 */
#include "containers/gba/overworld_sprites.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "codecs/pixel/pixel.hpp"
#include "containers/gba/gba_image.hpp"

namespace tessarel::containers::gba {
namespace {

namespace pixel = codecs::pixel;
using codecs::le16;
using codecs::le32;

// graphics_index is a slot number in the table of 4-byte record pointers, and name becomes the key
// in the returned map, so two characters must not share one.
struct Character {
  std::uint16_t graphics_index;
  std::string_view name;
};

constexpr std::array<Character, 11> kCharacters = {{
    {0, "player_red"},
    {7, "player_green"},
    {18, "youngster"},
    {19, "boy"},
    {20, "bug_catcher"},
    {22, "lass"},
    {58, "nurse_joy"},
    {59, "mart_clerk"},
    {65, "prof_oak"},
    {66, "rival_blue"},
    {72, "gym_leader_brock"},
}};

constexpr std::size_t kScanStart = 4096;
constexpr std::size_t kPaletteEntryBytes = 8;
constexpr std::size_t kPaletteTableEntries = 18;
constexpr std::size_t kPaletteBytes = 32;
constexpr std::size_t kGraphicsRecordBytes = 36;
constexpr std::size_t kFrameEntryBytes = 8;
constexpr std::size_t kMaxFrames = 9;
// Sheets larger than the WebP encoder takes are left out before their canvas is made.
constexpr std::size_t kMaxSheetSide = pixel::kMaxWebpSide;

using TaggedPalettes = std::map<std::uint16_t, pixel::Palette>;

const pixel::Palette kFallbackPalette = {
    {0, 0, 0, 0}, {240, 240, 240, 255}, {200, 80, 60, 255}, {60, 80, 180, 255}};

// A cheap first test of a candidate table start: the word there must be an
// image pointer, so its top byte is 0x08 or 0x09.
bool may_start_with_pointer(codecs::ByteSpan image, std::size_t at) {
  return at + 4 <= image.size() && (image[at + 3] & 0xFE) == 0x08;
}

// Matches on two of the 8-byte entries: entry 0 must hold an image pointer, tag 0x1103 and two
// zero bytes, and entry 8 must hold tag 0x1100, found at 8 * 8 + 4 = 68. The 70-byte minimum
// covers that last tag.
bool is_palette_table_at(codecs::ByteSpan image, std::size_t b) {
  return b + 70 <= image.size() && may_start_with_pointer(image, b) &&
         is_valid_image_pointer(le32(image, b), image.size()) &&
         le16(image, b + 4) == 0x1103 && image[b + 6] == 0 && image[b + 7] == 0 &&
         le16(image, b + 68) == 0x1100;
}

TaggedPalettes read_tagged_palettes(codecs::ByteSpan image) {
  TaggedPalettes palettes;
  // Also keeps the unsigned image.size() - 128 below from wrapping around on a small image.
  if (image.size() <= kScanStart + 128) return palettes;
  for (std::size_t b = kScanStart; b < image.size() - 128; b += 4) {
    if (!is_palette_table_at(image, b)) continue;
    for (std::size_t j = 0; j < kPaletteTableEntries; ++j) {
      const std::size_t entry = b + kPaletteEntryBytes * j;
      // The scan leaves more than 128 bytes after b, but 18 entries reach 8 * 17 + 6 = 142, so
      // each entry is checked before it is read.
      if (entry + 6 > image.size()) break;
      const auto at = pointed_range(le32(image, entry), kPaletteBytes, image.size());
      if (!at) continue;
      // A tag met twice keeps the later palette.
      palettes[le16(image, entry + 4)] =
          pixel::parse_bgr555_palette(image.subspan(*at, kPaletteBytes), true);
    }
    break;
  }
  return palettes;
}

// The offset of the 36-byte graphics record that `word` points to.
std::optional<std::size_t> graphics_record(codecs::ByteSpan image, std::uint32_t word) {
  return pointed_range(word, kGraphicsRecordBytes, image.size());
}

// The size 0x100 agrees with the shape: 16 x 32 pixels at 4 bits each take 256 bytes.
bool is_signature_record(codecs::ByteSpan image, std::uint32_t word, std::uint16_t tag) {
  const auto at = graphics_record(image, word);
  return at && le16(image, *at) == 0xFFFF && le16(image, *at + 2) == tag &&
         le16(image, *at + 6) == 0x100 && le16(image, *at + 8) == 16 &&
         le16(image, *at + 10) == 32;
}

// Returns the lowest 4-byte aligned offset where slots 0 and 7 both point to signature records;
// slot 7 is the word at 4 * 7 = 28. These are the slots kCharacters uses for player_red and
// player_green.
std::optional<std::size_t> find_graphics_table(codecs::ByteSpan image) {
  if (image.size() <= kScanStart + 400) return std::nullopt;
  for (std::size_t t = kScanStart; t < image.size() - 400; t += 4) {
    if (t + 32 <= image.size() && may_start_with_pointer(image, t) &&
        is_signature_record(image, le32(image, t), 0x1100) &&
        is_signature_record(image, le32(image, t + 28), 0x1110)) {
      return t;
    }
  }
  return std::nullopt;
}

// Offsets of the usable frames of a record, in order, up to the first unusable
// entry of its frame table.
std::vector<std::size_t> usable_frames(codecs::ByteSpan image, std::size_t frame_table,
                                       std::uint16_t frame_size) {
  std::vector<std::size_t> frames;
  for (std::size_t k = 0; k < kMaxFrames; ++k) {
    const std::size_t entry = frame_table + kFrameEntryBytes * k;
    // The frame count is not read from the record, so the table is taken to end where an entry's
    // size differs from the record's.
    if (entry + 6 > image.size() || le16(image, entry + 4) != frame_size) break;
    const auto at = pointed_range(le32(image, entry), frame_size, image.size());
    if (!at) break;
    frames.push_back(*at);
  }
  return frames;
}

std::optional<std::vector<std::uint8_t>> build_sheet(codecs::ByteSpan image, std::size_t table,
                                                     std::uint16_t graphics_index,
                                                     const TaggedPalettes& palettes) {
  const std::size_t slot = table + 4 * std::size_t{graphics_index};
  if (slot + 4 > image.size()) return std::nullopt;
  const auto record = graphics_record(image, le32(image, slot));
  if (!record) return std::nullopt;
  const std::uint16_t tag = le16(image, *record + 2);
  const std::uint16_t frame_size = le16(image, *record + 6);
  const std::size_t width = le16(image, *record + 8);
  const std::size_t height = le16(image, *record + 10);
  const std::uint32_t frame_table_word = le32(image, *record + 28);
  if (!is_valid_image_pointer(frame_table_word, image.size())) return std::nullopt;
  // The decoder is given the size in 8-pixel tiles, so a remainder would be lost in the divisions
  // by 8.
  if (width == 0 || width % 8 != 0 || height == 0 || height % 8 != 0) return std::nullopt;

  const auto frames = usable_frames(image, image_offset_of(frame_table_word), frame_size);
  if (frames.empty()) return std::nullopt;
  const std::size_t sheet_width = frames.size() * width;
  if (sheet_width > kMaxSheetSide || height > kMaxSheetSide) return std::nullopt;

  const auto found = palettes.find(tag);
  const pixel::Palette& palette = found != palettes.end() ? found->second : kFallbackPalette;
  std::vector<std::uint8_t> sheet(sheet_width * height * 4);
  for (std::size_t k = 0; k < frames.size(); ++k) {
    auto frame = pixel::decode_tiled_4bpp_to_rgba(image.subspan(frames[k], frame_size), width / 8,
                                                  height / 8, palette);
    if (!frame) continue;  // a frame too short for its size stays transparent
    for (std::size_t row = 0; row < height; ++row) {
      // With nine frames 16 pixels wide the sheet is 144 wide, so row 1 of frame 2 goes to byte (1
      // * 144 + 2 * 16) * 4 = 704.
      std::copy_n(frame->begin() + static_cast<std::ptrdiff_t>(row * width * 4), width * 4,
                  sheet.begin() + static_cast<std::ptrdiff_t>((row * sheet_width + k * width) * 4));
    }
  }
  auto webp = pixel::encode_rgba_to_lossless_webp(sheet, static_cast<std::uint32_t>(sheet_width),
                                                  static_cast<std::uint32_t>(height));
  if (!webp) return std::nullopt;
  return std::move(*webp);
}

}  // namespace

NamedWebpFiles extract_firered_overworld_npcs(codecs::ByteSpan image) {
  NamedWebpFiles sheets;
  if (image.size() < kScanStart) return sheets;
  const auto table = find_graphics_table(image);
  if (!table) return sheets;
  const TaggedPalettes palettes = read_tagged_palettes(image);
  for (const Character& character : kCharacters) {
    auto sheet = build_sheet(image, *table, character.graphics_index, palettes);
    if (sheet) sheets.emplace(std::string(character.name), std::move(*sheet));
  }
  return sheets;
}

}  // namespace tessarel::containers::gba
