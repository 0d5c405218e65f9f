#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tessarel::codecs::audio {

// A mono 16-bit PCM WAV file: the 44-byte RIFF/fmt/data header followed by the
// samples, little-endian. Header sizes saturate at the largest 32-bit value.
std::vector<std::uint8_t> encode_pcm16_mono_wav(std::span<const std::int16_t> samples,
                                                std::uint32_t sample_rate);

}  // namespace tessarel::codecs::audio
