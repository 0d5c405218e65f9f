#pragma once

// Table-driven checks of a reader's container failures.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/error_text.hpp"

namespace tessarel::testing_support {

struct FailureCase {
  std::string name;
  std::vector<std::uint8_t> file;
  std::string expected;  // "container: reason", as container_failure writes it
};

// Runs `read` on every case's file and expects it to fail with the case's text.
template <class Read>
void expect_failures(const std::vector<FailureCase>& cases, Read read) {
  for (const FailureCase& c : cases) {
    const auto result = read(c.file);
    if (result.has_value()) {
      ADD_FAILURE() << c.name << ": read succeeded";
      continue;
    }
    EXPECT_EQ(container_failure(result.error()), c.expected) << c.name;
  }
}

// The short-file and magic cases shared by the Nitro readers: `good` cut to
// `min_size - 1` bytes, and one byte of the file magic and of the block magic changed.
inline std::vector<FailureCase> magic_failures(const std::vector<std::uint8_t>& good, std::size_t min_size,
                                               const std::string& expected) {
  std::vector<std::uint8_t> file_magic = good;
  file_magic[1] ^= 0x20;
  std::vector<std::uint8_t> block_magic = good;
  block_magic[0x12] ^= 0x20;
  return {{"shorter than " + std::to_string(min_size) + " bytes",
           std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(min_size - 1)),
           expected},
          {"file magic", file_magic, expected},
          {"block magic", block_magic, expected}};
}

}  // namespace tessarel::testing_support
