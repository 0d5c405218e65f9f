#pragma once

#include <cstdint>

#include "codecs/bytes.hpp"
#include "codecs/pixel/pixel.hpp"
#include "error/rom_extractor_error.hpp"

namespace tessarel::containers::nitro2d {

// Largest canvas, in pixels, that an 8-bit NCGR may declare: one pixel per byte of
// the largest archive member (16 MiB). The 4-bit decoders are bounded by the data.
inline constexpr std::uint64_t kMaxNcgr8BitPixels = 0x1000000;

// Decodes an NCGR character file (LZ-compressed or plain) with `palette`: 8-bit or
// 4-bit pixels, linear rows or 8x8 tiles, on the header's tile grid or, when that
// is not given, a grid derived from the tile count.
Result<codecs::pixel::RgbaImage> decode_ncgr_with_palette(codecs::ByteSpan bytes,
                                                          const codecs::pixel::Palette& palette);

// Decodes a Black/White battle sprite: 144 4-bit tiles assembled into a 96x96
// image from four blocks (8x8, 4x8, 8x4 and 4x4 tiles). Files that do not have
// exactly that shape are decoded by decode_ncgr_with_palette.
Result<codecs::pixel::RgbaImage> decode_bw_battle_ncgr_with_palette(codecs::ByteSpan bytes,
                                                                    const codecs::pixel::Palette& palette);

}  // namespace tessarel::containers::nitro2d
