// Feeds arbitrary bytes to the lock manifest reader; a manifest that reads must
// survive a write and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "pipeline/records.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using tessarel::pipeline::CacheLockManifest;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto manifest = CacheLockManifest::deserialize(text);
  if (!manifest) return 0;
  const auto written = manifest->to_pretty_json();
  if (!written) std::abort();
  const auto again = CacheLockManifest::deserialize(std::string_view(*written));
  if (!again || !(*again == *manifest)) std::abort();
  return 0;
}
