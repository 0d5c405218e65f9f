/*
 * Gives a file descriptor one owner that can be moved but not copied, with -1 standing for no
 * file.
 */
#pragma once

#include <utility>

namespace tessarel::shell {

// An open, read-only file descriptor of the operating system, closed on destruction.
class ReadOnlyFile {
 public:
  ReadOnlyFile() = default;
  // Takes ownership of `fd`; the negative result of a failed `open` gives a closed object.
  explicit ReadOnlyFile(int fd) : fd_(fd) {}
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  ReadOnlyFile(ReadOnlyFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept {
    // On a self-move `reset` would close the descriptor being kept.
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~ReadOnlyFile() { reset(); }

  [[nodiscard]] int fd() const { return fd_; }
  [[nodiscard]] bool is_open() const { return fd_ >= 0; }
  void reset();

 private:
  int fd_ = -1;
};

}  // namespace tessarel::shell
