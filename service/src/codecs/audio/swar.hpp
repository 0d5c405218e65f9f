#pragma once

#include <cstdint>
#include <vector>

#include "codecs/bytes.hpp"
#include "error/rom_extractor_error.hpp"

namespace tessarel::codecs::audio {

// Decodes the first wave of a SWAR wave archive to a mono 16-bit WAV file.
// Errors are CORRUPT_CONTAINER labelled "SWAR", "SWAV" or "SWAV-ADPCM".
Result<std::vector<std::uint8_t>> decode_swar_first_wave_to_wav(ByteSpan swar);

// Decodes bytes that begin with a 12-byte wave info block and run to the end of
// that wave (PCM8, PCM16 or IMA-ADPCM) to a mono 16-bit WAV file. The wave is
// rendered once, up to the end of its loop or of the block, whichever is first.
Result<std::vector<std::uint8_t>> decode_swav_info_block_to_wav(ByteSpan block);

}  // namespace tessarel::codecs::audio
