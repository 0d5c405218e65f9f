#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "error/rom_extractor_error.hpp"
#include "shell/read_only_file.hpp"

namespace tessarel::containers::nitrofs {

// A read-only ROM image addressed by absolute position. Every read is preceded
// by a seek; a read that cannot deliver every requested byte is an IO error.
class RomImage {
 public:
  virtual ~RomImage() = default;

  // The image's length in bytes.
  virtual Result<std::uint64_t> length() = 0;
  // Moves the read position to `position` (which may lie past the end).
  virtual Result<void> seek(std::uint64_t position) = 0;
  // Fills `out` from the read position and advances it, or fails with IO.
  virtual Result<void> read_exact(std::span<std::uint8_t> out) = 0;
};

// Seeks to `position` and reads exactly `count` bytes into a new buffer. The
// caller bounds `count` before calling.
Result<std::vector<std::uint8_t>> read_exact_at(RomImage& image, std::uint64_t position,
                                                std::size_t count);

// An image backed by an open file, read with positional reads.
class FileRomImage final : public RomImage {
 public:
  explicit FileRomImage(shell::ReadOnlyFile file) : file_(std::move(file)) {}

  Result<std::uint64_t> length() override;
  Result<void> seek(std::uint64_t position) override;
  Result<void> read_exact(std::span<std::uint8_t> out) override;

  [[nodiscard]] const shell::ReadOnlyFile& file() const { return file_; }

 private:
  shell::ReadOnlyFile file_;
  std::uint64_t position_ = 0;
};

// An image held in memory.
class MemoryRomImage final : public RomImage {
 public:
  explicit MemoryRomImage(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

  Result<std::uint64_t> length() override { return bytes_.size(); }
  Result<void> seek(std::uint64_t position) override;
  Result<void> read_exact(std::span<std::uint8_t> out) override;

  [[nodiscard]] const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint64_t position_ = 0;
};

}  // namespace tessarel::containers::nitrofs
