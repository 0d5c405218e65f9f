/*
 * Checks the WAV encoder and the SWAV and SWAR decoders on small inputs whose results can be
 * worked out by hand. The support builders make a block or an archive, the decoder turns it into
 * WAV bytes, and `samples_of` parses those back and checks the header before it hands over the
 * samples. Layouts the builders do not produce are made by patching or resizing their output.
 * Malformed input is compared with the exact error, reason text included.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "codecs/audio/swar.hpp"
#include "codecs/audio/wav_writer.hpp"
#include "codecs/bytes.hpp"
#include "support/swar_builder.hpp"

namespace {

using tessarel::RomExtractorError;
using tessarel::codecs::audio::decode_swar_first_wave_to_wav;
using tessarel::codecs::audio::decode_swav_info_block_to_wav;
using tessarel::codecs::audio::encode_pcm16_mono_wav;
using tessarel::testing_support::build_swar;
using tessarel::testing_support::build_swav_info_block;
using tessarel::testing_support::ima_adpcm_data;
using tessarel::testing_support::parse_pcm16_wav;
using tessarel::testing_support::pcm16_data;
using tessarel::testing_support::SwavSpec;
using Bytes = std::vector<std::uint8_t>;
using Samples = std::vector<std::int16_t>;

// Overwrites four bytes in little-endian order; `bytes` must already reach `at + 4`.
void set_u32(Bytes& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Samples of a decoded wave after checking its header against its rate.
Samples samples_of(const tessarel::Result<Bytes>& wav, std::uint32_t rate) {
  // The message after `<<` is evaluated only when the check fails, so `error()` is not asked of a
  // good result.
  EXPECT_TRUE(wav.has_value()) << wav.error().display();
  // EXPECT does not leave the function, so this return keeps a failed decode from being
  // dereferenced.
  if (!wav) return {};
  const auto parsed = parse_pcm16_wav(*wav);
  EXPECT_TRUE(parsed.has_value());
  if (!parsed) return {};
  EXPECT_EQ(parsed->sample_rate, rate);
  // Mono with 16 bits takes two bytes per sample.
  EXPECT_EQ(parsed->byte_rate, rate * 2);
  EXPECT_EQ(parsed->data_size, parsed->samples.size() * 2);
  return parsed->samples;
}

// Expects the wave's own rate back, so a spec with rate 0 cannot pass here: it decodes at 10512.
Samples decode_wave(const SwavSpec& wave) {
  return samples_of(decode_swav_info_block_to_wav(build_swav_info_block(wave)), wave.sample_rate);
}

TEST(EncodePcm16MonoWav, WritesTheExactHeaderAndSamples) {
  // clang-format off
  const Bytes expected = {
      'R', 'I', 'F', 'F', 40, 0, 0, 0,       // RIFF size: data + 36
      'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
      16, 0, 0, 0, 1, 0, 1, 0,               // fmt size, PCM, mono
      0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0,    // 22050 Hz, 44100 bytes per second
      2, 0, 16, 0,                           // block align, bits per sample
      'd', 'a', 't', 'a', 4, 0, 0, 0,
      0xFF, 0xFF, 0x34, 0x12};               // -1, 0x1234
  // clang-format on
  EXPECT_EQ(encode_pcm16_mono_wav(Samples{-1, 0x1234}, 22050), expected);

  // The header takes 44 bytes. Without samples only the two sizes change: RIFF from 40 to 36, data
  // from 4 to 0.
  Bytes empty(expected.begin(), expected.begin() + 44);
  empty[4] = 36;
  empty[40] = 0;
  EXPECT_EQ(encode_pcm16_mono_wav({}, 22050), empty);
}

TEST(EncodePcm16MonoWav, ByteRateSaturates) {
  struct Case {
    std::uint32_t rate;
    std::uint32_t byte_rate;
  };
  // 0x7FFFFFFF is the last rate whose double fits 32 bits. From 0x80000000 on the byte rate stays
  // at 0xFFFFFFFF, where plain arithmetic would wrap to 0.
  for (const auto [rate, byte_rate] : {Case{0x7FFFFFFF, 0xFFFFFFFE}, Case{0x80000000, 0xFFFFFFFF},
                                       Case{0xFFFFFFFF, 0xFFFFFFFF}, Case{0, 0}}) {
    // `samples_of` would not do here, as its own `rate * 2` wraps.
    const auto parsed = parse_pcm16_wav(encode_pcm16_mono_wav({}, rate));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->sample_rate, rate);
    EXPECT_EQ(parsed->byte_rate, byte_rate) << rate;
  }
}

// The input bytes are signed: 0x80 is -128 and gives -128 * 256 = -32768, 0x7F gives 127 * 256 =
// 32512.
TEST(DecodeSwav, Pcm8IsShiftedLeftByEight) {
  EXPECT_EQ(decode_wave({.wave_type = 0, .data = {0x80, 0x7F, 0x00, 0x01, 0xFF}}),
            (Samples{-32768, 32512, 0, 256, -256}));
}

TEST(DecodeSwav, Pcm16IsLittleEndianAndDropsAnOddLastByte) {
  Bytes data = pcm16_data(Samples{-32768, 32767, 0x1234});
  data.push_back(0x7F);
  // A loop length of 2 reaches at least 8 bytes, so the loop end does not remove the seventh byte;
  // the decoder has to drop it as half a sample.
  EXPECT_EQ(decode_wave({.wave_type = 1, .loop_length = 2, .data = data}),
            (Samples{-32768, 32767, 0x1234}));
}

TEST(DecodeSwav, RateZeroStandsFor10512) {
  const auto wav = decode_swav_info_block_to_wav(
      build_swav_info_block({.wave_type = 0, .sample_rate = 0, .data = {1, 2, 3, 4}}));
  EXPECT_EQ(samples_of(wav, 10512).size(), 4u);  // byte rate 21024 checked there
}

// Loop start and length count units of four bytes, and the wave ends at their sum: start 1 and
// length 1 give (1 + 1) * 4 = 8 bytes, which are 8 PCM8 samples.
TEST(DecodeSwav, DataEndsAtTheLoopEndOrTheBlockEnd) {
  const Bytes data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  struct Case {
    std::uint16_t loop_start;
    std::uint32_t loop_length;
    std::size_t samples;
  };
  // Length 0 still keeps what lies before the loop start. 0 + 4 would end at byte 16 and is cut to
  // the 12 there are, as is the largest pair the fields can hold.
  for (const auto c : {Case{0, 0, 0}, Case{1, 0, 4}, Case{1, 1, 8}, Case{0, 3, 12}, Case{0, 4, 12},
                       Case{0xFFFF, 0xFFFFFFFF, 12}}) {
    const Samples samples = decode_wave(
        {.wave_type = 0, .loop_start = c.loop_start, .loop_length = c.loop_length, .data = data});
    ASSERT_EQ(samples.size(), c.samples) << c.loop_start << "+" << c.loop_length;
    // The data stays below 0x80, so the unsigned shift agrees with the signed decode.
    for (std::size_t i = 0; i < samples.size(); ++i) EXPECT_EQ(samples[i], data[i] << 8);
  }
}

// `codes` lists the 4-bit codes in decoding order. The expected samples begin with the header's
// predictor, followed by one sample per code.
TEST(DecodeSwav, ImaAdpcmStartsWithThePredictorAndDecodesNibblesLowFirst) {
  struct Case {
    const char* name;
    std::int16_t predictor;
    std::uint8_t index;
    std::vector<std::uint8_t> codes;
    Samples expected;
  };
  // In `IndexHeldAtZero`, code 1 at step 7 adds 7/8 + 7/4 = 0 + 1 and would lower the index; held
  // at 0, the second code adds 1 again. In the clamp cases, code 7 at step 32767 adds 4095 + 8191
  // + 16383 + 32767 = 61436, and 15 subtracts as much. The lower clamp is -32767, yet a predictor
  // of -32768 is kept as it is.
  const Case cases[] = {
      {"HeaderOnly", -1234, 0, {}, {-1234}},
      {"LowestPredictorKeptAsFirstSample", -32768, 0, {}, {-32768}},
      // step 7: 0 + 7 + 3 + 1 = 11, index 8; step 16: 2 + 16 + 8 + 4 = 30, index 16;
      // step 34: sign only, -4, index 15; step 31: +3, index 14.
      {"StepsAndIndexMoves", 0, 0, {7, 7, 8, 0}, {0, 11, 41, 37, 40}},
      {"IndexHeldAtZero", 0, 0, {1, 1}, {0, 1, 2}},
      // step 32767: 4095 + 8191, index 87; step 29794: +3724.
      {"Index88", 0, 88, {1, 0}, {0, 12286, 16010}},
      {"IndexAbove88TakenAs88", 0, 200, {1, 0}, {0, 12286, 16010}},
      // step 29794: 3724 + 7448, index 86; step 27086: +3385.
      {"Index87", 0, 87, {1, 0}, {0, 11172, 14557}},
      {"ClampsAt32767", 32000, 88, {7, 7}, {32000, 32767, 32767}},
      {"ClampsAtMinus32767", -32000, 88, {15, 15}, {-32000, -32767, -32767}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decode_wave({.wave_type = 2, .data = ima_adpcm_data(c.predictor, c.index, c.codes)}),
              c.expected);
  }
}

TEST(DecodeSwav, ImaAdpcmGivesOnePlusTwoSamplesPerByte) {
  for (std::size_t n : {4u, 5u, 9u, 100u}) {
    const Bytes data(n, 0x33);
    // Four bytes are header and each further byte holds two codes: 100 bytes give 1 + 2 * 96 = 193
    // samples, and 4 bytes give the predictor alone.
    EXPECT_EQ(decode_wave({.wave_type = 2, .data = data}).size(), 1 + 2 * (n - 4)) << n;
  }
}

TEST(DecodeSwav, RejectsMalformedBlocks) {
  struct Case {
    Bytes block;
    RomExtractorError error;
  };
  const auto swav = [](const char* reason) {
    return RomExtractorError::corrupt_container("SWAV", reason);
  };
  // Eleven bytes are one short of the info header. An unknown wave type is refused even without
  // data, and ADPCM failures carry a container name of their own.
  const Case cases[] = {
      {Bytes(11, 0), swav("SWAV block shorter than 12-byte SWAVInfo header")},
      {Bytes{}, swav("SWAV block shorter than 12-byte SWAVInfo header")},
      {build_swav_info_block({.wave_type = 3, .data = {0, 0, 0, 0}}),
       swav("unsupported NDS SWAV waveType 3")},
      {build_swav_info_block({.wave_type = 255, .data = {}}),
       swav("unsupported NDS SWAV waveType 255")},
      {build_swav_info_block({.wave_type = 2, .data = {1, 2, 3}}),
       RomExtractorError::corrupt_container("SWAV-ADPCM",
                                            "ADPCM payload missing 4-byte predictor header")},
      // The loop end cuts four ADPCM bytes down to zero.
      {build_swav_info_block({.wave_type = 2, .loop_length = 0, .data = {1, 2, 3, 4}}),
       RomExtractorError::corrupt_container("SWAV-ADPCM",
                                            "ADPCM payload missing 4-byte predictor header")},
  };
  for (const auto& c : cases) {
    const auto result = decode_swav_info_block_to_wav(c.block);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), c.error);
  }
}

TEST(DecodeSwar, DecodesTheFirstWaveOnly) {
  // The waves differ in type and rate, so decoding the second one would show in the header as well
  // as in the samples.
  const SwavSpec waves[] = {
      {.wave_type = 2,
       .sample_rate = 8000,
       .data = ima_adpcm_data(100, 0, {7, 7, 8, 0, 0, 0, 0, 0})},
      {.wave_type = 1, .sample_rate = 32000, .data = pcm16_data(Samples{1, 2, 3})},
  };
  // The first five samples are those of `StepsAndIndexMoves` raised by 100. The last four zero
  // codes each add an eighth of a shrinking step: 3, 3, 2, 2.
  EXPECT_EQ(samples_of(decode_swar_first_wave_to_wav(build_swar(waves)), 8000),
            (Samples{100, 111, 141, 137, 140, 143, 146, 148, 150}));
}

TEST(DecodeSwar, FirstWaveEndsAtTheSecondOffsetOrTheInputEnd) {
  // Loop fields that reach far past the data: only the archive bounds the wave.
  const SwavSpec first{.wave_type = 0, .loop_length = 1000, .data = {1, 2, 3, 4}};
  const SwavSpec second{.wave_type = 0, .data = {9, 9, 9, 9}};

  const Bytes one = build_swar(std::vector{first});
  EXPECT_EQ(samples_of(decode_swar_first_wave_to_wav(one), 22050), (Samples{256, 512, 768, 1024}));

  Bytes padded = one;
  // A lone wave runs to the end of the input, so appended bytes count as its data: 4 + 2 = 6
  // samples.
  padded.insert(padded.end(), {5, 6});
  EXPECT_EQ(samples_of(decode_swar_first_wave_to_wav(padded), 22050).size(), 6u);

  Bytes two = build_swar(std::vector{first, second});
  EXPECT_EQ(samples_of(decode_swar_first_wave_to_wav(two), 22050).size(), 4u);

  set_u32(two, 64, 0xFFFFFFF0);  // second offset past the end: cut to the input length
  // The first wave now swallows the whole second block, 12 info bytes and 4 data bytes, as 16 more
  // samples.
  EXPECT_EQ(samples_of(decode_swar_first_wave_to_wav(two), 22050).size(), 4u + 16u);
}

TEST(DecodeSwar, OneWaveArchiveNeverReadsASecondOffset) {
  // With rate 0 the word at 64 reads as 0, which must not be taken as an end.
  const Bytes swar =
      build_swar(std::vector{SwavSpec{.wave_type = 0, .sample_rate = 0, .data = {1}}});
  // Guards the premise: in a one-wave archive the block itself starts at 64, where a second offset
  // would otherwise stand.
  ASSERT_EQ(tessarel::codecs::le32(swar, 64), 0u);
  EXPECT_EQ(samples_of(decode_swar_first_wave_to_wav(swar), 10512), (Samples{256}));
}

TEST(DecodeSwar, TwoWaveCountInA64ByteArchiveUsesTheInputEnd) {
  Bytes swar = build_swar(std::vector<SwavSpec>{});
  // 64 bytes are the shortest archive accepted; the second offset, at 64, lies just outside it.
  swar.resize(64, 0);
  set_u32(swar, 56, 2);
  set_u32(swar, 60, 52);  // a 12-byte block inside the header whose loop ends past the input
  // Nothing follows the 12 info bytes, so the wave is empty rather than an error.
  EXPECT_TRUE(samples_of(decode_swar_first_wave_to_wav(swar), 10512).empty());
}

TEST(DecodeSwar, RejectsMalformedArchives) {
  const Bytes good = build_swar(std::vector{SwavSpec{.data = {0, 0}}});
  const auto swar = [](std::string reason) {
    return RomExtractorError::corrupt_container("SWAR", std::move(reason));
  };
  struct Case {
    const char* name;
    Bytes bytes;
    RomExtractorError error;
  };
  std::vector<Case> cases;
  cases.push_back(
      {"Only63Bytes", Bytes(good.begin(), good.begin() + 63), swar("invalid SWAR/DATA header")});
  Bytes bad_magic = good;
  bad_magic[3] = 'X';
  cases.push_back({"NotSwar", bad_magic, swar("invalid SWAR/DATA header")});
  Bytes bad_data = good;
  bad_data[16] = 'd';
  cases.push_back({"NoDataBlock", bad_data, swar("invalid SWAR/DATA header")});
  Bytes zero = good;
  set_u32(zero, 56, 0);
  cases.push_back({"ZeroWaves", zero, swar("SWAR contains zero SWAV entries")});
  // The reason gives start and end of the wave. The good archive has 64 + 12 + 2 = 78 bytes, so
  // this one reads `78..78`: an empty range is refused.
  Bytes at_end = good;
  set_u32(at_end, 60, static_cast<std::uint32_t>(good.size()));
  cases.push_back({"OffsetAtEnd", at_end,
                   swar("invalid SWAV0 offset " + std::to_string(good.size()) + ".." +
                        std::to_string(good.size()))});
  // The start is reported as stored, unsigned and not cut to the input, unlike the end.
  Bytes far = good;
  set_u32(far, 60, 0xFFFFFFFF);
  cases.push_back({"OffsetFarPastEnd", far,
                   swar("invalid SWAV0 offset 4294967295.." + std::to_string(good.size()))});
  Bytes backwards = build_swar(std::vector{SwavSpec{.data = {0, 0}}, SwavSpec{.data = {0, 0}}});
  // With two waves the offsets fill 60 to 67, hence the first block at 68.
  set_u32(backwards, 64, 64);  // second offset before the first (68)
  cases.push_back({"SecondBeforeFirst", backwards, swar("invalid SWAV0 offset 68..64")});
  Bytes same = backwards;
  set_u32(same, 64, 68);
  cases.push_back({"SecondEqualsFirst", same, swar("invalid SWAV0 offset 68..68")});
  Bytes short_block = good;
  // Leaves 75 bytes, so the block from 64 has 11. The offsets are still in order, and the error
  // comes from the SWAV decoder instead.
  short_block.resize(good.size() - 3);  // 12-byte info + 2 data bytes, minus 3
  cases.push_back({"ShortInfoBlock", short_block,
                   RomExtractorError::corrupt_container(
                       "SWAV", "SWAV block shorter than 12-byte SWAVInfo header")});

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = decode_swar_first_wave_to_wav(c.bytes);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), c.error);
  }
}

}  // namespace
