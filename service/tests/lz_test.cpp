/*
 * Checks LZ10 and LZ11 decoding from three sides: data packed by the test compressors must come
 * back unchanged, hand-written streams fix the meaning of single tokens and sizes, and damaged
 * streams must fail with an exact reason. The hand-written bytes matter because a mistake shared
 * by compressor and decoder would survive a round trip. The last tests cover
 * unpack_nitro_if_compressed, which picks a decoder by the first byte or hands the input back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "codecs/lz/lz.hpp"
#include "support/error_text.hpp"
#include "support/lz_compressor.hpp"

namespace {

using tessarel::RomExtractorError;
using tessarel::codecs::lz::decompress_lz10;
using tessarel::codecs::lz::decompress_lz11;
using tessarel::codecs::lz::unpack_nitro_if_compressed;
using tessarel::testing_support::compress_lz10;
using tessarel::testing_support::compress_lz11;
using tessarel::testing_support::Lz11SizeField;
using tessarel::testing_support::compression_reason;
using Bytes = std::vector<std::uint8_t>;

Bytes repeated(std::size_t n, std::uint8_t value) { return Bytes(n, value); }

// alphabet has to lie between 1 and 256: zero would give the distribution an empty range. The
// standard does not fix the distribution's output, so bytes for a seed may differ between standard
// libraries; compare with generated data, not stored bytes.
Bytes random_bytes(std::size_t n, std::uint32_t seed, int alphabet) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> dist(0, alphabet - 1);
  Bytes out(n);
  for (auto& b : out) b = static_cast<std::uint8_t>(dist(rng));
  return out;
}

// Text with long repeats at many distances, so every token form appears.
Bytes structured_bytes() {
  Bytes out;
  const Bytes phrase = random_bytes(300, 7, 256);
  for (int i = 0; i < 200; ++i) {
    // The prefix length steps by 37 modulo 300: 0, 37, up to 296 for i = 8, then 33 for i = 9. No
    // length comes up twice in the 200 rounds.
    out.insert(out.end(), phrase.begin(), phrase.begin() + (i * 37) % 300);
    const Bytes noise = random_bytes(static_cast<std::size_t>(i % 11), static_cast<std::uint32_t>(i), 256);
    out.insert(out.end(), noise.begin(), noise.end());
  }
  // One mode-1 token covers at most 0xFFFF + 273 = 65808 bytes, so a run of 70000 cannot fit in a
  // single one.
  const Bytes run = repeated(70000, 0x5A);  // longer than one mode-1 token
  out.insert(out.end(), run.begin(), run.end());
  return out;
}

// A stream written token by token: `header`, then flag bytes each followed by
// the tokens they mark (bit 7 first).
struct Token {
  bool reference;
  Bytes bytes;
};
Bytes token_stream(Bytes header, const std::vector<Token>& tokens) {
  for (std::size_t i = 0; i < tokens.size(); i += 8) {
    std::uint8_t flags = 0;
    const std::size_t group_end = std::min(tokens.size(), i + 8);
    for (std::size_t j = i; j < group_end; ++j) {
      if (tokens[j].reference) flags |= static_cast<std::uint8_t>(0x80 >> (j - i));
    }
    header.push_back(flags);
    for (std::size_t j = i; j < group_end; ++j) {
      header.insert(header.end(), tokens[j].bytes.begin(), tokens[j].bytes.end());
    }
  }
  return header;
}

struct RoundTripCase {
  std::string name;
  Bytes data;
  friend void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }
};

class LzRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(LzRoundTrip, Lz10ExpandsWhatWasCompressed) {
  const Bytes& data = GetParam().data;
  const Bytes packed = compress_lz10(data);
  auto out = decompress_lz10(packed);
  ASSERT_TRUE(out.has_value()) << out.error().display();
  EXPECT_EQ(*out, data);
}

TEST_P(LzRoundTrip, Lz11ExpandsWhatWasCompressedWithEitherSizeField) {
  const Bytes& data = GetParam().data;
  for (const auto field : {Lz11SizeField::kAuto, Lz11SizeField::kExtended}) {
    const Bytes packed = compress_lz11(data, field);
    auto out = decompress_lz11(packed);
    ASSERT_TRUE(out.has_value()) << out.error().display();
    EXPECT_EQ(*out, data);
    auto unpacked = unpack_nitro_if_compressed(packed);
    ASSERT_TRUE(unpacked.has_value());
    EXPECT_EQ(*unpacked, data);
  }
}

// One byte leaves nothing to refer back to, full-range random data has few repeats and a
// three-letter alphabet has many short ones. The names become part of the test names, so they must
// be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Inputs, LzRoundTrip,
    testing::Values(RoundTripCase{"one_byte", {0x42}},
                    RoundTripCase{"run", repeated(5000, 0)},
                    RoundTripCase{"random", random_bytes(20000, 1, 256)},
                    RoundTripCase{"small_alphabet", random_bytes(50000, 2, 3)},
                    RoundTripCase{"structured", structured_bytes()}),
    [](const auto& info) { return info.param.name; });

// Decoding has to end before a flag byte is read. Had 0xFF been taken as flags, the first token
// would be a reference with only one of its two bytes left, and the call would fail.
TEST(Lz10, ZeroSizeGivesEmptyOutputWhateverFollows) {
  auto out = decompress_lz10(Bytes{0x10, 0x00, 0x00, 0x00, 0xFF, 0x80});
  ASSERT_TRUE(out.has_value());
  EXPECT_TRUE(out->empty());
}

// Flag 0x40 marks the second token as a reference. Its bytes 0x70 0x00 give length 7 + 3 and
// displacement 0 + 1. Only one source byte exists when the copy starts, so it has to run byte by
// byte.
TEST(Lz10, OverlappingReferenceRepeatsBytesItJustWrote) {
  // Size 11: literal 'A', then displacement 1, length 10.
  auto out = decompress_lz10(Bytes{0x10, 0x0B, 0x00, 0x00, 0x40, 0x41, 0x70, 0x00});
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(*out, repeated(11, 0x41));
}

// 0xF0 gives 15 + 3 = 18, the longest LZ10 reference. The cut is not an error: decoding succeeds
// once the declared size is reached.
TEST(Lz10, FinalReferenceIsCutAtTheDeclaredSize) {
  // Size 6: literal 'A', then length 18 with only 5 bytes left; trailing junk ignored.
  auto out = decompress_lz10(Bytes{0x10, 0x06, 0x00, 0x00, 0x40, 0x41, 0xF0, 0x00, 0x99, 0x99});
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(*out, repeated(6, 0x41));
}

TEST(Lz10, DisplacementMayReachTheFirstOutputByte) {
  // "ab" then displacement 2 (reaches 'a'), length 3 cut to 2 by size 4.
  auto out = decompress_lz10(Bytes{0x10, 0x04, 0x00, 0x00, 0x20, 'a', 'b', 0x00, 0x01});
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(*out, (Bytes{'a', 'b', 'a', 'b'}));
}

TEST(Lz11, EachTokenFormHasItsLengthAndDisplacement) {
  // 300 literals, one reference 300 bytes back, then a literal 'Z': the
  // reference's length decides where 'Z' lands, its displacement what it copies.
  struct Form {
    std::string name;
    Bytes token;
    std::size_t length;
  };
  constexpr std::size_t kBack = 300;
  // Displacements are stored less one in 12 bits: 299 is 0x12B, so hi is 1 and lo is 0x2B. kBack
  // must not exceed 4096, or hi would spill into the length nibble.
  const auto hi = static_cast<std::uint8_t>((kBack - 1) >> 8);
  const auto lo = static_cast<std::uint8_t>(kBack - 1);
  // The top nibble of the first byte selects the form. From 2 up it is the length less 1, so 0xF
  // gives 16. 0 means an 8-bit length plus 17, so 0xFF gives 272. 1 means a 16-bit length plus
  // 273, so 0x123 gives 564.
  const std::vector<Form> forms = {
      {"short_min", {static_cast<std::uint8_t>(0x20 | hi), lo}, 3},
      {"short_max", {static_cast<std::uint8_t>(0xF0 | hi), lo}, 16},
      {"mode0_min", {0x00, hi, lo}, 17},
      {"mode0_max", {0x0F, static_cast<std::uint8_t>(0xF0 | hi), lo}, 272},
      {"mode1_min", {0x10, 0x00, hi, lo}, 273},
      {"mode1_mid", {0x10, 0x12, static_cast<std::uint8_t>(0x30 | hi), lo}, 273 + 0x123},
  };
  Bytes prefix(kBack);
  // Multiplying by 7 gives 256 distinct values in a row, and i / 256 shifts the rest by one:
  // position 256 holds 1 where position 0 holds 0. A wrong displacement therefore shows in the
  // copied bytes.
  for (std::size_t i = 0; i < prefix.size(); ++i) prefix[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    const std::size_t size = prefix.size() + form.length + 1;
    std::vector<Token> tokens;
    for (std::uint8_t b : prefix) tokens.push_back({false, {b}});
    tokens.push_back({true, form.token});
    tokens.push_back({false, {'Z'}});
    const Bytes stream = token_stream(
        {0x11, static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8), 0x00}, tokens);

    Bytes expected = prefix;
    // Looks back from the current end on each step, so a length above 300 repeats bytes this loop
    // has just added, as the decoder must.
    for (std::size_t i = 0; i < form.length; ++i) expected.push_back(expected[expected.size() - kBack]);
    expected.push_back('Z');
    auto out = decompress_lz11(stream);
    ASSERT_TRUE(out.has_value()) << out.error().display();
    EXPECT_EQ(*out, expected);
  }
}

TEST(Lz11, ExtendedSizeUpToSixteenMebibytesIsAccepted) {
  // One literal, then maximal mode-1 references (65808 bytes each, displacement
  // 1); the last one is cut at the declared size.
  constexpr std::size_t kSize = 0x1000000;
  std::vector<Token> tokens = {{false, {0xA5}}};
  // This makes 255 references: the literal and 254 full ones reach 16715233 bytes, leaving 61983
  // for the last.
  for (std::size_t covered = 1; covered < kSize; covered += 65808) {
    tokens.push_back({true, {0x1F, 0xFF, 0xF0, 0x00}});
  }
  // A 24-bit size of zero makes the decoder read a 32-bit little-endian size next, here
  // 0x01000000. The plain field stops at 0xFFFFFF, one short of this.
  auto out = decompress_lz11(token_stream({0x11, 0, 0, 0, 0x00, 0x00, 0x00, 0x01}, tokens));
  ASSERT_TRUE(out.has_value()) << out.error().display();
  ASSERT_EQ(out->size(), kSize);
  EXPECT_EQ(std::count(out->begin(), out->end(), 0xA5), static_cast<std::ptrdiff_t>(kSize));
}

TEST(Lz11, ExtendedSizeZeroGivesEmptyOutput) {
  auto out = decompress_lz11(Bytes{0x11, 0, 0, 0, 0, 0, 0, 0});
  ASSERT_TRUE(out.has_value());
  EXPECT_TRUE(out->empty());
}

struct FailureCase {
  std::string name;
  Bytes stream;
  std::string reason;
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class LzFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(LzFailure, ReportsTheReason) {
  const auto& c = GetParam();
  // The case name chooses the decoder, not the stream, because the wrong-byte cases hand a decoder
  // the other format's first byte. New LZ11 cases need the lz11 prefix.
  const bool lz11 = c.name.starts_with("lz11");
  auto out = lz11 ? decompress_lz11(c.stream) : decompress_lz10(c.stream);
  ASSERT_FALSE(out.has_value());
  EXPECT_EQ(compression_reason(out.error()), c.reason);
  EXPECT_EQ(out.error().display(), "Corrupted LZ10/LZ11 compressed stream: " + c.reason);
}

// In the EOF cases the declared size is above what the stream delivers, so the decoder still wants
// more. In lz10_no_second_flag, eight literals use up one flag group and the ninth byte needs a
// new flag. lz11_max_extended has no token data, yet reports its size and not an EOF, so the limit
// is checked first.
INSTANTIATE_TEST_SUITE_P(
    Streams, LzFailure,
    testing::Values(
        FailureCase{"lz10_short_header", {0x10, 0x01, 0x00}, "missing 0x10 LZ10 header byte"},
        FailureCase{"lz10_wrong_byte", {0x11, 0x01, 0x00, 0x00, 0x00, 0x41},
                    "missing 0x10 LZ10 header byte"},
        FailureCase{"lz10_no_flag", {0x10, 0x01, 0x00, 0x00}, "unexpected EOF reading LZ10 flag byte"},
        FailureCase{"lz10_no_second_flag",
                    {0x10, 0x09, 0x00, 0x00, 0x00, 1, 2, 3, 4, 5, 6, 7, 8},
                    "unexpected EOF reading LZ10 flag byte"},
        FailureCase{"lz10_no_literal", {0x10, 0x02, 0x00, 0x00, 0x00, 0x41},
                    "unexpected EOF reading LZ10 literal"},
        FailureCase{"lz10_half_reference", {0x10, 0x05, 0x00, 0x00, 0x40, 0x41, 0x00},
                    "unexpected EOF reading LZ10 back-reference"},
        FailureCase{"lz10_reference_first", {0x10, 0x05, 0x00, 0x00, 0x80, 0x00, 0x00},
                    "LZ10 displacement 1 exceeds output length 0"},
        FailureCase{"lz10_one_past_output", {0x10, 0x05, 0x00, 0x00, 0x20, 'a', 'b', 0x00, 0x02},
                    "LZ10 displacement 3 exceeds output length 2"},
        FailureCase{"lz10_far_displacement", {0x10, 0x05, 0x00, 0x00, 0x40, 'a', 0x0F, 0xFF},
                    "LZ10 displacement 4096 exceeds output length 1"},
        FailureCase{"lz11_wrong_byte", {0x10, 0x01, 0x00, 0x00, 0x00, 0x41},
                    "missing 0x11 LZ11 header byte"},
        FailureCase{"lz11_short_header", {0x11}, "missing 0x11 LZ11 header byte"},
        FailureCase{"lz11_truncated_extended", {0x11, 0, 0, 0, 0x01, 0x00, 0x00},
                    "truncated LZ11 extended size header"},
        FailureCase{"lz11_over_limit", {0x11, 0, 0, 0, 0x01, 0x00, 0x00, 0x01},
                    "LZ11 decompressed size 16777217 exceeds safety limit"},
        FailureCase{"lz11_max_extended", {0x11, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
                    "LZ11 decompressed size 4294967295 exceeds safety limit"},
        FailureCase{"lz11_no_flag", {0x11, 0, 0, 0, 0x01, 0x00, 0x00, 0x00},
                    "unexpected EOF reading LZ11 flag byte"},
        FailureCase{"lz11_no_literal", {0x11, 0x02, 0x00, 0x00, 0x00, 0x41},
                    "unexpected EOF reading LZ11 literal"},
        FailureCase{"lz11_no_token", {0x11, 0x05, 0x00, 0x00, 0x40, 0x41},
                    "unexpected EOF reading LZ11 token"},
        FailureCase{"lz11_mode0_eof", {0x11, 0x20, 0x00, 0x00, 0x40, 0x41, 0x00, 0x00},
                    "unexpected EOF in LZ11 mode-0 token"},
        // Mode-1 lead at the third-to-last byte.
        FailureCase{"lz11_mode1_eof", {0x11, 0x20, 0x00, 0x00, 0x40, 0x41, 0x10, 0x00, 0x00},
                    "unexpected EOF in LZ11 mode-1 token"},
        FailureCase{"lz11_short_eof", {0x11, 0x20, 0x00, 0x00, 0x40, 0x41, 0x20},
                    "unexpected EOF in LZ11 short token"},
        FailureCase{"lz11_reference_first", {0x11, 0x05, 0x00, 0x00, 0x80, 0x20, 0x00},
                    "LZ11 displacement 1 exceeds output length 0"},
        FailureCase{"lz11_mode1_far", {0x11, 0x20, 0x00, 0x00, 0x40, 0x41, 0x10, 0x00, 0x0F, 0xFF},
                    "LZ11 displacement 4096 exceeds output length 1"}),
    [](const auto& info) { return info.param.name; });

// Three bytes starting with 0x10 come back unchanged here, though decompress_lz10 itself reports a
// missing header for such input.
TEST(UnpackNitro, PassesUncompressedInputThrough) {
  const std::vector<Bytes> inputs = {
      {},
      {0x10, 0x05, 0x00},  // too short to be a stream
      {'R', 'G', 'C', 'N', 0xFF, 0xFE, 0x00, 0x01},
      {'N', 'A', 'R', 'C'},
  };
  for (const Bytes& input : inputs) {
    auto out = unpack_nitro_if_compressed(input);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(*out, input);
  }
}

TEST(UnpackNitro, ExpandsByTheFirstByteAndPassesErrorsOn) {
  const Bytes text = {'R', 'G', 'C', 'N', 'R', 'G', 'C', 'N', 'R', 'G', 'C', 'N'};
  auto from_lz10 = unpack_nitro_if_compressed(compress_lz10(text));
  ASSERT_TRUE(from_lz10.has_value());
  EXPECT_EQ(*from_lz10, text);

  // Four bytes are enough to count as a stream, so the error reaches the caller instead of the
  // input being returned as it was.
  auto lz10_error = unpack_nitro_if_compressed(Bytes{0x10, 0x05, 0x00, 0x00});
  ASSERT_FALSE(lz10_error.has_value());
  EXPECT_EQ(compression_reason(lz10_error.error()), "unexpected EOF reading LZ10 flag byte");

  auto lz11_error = unpack_nitro_if_compressed(Bytes{0x11, 0x00, 0x00, 0x00});
  ASSERT_FALSE(lz11_error.has_value());
  EXPECT_EQ(compression_reason(lz11_error.error()), "truncated LZ11 extended size header");
}

}  // namespace
