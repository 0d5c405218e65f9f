/*
 * Turns 4-bit ADPCM codes into 16-bit samples by tracking a running predictor and a step index.
 * The header bytes seed a Decoder, whose state carries from one code to the next, so codes must be
 * fed in stream order.
 */
#include "codecs/audio/ima_adpcm.hpp"

#include <algorithm>
#include <array>

namespace tessarel::codecs::audio {
namespace {

constexpr std::array<std::int32_t, 89> kStepTable = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

constexpr std::array<std::int32_t, 16> kIndexTable = {-1, -1, -1, -1, 2, 4, 6, 8,
                                                      -1, -1, -1, -1, 2, 4, 6, 8};

constexpr std::int32_t kMaxIndex = 88;
constexpr std::int32_t kLowest = -32767;
constexpr std::int32_t kHighest = 32767;

class Decoder {
 public:
  // The index comes from an unsigned byte, so only the upper bound needs clamping to stay inside
  // kStepTable.
  Decoder(std::int32_t predictor, std::int32_t index)
      : predictor_(predictor), index_(std::min(index, kMaxIndex)) {}

  // Bits 0 to 2 scale the step and bit 3 is the sign. At index 0 the step is 7, so code 7 gives 0
  // + 7 + 3 + 1 = 11 and moves the index to 8, which applies from the next code on.
  std::int16_t next(std::uint8_t code) {
    const std::int32_t step = kStepTable[static_cast<std::size_t>(index_)];
    std::int32_t diff = step >> 3;
    if (code & 4) diff += step;
    if (code & 2) diff += step >> 1;
    if (code & 1) diff += step >> 2;
    predictor_ =
        (code & 8) ? std::max(predictor_ - diff, kLowest) : std::min(predictor_ + diff, kHighest);
    index_ = std::clamp(index_ + kIndexTable[code], 0, kMaxIndex);
    return static_cast<std::int16_t>(predictor_);
  }

 private:
  std::int32_t predictor_;
  std::int32_t index_;
};

}  // namespace

std::vector<std::int16_t> decode_ima_adpcm(ByteSpan data) {
  const auto predictor = static_cast<std::int16_t>(le16(data, 0));
  Decoder decoder(predictor, data[2]);
  std::vector<std::int16_t> samples;
  // With fewer than 4 bytes this subtraction would wrap, so callers check the length first.
  samples.reserve(1 + 2 * (data.size() - 4));
  samples.push_back(predictor);
  for (const std::uint8_t byte : data.subspan(4)) {
    samples.push_back(decoder.next(byte & 0x0F));
    samples.push_back(decoder.next(byte >> 4));
  }
  return samples;
}

}  // namespace tessarel::codecs::audio
