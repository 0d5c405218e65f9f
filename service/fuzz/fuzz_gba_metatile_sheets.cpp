// Metatile sheet rendering over arbitrary images. The first 18 bytes pick the
// game, the metatile count and two tile-set headers (offsets taken modulo the
// image length, as discovery only reports offsets inside the image); the rest is
// the image (at most 64 KiB of it). The canvases are not encoded (the encoder
// costs the same for any input of a size), and a full sheet's canvases alone
// would make every run slow, so a run draws at most 63 metatiles (the primary
// set's first rows), or with flags 8 and 128 a count reaching 1 to 64 past the
// game's primary metatiles (the secondary set's first rows).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "codecs/bytes.hpp"
#include "containers/gba/metatile_sheets.hpp"
#include "small_gba_image.hpp"

using tessarel::codecs::le32;
using tessarel::containers::gba::render_gba_dual_layer_metatile_canvases;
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
  const std::vector<std::uint8_t> bytes =
      tessarel::fuzzing::small_gba_image(data + kControlBytes, size - kControlBytes);
  const tessarel::codecs::ByteSpan image(bytes);
  const std::uint8_t flags = data[0];
  const GbaGame game = (flags & 4) ? GbaGame::Emerald : GbaGame::FireRed;
  const std::uint64_t primary_metatiles = game == GbaGame::FireRed ? 640 : 512;
  const bool secondary_rows = (flags & 0x88) == 0x88;
  const std::uint64_t count = (secondary_rows ? primary_metatiles + 1 : 0) + data[1] % 64;
  const GbaTilesetHeader primary = header_from(data + 2, flags, image.size());
  const std::optional<GbaTilesetHeader> secondary =
      (flags & 16) ? std::optional(header_from(data + 10, flags >> 5, image.size())) : std::nullopt;

  const auto canvases = render_gba_dual_layer_metatile_canvases(image, game, primary, secondary, count);
  if (canvases) {
    const std::size_t bytes = std::size_t{256} * canvases->height * 4;
    if (canvases->height == 0 || canvases->height % 16 != 0 || canvases->bottom.size() != bytes ||
        canvases->top.size() != bytes) {
      std::abort();
    }
  }
  return 0;
}
