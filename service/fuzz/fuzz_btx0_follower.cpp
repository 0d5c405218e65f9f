// Feeds arbitrary bytes to the BTX0 follower decoder; both sheets must hold
// exactly sheet_width x sheet_height RGBA pixels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "containers/nitro2d/btx0.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto sheets =
      tessarel::containers::nitro2d::decode_btx0_follower_sheets(tessarel::codecs::ByteSpan(data, size));
  if (!sheets) return 0;
  const std::size_t expected = std::size_t{sheets->sheet_width} * sheets->sheet_height * 4;
  if (sheets->normal.size() != expected || sheets->shiny.size() != expected) std::abort();
  if (sheets->sheet_width != sheets->frame_count * sheets->frame_width) std::abort();
  return 0;
}
