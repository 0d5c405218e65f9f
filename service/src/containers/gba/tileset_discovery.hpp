#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codecs/bytes.hpp"
#include "containers/gba/gba_image.hpp"
#include "error/rom_extractor_error.hpp"

namespace tessarel::containers::gba {

// One tile-set record of the table, pointers converted to image offsets.
struct GbaTilesetHeader {
  std::uint32_t tiles_offset = 0;
  std::uint32_t palettes_offset = 0;
  std::uint32_t metatiles_offset = 0;
  std::uint32_t metatile_attributes_offset = 0;
  bool compressed = false;
  bool secondary = false;
  friend bool operator==(const GbaTilesetHeader&, const GbaTilesetHeader&) = default;
};

struct GbaTilesetScan {
  std::vector<GbaTilesetHeader> headers;  // 2 to 76, table order; the first is primary
  std::string anchor_fingerprint;         // 16 lower-case hex digits
};

// Finds the tile-set header table of a whole GBA image: the lowest-offset run of
// at least max(min_count, 2) valid 24-byte records (capped at 76). In strict
// mode the anchor fingerprint must equal `expected_anchor`.
Result<GbaTilesetScan> discover_gba_tileset_headers(codecs::ByteSpan image, GbaGame game,
                                                    std::uint64_t min_count, bool strict,
                                                    std::string_view expected_anchor);

// The same, comparing against the compiled anchor of `game`.
Result<GbaTilesetScan> discover_gba_tileset_headers(codecs::ByteSpan image, GbaGame game,
                                                    std::uint64_t min_count, bool strict);

}  // namespace tessarel::containers::gba
