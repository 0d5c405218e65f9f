/*
 * Follows a baked cache through its life on a real temporary directory: start_cache_bake makes the
 * directory and withdraws the old lock, finish_cache_bake publishes a new one, and
 * read_valid_cache_lock returns it or answers empty. The reading tests plant a marker asset and a
 * lock by hand, spoil one thing and read again. The binary also defines its own fsync and syncfs,
 * which log into one process-wide recording so that a test can see the order of flushes around the
 * rename. That recording stays idle until a test sets its lock path, and the test has to reset it
 * afterwards.
 */
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "pipeline/cache_files.hpp"
#include "pipeline/cache_lock.hpp"
#include "pipeline/cache_paths.hpp"
#include "support/sample_records.hpp"
#include "support/special_files.hpp"
#include "support/temp_dir.hpp"

namespace {

// What the test binary's fsync and syncfs (below) were asked to flush while a
// test records them: the call and the path of the descriptor, with whether
// "cache-lock.json" existed at that moment.
struct SyncCall {
  std::string call;
  std::filesystem::path path;
  bool lock_present = false;
  friend bool operator==(const SyncCall&, const SyncCall&) = default;
};

// The mutex guards both other members, since a flush may come from another thread than the one
// that switches recording on.
struct SyncRecording {
  std::mutex mutex;
  std::optional<std::filesystem::path> lock;  // recording while set
  std::vector<SyncCall> calls;
};

// A function-local static is built on first use, so a flush made during static initialisation
// still finds it constructed.
SyncRecording& sync_recording() {
  static SyncRecording recording;
  return recording;
}

// Must run while fd is still open, because its path is looked up through the process's own
// descriptor table.
void record_sync(const char* call, int fd) {
  auto& recording = sync_recording();
  std::lock_guard guard(recording.mutex);
  if (!recording.lock) return;
  std::error_code ec;
  // The kernel gives the path with symbolic links resolved, so expected paths have to be
  // canonical. A failed lookup leaves the path empty instead of throwing into the code that asked
  // for the flush.
  const auto path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
  recording.calls.push_back({call, path, std::filesystem::exists(*recording.lock, ec)});
}

}  // namespace

// They take the place of the C library's for every caller in the test binary,
// record the call and make it.
extern "C" int fsync(int fd) {
  // Recorded before the flush, so lock_present describes the moment of the request. The raw system
  // call is needed because calling fsync by name here would recurse; it still returns -1 and sets
  // errno on failure, as callers expect.
  record_sync("fsync", fd);
  return static_cast<int>(::syscall(SYS_fsync, fd));
}
// The noexcept agrees with the C library's declaration of syncfs; fsync is declared without it.
extern "C" int syncfs(int fd) noexcept {
  record_sync("syncfs", fd);
  return static_cast<int>(::syscall(SYS_syncfs, fd));
}

namespace {

namespace fs = std::filesystem;
using namespace tessarel::pipeline;
using tessarel::testing_support::sample_manifest;
using tessarel::testing_support::finishes_within;
using tessarel::testing_support::make_fifo;
using tessarel::testing_support::make_unix_socket;
using tessarel::testing_support::TempDir;

// A file that cannot be opened reads as an empty string, so comparing with non-empty text fails
// for a missing file too.
std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces earlier content. The temporary stream closes at the end of its statement, so the text
// is in the file before the caller's next step.
void write_text(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class CacheLockTest : public testing::Test {
 protected:
  fs::path cache_dir() const { return versioned_cache_dir(root_.path()); }
  fs::path lock_path() const { return cache_dir() / "cache-lock.json"; }
  // The asset a lock needs beside it to count as valid.
  fs::path marker_path() const { return cache_dir() / "maps/kanto/general__pallet_town_bottom.webp"; }

  // A cache as a finished bake leaves it, with `manifest` as its lock.
  void bake_with(const CacheLockManifest& manifest) {
    write_text(marker_path(), "RIFF");
    write_text(lock_path(), *manifest.to_pretty_json());
  }

  // The data root, not the cache directory: starting a bake and reading the lock take this path,
  // while finish_cache_bake takes the versioned directory below it.
  TempDir root_;
};

TEST_F(CacheLockTest, VersionedDirIsPurePathArithmetic) {
  EXPECT_EQ(versioned_cache_dir("/data"), fs::path("/data/rom-cache/v1"));
  EXPECT_EQ(versioned_cache_dir(root_.path()), root_.path() / "rom-cache" / "v1");
  EXPECT_FALSE(fs::exists(root_.path() / "rom-cache"));
}

TEST_F(CacheLockTest, FinishedBakeReadsAsTheManifest) {
  bake_with(sample_manifest());
  const auto lock = read_valid_cache_lock(root_.path());
  ASSERT_TRUE(lock.has_value());
  EXPECT_EQ(*lock, sample_manifest());
}

// The change is applied to a copy of the valid sample, so a case differs from an accepted lock
// only in what it edits.
struct InvalidCase {
  std::string name;
  std::function<void(CacheLockManifest&)> change;
};

class InvalidManifestTest : public CacheLockTest, public testing::WithParamInterface<InvalidCase> {};

TEST_P(InvalidManifestTest, ReadsAsAbsent) {
  CacheLockManifest m = sample_manifest();
  GetParam().change(m);
  bake_with(m);
  EXPECT_FALSE(read_valid_cache_lock(root_.path()).has_value());
}

// The version has to match, not just be high enough: 0 and 2 are both refused. One missing slot is
// as bad as none at all. The last lambda turns the case name into the test name, so names must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    EachTestAlone, InvalidManifestTest,
    testing::Values(InvalidCase{"VersionTwo", [](CacheLockManifest& m) { m.extractorVersion = 2; }},
                    InvalidCase{"VersionZero", [](CacheLockManifest& m) { m.extractorVersion = 0; }},
                    InvalidCase{"NotReady", [](CacheLockManifest& m) { m.ready = false; }},
                    InvalidCase{"SlotFourMissing",
                                [](CacheLockManifest& m) { m.slots.erase(RomSlotId::slot4_heartgold_soulsilver); }},
                    InvalidCase{"NoSlots", [](CacheLockManifest& m) { m.slots.clear(); }}),
    [](const auto& info) { return info.param.name; });

// The same lock goes from refused to accepted without being rewritten, so validity is worked out
// afresh on each read. An empty file is enough: the marker's content is not examined.
TEST_F(CacheLockTest, MissingMarkerMakesItAbsentUntilAnyFileIsPutBack) {
  bake_with(sample_manifest());
  fs::remove(marker_path());
  EXPECT_FALSE(read_valid_cache_lock(root_.path()).has_value());
  write_text(marker_path(), "");
  EXPECT_TRUE(read_valid_cache_lock(root_.path()).has_value());
}

// The link itself exists but its target does not, so the marker check has to follow links.
TEST_F(CacheLockTest, DanglingMarkerLinkCountsAsMissing) {
  bake_with(sample_manifest());
  fs::remove(marker_path());
  fs::create_symlink(cache_dir() / "nowhere.webp", marker_path());
  EXPECT_FALSE(read_valid_cache_lock(root_.path()).has_value());
}

TEST_F(CacheLockTest, TrailingWhiteSpaceIsAcceptedOtherTrailingTextIsNot) {
  const std::string text = *sample_manifest().to_pretty_json();
  write_text(marker_path(), "");
  write_text(lock_path(), text + "\n   \t\r\n");
  EXPECT_TRUE(read_valid_cache_lock(root_.path()).has_value());
  // The length 11 is needed because the second text starts with a null byte; without it the string
  // would be empty and the lock left intact. A reader that stopped at the null would wrongly
  // accept this file.
  for (const std::string& trailing : {std::string("\n  ,"), std::string("\0garbage{{{", 11)}) {
    write_text(lock_path(), text + trailing);
    EXPECT_FALSE(read_valid_cache_lock(root_.path()).has_value()) << testing::PrintToString(trailing);
  }
}

// Opening a FIFO for reading normally blocks until a writer comes, hence the time limit. The flag
// is checked apart from the limit, so a hang and a wrong answer show up as different failures.
TEST_F(CacheLockTest, LockThatIsNotARegularFileReadsAsAbsentAtOnce) {
  write_text(marker_path(), "");
  make_fifo(lock_path());
  bool absent = false;
  EXPECT_TRUE(finishes_within([&] { absent = !read_valid_cache_lock(root_.path()).has_value(); },
                              std::chrono::seconds(5), lock_path()));
  EXPECT_TRUE(absent);
  fs::remove(lock_path());
  make_unix_socket(lock_path());
  EXPECT_FALSE(read_valid_cache_lock(root_.path()).has_value());
}

TEST_F(CacheLockTest, UnreadableOrDamagedLockReadsAsAbsent) {
  const std::string text = *sample_manifest().to_pretty_json();
  // With the marker in place, only the lock can be the reason for the refusals below.
  write_text(marker_path(), "");
  EXPECT_FALSE(read_valid_cache_lock(root_.path()).has_value());  // no lock file
  write_text(lock_path(), text.substr(0, text.size() / 2));
  EXPECT_FALSE(read_valid_cache_lock(root_.path()).has_value());
  std::string bad_utf8 = text;
  // Byte C3 opens a two-byte UTF-8 sequence, but the p after it (70 hex) is no continuation byte.
  // Three bytes replace three, so the JSON around them keeps its shape.
  bad_utf8.replace(bad_utf8.find("fp1"), 3, "f\xC3p");
  write_text(lock_path(), bad_utf8);
  EXPECT_FALSE(read_valid_cache_lock(root_.path()).has_value());
  fs::remove(lock_path());
  fs::create_directory(lock_path());
  EXPECT_FALSE(read_valid_cache_lock(root_.path()).has_value());
}

TEST_F(CacheLockTest, OversizedLockIsNotRead) {
  write_text(marker_path(), "");
  std::string text = *sample_manifest().to_pretty_json();
  // Trailing spaces are otherwise accepted, so size alone causes the refusal: the file is over the
  // limit by the length of the JSON.
  text.append(kMaxCacheLockBytes, ' ');
  write_text(lock_path(), text);
  EXPECT_FALSE(read_valid_cache_lock(root_.path()).has_value());
}

TEST_F(CacheLockTest, WriteCreatesParentsAndReusesThem) {
  const fs::path first = cache_dir() / "sprites/battle/25_front.webp";
  ASSERT_TRUE(write_file_creating_parents(first, "one").has_value());
  EXPECT_TRUE(fs::is_directory(cache_dir() / "sprites"));
  EXPECT_EQ(read_all(first), "one");
  const fs::path second = cache_dir() / "sprites/battle/25_back.webp";
  // A null byte in the middle shows that the full length is written, where C string handling would
  // stop after the first letter.
  ASSERT_TRUE(write_file_creating_parents(second, std::string("a\0b", 3)).has_value());
  EXPECT_EQ(read_all(second), std::string("a\0b", 3));
  ASSERT_TRUE(write_file_creating_parents(first, "x").has_value());
  EXPECT_EQ(read_all(first), "x");  // truncated, not appended
}

// Fails at two places: a parent that is a file stops the directory creation, and a target that is
// a directory stops the open.
TEST_F(CacheLockTest, WriteReportsTheSystemText) {
  write_text(cache_dir() / "sprites", "a file where a directory belongs");
  const auto under_file = write_file_creating_parents(cache_dir() / "sprites/battle/1.webp", "x");
  ASSERT_FALSE(under_file.has_value());
  EXPECT_EQ(under_file.error().code(), "IO");
  fs::create_directories(cache_dir() / "dir.webp");
  const auto onto_dir = write_file_creating_parents(cache_dir() / "dir.webp", "x");
  ASSERT_FALSE(onto_dir.has_value());
  EXPECT_EQ(onto_dir.error(), tessarel::RomExtractorError::io("Is a directory (os error 21)"));
}

// Dropping the lock first means that a bake broken off halfway reads as absent, even though old
// assets and the marker are still there. The fresh root shows that having no old lock is no error.
TEST_F(CacheLockTest, BakeStartCreatesTheDirectoryAndRemovesTheOldLock) {
  bake_with(sample_manifest());
  const auto dir = start_cache_bake(root_.path());
  ASSERT_TRUE(dir.has_value());
  EXPECT_EQ(*dir, cache_dir());
  EXPECT_FALSE(fs::exists(lock_path()));
  EXPECT_TRUE(fs::exists(marker_path()));  // assets stay
  EXPECT_FALSE(read_valid_cache_lock(root_.path()).has_value());

  TempDir fresh;
  ASSERT_TRUE(start_cache_bake(fresh.path()).has_value());
  EXPECT_TRUE(fs::is_directory(versioned_cache_dir(fresh.path())));
}

TEST_F(CacheLockTest, BakeStartFailsWhenTheDirectoryCannotBeMade) {
  write_text(root_.path() / "rom-cache", "not a directory");
  const auto dir = start_cache_bake(root_.path());
  ASSERT_FALSE(dir.has_value());
  EXPECT_EQ(dir.error().code(), "IO");
}

TEST_F(CacheLockTest, BakeEndWritesTheIndentedLockThroughARename) {
  ASSERT_TRUE(start_cache_bake(root_.path()).has_value());
  write_text(marker_path(), "");
  ASSERT_TRUE(finish_cache_bake(cache_dir(), sample_manifest()).has_value());
  EXPECT_EQ(read_all(lock_path()), *sample_manifest().to_pretty_json());
  EXPECT_FALSE(fs::exists(cache_dir() / "cache-lock.json.tmp"));
  // An empty optional never equals a manifest, so this also proves that the lock is valid.
  EXPECT_EQ(read_valid_cache_lock(root_.path()), sample_manifest());
}

// The order matters after a crash: a lock that reached the disk before its assets would vouch for
// files that are not there, and the rename itself lasts only once its directory is flushed.
TEST_F(CacheLockTest, BakeEndFlushesTheCacheBeforeTheRenameAndTheDirectoryAfterIt) {
  ASSERT_TRUE(start_cache_bake(root_.path()).has_value());
  write_text(marker_path(), "");
  const fs::path dir = fs::canonical(cache_dir());
  auto& recording = sync_recording();
  {
    // The guard's scope ends before the bake does its flushes, since record_sync takes the same
    // mutex and would deadlock.
    std::lock_guard guard(recording.mutex);
    recording.calls.clear();
    recording.lock = lock_path();
  }
  const auto finished = finish_cache_bake(cache_dir(), sample_manifest());
  std::vector<SyncCall> calls;
  {
    std::lock_guard guard(recording.mutex);
    // Switched off before the assertion, which returns from the test on failure and would leave
    // later tests recording.
    recording.lock.reset();
    calls = recording.calls;
  }
  ASSERT_TRUE(finished.has_value());
  // The temporary lock and the whole file system before the lock appears, the
  // directory holding the rename after.
  EXPECT_EQ(calls, (std::vector<SyncCall>{{"fsync", dir / "cache-lock.json.tmp", false},
                                          {"syncfs", dir, false},
                                          {"fsync", dir, true}}));
}

TEST_F(CacheLockTest, FailedRenameLeavesTheTemporaryManifest) {
  ASSERT_TRUE(start_cache_bake(root_.path()).has_value());
  write_text(lock_path() / "blocker", "");  // a non-empty directory cannot be replaced by a file
  const auto finished = finish_cache_bake(cache_dir(), sample_manifest());
  ASSERT_FALSE(finished.has_value());
  EXPECT_EQ(finished.error().code(), "IO");
  EXPECT_EQ(read_all(cache_dir() / "cache-lock.json.tmp"), *sample_manifest().to_pretty_json());
  EXPECT_FALSE(fs::is_regular_file(lock_path()));
}

}  // namespace
