// Metatile sheets over arbitrary images. The first 18 bytes pick the game, the
// override and two tile-set headers (offsets taken modulo the image length, as
// discovery only reports offsets inside the image); the rest is the image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "codecs/bytes.hpp"
#include "containers/gba/metatile_sheets.hpp"

using tessarel::codecs::le32;
using tessarel::containers::gba::bake_gba_dual_layer_metatile_sheets;
using tessarel::containers::gba::GbaGame;
using tessarel::containers::gba::GbaTilesetHeader;

namespace {

constexpr std::size_t kControlBytes = 18;

GbaTilesetHeader header_from(const std::uint8_t* control, std::uint8_t flags, std::size_t length) {
  const tessarel::codecs::ByteSpan words(control, 8);
  const auto offset = [&](std::size_t at) {
    return static_cast<std::uint32_t>(le32(words, at) % length);
  };
  return {.tiles_offset = offset(0),
          .palettes_offset = offset(4),
          .metatiles_offset = static_cast<std::uint32_t>((le32(words, 0) >> 8) % length),
          .metatile_attributes_offset = static_cast<std::uint32_t>((le32(words, 4) >> 8) % length),
          .compressed = (flags & 1) != 0,
          .secondary = (flags & 2) != 0};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size <= kControlBytes) return 0;
  const tessarel::codecs::ByteSpan image(data + kControlBytes, size - kControlBytes);
  const std::uint8_t flags = data[0];
  const GbaGame game = (flags & 4) ? GbaGame::Emerald : GbaGame::FireRed;
  const std::optional<std::uint64_t> override =
      (flags & 8) ? std::optional<std::uint64_t>(data[1] % 64) : std::nullopt;
  const GbaTilesetHeader primary = header_from(data + 2, flags, image.size());
  const std::optional<GbaTilesetHeader> secondary =
      (flags & 16) ? std::optional(header_from(data + 10, flags >> 5, image.size())) : std::nullopt;

  const auto sheets = bake_gba_dual_layer_metatile_sheets(image, game, primary, secondary, override);
  if (sheets && (sheets->bottom_webp.size() < 12 || sheets->top_webp.size() < 12)) std::abort();
  return 0;
}
