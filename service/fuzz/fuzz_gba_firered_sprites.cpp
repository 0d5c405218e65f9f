// The FireRed overworld-sheet and item-icon extractors over arbitrary images
// (run with -max_len of 4096 or more: shorter images give nothing).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "containers/gba/item_icons.hpp"
#include "containers/gba/overworld_sprites.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const tessarel::codecs::ByteSpan image(data, size);
  const auto sheets = tessarel::containers::gba::extract_firered_overworld_npcs(image);
  const auto icons = tessarel::containers::gba::extract_firered_phase1_item_icons(image);
  if (sheets.size() > 11 || icons.size() > 11) std::abort();
  return 0;
}
