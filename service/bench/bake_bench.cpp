// The bake over reference-size synthetic images, read from files as the
// command reads them: FireRed and Emerald of 16 MiB each; Black/White of
// 256 MiB with 649 battle species (front, back, shiny and female sheets) and
// 649 cries; HeartGold/SoulSilver of 128 MiB with 493 follower species;
// Platinum of 128 MiB. Beside it, measured in the same run, the encode floor:
// the time libwebp alone takes to encode the same canvases with the same
// settings. Also the FireRed step's pieces on the 16 MiB image: one full
// metatile pair and the two sprite-table scans. And the cost of the bake's seal,
// which flushes the whole cache to the disk before the lock is renamed into place.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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
#include "pipeline/cache_lock.hpp"
#include "pipeline/cache_paths.hpp"
#include "support/bakeable_ds_images.hpp"
#include "support/ds_slot_images.hpp"
#include "support/file_bytes.hpp"
#include "support/gba_bake_images.hpp"
#include "support/gba_slot_images.hpp"
#include "support/temp_dir.hpp"
#include "support/webp_decode.hpp"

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
  std::uint64_t bytes = 0;
};

// Reference cries are about 0.4 s long: 4,000 ADPCM bytes, 8,000 samples at 22,050 Hz.
constexpr std::size_t kReferenceCryAdpcmBytes = 4000;

std::unique_ptr<SlotFiles> write_slot_files() {
  auto files = std::make_unique<SlotFiles>();
  auto write = [&files](RomSlotId slot, const std::vector<std::uint8_t>& head, std::uint64_t size) {
    const fs::path path = files->dir.path() / (std::string(slot.name()) + ".rom");
    write_padded_image(path, head, size);
    files->paths[slot] = path;
    files->bytes += fs::file_size(path);
  };
  write(RomSlotId::slot1_firered, make_full_size_firered_image(), kGbaReferenceSize);
  write(RomSlotId::slot2_emerald, make_full_size_emerald_image(), kGbaReferenceSize);
  write(RomSlotId::slot3_black_white,
        build_bakeable_black_white_image({.species = 649,
                                          .sheets_of = [](std::uint16_t) { return BattleSheets::WithFemale; },
                                          .cry_adpcm_bytes = kReferenceCryAdpcmBytes}),
        kBlackWhiteReferenceSize);
  // Eight 32x32 frames per follower file.
  write(RomSlotId::slot4_heartgold_soulsilver,
        build_bakeable_heartgold_soulsilver_image({.follower_members = 846, .frames = 8, .size_code = 2}),
        kHeartGoldSoulSilverReferenceSize);
  write(RomSlotId::slot5_platinum, build_bakeable_platinum_image(), kPlatinumReferenceSize);
  malloc_trim(0);
  // The images are on disk before any bake is timed, as a user's dumps are, so the
  // bake's flush of the file system does not write them too.
  ::sync();
  return files;
}

// The bake's last step on its own: a copy of a baked cache, whose files are all
// still to be written to the disk as at the end of a bake, sealed with its lock
// (the temporary lock written and flushed, the file system flushed, the rename, the
// directory flushed). Only the seal is timed. At a real bake's end the kernel has
// already written part of the cache back, so this is the most the flush can cost.
double measure_seal_seconds(const fs::path& baked_cache, const CacheLockManifest& manifest) {
  TempDir copy_root;
  const fs::path cache = copy_root.path() / "v1";
  fs::copy(baked_cache, cache, fs::copy_options::recursive);
  fs::remove(cache / "cache-lock.json");
  const auto start = std::chrono::steady_clock::now();
  const auto sealed = finish_cache_bake(cache, manifest);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return sealed ? seconds : -1;
}

// The WebP files of a finished cache, decoded one at a time and encoded again
// with the bake's encoder; only the encoding is timed.
struct EncodeFloor {
  double seconds = 0;
  std::uint64_t files = 0;
};

EncodeFloor measure_encode_floor(const fs::path& cache) {
  EncodeFloor floor;
  for (const auto& entry : fs::recursive_directory_iterator(cache)) {
    if (entry.path().extension() != ".webp") continue;
    const auto canvas = decode_webp(read_file_bytes(entry.path()));
    if (!canvas) continue;
    const auto start = std::chrono::steady_clock::now();
    auto webp = tessarel::codecs::pixel::encode_rgba_to_lossless_webp(canvas->rgba, canvas->width, canvas->height);
    floor.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(webp);
    ++floor.files;
  }
  return floor;
}

tessarel::Result<CacheLockManifest> bake_files(const SlotFiles& files, const fs::path& root,
                                               const ExtractionConfig& config,
                                               unsigned workers = default_encode_workers()) {
  const OpenSlotRom open = [&files](RomSlotId slot) -> tessarel::Result<tessarel::shell::ReadOnlyFile> {
    auto file = open_read_only(files.paths.at(slot));
    if (!file.is_open()) return tessarel::fail(tessarel::RomExtractorError::io("cannot open"));
    return file;
  };
  const EmitBakeProgress emit = [](const BakeProgressPayload&) {};
  return bake_all_slots(root, config, open, emit, workers);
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

// One timed bake into `root`: its seconds and its manifest.
struct TimedBake {
  double seconds = 0;
  std::optional<CacheLockManifest> manifest;
};

TimedBake timed_bake(benchmark::State& state, const SlotFiles& files, const fs::path& root,
                     const ExtractionConfig& config, unsigned workers) {
  const auto start = std::chrono::steady_clock::now();
  auto manifest = bake_files(files, root, config, workers);
  TimedBake timed{std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), std::nullopt};
  if (!manifest) state.SkipWithError(manifest.error().display().c_str());
  else timed.manifest = std::move(*manifest);
  return timed;
}

// Each iteration times the parallel bake (the timed figure), then, untimed for
// the harness, a bake with one encode worker, the sequential encode floor taken
// from the canvases that bake wrote (so that all three see the same machine
// load) and the seal's flush of that cache.
void BM_WholeBake(benchmark::State& state) {
  const ExtractionConfig config;
  const auto files = write_slot_files();
  // Memory first, from a child of a process that has not baked yet, as at a user's first bake.
  const BakeMemory memory = measure_bake_memory(*files, config);
  TempDir root;
  const fs::path cache = versioned_cache_dir(root.path());
  double bake_seconds = 0;
  double single_seconds = 0;
  double seal_seconds = 0;
  EncodeFloor floor;
  for (auto _ : state) {
    bake_seconds += timed_bake(state, *files, root.path(), config, default_encode_workers()).seconds;
    state.PauseTiming();
    fs::remove_all(cache);
    const TimedBake single = timed_bake(state, *files, root.path(), config, 1);
    single_seconds += single.seconds;
    const EncodeFloor once = measure_encode_floor(cache);
    floor.seconds += once.seconds;
    floor.files = once.files;
    if (single.manifest) seal_seconds += measure_seal_seconds(cache, *single.manifest);
    fs::remove_all(cache);
    state.ResumeTiming();
  }
  const auto runs = static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * files->bytes));
  state.counters["workers"] = static_cast<double>(default_encode_workers());
  state.counters["webp_files"] = static_cast<double>(floor.files);
  state.counters["single_worker_s"] = single_seconds / runs;
  state.counters["encode_floor_s"] = floor.seconds / runs;
  state.counters["bake_per_floor"] = floor.seconds > 0 ? bake_seconds / floor.seconds : 0;
  state.counters["single_per_floor"] = floor.seconds > 0 ? single_seconds / floor.seconds : 0;
  state.counters["seal_s"] = seal_seconds / runs;
  state.counters["seal_share"] = bake_seconds > 0 ? seal_seconds / bake_seconds : 0;
  state.counters["rss_start_MiB"] = static_cast<double>(memory.at_start_kib) / 1024.0;
  state.counters["rss_peak_MiB"] = static_cast<double>(memory.peak_kib) / 1024.0;
}
BENCHMARK(BM_WholeBake)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

}  // namespace
