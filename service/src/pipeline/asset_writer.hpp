#pragma once

// The bake's file output: canvases are encoded as lossless WebP and written by
// a pool of workers, in parallel but committed strictly in submission order,
// and progress events are emitted by the run's own thread once every file
// submitted before them is written. The first failure (an encode or a write)
// ends the output: nothing later is written and no later event is emitted.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>
#include <variant>
#include <vector>

#include "codecs/pixel/pixel.hpp"
#include "error/rom_extractor_error.hpp"
#include "pipeline/bake_progress.hpp"

namespace tessarel::pipeline {

// Encode workers of a bake: the machine's cores, at most 8.
unsigned default_encode_workers();

// One file a job writes: a canvas to encode as lossless WebP, or bytes as they are.
struct PlannedFile {
  std::string relative_path;  // "/"-separated, inside the cache
  std::variant<codecs::pixel::RgbaImage, std::vector<std::uint8_t>> content;
};
using PlannedFiles = std::vector<PlannedFile>;

// Work a job does on a worker before its files are encoded: typically decoding.
// Its failure is the job's failure; an empty list writes nothing.
using MakeFiles = std::move_only_function<Result<PlannedFiles>()>;

class AssetWriter {
 public:
  // Writes below `cache_dir` with `workers` encode workers (at least one).
  AssetWriter(std::filesystem::path cache_dir, unsigned workers, EmitBakeProgress emit);
  ~AssetWriter();
  AssetWriter(const AssetWriter&) = delete;
  AssetWriter& operator=(const AssetWriter&) = delete;

  // Queues `canvas` for `relative_path` ("/"-separated); blocks while the queue
  // is full. Fails at once, with the first failure, when the output has failed.
  Result<void> write_webp(std::string relative_path, codecs::pixel::RgbaImage canvas);
  // Queues bytes written as they are.
  Result<void> write_bytes(std::string relative_path, std::vector<std::uint8_t> bytes);
  // Queues a job: `make` runs on a worker, then its files are encoded and written
  // in their order, all after the files of earlier jobs and before later ones.
  Result<void> write_made(MakeFiles make);
  // Queues an event behind everything submitted so far.
  Result<void> emit(BakeProgressPayload event);
  // Runs `action` on the run's thread, as an event would be emitted: once
  // everything submitted so far is written (never after a failure).
  Result<void> after_written(std::function<void()> action);
  // Waits until everything submitted is written and every queued event emitted;
  // the first failure when there was one.
  Result<void> drain();

 private:
  struct Job {
    std::uint64_t index;
    MakeFiles make;
    std::size_t canvas_bytes;  // pixels known at submission, counted against the budget
  };
  struct PendingEvent {
    std::uint64_t after_jobs;  // emitted once this many jobs are written
    std::variant<BakeProgressPayload, std::function<void()>> event;
  };

  using EncodedFiles = std::vector<std::pair<std::filesystem::path, std::vector<std::uint8_t>>>;

  Result<void> submit(MakeFiles make, std::size_t canvas_bytes);
  Result<void> queue_event(std::variant<BakeProgressPayload, std::function<void()>> event);
  void work();
  // Runs a job's work and encodes its files: what it writes, in order, or its failure.
  Result<EncodedFiles> produce(Job& job) const;
  // Writes the finished jobs that are next in order, one job after another,
  // until the next one is not finished; one worker at a time does this.
  void commit_ready(std::unique_lock<std::mutex>& lock);
  Result<void> write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
  // Emits the events that are ready; called on the run's thread with the lock held,
  // which it releases around each emission.
  void emit_ready_events(std::unique_lock<std::mutex>& lock);
  Result<void> failure_locked() const;

  const std::filesystem::path cache_dir_;
  const EmitBakeProgress emit_;
  const std::size_t capacity_;  // jobs queued and not yet taken
  const std::size_t window_;    // jobs submitted and not yet written

  std::mutex mutex_;
  std::condition_variable changed_;  // any change: a job queued, taken or committed, a failure, stop
  std::deque<Job> queue_;
  std::map<std::uint64_t, Result<EncodedFiles>> finished_;  // encoded, waiting for their turn
  bool committing_ = false;
  // Directories already created; only the committing worker touches it.
  std::unordered_set<std::string> created_directories_;
  std::deque<PendingEvent> events_;
  std::size_t canvas_bytes_ = 0;  // pixels of canvases queued or being encoded
  std::uint64_t submitted_ = 0;  // jobs submitted
  std::uint64_t committed_ = 0;  // jobs written, in order
  std::optional<RomExtractorError> failure_;
  bool stopping_ = false;
  std::vector<std::jthread> workers_;
};

}  // namespace tessarel::pipeline
