#pragma once

#include <cstdint>
#include <vector>

#include "codecs/bytes.hpp"
#include "error/rom_extractor_error.hpp"

namespace tessarel::containers::nitro2d {

// One animation sequence of an animation bank.
struct NanrSequenceSummary {
  std::uint64_t sequenceIndex = 0;
  std::uint16_t frameCount = 0;
  friend bool operator==(const NanrSequenceSummary&, const NanrSequenceSummary&) = default;
};

// Reads the frame count of every declared sequence of an NANR animation bank
// (LZ-compressed or plain); sequences whose entry lies past the data count 0 frames.
Result<std::vector<NanrSequenceSummary>> parse_nanr_sequences(codecs::ByteSpan bytes);

}  // namespace tessarel::containers::nitro2d
