/*
 * Finds a table of picture and palette pointers in a cartridge image and turns chosen entries into
 * WebP icons. The table has no known address, so the scan looks for a pattern of equal and
 * different pointers and then confirms that some of them lead to LZ10 headers of plausible size.
 * For each listed item the entry's two streams are expanded, decoded as 4bpp tiles and encoded. A
 * failure drops just that icon, and the others are still built.
 */
#include "containers/gba/item_icons.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "codecs/lz/lz.hpp"
#include "codecs/pixel/pixel.hpp"
#include "containers/gba/gba_image.hpp"

namespace tessarel::containers::gba {
namespace {

namespace pixel = codecs::pixel;
using codecs::le32;

struct Item {
  std::uint16_t id;
  std::string_view name;
};

// The id is the item's index in the icon table and the name is its key in the result.
constexpr std::array<Item, 11> kItems = {{
    {1, "master_ball"},
    {2, "ultra_ball"},
    {3, "great_ball"},
    {4, "poke_ball"},
    {13, "potion"},
    {14, "antidote"},
    {18, "paralyze_heal"},
    {21, "hyper_potion"},
    {22, "super_potion"},
    {24, "revive"},
    {86, "repel"},
}};

constexpr std::size_t kScanStart = 4096;
// An entry is two little-endian 32-bit pointers, picture first and palette second.
constexpr std::size_t kEntryBytes = 8;
constexpr std::size_t kLargeIconBytes = 512;  // 4 x 4 tiles
constexpr std::size_t kSmallIconBytes = 288;  // 3 x 3 tiles

// The picture and palette words of the entries of a candidate table.
struct IconTable {
  // Reads through this view are not range-checked here; find_icon_table offers only positions with
  // more than 800 bytes left.
  codecs::ByteSpan image;
  std::size_t at;
  [[nodiscard]] std::uint32_t picture(std::size_t k) const { return le32(image, at + kEntryBytes * k); }
  [[nodiscard]] std::uint32_t palette(std::size_t k) const {
    return le32(image, at + kEntryBytes * k + 4);
  }
};

// Whether `word` points at an LZ10 stream header whose declared size is accepted.
template <class SizeTest>
bool points_at_lz10(codecs::ByteSpan image, std::uint32_t word, SizeTest accepts_size) {
  const auto at = pointed_range(word, 4, image.size());
  if (!at || image[*at] != 0x10) return false;
  // The type byte is the lowest byte of the little-endian word, so the shift leaves the 24-bit
  // size: bytes 10 20 00 00 read as 0x2010 and give 0x20, or 32.
  return accepts_size(le32(image, *at) >> 8);
}

bool is_icon_picture_size(std::uint32_t size) {
  return size == kSmallIconBytes || size == kLargeIconBytes;
}

bool is_icon_table_at(const IconTable& t) {
  // The cheapest test first: entry 4's picture must be an image pointer (tested in
  // full below), so its top byte is 0x08 or 0x09.
  if ((t.image[t.at + kEntryBytes * 4 + 3] & 0xFE) != 0x08) return false;
  // Entries 13, 21 and 22 must share one picture, 15 to 18 a second and 19 and 20 a third, with
  // all three different. Such sharing is unlikely in unrelated data.
  const std::uint32_t p13 = t.picture(13);
  const std::uint32_t p15 = t.picture(15);
  const std::uint32_t p19 = t.picture(19);
  if (p13 != t.picture(21) || p13 != t.picture(22)) return false;
  if (p15 != t.picture(16) || p15 != t.picture(17) || p15 != t.picture(18) || p15 == p13) {
    return false;
  }
  if (p19 != t.picture(20) || p19 == p13 || p19 == p15) return false;
  // Rejects runs of one repeated word, such as padding, which would satisfy equality tests alone.
  if (t.picture(0) == t.picture(1) || t.picture(1) == t.picture(2) ||
      t.picture(2) == t.picture(3) || t.picture(3) == t.picture(4) ||
      t.picture(0) == t.picture(4)) {
    return false;
  }
  // These tests follow pointers to other parts of the image, so they run last, on the few
  // candidates that pass the comparisons.
  return points_at_lz10(t.image, t.picture(4), is_icon_picture_size) &&
         points_at_lz10(t.image, t.palette(4),
                        [](std::uint32_t size) { return size >= 16 && size <= 32; }) &&
         points_at_lz10(t.image, p13, is_icon_picture_size) &&
         points_at_lz10(t.image, p15, is_icon_picture_size);
}

std::optional<std::size_t> find_icon_table(codecs::ByteSpan image) {
  // Also keeps the unsigned subtraction in the loop from wrapping on small images.
  if (image.size() <= kScanStart + 800) return std::nullopt;
  // Steps by 4 because the table holds 32-bit words, and the first match wins. The 800-byte margin
  // covers the highest entry the signature reads (22, ending at byte 184) and the highest item id
  // (86, ending at byte 696).
  for (std::size_t t = kScanStart; t < image.size() - 800; t += 4) {
    if (is_icon_table_at({image, t})) return t;
  }
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> build_icon(codecs::ByteSpan image, std::size_t table,
                                                    std::uint16_t id) {
  const std::size_t entry = table + kEntryBytes * id;
  if (entry + kEntryBytes > image.size()) return std::nullopt;
  const std::uint32_t picture_word = le32(image, entry);
  const std::uint32_t palette_word = le32(image, entry + 4);
  if (!is_valid_image_pointer(picture_word, image.size()) ||
      !is_valid_image_pointer(palette_word, image.size())) {
    return std::nullopt;
  }
  // The compressed length is not stored in the table, so the decoder gets the rest of the image
  // and stops by itself after the last token.
  auto picture = codecs::lz::decompress_lz10(image.subspan(image_offset_of(picture_word)));
  if (!picture) return std::nullopt;
  auto palette_bytes = codecs::lz::decompress_lz10(image.subspan(image_offset_of(palette_word)));
  if (!palette_bytes) return std::nullopt;
  // Colour 0 becomes transparent, which gives the icon its see-through background.
  const pixel::Palette palette = pixel::parse_bgr555_palette(*palette_bytes, true);

  std::size_t tiles = 0;
  // The expanded size decides the shape: 512 bytes or more give a 32x32 icon, 288 to 511 a 24x24
  // one. Bytes beyond the chosen tile count are ignored.
  if (picture->size() >= kLargeIconBytes) {
    tiles = 4;
  } else if (picture->size() >= kSmallIconBytes) {
    tiles = 3;
  } else {
    return std::nullopt;
  }
  auto rgba = pixel::decode_tiled_4bpp_to_rgba(*picture, tiles, tiles, palette);
  if (!rgba) return std::nullopt;
  const auto side = static_cast<std::uint32_t>(tiles * 8);
  auto webp = pixel::encode_rgba_to_lossless_webp(*rgba, side, side);
  if (!webp) return std::nullopt;
  return std::move(*webp);
}

}  // namespace

NamedWebpFiles extract_firered_phase1_item_icons(codecs::ByteSpan image) {
  NamedWebpFiles icons;
  if (image.size() < kScanStart) return icons;
  const auto table = find_icon_table(image);
  if (!table) return icons;
  for (const Item& item : kItems) {
    auto icon = build_icon(image, *table, item.id);
    if (icon) icons.emplace(std::string(item.name), std::move(*icon));
  }
  return icons;
}

}  // namespace tessarel::containers::gba
