/*
 * Turns every write request into a numbered job, produced by worker threads and put on disk in
 * number order. The caller's thread queues work through `submit`; `work` takes a job, runs
 * `produce` without the lock and parks the result in `finished_`, from where `commit_ready` writes
 * whatever is next. One mutex guards the counters, the queues and `failure_`, and one condition
 * variable signals every change. Events run only while the caller is inside `submit`,
 * `queue_event` or `drain`, so a producer must end with `drain` to see late events and failures.
 */
#include "pipeline/asset_writer.hpp"

#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <string_view>
#include <utility>

#include "pipeline/cache_files.hpp"

namespace tessarel::pipeline {
namespace {

// Pixels of canvases queued or being encoded at once. The encoder needs several
// times a canvas's size while it works, so this bounds the bake's memory when
// large sheets (the GBA tile sheets) come in a row; small sheets never reach it.
constexpr std::size_t kCanvasBudgetBytes = 4U << 20U;

// After a canvas this large, the encoder's freed buffers are handed back to the
// system: each worker allocates from its own arena, which would otherwise keep
// the peak of the largest sheet it ever encoded.
constexpr std::size_t kTrimAfterBytes = 256U << 10U;

void release_freed_memory() {
#if defined(__GLIBC__)
  ::malloc_trim(0);
#endif
}

}  // namespace

// `hardware_concurrency` may answer 0 when the count is unknown; the clamp makes that 1, and turns
// 16 cores into 8.
unsigned default_encode_workers() {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp(cores, 1U, 8U);
}

// Zero workers count as one, giving a capacity of 2 jobs and a window of 128. The threads start in
// the body, after every member they use is initialised.
AssetWriter::AssetWriter(std::filesystem::path cache_dir, unsigned workers, EmitBakeProgress emit)
    : cache_dir_(std::move(cache_dir)),
      emit_(std::move(emit)),
      capacity_(2 * static_cast<std::size_t>(std::max(workers, 1U))),
      window_(128 * static_cast<std::size_t>(std::max(workers, 1U))) {
  const unsigned count = std::max(workers, 1U);
  workers_.reserve(count);
  for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { work(); });
}

// Abandons what is still queued: a worker finishes the job it is on, then sees `stopping_`.
// Pending events are dropped. Call `drain` first when the output matters.
AssetWriter::~AssetWriter() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  changed_.notify_all();
  workers_.clear();  // joins
}

Result<void> AssetWriter::failure_locked() const {
  if (failure_) return fail(RomExtractorError(*failure_));
  return {};
}

Result<void> AssetWriter::write_webp(std::string relative_path, codecs::pixel::RgbaImage canvas) {
  // Taken before the canvas is moved into the job, which would leave its size unspecified.
  const std::size_t bytes = canvas.pixels.size();
  return submit(
      [file = PlannedFile{std::move(relative_path), std::move(canvas)}]() mutable -> Result<PlannedFiles> {
        PlannedFiles files;
        files.push_back(std::move(file));
        return files;
      },
      bytes);
}

Result<void> AssetWriter::write_bytes(std::string relative_path, std::vector<std::uint8_t> bytes) {
  return write_made([file = PlannedFile{std::move(relative_path), std::move(bytes)}]() mutable -> Result<PlannedFiles> {
    PlannedFiles files;
    files.push_back(std::move(file));
    return files;
  });
}

Result<void> AssetWriter::write_made(MakeFiles make) { return submit(std::move(make), 0); }

Result<void> AssetWriter::submit(MakeFiles make, std::size_t canvas_bytes) {
  std::unique_lock lock(mutex_);
  for (;;) {
    emit_ready_events(lock);
    if (failure_) return failure_locked();
    // The zero case admits a canvas larger than the whole budget once nothing else is in flight;
    // without it such a canvas would wait forever. With 3 MiB in flight a 2 MiB canvas waits,
    // while a 5 MiB one enters alone and then holds back even jobs of size 0 until it is encoded.
    const bool within_budget = canvas_bytes_ == 0 || canvas_bytes_ + canvas_bytes <= kCanvasBudgetBytes;
    // Bounds the results piling up in `finished_` behind one slow job, which the queue's capacity
    // does not limit.
    const bool within_window = submitted_ - committed_ < window_;
    if (queue_.size() < capacity_ && within_budget && within_window) break;
    changed_.wait(lock);
  }
  canvas_bytes_ += canvas_bytes;
  queue_.push_back(Job{submitted_++, std::move(make), canvas_bytes});
  lock.unlock();
  changed_.notify_all();
  return {};
}

Result<void> AssetWriter::emit(BakeProgressPayload event) { return queue_event(std::move(event)); }

Result<void> AssetWriter::after_written(std::function<void()> action) { return queue_event(std::move(action)); }

Result<void> AssetWriter::queue_event(std::variant<BakeProgressPayload, std::function<void()>> event) {
  std::unique_lock lock(mutex_);
  emit_ready_events(lock);
  if (failure_) return failure_locked();
  events_.push_back(PendingEvent{submitted_, std::move(event)});
  // With no job outstanding the event goes out right here. The lock is released during emission,
  // so the failure has to be read again afterwards.
  emit_ready_events(lock);
  return failure_locked();
}

Result<void> AssetWriter::drain() {
  std::unique_lock lock(mutex_);
  for (;;) {
    emit_ready_events(lock);
    if (failure_) return failure_locked();
    if (committed_ == submitted_ && events_.empty()) return {};
    changed_.wait(lock);
  }
}

void AssetWriter::emit_ready_events(std::unique_lock<std::mutex>& lock) {
  // `committed_` stops at a failed job, so events behind it never become ready.
  while (!events_.empty() && events_.front().after_jobs <= committed_) {
    // Moved out and popped before unlocking, so the callback runs without the mutex and no nested
    // call can run the same event twice.
    auto event = std::move(events_.front().event);
    events_.pop_front();
    lock.unlock();
    if (const auto* payload = std::get_if<BakeProgressPayload>(&event)) emit_(*payload);
    else std::get<std::function<void()>>(event)();
    lock.lock();
  }
}

Result<AssetWriter::EncodedFiles> AssetWriter::produce(Job& job) const {
  auto planned = job.make();
  job.make = nullptr;  // drops what the work held (member bytes) before encoding
  if (!planned) return fail(std::move(planned.error()));
  EncodedFiles out;
  out.reserve(planned->size());
  for (PlannedFile& file : *planned) {
    std::vector<std::uint8_t> bytes;
    if (auto* canvas = std::get_if<codecs::pixel::RgbaImage>(&file.content)) {
      auto webp = codecs::pixel::encode_rgba_to_lossless_webp(canvas->pixels, canvas->width, canvas->height);
      if (!webp) return fail(std::move(webp.error()));
      bytes = std::move(*webp);
      // Frees the raw pixels before the next file of the job is encoded.
      canvas->pixels = {};
    } else {
      bytes = std::move(std::get<std::vector<std::uint8_t>>(file.content));
    }
    out.emplace_back(cache_dir_ / file.relative_path, std::move(bytes));
  }
  return out;
}

void AssetWriter::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // After a failure the workers stay asleep, leaving the queue untouched, until the destructor
    // stops them.
    changed_.wait(lock, [this] { return stopping_ || (!queue_.empty() && !failure_); });
    if (stopping_) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    changed_.notify_all();  // room in the queue

    auto files = produce(job);
    if (job.canvas_bytes >= kTrimAfterBytes) release_freed_memory();

    lock.lock();
    // Given back before the failure check, and before the job's turn to be written: the budget
    // covers raw pixels, not encoded results.
    canvas_bytes_ -= job.canvas_bytes;
    if (failure_ || stopping_) continue;
    // A failed result is parked like a good one, so the failure reported is the earliest in
    // submission order. If job 5 fails while job 3 is still encoding, 3 and 4 are written first.
    // When another worker is committing, it finds this entry on its next look, because it checks
    // `finished_` and clears `committing_` under one hold of the lock.
    finished_.emplace(job.index, std::move(files));
    // A worker never waits for its turn: whoever finishes the next job in order writes it.
    if (!committing_) commit_ready(lock);
    changed_.notify_all();
  }
}

Result<void> AssetWriter::write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::filesystem::path parent = path.parent_path();
  if (created_directories_.contains(parent.native())) return write_whole_file(path, text);
  auto written = write_file_creating_parents(path, text);
  // Remembered only after a successful write, so a parent that could not be created is tried in
  // full again.
  if (written) created_directories_.insert(parent.native());
  return written;
}

// Enters and leaves with the lock held, releasing it only around the disk writes. `committing_`
// keeps other workers out meanwhile, which also protects `created_directories_`.
void AssetWriter::commit_ready(std::unique_lock<std::mutex>& lock) {
  committing_ = true;
  for (;;) {
    if (failure_ || stopping_) break;
    const auto next = finished_.find(committed_);
    if (next == finished_.end()) break;
    Result<EncodedFiles> files = std::move(next->second);
    finished_.erase(next);
    if (!files) {
      failure_ = std::move(files.error());
      break;
    }
    lock.unlock();
    std::optional<RomExtractorError> error;
    for (const auto& [path, bytes] : *files) {
      if (auto written = write_file(path, bytes); !written) {
        error = std::move(written.error());
        break;
      }
    }
    lock.lock();
    // `committed_` is not advanced, though files of this job written before the error stay on
    // disk.
    if (error) {
      failure_ = std::move(*error);
      break;
    }
    ++committed_;
    changed_.notify_all();
  }
  if (failure_) finished_.clear();
  committing_ = false;
}

}  // namespace tessarel::pipeline
