// The bake over reference-size synthetic images: the FireRed and Emerald images
// are 16 MiB each, read from files as the command reads them. Also the FireRed
// step's pieces on the 16 MiB image: one full metatile pair and the two
// sprite-table scans.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <utility>
#include <optional>
#include <vector>

#include "containers/gba/item_icons.hpp"
#include "containers/gba/metatile_sheets.hpp"
#include "containers/gba/overworld_sprites.hpp"
#include "containers/gba/tileset_discovery.hpp"
#include "pipeline/bake_all_slots.hpp"
#include "support/bake_slot_images.hpp"
#include "support/gba_bake_images.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
namespace gba = tessarel::containers::gba;
using namespace tessarel::pipeline;
using namespace tessarel::testing_support;

const std::vector<std::uint8_t>& firered_image() {
  static const std::vector<std::uint8_t> image = make_full_size_firered_image();
  return image;
}

void BM_FireRedMetatilePair(benchmark::State& state) {
  const auto& image = firered_image();
  const auto scan = gba::discover_gba_tileset_headers(image, gba::GbaGame::FireRed, 43, true);
  if (!scan) {
    state.SkipWithError("no tile-set table");
    return;
  }
  for (auto _ : state) {
    auto sheets = gba::bake_gba_dual_layer_metatile_sheets(image, gba::GbaGame::FireRed,
                                                           scan->headers[0], scan->headers[1],
                                                           std::nullopt);
    if (!sheets) state.SkipWithError("render failed");
    benchmark::DoNotOptimize(sheets);
  }
}
BENCHMARK(BM_FireRedMetatilePair)->Unit(benchmark::kMillisecond);

// One sprite extractor over the 16 MiB image; it must find all eleven entries.
void BM_FireRedSprites(benchmark::State& state,
                       gba::NamedWebpFiles (*extract)(tessarel::codecs::ByteSpan)) {
  const auto& image = firered_image();
  for (auto _ : state) {
    auto files = extract(image);
    if (files.size() != 11) state.SkipWithError("entries missing");
    benchmark::DoNotOptimize(files);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}
BENCHMARK_CAPTURE(BM_FireRedSprites, OverworldSheets, gba::extract_firered_overworld_npcs)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FireRedSprites, ItemIcons, gba::extract_firered_phase1_item_icons)
    ->Unit(benchmark::kMillisecond);

// The five images as files in a temporary directory.
struct SlotFiles {
  TempDir dir;
  SlotMap<fs::path> paths;
  std::uint64_t gba_bytes = 0;
};

std::unique_ptr<SlotFiles> write_slot_files(const ExtractionConfig& config) {
  auto files = std::make_unique<SlotFiles>();
  SlotImages images = make_slot_images(config);
  images[RomSlotId::slot1_firered] = make_full_size_firered_image();
  images[RomSlotId::slot2_emerald] = make_full_size_emerald_image();
  files->gba_bytes =
      images[RomSlotId::slot1_firered].size() + images[RomSlotId::slot2_emerald].size();
  for (const auto& [slot, bytes] : images) {
    files->paths[slot] = files->dir.write_file(std::string(slot.name()) + ".rom", bytes);
  }
  return files;
}

tessarel::Result<CacheLockManifest> bake_files(const SlotFiles& files, const fs::path& root,
                                               const ExtractionConfig& config) {
  const OpenSlotRom open = [&files](RomSlotId slot) -> tessarel::Result<tessarel::shell::ReadOnlyFile> {
    auto file = open_read_only(files.paths.at(slot));
    if (!file.is_open()) return tessarel::fail(tessarel::RomExtractorError::io("cannot open"));
    return file;
  };
  const EmitBakeProgress emit = [](const BakeProgressPayload&) {};
  return bake_all_slots(root, config, open, emit);
}

// Resident memory of this process now, in KiB.
long current_rss_kib() {
  long pages = 0;
  long resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return -1;
  const bool read = std::fscanf(statm, "%ld %ld", &pages, &resident) == 2;
  std::fclose(statm);
  return read ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// Memory of one bake, run in a child process so that none of this process's
// earlier peaks count: the child's resident memory when it starts and its peak,
// in KiB.
struct BakeMemory {
  long at_start_kib = -1;
  long peak_kib = -1;
};

BakeMemory measure_bake_memory(const SlotFiles& files, const ExtractionConfig& config) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    malloc_trim(0);  // free heap pages inherited from the harness would hide the bake's own
    BakeMemory memory{.at_start_kib = current_rss_kib()};
    bool baked = false;
    {
      TempDir root;
      baked = bake_files(files, root.path(), config).has_value();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    memory.peak_kib = usage.ru_maxrss;
    const bool sent = write(fds[1], &memory, sizeof memory) == sizeof memory;
    _exit(baked && sent ? 0 : 1);
  }
  close(fds[1]);
  BakeMemory memory;
  const bool received = child > 0 && read(fds[0], &memory, sizeof memory) == sizeof memory;
  close(fds[0]);
  int status = 0;
  if (child > 0) waitpid(child, &status, 0);
  return received && status == 0 ? memory : BakeMemory{};
}

void BM_WholeBake(benchmark::State& state) {
  const ExtractionConfig config;
  const auto files = write_slot_files(config);
  for (auto _ : state) {
    state.PauseTiming();
    TempDir root;
    state.ResumeTiming();
    auto manifest = bake_files(*files, root.path(), config);
    if (!manifest) state.SkipWithError("bake failed");
    benchmark::DoNotOptimize(manifest);
    state.PauseTiming();  // removing the cache is not part of the bake
    fs::remove_all(root.path());
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files->gba_bytes));
  const BakeMemory memory = measure_bake_memory(*files, config);
  state.counters["rss_start_MiB"] = static_cast<double>(memory.at_start_kib) / 1024.0;
  state.counters["rss_peak_MiB"] = static_cast<double>(memory.peak_kib) / 1024.0;
}
BENCHMARK(BM_WholeBake)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
