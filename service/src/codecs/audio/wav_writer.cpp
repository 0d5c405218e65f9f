/*
 * Builds the WAV in memory, header first and then samples. Fields are appended in file order with
 * no later patching, so both sizes are computed from the sample count up front.
 */
#include "codecs/audio/wav_writer.hpp"

#include <algorithm>
#include <limits>

#include "codecs/byte_writer.hpp"

namespace tessarel::codecs::audio {
namespace {

constexpr std::size_t kHeaderBytes = 44;

std::uint32_t saturate_u32(std::uint64_t value) {
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

std::vector<std::uint8_t> encode_pcm16_mono_wav(std::span<const std::int16_t> samples,
                                                std::uint32_t sample_rate) {
  const std::uint64_t data_bytes = static_cast<std::uint64_t>(samples.size()) * 2;
  std::vector<std::uint8_t> out;
  out.reserve(kHeaderBytes + samples.size() * 2);
  append_tag(out, "RIFF");
  // The RIFF size leaves out its own 8-byte tag and size field, hence 44 - 8 = 36: three samples
  // give 42 here and 6 in the data chunk.
  append_le32(out, saturate_u32(data_bytes + 36));
  append_tag(out, "WAVE");
  append_tag(out, "fmt ");
  append_le32(out, 16);
  append_le16(out, 1);  // PCM
  append_le16(out, 1);  // mono
  append_le32(out, sample_rate);
  // Bytes per second, widened before doubling so that high rates saturate instead of wrapping.
  append_le32(out, saturate_u32(static_cast<std::uint64_t>(sample_rate) * 2));
  append_le16(out, 2);   // block align
  append_le16(out, 16);  // bits per sample
  append_tag(out, "data");
  append_le32(out, saturate_u32(data_bytes));
  for (const std::int16_t s : samples) append_le16(out, static_cast<std::uint16_t>(s));
  return out;
}

}  // namespace tessarel::codecs::audio
