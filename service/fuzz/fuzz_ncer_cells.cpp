// Feeds arbitrary bytes to the NCER cell reader; cells come out numbered in order
// and every part has a size from the shape table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "containers/nitro2d/ncer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto cells = tessarel::containers::nitro2d::parse_ncer_cells(tessarel::codecs::ByteSpan(data, size));
  if (!cells) return 0;
  for (std::size_t i = 0; i < cells->size(); ++i) {
    const auto& cell = (*cells)[i];
    if (cell.cellIndex != i) std::abort();
    for (const auto& part : cell.parts) {
      if (part.width < 8 || part.width > 64 || part.height < 8 || part.height > 64) std::abort();
      if (part.x < -256 || part.x > 255 || part.y < -128 || part.y > 127 || part.tileOffset > 0x3FF) std::abort();
    }
  }
  return 0;
}
