/*
 * Implements positioned reads over a ROM image held in a file or in memory. Seeking only stores a
 * position and does not fail; range errors appear at the next read. A successful read fills the
 * whole buffer and advances the position, and a failed one leaves the position where it was.
 */
#include "containers/nitrofs/rom_image.hpp"

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace tessarel::containers::nitrofs {
namespace {

// Call right after the failing system call, before anything else can change errno.
RomExtractorError last_os_error() {
  return RomExtractorError::from(std::error_code(errno, std::system_category()));
}

RomExtractorError short_read(std::uint64_t position, std::size_t wanted) {
  return RomExtractorError::io("unexpected end of file: wanted " + std::to_string(wanted) +
                               " bytes at offset " + std::to_string(position));
}

}  // namespace

// The buffer is allocated in full before the read, so `count` costs memory even when the image is
// too short.
Result<std::vector<std::uint8_t>> read_exact_at(RomImage& image, std::uint64_t position,
                                                std::size_t count) {
  if (auto sought = image.seek(position); !sought) return fail(std::move(sought.error()));
  std::vector<std::uint8_t> out(count);
  if (auto read = image.read_exact(out); !read) return fail(std::move(read.error()));
  return out;
}

Result<std::uint64_t> FileRomImage::length() {
  // This moves the descriptor's own offset, which does not disturb reads: pread takes its position
  // as an argument.
  const off_t end = ::lseek(file_.fd(), 0, SEEK_END);
  if (end < 0) return fail(last_os_error());
  return static_cast<std::uint64_t>(end);
}

Result<void> FileRomImage::seek(std::uint64_t position) {
  position_ = position;
  return {};
}

Result<void> FileRomImage::read_exact(std::span<std::uint8_t> out) {
  std::size_t done = 0;
  while (done < out.size()) {
    const std::uint64_t at = position_ + done;
    // A larger position would not fit off_t in the cast below, so it is reported as end of file.
    if (at > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
      return fail(short_read(position_, out.size()));
    }
    // pread may return fewer bytes than asked, so the loop continues from `done` until the buffer
    // is full.
    const ssize_t n =
        ::pread(file_.fd(), out.data() + done, out.size() - done, static_cast<off_t>(at));
    if (n < 0) {
      // A signal interrupted the call before it read anything; retry at the same place.
      if (errno == EINTR) continue;
      return fail(last_os_error());
    }
    if (n == 0) return fail(short_read(position_, out.size()));
    done += static_cast<std::size_t>(n);
  }
  position_ += done;
  return {};
}

Result<void> MemoryRomImage::seek(std::uint64_t position) {
  position_ = position;
  return {};
}

Result<void> MemoryRomImage::read_exact(std::span<std::uint8_t> out) {
  // An empty read succeeds at any position, even past the end.
  if (out.empty()) return {};
  // The first test keeps the subtraction from wrapping. With 10 bytes and position 8, a 4-byte
  // read fails because only 2 remain.
  if (position_ > bytes_.size() || bytes_.size() - position_ < out.size()) {
    return fail(short_read(position_, out.size()));
  }
  std::memcpy(out.data(), bytes_.data() + position_, out.size());
  position_ += out.size();
  return {};
}

}  // namespace tessarel::containers::nitrofs
