#include "codecs/lz/lz.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace tessarel::codecs::lz {
namespace {

constexpr std::size_t kFillStep = 64 * 1024;

// A decoded back-reference, or the reason the input ended inside one.
struct BackReference {
  std::size_t length = 0;
  std::size_t displacement = 0;
  const char* eof_reason = nullptr;
};

RomExtractorError corrupt(std::string reason) {
  return RomExtractorError::corrupt_compression(std::move(reason));
}

struct Lz10 {
  static constexpr std::string_view kName = "LZ10";
  static constexpr std::size_t kMaxLength = 18;

  // Reads the back-reference at `pos`, advancing it.
  static BackReference read_reference(ByteSpan in, std::size_t& pos) {
    if (in.size() - pos < 2) return {0, 0, "unexpected EOF reading LZ10 back-reference"};
    const std::size_t b0 = in[pos];
    const std::size_t b1 = in[pos + 1];
    pos += 2;
    return {(b0 >> 4) + 3, (((b0 & 0x0F) << 8) | b1) + 1};
  }
};

struct Lz11 {
  static constexpr std::string_view kName = "LZ11";
  static constexpr std::size_t kMaxLength = 65808;

  // Reads the back-reference at `pos`, advancing it. Its form depends on the
  // high nibble of the first byte.
  static BackReference read_reference(ByteSpan in, std::size_t& pos) {
    if (pos >= in.size()) return {0, 0, "unexpected EOF reading LZ11 token"};
    const std::size_t b0 = in[pos];
    const std::size_t left = in.size() - pos - 1;
    switch (b0 >> 4) {
      case 0: {
        if (left < 2) return {0, 0, "unexpected EOF in LZ11 mode-0 token"};
        const std::size_t b1 = in[pos + 1];
        const std::size_t b2 = in[pos + 2];
        pos += 3;
        return {(((b0 & 0x0F) << 4) | (b1 >> 4)) + 17, (((b1 & 0x0F) << 8) | b2) + 1};
      }
      case 1: {
        if (left < 3) return {0, 0, "unexpected EOF in LZ11 mode-1 token"};
        const std::size_t b1 = in[pos + 1];
        const std::size_t b2 = in[pos + 2];
        const std::size_t b3 = in[pos + 3];
        pos += 4;
        return {(((b0 & 0x0F) << 12) | (b1 << 4) | (b2 >> 4)) + 273, (((b2 & 0x0F) << 8) | b3) + 1};
      }
      default: {
        if (left < 1) return {0, 0, "unexpected EOF in LZ11 short token"};
        const std::size_t b1 = in[pos + 1];
        pos += 2;
        return {(b0 >> 4) + 1, (((b0 & 0x0F) << 8) | b1) + 1};
      }
    }
  }
};

// The token loop shared by both formats: flag bytes, literals and
// back-references until `size` bytes are out.
template <class Format>
Result<std::vector<std::uint8_t>> expand_tokens(ByteSpan in, std::size_t pos, std::size_t size) {
  const std::string name(Format::kName);
  // Most bytes one flag byte's tokens can produce.
  constexpr std::size_t kGroupMax = 8 * Format::kMaxLength;
  // Capacity is reserved once at the declared size. The bytes are zero-filled
  // in steps just ahead of the output (enough for one token group), so a
  // stream that fails early does not pay for its whole declared size.
  std::vector<std::uint8_t> out;
  out.reserve(size);
  std::uint8_t* dst = out.data();
  std::size_t produced = 0;
  std::size_t filled = 0;

  while (produced < size) {
    if (filled - produced < kGroupMax && filled < size) {
      filled = std::min(size, produced + std::max(kGroupMax, kFillStep));
      out.resize(filled);
      dst = out.data();
    }
    if (pos >= in.size()) return fail(corrupt("unexpected EOF reading " + name + " flag byte"));
    const unsigned flags = in[pos++];
    if (flags == 0 && in.size() - pos >= 8 && size - produced >= 8) {
      // Eight literals in a row.
      std::memcpy(dst + produced, in.data() + pos, 8);
      pos += 8;
      produced += 8;
      continue;
    }
    for (unsigned bit = 0x80; bit != 0 && produced < size; bit >>= 1) {
      if ((flags & bit) == 0) {
        if (pos >= in.size()) return fail(corrupt("unexpected EOF reading " + name + " literal"));
        dst[produced++] = in[pos++];
        continue;
      }
      const BackReference ref = Format::read_reference(in, pos);
      if (ref.eof_reason != nullptr) return fail(corrupt(ref.eof_reason));
      if (ref.displacement > produced) {
        return fail(corrupt(name + " displacement " + std::to_string(ref.displacement) +
                            " exceeds output length " + std::to_string(produced)));
      }
      // The final reference may reach past the declared size: cut it there.
      const std::size_t count = std::min(ref.length, size - produced);
      std::uint8_t* to = dst + produced;
      const std::uint8_t* src = to - ref.displacement;
      if (ref.displacement >= count) {
        std::memcpy(to, src, count);
      } else {
        // Overlapping: byte by byte, so the copy repeats what it has just written.
        for (std::size_t i = 0; i < count; ++i) to[i] = src[i];
      }
      produced += count;
    }
  }
  return out;
}

}  // namespace

Result<std::vector<std::uint8_t>> decompress_lz10(ByteSpan data) {
  if (data.size() < 4 || data[0] != 0x10) return fail(corrupt("missing 0x10 LZ10 header byte"));
  const std::size_t size = le32(data, 0) >> 8;
  if (size == 0) return std::vector<std::uint8_t>{};
  return expand_tokens<Lz10>(data, 4, size);
}

Result<std::vector<std::uint8_t>> decompress_lz11(ByteSpan data) {
  if (data.size() < 4 || data[0] != 0x11) return fail(corrupt("missing 0x11 LZ11 header byte"));
  std::size_t size = le32(data, 0) >> 8;
  std::size_t pos = 4;
  if (size == 0) {
    if (data.size() < 8) return fail(corrupt("truncated LZ11 extended size header"));
    const std::uint32_t extended = le32(data, 4);
    if (extended > kLz11MaxDecompressedSize) {
      return fail(corrupt("LZ11 decompressed size " + std::to_string(extended) +
                          " exceeds safety limit"));
    }
    if (extended == 0) return std::vector<std::uint8_t>{};
    size = extended;
    pos = 8;
  }
  return expand_tokens<Lz11>(data, pos, size);
}

Result<std::vector<std::uint8_t>> unpack_nitro_if_compressed(ByteSpan data) {
  if (data.size() >= 4) {
    if (data[0] == 0x10) return decompress_lz10(data);
    if (data[0] == 0x11) return decompress_lz11(data);
  }
  return std::vector<std::uint8_t>(data.begin(), data.end());
}

}  // namespace tessarel::codecs::lz
