/*
 * Checks that a bake with many workers gives the same files, events and lock as one worker, that a
 * failure stops it at a definite place, and that a killed bake leaves no valid lock over missing
 * files. `trial_config` and `trial_images` make the input, `ImagesOnDisk` puts it into files,
 * `bake_into` runs a bake, and `read_tree` collects the result for comparison. The last two tests
 * drive `AssetWriter` directly, holding its queue back with a job that waits on a promise.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "pipeline/asset_writer.hpp"
#include "pipeline/bake_all_slots.hpp"
#include "pipeline/bake_progress.hpp"
#include "pipeline/cache_lock.hpp"
#include "pipeline/cache_paths.hpp"
#include "support/bake_slot_images.hpp"
#include "support/bakeable_ds_images.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using namespace tessarel::pipeline;
using tessarel::Result;
using tessarel::RomExtractorError;
using tessarel::shell::ReadOnlyFile;
using tessarel::testing_support::build_bakeable_black_white_image;
using tessarel::testing_support::build_bakeable_heartgold_soulsilver_image;
using tessarel::testing_support::make_slot_images;
using tessarel::testing_support::open_read_only;
using tessarel::testing_support::SlotImages;
using tessarel::testing_support::TempDir;

using FileContents = std::map<std::string, std::string>;

// Every file under `dir` by its relative path, with its bytes.
FileContents read_tree(const fs::path& dir) {
  // Keyed by relative path, so trees under different roots can be compared entry by entry;
  // directories themselves are left out.
  FileContents files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[fs::relative(entry.path(), dir).generic_string()] =
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

// A config that crosses two Black/White and two HeartGold/SoulSilver progress events.
ExtractionConfig trial_config() {
  ExtractionConfig config;
  config.firered_min_tileset_headers = 2;
  // The failure test below relies on this number: it expects the event at 50 of 120.
  config.bw_species_count = 120;
  config.hgss_species_count = 110;
  return config;
}

// The five images, with every Black/White species carrying all eight battle sheets.
SlotImages trial_images(const ExtractionConfig& config) {
  SlotImages images = make_slot_images(config, 2);
  images[RomSlotId::slot3_black_white] = build_bakeable_black_white_image({.species = config.bw_species_count});
  images[RomSlotId::slot4_heartgold_soulsilver] = build_bakeable_heartgold_soulsilver_image();
  return images;
}

// Writes each slot's image to a file in a temporary directory and hands out an opener for them.
// The opener captures `this`, so the object must outlive each bake that uses it.
class ImagesOnDisk {
 public:
  explicit ImagesOnDisk(const SlotImages& images) {
    for (const auto& [slot, bytes] : images) paths_[slot] = dir_.write_file(std::string(slot.name()) + ".rom", bytes);
  }
  [[nodiscard]] OpenSlotRom opener() const {
    // Opens the file anew on each call, so no descriptor is shared between calls.
    return [this](RomSlotId slot) -> Result<ReadOnlyFile> { return open_read_only(paths_.at(slot)); };
  }

 private:
  TempDir dir_;
  SlotMap<fs::path> paths_;
};

struct BakeOutcome {
  Result<CacheLockManifest> manifest;
  std::vector<std::string> events;  // slot, phase, units and percent of each event
};

// Runs one bake and flattens each event to a line of text, so that two runs compare as plain
// vectors. The vector has no lock: this counts on `emit` not being called by two threads at once.
BakeOutcome bake_into(const fs::path& root, const ImagesOnDisk& images, const ExtractionConfig& config,
                      unsigned workers) {
  std::vector<std::string> events;
  const EmitBakeProgress emit = [&events](const BakeProgressPayload& payload) {
    events.push_back(std::string(payload.slotId.name()) + " " + payload.phase + " " +
                     std::to_string(payload.completedUnits) + "/" + std::to_string(payload.totalUnits) + " " +
                     std::to_string(payload.overallPercent) + "%");
  };
  auto manifest = bake_all_slots(root, config, images.opener(), emit, workers);
  return {std::move(manifest), std::move(events)};
}

TEST(ParallelBake, WritesTheSameFilesEventsAndLockAsOneWorker) {
  const ExtractionConfig config = trial_config();
  const ImagesOnDisk images(trial_images(config));
  TempDir one_root;
  TempDir many_root;
  const BakeOutcome one = bake_into(one_root.path(), images, config, 1);
  // Eight workers may finish their jobs in any order, but files, events and manifest must come out
  // as if done one by one.
  const BakeOutcome many = bake_into(many_root.path(), images, config, 8);
  ASSERT_TRUE(one.manifest.has_value()) << one.manifest.error().display();
  ASSERT_TRUE(many.manifest.has_value()) << many.manifest.error().display();
  EXPECT_EQ(*many.manifest, *one.manifest);
  EXPECT_EQ(many.events, one.events);
  EXPECT_EQ(one.events.size(), 13u);  // 4 GBA, 3 battle, cries, 3 follower, Platinum, done

  const FileContents one_files = read_tree(versioned_cache_dir(one_root.path()));
  const FileContents many_files = read_tree(versioned_cache_dir(many_root.path()));
  // Keeps two nearly empty trees from passing as equal.
  EXPECT_GT(one_files.size(), 900u);
  // Equal counts, together with each path of one tree being found in the other, make the two sets
  // of paths the same.
  ASSERT_EQ(many_files.size(), one_files.size());
  for (const auto& [path, bytes] : one_files) {
    const auto found = many_files.find(path);
    ASSERT_NE(found, many_files.end()) << path;
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both files' bytes on a mismatch.
    EXPECT_TRUE(found->second == bytes) << path;
  }
}

TEST(ParallelBake, AWorkerFailureEndsTheRunWithItsErrorAndNothingAfterIt) {
  const ExtractionConfig config = trial_config();
  const ImagesOnDisk images(trial_images(config));
  TempDir root;
  const fs::path cache = versioned_cache_dir(root.path());
  // A directory where species 70's front sheet goes makes that write fail.
  fs::create_directories(cache / "sprites/battle/70_front.webp");

  const BakeOutcome outcome = bake_into(root.path(), images, config, 8);
  ASSERT_FALSE(outcome.manifest.has_value());
  EXPECT_EQ(outcome.manifest.error().code(), std::string("IO"));
  ASSERT_FALSE(outcome.events.empty());
  // Species 70 lies between two battle events, so the one at 50 is the last to go out.
  EXPECT_EQ(outcome.events.back(), "slot3_black_white 正在流式烘焙黑白战斗精灵 (#050/120) 50/120 41%");
  // The last sheet checked before the failing one must be there, although other workers were busy
  // at the time.
  EXPECT_TRUE(fs::exists(cache / "sprites/battle/69_back_shiny.webp"));
  // These come after the failing write in bake order: the next sheets of species 70, later
  // species, then later stages and the lock.
  for (const char* later : {"sprites/battle/70_front_shiny.webp", "sprites/battle/70_back.webp",
                            "sprites/battle/71_front.webp", "sprites/battle/119_front.webp",
                            "sprites/battle/oam-metadata.json", "audio/cries/1.wav", "cache-lock.json"}) {
    EXPECT_FALSE(fs::exists(cache / later)) << later;
  }
  EXPECT_FALSE(read_valid_cache_lock(root.path()).has_value());
}

// Kills a parallel bake at random moments; a valid lock must always stand over a
// complete cache. TESSAREL_KILL_TRIALS sets the number of kills (default 3;
// scripts/bake-kill-trial.sh runs a longer trial).
TEST(ParallelBake, AKilledBakeNeverLeavesAValidLockOverAnIncompleteCache) {
  ExtractionConfig config = trial_config();
  // Fewer species make each bake shorter. Reference and children share this config, so their trees
  // are comparable.
  config.bw_species_count = 60;
  config.hgss_species_count = 60;
  const ImagesOnDisk images(trial_images(config));
  TempDir reference_root;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(bake_into(reference_root.path(), images, config, 1).manifest.has_value());
  const auto full_ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  FileContents reference = read_tree(versioned_cache_dir(reference_root.path()));

  const char* setting = std::getenv("TESSAREL_KILL_TRIALS");
  // `atoi` gives 0 for text that is no number; `max` turns that, and negative values, into one
  // trial.
  const int trials = setting != nullptr ? std::max(1, std::atoi(setting)) : 3;
  // The fixed seed repeats the same random sequence, though the delays still scale with the
  // measured time.
  std::mt19937 random(20261219);
  // Delays reach a quarter past the one-worker time: for a bake of 2000 ms they run from 0 to
  // 2500, so kills can fall early, around the writing of the lock, or after the end.
  std::uniform_int_distribution<long> delay_ms(0, std::max<long>(1, full_ms + full_ms / 4));
  int with_lock = 0;
  for (int trial = 0; trial < trials; ++trial) {
    TempDir root;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // `_exit` ends the child here: it neither runs destructors on its copies of the parent's
      // objects, `root` among them, nor goes on with the parent's loop.
      const bool done = bake_into(root.path(), images, config, default_encode_workers()).manifest.has_value();
      ::_exit(done ? 0 : 1);
    }
    // A child that is already done remains a zombie until `waitpid`, so a late kill cannot reach
    // an unrelated process.
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms(random)));
    ::kill(child, SIGKILL);
    // Once this wait returns the child is gone, and the tree no longer changes while it is read.
    int status = 0;
    ::waitpid(child, &status, 0);
    // A missing or invalid lock is an allowed outcome of a kill. Only a valid one promises that
    // each reference file is present with the same bytes.
    if (!read_valid_cache_lock(root.path()).has_value()) continue;
    ++with_lock;
    const FileContents baked = read_tree(versioned_cache_dir(root.path()));
    for (const auto& [path, bytes] : reference) {
      // The lock has already been judged by `read_valid_cache_lock`.
      if (path == "cache-lock.json") continue;
      const auto found = baked.find(path);
      ASSERT_NE(found, baked.end()) << "trial " << trial << ": a valid lock over a cache without " << path;
      ASSERT_TRUE(found->second == bytes) << "trial " << trial << ": " << path << " differs under a valid lock";
    }
  }
  RecordProperty("trials", trials);
  // Counts the kills that put the claim to the test; at 0 the trials compared no files.
  RecordProperty("with_lock", with_lock);
}

}  // namespace

namespace {

// A job that waits for `gate` and fails with its error, as the digest gate of a slot does.
tessarel::pipeline::MakeFiles gate_on(std::shared_future<Result<std::string>> gate) {
  // `get` blocks the thread running the job until the promise is set. An open gate plans no files,
  // so the job serves only to hold its place in the order.
  return [gate]() -> Result<PlannedFiles> {
    if (const auto& value = gate.get(); !value) return tessarel::fail(value.error());
    return PlannedFiles{};
  };
}

TEST(AssetWriterGate, NothingBehindAGateIsWrittenOrEmittedUntilItOpens) {
  TempDir cache;
  std::vector<std::string> events;
  std::promise<Result<std::string>> digest;
  {
    // Four workers leave others free while one waits at the gate, so only the writer's ordering
    // can hold back what follows.
    AssetWriter writer(cache.path(), 4, [&events](const BakeProgressPayload& p) { events.push_back(p.phase); });
    ASSERT_TRUE(writer.write_made(gate_on(digest.get_future().share())).has_value());
    ASSERT_TRUE(writer.write_bytes("a/after.bin", {1, 2, 3}).has_value());
    ASSERT_TRUE(writer.emit(bake_progress::platinum_started()).has_value());
    // Gives the free workers time to write or emit too early, which the two checks below would
    // then catch.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(cache.path() / "a/after.bin"));
    EXPECT_TRUE(events.empty());
    // The job looks only at whether the result is an error; this text is not used.
    digest.set_value(std::string("da39a3ee5e6b4b0d3255bfef95601890afd80709"));
    ASSERT_TRUE(writer.drain().has_value());
  }
  EXPECT_TRUE(fs::exists(cache.path() / "a/after.bin"));
  EXPECT_EQ(events.size(), 1u);
}

// The failure cuts the queue at the gate: the file and the event queued before it still appear,
// those queued after it do not.
TEST(AssetWriterGate, AFailedGateIsTheFailureAndNothingBehindItHappens) {
  TempDir cache;
  std::vector<std::string> events;
  std::promise<Result<std::string>> digest;
  AssetWriter writer(cache.path(), 4, [&events](const BakeProgressPayload& p) { events.push_back(p.phase); });
  ASSERT_TRUE(writer.write_bytes("before.bin", {1}).has_value());
  ASSERT_TRUE(writer.emit(bake_progress::platinum_started()).has_value());
  ASSERT_TRUE(writer.write_made(gate_on(digest.get_future().share())).has_value());
  // Accepted, since the gate is still undecided; the failure shows only in `drain`.
  ASSERT_TRUE(writer.write_bytes("after.bin", {2}).has_value());
  ASSERT_TRUE(writer.emit(bake_progress::all_slots_finished()).has_value());
  digest.set_value(tessarel::fail(RomExtractorError::io("Input/output error (os error 5)")));
  const auto drained = writer.drain();
  ASSERT_FALSE(drained.has_value());
  // The gate's own error comes back unchanged.
  EXPECT_EQ(drained.error(), RomExtractorError::io("Input/output error (os error 5)"));
  EXPECT_TRUE(fs::exists(cache.path() / "before.bin"));
  EXPECT_FALSE(fs::exists(cache.path() / "after.bin"));
  EXPECT_EQ(events, std::vector<std::string>{bake_progress::platinum_started().phase});
  // The failure sticks: even after `drain` the writer refuses new work.
  EXPECT_FALSE(writer.write_bytes("later.bin", {3}).has_value());
}

}  // namespace
