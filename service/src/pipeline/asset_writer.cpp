#include "pipeline/asset_writer.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "pipeline/cache_files.hpp"

namespace tessarel::pipeline {

unsigned default_encode_workers() {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp(cores, 1U, 8U);
}

AssetWriter::AssetWriter(std::filesystem::path cache_dir, unsigned workers, EmitBakeProgress emit)
    : cache_dir_(std::move(cache_dir)),
      emit_(std::move(emit)),
      capacity_(2 * static_cast<std::size_t>(std::max(workers, 1U))) {
  const unsigned count = std::max(workers, 1U);
  workers_.reserve(count);
  for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { work(); });
}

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
  return submit(std::move(relative_path), Content(std::move(canvas)));
}

Result<void> AssetWriter::write_bytes(std::string relative_path, std::vector<std::uint8_t> bytes) {
  return submit(std::move(relative_path), Content(std::move(bytes)));
}

Result<void> AssetWriter::submit(std::string relative_path, Content content) {
  std::unique_lock lock(mutex_);
  for (;;) {
    emit_ready_events(lock);
    if (failure_) return failure_locked();
    if (queue_.size() < capacity_) break;
    changed_.wait(lock);
  }
  queue_.push_back(Job{submitted_++, cache_dir_ / relative_path, std::move(content)});
  lock.unlock();
  changed_.notify_all();
  return {};
}

Result<void> AssetWriter::emit(BakeProgressPayload event) {
  std::unique_lock lock(mutex_);
  emit_ready_events(lock);
  if (failure_) return failure_locked();
  events_.push_back(PendingEvent{submitted_, std::move(event)});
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
    const BakeProgressPayload event = std::move(events_.front().event);
    events_.pop_front();
    lock.unlock();
    emit_(event);
    lock.lock();
  }
}

void AssetWriter::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || (!queue_.empty() && !failure_); });
    if (stopping_) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    changed_.notify_all();  // room in the queue

    std::vector<std::uint8_t> encoded;
    std::optional<RomExtractorError> error;
    if (auto* canvas = std::get_if<codecs::pixel::RgbaImage>(&job.content)) {
      auto webp = codecs::pixel::encode_rgba_to_lossless_webp(canvas->pixels, canvas->width, canvas->height);
      if (webp) encoded = std::move(*webp);
      else error = std::move(webp.error());
      canvas->pixels = {};
    }
    const std::vector<std::uint8_t>& bytes =
        std::holds_alternative<std::vector<std::uint8_t>>(job.content) ? std::get<std::vector<std::uint8_t>>(job.content)
                                                                         : encoded;

    lock.lock();
    // Files are written in submission order: wait for every earlier job.
    changed_.wait(lock, [&] { return stopping_ || failure_ || committed_ == job.index; });
    if (stopping_ || failure_) continue;
    if (!error) {
      // Only this worker may write now; the others wait for `committed_` to move.
      lock.unlock();
      const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      auto written = write_file_creating_parents(job.path, text);
      lock.lock();
      if (!written) error = std::move(written.error());
    }
    if (error) failure_ = std::move(*error);
    else ++committed_;
    lock.unlock();
    changed_.notify_all();
    lock.lock();
  }
}

}  // namespace tessarel::pipeline
