/*
 * Builds wave archives byte by byte and reads simple WAV files back into fields and samples, so
 * tests can produce input and check converted output. Sample helpers encode the data of a wave,
 * the info block builder puts 12 bytes of fields before it, and the archive builder lays the
 * blocks out behind an offset table. Sizes and offsets are first written as zero and patched once
 * the real positions are known.
 */
#include "support/swar_builder.hpp"

#include <algorithm>
#include <string_view>

#include "codecs/byte_writer.hpp"
#include "codecs/bytes.hpp"

namespace tessarel::testing_support {
namespace {

using codecs::append_le16;
using codecs::append_le32;
using codecs::append_tag;

// Overwrites four bytes already present, low byte first; `at + 4` must not pass the end of the
// buffer.
void set_u32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

std::vector<std::uint8_t> build_swav_info_block(const SwavSpec& wave) {
  std::vector<std::uint8_t> out;
  out.push_back(wave.wave_type);
  out.push_back(wave.loop_flag);
  append_le16(out, wave.sample_rate);
  append_le16(out, wave.timer);
  append_le16(out, wave.loop_start.value_or(0));
  // Rounds up to whole words: 5 data bytes give (5 + 3) / 4 = 2. The default ignores loop_start,
  // so a test that sets a start usually sets the length too.
  append_le32(out,
              wave.loop_length.value_or(static_cast<std::uint32_t>((wave.data.size() + 3) / 4)));
  out.insert(out.end(), wave.data.begin(), wave.data.end());
  return out;
}

std::vector<std::uint8_t> build_swar(std::span<const SwavSpec> waves) {
  std::vector<std::uint8_t> out;
  append_tag(out, "SWAR");
  append_le16(out, 0xFEFF);
  append_le16(out, 0x0100);
  append_le32(out, 0);  // file size, set below
  append_le16(out, 16);
  append_le16(out, 1);
  append_tag(out, "DATA");
  append_le32(out, 0);  // block size, set below
  out.resize(out.size() + 32, 0);
  append_le32(out, static_cast<std::uint32_t>(waves.size()));
  const std::size_t offsets_at = out.size();
  // The whole table is reserved before any block is added, so the blocks land after it and the
  // offsets can be filled in later.
  out.resize(out.size() + 4 * waves.size(), 0);
  for (std::size_t i = 0; i < waves.size(); ++i) {
    // Aligns the start of the block. With two waves the first starts at 68; given 5 data bytes it
    // ends at 85, and the second starts at 88.
    out.resize((out.size() + 3) / 4 * 4, 0);
    set_u32(out, offsets_at + 4 * i, static_cast<std::uint32_t>(out.size()));
    const auto block = build_swav_info_block(waves[i]);
    out.insert(out.end(), block.begin(), block.end());
  }
  set_u32(out, 8, static_cast<std::uint32_t>(out.size()));
  // The block size leaves out the 16-byte file header: one wave without data makes a 76-byte file
  // and a 60-byte block.
  set_u32(out, 20, static_cast<std::uint32_t>(out.size() - 16));
  return out;
}

std::vector<std::uint8_t> pcm16_data(std::span<const std::int16_t> samples) {
  std::vector<std::uint8_t> out;
  // The cast keeps the two's complement bits, so -2 is stored as FE FF.
  for (const std::int16_t s : samples) append_le16(out, static_cast<std::uint16_t>(s));
  return out;
}

std::vector<std::uint8_t> ima_adpcm_data(std::int16_t predictor, std::uint8_t step_index,
                                         const std::vector<std::uint8_t>& codes) {
  std::vector<std::uint8_t> out;
  append_le16(out, static_cast<std::uint16_t>(predictor));
  out.push_back(step_index);
  out.push_back(0);
  for (std::size_t i = 0; i < codes.size(); i += 2) {
    // Codes 1, 2, 3 become the bytes 0x21 and 0x03.
    const std::uint8_t high = i + 1 < codes.size() ? codes[i + 1] : 0;
    out.push_back(static_cast<std::uint8_t>((codes[i] & 0x0F) | (high << 4)));
  }
  return out;
}

std::optional<ParsedWav> parse_pcm16_wav(std::span<const std::uint8_t> wav) {
  using codecs::le16;
  using codecs::le32;
  const auto tag_at = [&](std::size_t at, std::string_view tag) {
    return std::equal(tag.begin(), tag.end(), wav.begin() + static_cast<std::ptrdiff_t>(at));
  };
  // The length test comes first because tag_at does no bounds check; the even remainder lets the
  // sample loop read whole pairs.
  if (wav.size() < 44 || (wav.size() - 44) % 2 != 0 || !tag_at(0, "RIFF") || !tag_at(8, "WAVE") ||
      !tag_at(12, "fmt ") || !tag_at(36, "data")) {
    return std::nullopt;
  }
  // Header fields are returned as found, and the samples come from the real length rather than
  // data_size, so a test can compare the two.
  ParsedWav parsed{.riff_size = le32(wav, 4),
                   .fmt_size = le32(wav, 16),
                   .audio_format = le16(wav, 20),
                   .channels = le16(wav, 22),
                   .sample_rate = le32(wav, 24),
                   .byte_rate = le32(wav, 28),
                   .block_align = le16(wav, 32),
                   .bits_per_sample = le16(wav, 34),
                   .data_size = le32(wav, 40),
                   .samples = {}};
  for (std::size_t at = 44; at < wav.size(); at += 2) {
    parsed.samples.push_back(static_cast<std::int16_t>(le16(wav, at)));
  }
  return parsed;
}

}  // namespace tessarel::testing_support
