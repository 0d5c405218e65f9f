// libFuzzer target: NitroFS index of an arbitrary image, then every indexed
// file read as a NARC (a few members each).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "containers/nitrofs/narc_index.hpp"
#include "containers/nitrofs/nitrofs_index.hpp"
#include "containers/nitrofs/rom_image.hpp"

using tessarel::containers::nitrofs::MemoryRomImage;
using tessarel::containers::nitrofs::NarcIndex;
using tessarel::containers::nitrofs::NitroFsIndex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemoryRomImage image(std::vector<std::uint8_t>(data, data + size));
  auto index = NitroFsIndex::open(image);
  if (!index) return 0;
  for (const auto& [path, entry] : index->entries()) {
    // Every indexed file lies inside the image.
    if (entry.offset + entry.length > size) __builtin_trap();
    auto narc = NarcIndex::parse(image, entry);
    if (!narc) continue;
    const std::size_t members = std::min<std::size_t>(narc->members.size(), 8);
    for (std::size_t k = 0; k < members; ++k) (void)narc->read_member(image, k);
  }
  return 0;
}
