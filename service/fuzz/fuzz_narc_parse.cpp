// libFuzzer target: a NARC archive of arbitrary bytes, parsed and read member
// by member.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "containers/nitrofs/narc_index.hpp"
#include "containers/nitrofs/rom_image.hpp"

using tessarel::containers::nitrofs::MemoryRomImage;
using tessarel::containers::nitrofs::NarcIndex;
using tessarel::containers::nitrofs::NitroFsEntry;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemoryRomImage image(std::vector<std::uint8_t>(data, data + size));
  auto narc = NarcIndex::parse(image, NitroFsEntry{0, 0, size});
  if (!narc) return 0;
  // Members whose reads would mostly allocate and fail are capped to keep runs fast.
  const std::size_t members = std::min<std::size_t>(narc->members.size(), 64);
  for (std::size_t k = 0; k <= members; ++k) {
    auto member = narc->read_member(image, k);
    if (member && member->size() != narc->members[k].end - narc->members[k].start) __builtin_trap();
  }
  return 0;
}
