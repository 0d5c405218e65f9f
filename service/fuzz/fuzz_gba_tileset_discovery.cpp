// Tile-set discovery over arbitrary images. The first byte picks the game,
// the minimum and strict mode; the rest is the image (at most 64 KiB of it).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "containers/gba/tileset_discovery.hpp"
#include "small_gba_image.hpp"

using tessarel::containers::gba::discover_gba_tileset_headers;
using tessarel::containers::gba::GbaGame;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t control = data[0];
  const std::vector<std::uint8_t> bytes = tessarel::fuzzing::small_gba_image(data + 1, size - 1);
  const tessarel::codecs::ByteSpan image(bytes);
  const GbaGame game = (control & 1) ? GbaGame::Emerald : GbaGame::FireRed;
  const std::uint64_t min_count = (control >> 1) & 0x3F;
  const bool strict = (control & 0x80) != 0;

  const auto scan = discover_gba_tileset_headers(image, game, min_count, strict);
  if (!scan) return 0;
  const std::size_t n = scan->headers.size();
  if (n < 2 || n > 76 || n < min_count || scan->anchor_fingerprint.size() != 16 ||
      scan->headers[0].secondary) {
    std::abort();
  }
  for (const auto& h : scan->headers) {
    if (h.tiles_offset >= image.size() || h.metatiles_offset >= image.size() ||
        image.size() - h.palettes_offset < 512 ||
        image.size() - h.metatile_attributes_offset < 64) {
      std::abort();
    }
  }
  return 0;
}
