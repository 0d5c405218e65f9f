// Feeds arbitrary bytes to the NANR sequence reader; sequences come out numbered
// in order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "containers/nitro2d/nanr.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto sequences =
      tessarel::containers::nitro2d::parse_nanr_sequences(tessarel::codecs::ByteSpan(data, size));
  if (!sequences) return 0;
  if (sequences->size() > 0xFFFF) std::abort();
  for (std::size_t i = 0; i < sequences->size(); ++i) {
    if ((*sequences)[i].sequenceIndex != i) std::abort();
  }
  return 0;
}
