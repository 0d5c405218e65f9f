#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tessarel::testing_support {

// One wave: its 12-byte info block fields and its sample data.
struct SwavSpec {
  std::uint8_t wave_type = 1;  // 0 PCM8, 1 PCM16, 2 IMA-ADPCM
  std::uint8_t loop_flag = 0;
  std::uint16_t sample_rate = 22050;
  std::uint16_t timer = 0;
  // In 4-byte words. Left empty, the loop covers the data: start 0 and
  // length ceil(data / 4).
  std::optional<std::uint16_t> loop_start = std::nullopt;
  std::optional<std::uint32_t> loop_length = std::nullopt;
  std::vector<std::uint8_t> data;
};

// The info block followed by the data.
std::vector<std::uint8_t> build_swav_info_block(const SwavSpec& wave);

// A complete SWAR file: 16-byte file header ("SWAR", byte order FEFF, version
// 1.0, file size, header size 16, one block), then the DATA block with its
// size, 32 reserved bytes, the wave count, one offset per wave (from the start
// of the file) and the info blocks, each 4-byte aligned.
std::vector<std::uint8_t> build_swar(std::span<const SwavSpec> waves);

// Sample data helpers.
std::vector<std::uint8_t> pcm16_data(std::span<const std::int16_t> samples);
// IMA-ADPCM data: the 4-byte header, then the codes packed low nibble first
// (an odd count leaves the last high nibble 0).
std::vector<std::uint8_t> ima_adpcm_data(std::int16_t predictor, std::uint8_t step_index,
                                         const std::vector<std::uint8_t>& codes);

// The fields of a 44-byte PCM WAV header and the samples after it.
struct ParsedWav {
  std::uint32_t riff_size = 0;
  std::uint32_t fmt_size = 0;
  std::uint16_t audio_format = 0;
  std::uint16_t channels = 0;
  std::uint32_t sample_rate = 0;
  std::uint32_t byte_rate = 0;
  std::uint16_t block_align = 0;
  std::uint16_t bits_per_sample = 0;
  std::uint32_t data_size = 0;
  std::vector<std::int16_t> samples;
};
// Nothing when the bytes are not RIFF/WAVE/"fmt "/"data" laid out as 44 bytes
// plus an even number of sample bytes.
std::optional<ParsedWav> parse_pcm16_wav(std::span<const std::uint8_t> wav);

}  // namespace tessarel::testing_support
