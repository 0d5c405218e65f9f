// libFuzzer target: the cry walk over an arbitrary sound archive held in memory.
// Cries go to one scratch cache directory that is emptied before each input.
// Invariants: a success answers no more cries than species, and exactly as many
// cry files as it answers exist afterwards.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "containers/nitrofs/rom_image.hpp"
#include "pipeline/sdat_cries.hpp"

namespace {

namespace fs = std::filesystem;

// Keeps each run short while still reaching past the first records.
constexpr std::uint16_t kSpecies = 64;

const fs::path& scratch_cache() {
  static const fs::path dir = [] {
    std::string pattern = (fs::temp_directory_path() / "tessarel-fuzz-sdat-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) __builtin_trap();
    return fs::path(pattern);
  }();
  return dir;
}

std::uint64_t files_under(const fs::path& dir) {
  std::error_code ec;
  std::uint64_t count = 0;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) ++count;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& cache = scratch_cache();
  std::error_code ec;
  fs::remove_all(cache / "audio", ec);
  tessarel::containers::nitrofs::MemoryRomImage image(std::vector<std::uint8_t>(data, data + size));
  const auto cries = tessarel::pipeline::extract_sdat_cries(image, 0, size, kSpecies, cache);
  if (!cries) return 0;
  if (*cries > kSpecies || files_under(cache / "audio" / "cries") != *cries) __builtin_trap();
  return 0;
}
