#pragma once

#include <cstdint>
#include <vector>

#include "codecs/bytes.hpp"

namespace tessarel::codecs::audio {

// IMA-ADPCM as stored in a wave: bytes 0-1 the initial predictor (signed 16-bit
// little-endian), byte 2 the initial step index, byte 3 unused, then two 4-bit
// codes per byte, low nibble first. The first sample is the initial predictor,
// so n bytes give 1 + 2 * (n - 4) samples. Requires at least 4 bytes.
std::vector<std::int16_t> decode_ima_adpcm(ByteSpan data);

}  // namespace tessarel::codecs::audio
