/*
 * Validates or repairs UTF-8 by stepping through the text one sequence at a time. Both public
 * functions rely on the same classifier, which tells whether the bytes at a position are well
 * formed and how many to step over. That number is at least 1, so their loops always advance.
 */
#include "pipeline/utf8_text.hpp"

#include <cstddef>
#include <cstdint>

namespace tessarel::pipeline {
namespace {

struct Sequence {
  bool valid = false;
  std::size_t length = 1;  // bytes consumed: the sequence, or the ill-formed subpart
};

// Examines the sequence that starts at `i` (which must be in range).
Sequence sequence_at(std::string_view s, std::size_t i) {
  const auto lead = static_cast<std::uint8_t>(s[i]);
  if (lead < 0x80) return {true, 1};
  std::size_t length = 0;
  std::uint8_t second_min = 0x80;
  std::uint8_t second_max = 0xBF;
  // C0 and C1 could only begin overlong forms, so they end in the invalid branch together with
  // stray continuation bytes and F5 to FF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) second_min = 0xA0;  // no overlong forms
    if (lead == 0xED) second_max = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) second_min = 0x90;  // no overlong forms
    if (lead == 0xF4) second_max = 0x8F;  // nothing past U+10FFFF
  } else {
    return {false, 1};
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (i + k >= s.size()) return {false, k};
    const auto byte = static_cast<std::uint8_t>(s[i + k]);
    const std::uint8_t min = k == 1 ? second_min : 0x80;
    const std::uint8_t max = k == 1 ? second_max : 0xBF;
    // The offending byte is not consumed and gets examined again as a lead: E2 82 41 yields one
    // U+FFFD for the first two bytes, then "A".
    if (byte < min || byte > max) return {false, k};
  }
  return {true, length};
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const Sequence seq = sequence_at(text, i);
    if (!seq.valid) return false;
    i += seq.length;
  }
  return true;
}

std::string to_utf8_lossy(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Sequence seq = sequence_at(text, i);
    if (seq.valid) {
      out.append(text.substr(i, seq.length));
    } else {
      out.append("\xEF\xBF\xBD");
    }
    i += seq.length;
  }
  return out;
}

}  // namespace tessarel::pipeline
