/*
 * Locates the first wave in a SWAR archive and converts it to a WAV file. The archive entry point
 * checks the header, works out where the first wave ends and passes that slice to the info block
 * decoder, which can also be called directly. That decoder picks a sample format from the first
 * byte, gathers 16-bit samples and hands them to the WAV writer.
 */
#include "codecs/audio/swar.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "codecs/audio/ima_adpcm.hpp"
#include "codecs/audio/wav_writer.hpp"

namespace tessarel::codecs::audio {
namespace {

constexpr std::size_t kSwarMinBytes = 64;
constexpr std::size_t kDataMagicAt = 16;
constexpr std::size_t kWaveCountAt = 56;
constexpr std::size_t kFirstOffsetAt = 60;
constexpr std::size_t kSecondOffsetAt = 64;
constexpr std::size_t kInfoBytes = 12;
constexpr std::size_t kAdpcmHeaderBytes = 4;
constexpr std::uint32_t kDefaultSampleRate = 10512;

enum WaveType : std::uint8_t { kPcm8 = 0, kPcm16 = 1, kImaAdpcm = 2 };

// Does no bounds check: the caller must ensure that the magic fits at this offset.
bool has_magic(ByteSpan bytes, std::size_t at, std::string_view magic) {
  return std::equal(magic.begin(), magic.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// Moves each signed 8-bit sample into the high byte: 0x7F becomes 32512 and 0x80 becomes -32768.
std::vector<std::int16_t> decode_pcm8(ByteSpan data) {
  std::vector<std::int16_t> samples;
  samples.reserve(data.size());
  for (const std::uint8_t b : data) samples.push_back(static_cast<std::int16_t>(b << 8));
  return samples;
}

std::vector<std::int16_t> decode_pcm16(ByteSpan data) {
  std::vector<std::int16_t> samples;
  samples.reserve(data.size() / 2);
  // A trailing odd byte is dropped.
  for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
    samples.push_back(static_cast<std::int16_t>(le16(data, i)));
  }
  return samples;
}

}  // namespace

Result<std::vector<std::uint8_t>> decode_swar_first_wave_to_wav(ByteSpan swar) {
  // The size test must come first, as it keeps the magic checks and the reads at 56 and 60 in
  // range.
  if (swar.size() < kSwarMinBytes || !has_magic(swar, 0, "SWAR") ||
      !has_magic(swar, kDataMagicAt, "DATA")) {
    return fail(RomExtractorError::corrupt_container("SWAR", "invalid SWAR/DATA header"));
  }
  const std::uint32_t count = le32(swar, kWaveCountAt);
  if (count == 0) {
    return fail(RomExtractorError::corrupt_container("SWAR", "SWAR contains zero SWAV entries"));
  }
  const std::size_t start = le32(swar, kFirstOffsetAt);
  std::size_t end = swar.size();
  // The second wave's offset marks the end of the first. A lone wave runs to the end of the
  // archive.
  if (count != 1 && swar.size() >= kSecondOffsetAt + 4) {
    end = std::min<std::size_t>(le32(swar, kSecondOffsetAt), swar.size());
  }
  if (start >= swar.size() || start >= end) {
    return fail(RomExtractorError::corrupt_container(
        "SWAR", "invalid SWAV0 offset " + std::to_string(start) + ".." + std::to_string(end)));
  }
  return decode_swav_info_block_to_wav(swar.subspan(start, end - start));
}

Result<std::vector<std::uint8_t>> decode_swav_info_block_to_wav(ByteSpan block) {
  if (block.size() < kInfoBytes) {
    return fail(RomExtractorError::corrupt_container(
        "SWAV", "SWAV block shorter than 12-byte SWAVInfo header"));
  }
  const std::uint8_t wave_type = block[0];
  const std::uint16_t header_rate = le16(block, 2);
  const std::uint64_t loop_start = le16(block, 6);
  const std::uint64_t loop_length = le32(block, 8);
  // Loop fields count 4-byte words, so start 1 and length 2 end the data at 3 * 4 + 12 = 24. The
  // 64-bit sum cannot overflow, and since the block holds at least 12 bytes, the subtraction below
  // cannot wrap.
  const std::uint64_t data_end =
      std::min<std::uint64_t>((loop_start + loop_length) * 4 + kInfoBytes, block.size());
  const ByteSpan data = block.subspan(kInfoBytes, static_cast<std::size_t>(data_end) - kInfoBytes);

  std::vector<std::int16_t> samples;
  switch (wave_type) {
    case kPcm8:
      samples = decode_pcm8(data);
      break;
    case kPcm16:
      samples = decode_pcm16(data);
      break;
    case kImaAdpcm:
      // decode_ima_adpcm relies on this check.
      if (data.size() < kAdpcmHeaderBytes) {
        return fail(RomExtractorError::corrupt_container(
            "SWAV-ADPCM", "ADPCM payload missing 4-byte predictor header"));
      }
      samples = decode_ima_adpcm(data);
      break;
    default:
      return fail(RomExtractorError::corrupt_container(
          "SWAV", "unsupported NDS SWAV waveType " + std::to_string(wave_type)));
  }
  const std::uint32_t rate = header_rate == 0 ? kDefaultSampleRate : header_rate;
  return encode_pcm16_mono_wav(samples, rate);
}

}  // namespace tessarel::codecs::audio
