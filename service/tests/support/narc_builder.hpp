#pragma once

#include <cstdint>
#include <vector>

namespace tessarel::testing_support {

// Builds a NARC archive: header, BTAF member table, a minimal BTNF and the GMIF
// payload with every member 4-byte aligned.
//
//   auto narc = NarcBuilder().add_member(ncgr).add_member(nclr).build();
//
// Layout of the result: the member count at byte 24, member k's start and end
// (relative to the payload) at 28 + 8k and 32 + 8k, BTNF at 16 + BTAF size.
class NarcBuilder {
 public:
  NarcBuilder& add_member(std::vector<std::uint8_t> bytes);

  [[nodiscard]] std::size_t member_count() const { return members_.size(); }
  [[nodiscard]] std::vector<std::uint8_t> build() const;

 private:
  std::vector<std::vector<std::uint8_t>> members_;
};

}  // namespace tessarel::testing_support
