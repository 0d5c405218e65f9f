#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "containers/nitrofs/nitrofs_index.hpp"
#include "containers/nitrofs/rom_image.hpp"
#include "error/rom_extractor_error.hpp"

namespace tessarel::containers::nitrofs {

inline constexpr std::uint64_t kNarcMinLength = 44;
inline constexpr std::uint32_t kNarcMaxMembers = 100000;
inline constexpr std::uint64_t kNarcMaxMemberSize = 0x1000000;
// Members may end this many bytes past the declared payload size.
inline constexpr std::uint64_t kNarcMemberEndTolerance = 16;

// One member's byte range, relative to the payload start; `end` is exclusive.
struct NarcMember {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  friend bool operator==(const NarcMember&, const NarcMember&) = default;
};

// A NARC archive inside a ROM image: its member table and where its payload is.
// Members are read one at a time on demand.
struct NarcIndex {
  std::vector<NarcMember> members;
  std::uint64_t payload_offset = 0;  // absolute image position of the first payload byte
  std::uint64_t payload_size = 0;

  // Parses the archive stored at `entry` in `image`.
  static Result<NarcIndex> parse(RomImage& image, const NitroFsEntry& entry);

  // Reads member `index` into a new buffer (empty for an empty member).
  [[nodiscard]] Result<std::vector<std::uint8_t>> read_member(RomImage& image,
                                                              std::size_t index) const;
};

}  // namespace tessarel::containers::nitrofs
