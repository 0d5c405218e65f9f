// Verification of reference-size images: the whole check per slot, its SHA-1
// stream alone, and `openssl dgst -sha1` on the same file for comparison. The
// images are generated once into a temporary directory and read warm from the
// page cache by every benchmark alike.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "containers/nitrofs/rom_image.hpp"
#include "pipeline/sha1_digest.hpp"
#include "pipeline/verify_rom.hpp"
#include "support/ds_slot_images.hpp"
#include "support/gba_slot_images.hpp"
#include "support/temp_dir.hpp"

// POSIX leaves it to the program to declare environ; it is passed on so that the child inherits
// this process's environment.
extern char** environ;

namespace {

namespace ts = tessarel::testing_support;
using tessarel::pipeline::RomSlotId;

// One reference-size image per slot, written on first use.
class ReferenceImages {
 public:
  static ReferenceImages& get() {
    // Built on the first call, so a run whose filter selects no benchmark here writes no images.
    // The object then lives until the process exits, and the paths handed out by reference stay
    // valid.
    static ReferenceImages images;
    return images;
  }
  const std::filesystem::path& path(RomSlotId slot) const { return paths_.at(slot); }

 private:
  // Writes all five images whichever slot is asked for first, so the first benchmark to run pays
  // for them in its setup, before its timed loop.
  ReferenceImages() {
    write(RomSlotId::slot1_firered, "firered.gba", ts::build_clean_firered_image(), ts::kGbaReferenceSize);
    write(RomSlotId::slot2_emerald, "emerald.gba", ts::build_clean_emerald_image(), ts::kGbaReferenceSize);
    write(RomSlotId::slot3_black_white, "black_white.nds", ts::build_black_white_image(),
          ts::kBlackWhiteReferenceSize);
    write(RomSlotId::slot4_heartgold_soulsilver, "heartgold_soulsilver.nds",
          ts::build_heartgold_soulsilver_image(), ts::kHeartGoldSoulSilverReferenceSize);
    write(RomSlotId::slot5_platinum, "platinum.nds", ts::build_platinum_image(), ts::kPlatinumReferenceSize);
  }
  void write(RomSlotId slot, const char* name, const std::vector<std::uint8_t>& head, std::uint64_t size) {
    const auto file = dir_.path() / name;
    ts::write_padded_image(file, head, size);
    paths_.emplace(slot, file);
  }

  // Declared before paths_ and therefore constructed before the constructor body, which needs the
  // directory to write into.
  ts::TempDir dir_;
  std::map<RomSlotId, std::filesystem::path> paths_;
};

std::uint64_t size_of(const std::filesystem::path& path) { return std::filesystem::file_size(path); }

// The argument is cast unchecked, so it must be a slot value from 0 up to kCount - 1, as AllSlots
// registers.
RomSlotId slot_of(const benchmark::State& state) { return static_cast<RomSlotId::Value>(state.range(0)); }

void set_label_and_bytes(benchmark::State& state, std::uint64_t bytes) {
  state.SetLabel(std::string(slot_of(state).name()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_VerifyRomSlot(benchmark::State& state) {
  const RomSlotId slot = slot_of(state);
  const auto& path = ReferenceImages::get().path(slot);
  for (auto _ : state) {
    // Opened inside the loop, so each iteration checks a fresh image object and the cost of
    // opening the file is included.
    tessarel::containers::nitrofs::FileRomImage image(ts::open_read_only(path));
    auto record = tessarel::pipeline::verify_rom_slot(slot, image, tessarel::pipeline::kVerifyCommandConfig);
    if (!record) {
      state.SkipWithError(record.error().display().c_str());
      // Marking the run as skipped does not leave a range-for loop by itself, so the function
      // returns, and no throughput is set for a failed run.
      return;
    }
    benchmark::DoNotOptimize(record);
  }
  set_label_and_bytes(state, size_of(path));
}

void BM_Sha1OfFile(benchmark::State& state) {
  const auto& path = ReferenceImages::get().path(slot_of(state));
  // Opened once, outside the timing. The same descriptor serves each iteration, so the hashing
  // must not depend on the file offset left by the one before.
  const auto file = ts::open_read_only(path);
  for (auto _ : state) {
    auto digest = tessarel::pipeline::sha1_hex_of_file(file.fd());
    if (!digest) {
      state.SkipWithError(digest.error().display().c_str());
      return;
    }
    benchmark::DoNotOptimize(digest);
  }
  set_label_and_bytes(state, size_of(path));
}

// The command-line tool on the same file, output discarded; includes starting the process.
void BM_OpensslDgstSha1(benchmark::State& state) {
  const std::string path = ReferenceImages::get().path(slot_of(state)).string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Redirects only descriptor 1; error messages from the tool still reach the terminal.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = {"openssl", "dgst", "-sha1", path};
  std::vector<char*> argv;
  // The pointers refer to the strings in args, so args must not be changed or destroyed while argv
  // is in use. posix_spawnp also needs the closing null pointer.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto _ : state) {
    pid_t pid = 0;
    int status = 0;
    // The tests rely on short-circuit order: pid is valid only after a successful spawn, status
    // only after waitpid returns that pid, and the exit code only if the child exited normally.
    // posix_spawnp reports failure by returning an error number, hence the comparison with 0.
    if (posix_spawnp(&pid, "openssl", &actions, nullptr, argv.data(), environ) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("openssl dgst -sha1 failed");
      // Breaks instead of returning so that the file actions are still destroyed below.
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  set_label_and_bytes(state, size_of(path));
}

void AllSlots(benchmark::internal::Benchmark* b) {
  for (int slot = 0; slot < static_cast<int>(RomSlotId::kCount); ++slot) b->Arg(slot);
  // Wall time is needed for the openssl case: the work is done in a child while this process
  // sleeps in waitpid, so its own CPU time would show almost nothing. The other two use it as
  // well, which keeps the three figures comparable.
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_VerifyRomSlot)->Apply(AllSlots);
BENCHMARK(BM_Sha1OfFile)->Apply(AllSlots);
BENCHMARK(BM_OpensslDgstSha1)->Apply(AllSlots);

}  // namespace
