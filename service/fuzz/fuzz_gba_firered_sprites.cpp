// The FireRed overworld-sheet and item-icon extractors over arbitrary images.
// Both scan from image offset 4096 on, so the input follows 4096 zero bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "containers/gba/item_icons.hpp"
#include "containers/gba/overworld_sprites.hpp"
#include "small_gba_image.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kScanStart = 4096;
  const std::vector<std::uint8_t> bytes = tessarel::fuzzing::small_gba_image(data, size, kScanStart);
  const tessarel::codecs::ByteSpan image(bytes);
  const auto sheets = tessarel::containers::gba::extract_firered_overworld_npcs(image);
  const auto icons = tessarel::containers::gba::extract_firered_phase1_item_icons(image);
  if (sheets.size() > 11 || icons.size() > 11) std::abort();
  return 0;
}
