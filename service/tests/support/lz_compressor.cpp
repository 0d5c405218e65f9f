/*
 * Turns bytes into LZ10 or LZ11 streams with one shared greedy loop. At each position it reaches,
 * compress_tokens asks the match finder for the longest earlier copy, then writes either a literal
 * or a back reference through the token writer, which gathers up to eight tokens under one flag
 * byte. The two public functions write the size header and supply the maximum match length and the
 * packing of a reference. A position is looked up before it is inserted, so a match cannot find
 * itself.
 */
#include "support/lz_compressor.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <stdexcept>

#include "support/byte_writer.hpp"

namespace tessarel::testing_support {
namespace {

// The formats store displacement minus 1 in 12 bits, so 4096 is the furthest reachable distance.
constexpr std::size_t kWindow = 4096;
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxChain = 64;
constexpr std::size_t kNoPosition = static_cast<std::size_t>(-1);

struct Match {
  std::size_t length = 0;
  std::size_t displacement = 0;
};

// Hash chains over 3-byte prefixes, limited to the 4 KiB window.
class MatchFinder {
 public:
  MatchFinder(codecs::ByteSpan data, std::size_t max_length)
      : data_(data), max_length_(max_length), previous_(data.size(), kNoPosition) {
    head_.fill(kNoPosition);
  }

  Match longest(std::size_t pos) const {
    Match best;
    if (data_.size() - pos < kMinMatch) return best;
    const std::size_t limit = std::min(max_length_, data_.size() - pos);
    // The chain runs from the newest position to older ones, so the first candidate outside the
    // window ends the search, and on equal lengths the nearest wins.
    std::size_t candidate = head_[hash(pos)];
    for (std::size_t chain = 0; candidate != kNoPosition && chain < kMaxChain; ++chain) {
      if (pos - candidate > kWindow) break;
      // The copy may run past pos into bytes it produces itself: in six equal bytes, position 1
      // matches position 0 with length 5 and displacement 1.
      std::size_t length = 0;
      while (length < limit && data_[candidate + length] == data_[pos + length]) ++length;
      if (length > best.length) best = {length, pos - candidate};
      if (length == limit) break;
      candidate = previous_[candidate];
    }
    // Hash collisions can leave matches of 1 or 2 bytes, which the reference forms cannot encode;
    // length 0 tells the caller to write a literal.
    if (best.length < kMinMatch) return {};
    return best;
  }

  void insert(std::size_t pos) {
    if (data_.size() - pos < kMinMatch) return;
    const std::size_t h = hash(pos);
    previous_[pos] = head_[h];
    head_[h] = pos;
  }

 private:
  std::size_t hash(std::size_t pos) const {
    const std::uint32_t v = static_cast<std::uint32_t>(data_[pos]) << 16 |
                            static_cast<std::uint32_t>(data_[pos + 1]) << 8 | data_[pos + 2];
    return (v * 2654435761u) >> (32 - 16);
  }

  codecs::ByteSpan data_;
  std::size_t max_length_;
  std::array<std::size_t, 1 << 16> head_{};
  std::vector<std::size_t> previous_;
};

// Writes flag bytes and the tokens they govern.
class TokenWriter {
 public:
  explicit TokenWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  void literal(std::uint8_t byte) {
    next_flag(false);
    out_.push_back(byte);
  }
  void reference(std::initializer_list<std::uint8_t> bytes) {
    next_flag(true);
    out_.insert(out_.end(), bytes);
  }

 private:
  void next_flag(bool set) {
    // Opened only when a token needs it, so no empty flag byte trails the stream. Its position is
    // kept as an index because the vector may reallocate.
    if (bit_ == 0) {
      flag_at_ = out_.size();
      out_.push_back(0);
      bit_ = 0x80;
    }
    if (set) out_[flag_at_] |= static_cast<std::uint8_t>(bit_);
    bit_ >>= 1;
  }

  std::vector<std::uint8_t>& out_;
  std::size_t flag_at_ = 0;
  unsigned bit_ = 0;
};

template <class EmitReference>
void compress_tokens(codecs::ByteSpan data, std::size_t max_length, std::vector<std::uint8_t>& out,
                     EmitReference emit_reference) {
  auto finder = std::make_unique<MatchFinder>(data, max_length);
  TokenWriter writer(out);
  std::size_t pos = 0;
  while (pos < data.size()) {
    const Match match = finder->longest(pos);
    if (match.length == 0) {
      writer.literal(data[pos]);
      finder->insert(pos);
      ++pos;
      continue;
    }
    emit_reference(writer, match);
    // Positions inside the match are inserted too, so later matches can start there.
    for (std::size_t end = pos + match.length; pos < end; ++pos) finder->insert(pos);
  }
}

}  // namespace

std::vector<std::uint8_t> compress_lz10(codecs::ByteSpan data) {
  if (data.size() > 0xFFFFFF) throw std::invalid_argument("LZ10 input above 0xFFFFFF bytes");
  std::vector<std::uint8_t> out;
  append_le32(out, static_cast<std::uint32_t>(data.size() << 8) | 0x10);
  compress_tokens(data, 18, out, [](TokenWriter& writer, const Match& m) {
    // Length 5 at distance 300 gives d = 0x12B and the bytes 0x21, 0x2B.
    const std::size_t d = m.displacement - 1;
    writer.reference({static_cast<std::uint8_t>(((m.length - 3) << 4) | (d >> 8)),
                      static_cast<std::uint8_t>(d)});
  });
  return out;
}

std::vector<std::uint8_t> compress_lz11(codecs::ByteSpan data, Lz11SizeField size_field) {
  std::vector<std::uint8_t> out;
  if (size_field == Lz11SizeField::kAuto && !data.empty() && data.size() <= 0xFFFFFF) {
    append_le32(out, static_cast<std::uint32_t>(data.size() << 8) | 0x11);
  } else {
    append_le32(out, 0x11);
    append_le32(out, static_cast<std::uint32_t>(data.size()));
  }
  compress_tokens(data, 65808, out, [](TokenWriter& writer, const Match& m) {
    const std::size_t d = m.displacement - 1;
    // The top nibble of the first byte selects the form: 2 to 15 is length minus 1, 0 marks
    // lengths 17 to 272 and 1 the longer ones, up to 0xFFFF + 273 = 65808. Length 20 at distance
    // 300 gives 0x00, 0x31, 0x2B.
    if (m.length <= 16) {
      writer.reference({static_cast<std::uint8_t>(((m.length - 1) << 4) | (d >> 8)),
                        static_cast<std::uint8_t>(d)});
    } else if (m.length <= 272) {
      const std::size_t l = m.length - 17;
      writer.reference({static_cast<std::uint8_t>(l >> 4),
                        static_cast<std::uint8_t>(((l & 0x0F) << 4) | (d >> 8)),
                        static_cast<std::uint8_t>(d)});
    } else {
      const std::size_t l = m.length - 273;
      writer.reference({static_cast<std::uint8_t>(0x10 | (l >> 12)),
                        static_cast<std::uint8_t>(l >> 4),
                        static_cast<std::uint8_t>(((l & 0x0F) << 4) | (d >> 8)),
                        static_cast<std::uint8_t>(d)});
    }
  });
  return out;
}

}  // namespace tessarel::testing_support
