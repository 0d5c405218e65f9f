#pragma once

#include <cstdint>
#include <vector>

#include "codecs/bytes.hpp"
#include "error/rom_extractor_error.hpp"

namespace tessarel::containers::nitro2d {

// The frames of a follower sprite side by side in one row, drawn once with the
// normal palette and once with the shiny one. Both sheets are RGBA,
// sheet_width x sheet_height pixels.
struct FollowerSheets {
  std::vector<std::uint8_t> normal;
  std::vector<std::uint8_t> shiny;
  std::uint64_t frame_count = 0;
  std::uint32_t frame_width = 0;
  std::uint32_t frame_height = 0;
  std::uint32_t sheet_width = 0;
  std::uint32_t sheet_height = 0;
  friend bool operator==(const FollowerSheets&, const FollowerSheets&) = default;
};

// Decodes every texture of a plain (not compressed) BTX0 file as one 4-bit frame
// with palette entry 0 (normal) and entry 1 (shiny; entry 0 again when the file has
// one palette). Textures whose size differs from the first, or whose pixels lie
// outside the block, leave their frame transparent.
Result<FollowerSheets> decode_btx0_follower_sheets(codecs::ByteSpan bytes);

}  // namespace tessarel::containers::nitro2d
