#include "codecs/utf8_lossy.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tessarel::codecs {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

struct LeadInfo {
  std::size_t continuations = 0;
  // Allowed range of the first continuation byte; later ones are 0x80..0xBF.
  std::uint8_t first_low = 0x80;
  std::uint8_t first_high = 0xBF;
};

// What a lead byte announces; `continuations` is 0 for a byte that cannot start
// a multi-byte sequence.
LeadInfo lead_info(std::uint8_t b) {
  if (b >= 0xC2 && b <= 0xDF) return {1};
  if (b == 0xE0) return {2, 0xA0, 0xBF};
  if (b == 0xED) return {2, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF) return {2};
  if (b == 0xF0) return {3, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {3};
  if (b == 0xF4) return {3, 0x80, 0x8F};
  return {};
}

}  // namespace

std::string decode_utf8_lossy(ByteSpan bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::uint8_t b = bytes[i];
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    const LeadInfo lead = lead_info(b);
    std::size_t valid = 1;  // bytes of the sequence accepted so far
    while (valid <= lead.continuations && i + valid < bytes.size()) {
      const std::uint8_t c = bytes[i + valid];
      const std::uint8_t low = valid == 1 ? lead.first_low : 0x80;
      const std::uint8_t high = valid == 1 ? lead.first_high : 0xBF;
      if (c < low || c > high) break;
      ++valid;
    }
    if (lead.continuations != 0 && valid == lead.continuations + 1) {
      out.append(reinterpret_cast<const char*>(bytes.data() + i), valid);
    } else {
      out.append(kReplacement);
    }
    i += valid;
  }
  return out;
}

}  // namespace tessarel::codecs
