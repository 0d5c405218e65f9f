// Writes one synthetic ROM image per slot into a directory, for the desktop
// tests: each passes verification through the real command, and the images
// carry what the bake extracts: tile sets, sprite and icon tables, battle,
// follower, icon and sound archives.
//
//   tessarel_fixture_gen OUT_DIR

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <vector>

#include "pipeline/extraction_config.hpp"
#include "support/bake_slot_images.hpp"
#include "support/bakeable_ds_images.hpp"
#include "support/gba_bake_images.hpp"

namespace {

namespace ts = tessarel::testing_support;
using tessarel::pipeline::RomSlotId;

void write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
    return 2;
  }
  try {
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    write(out / "firered.gba", ts::make_firered_bake_image(43));
    write(out / "emerald.gba", ts::make_emerald_bake_image(17));
    const tessarel::pipeline::ExtractionConfig config{};
    write(out / "black_white.nds", ts::make_ds_slot_image(RomSlotId::slot3_black_white, config));
    write(out / "heartgold_soulsilver.nds", ts::make_ds_slot_image(RomSlotId::slot4_heartgold_soulsilver, config));
    write(out / "platinum.nds", ts::build_bakeable_platinum_image({.revision = 1}));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
