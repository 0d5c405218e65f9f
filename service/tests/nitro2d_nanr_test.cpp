/*
 * Builds small NANR files in memory, parses them and compares the sequence summaries with expected
 * frame counts. The declared count fixes how many summaries come back, and an entry the file does
 * not fully hold counts 0 frames. Only a bad magic or a file that is too short makes parsing fail.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "containers/nitro2d/nanr.hpp"
#include "support/byte_writer.hpp"
#include "support/failure_cases.hpp"
#include "support/nitro2d_builders.hpp"

namespace {

using namespace tessarel::testing_support;
using tessarel::containers::nitro2d::NanrSequenceSummary;
using tessarel::containers::nitro2d::parse_nanr_sequences;

// A summary's index is its position, so comparing against this list also checks numbering and
// order.
std::vector<NanrSequenceSummary> summaries(const std::vector<std::uint16_t>& frame_counts) {
  std::vector<NanrSequenceSummary> out;
  for (std::size_t i = 0; i < frame_counts.size(); ++i) out.push_back({i, frame_counts[i]});
  return out;
}

struct NanrCase {
  std::string name;
  Bytes file;
  std::vector<std::uint16_t> expected;
};

TEST(NanrSequences, OneSummaryPerDeclaredSequence) {
  const std::vector<std::uint16_t> counts = {4, 6, 65535, 0};
  const Bytes full = build_nanr({.frame_counts = counts});
  // Entries are 16 bytes from 0x30 and start with a 16-bit frame count, so the second count
  // occupies 0x40 and 0x41.
  const std::size_t second_entry = 0x30 + 16;

  Bytes table_far = full;
  // Added to a base in 32 bits, this offset could wrap to the start of the file; the zeros
  // expected below rule that out.
  put_le32(table_far, 0x1C, 0xFFFFFFF0);

  const std::vector<NanrCase> cases = {
      {"all present", full, counts},
      {"table at another offset", build_nanr({.frame_counts = counts, .table_offset = 0x48}), counts},
      {"declared count beyond the entries", build_nanr({.frame_counts = {7, 2}, .declared_count = 4}), {7, 2, 0, 0}},
      {"declared count below the entries", build_nanr({.frame_counts = counts, .declared_count = 2}), {4, 6}},
      {"cut right after the second frame count", Bytes(full.begin(), full.begin() + second_entry + 2), {4, 6, 0, 0}},
      {"cut inside the second frame count", Bytes(full.begin(), full.begin() + second_entry + 1), {4, 0, 0, 0}},
      {"table far past the end", table_far, {0, 0, 0, 0}},
      {"no sequences", build_nanr({}), {}},
  };
  for (const NanrCase& c : cases) {
    auto sequences = parse_nanr_sequences(c.file);
    ASSERT_TRUE(sequences.has_value()) << c.name << ": " << sequences.error().display();
    EXPECT_EQ(*sequences, summaries(c.expected)) << c.name;
  }
}

TEST(NanrSequences, FortyBytesAreEnough) {
  Bytes file = build_nanr({.declared_count = 2});
  // Byte 40 lies before the table at 0x30, so both declared sequences get 0 frames.
  file.resize(40);
  auto sequences = parse_nanr_sequences(file);
  ASSERT_TRUE(sequences.has_value()) << sequences.error().display();
  EXPECT_EQ(*sequences, summaries({0, 0}));
}

TEST(NanrSequences, MissingMagicOrShortFileFails) {
  expect_failures(magic_failures(build_nanr({.frame_counts = {1}}), 40, "NANR: missing RNAN/KBNA magic"),
                  [](const Bytes& file) { return parse_nanr_sequences(file); });
}

}  // namespace
