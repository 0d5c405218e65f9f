/*
 * Runs a table of byte strings through the lossy UTF-8 decoder and compares each result with the
 * text expected, pinning how many replacement characters each kind of bad input yields.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codecs/utf8_lossy.hpp"

namespace {

struct Case {
  std::string input;
  std::string expected;
};

TEST(DecodeUtf8Lossy, ReplacesEachMaximalInvalidSubsequence) {
  const std::string r = "\uFFFD";
  // The count depends on how far a sequence could still have become valid. E4 B8 is a proper start
  // and gives one replacement, while F4 allows just 80 to 8F next, so F4 90 80 80 falls apart into
  // four.
  const std::vector<Case> cases = {
      {"", ""},
      {"plain/ascii", "plain/ascii"},
      {"caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80"},
      {"\xFF", r},
      {"a\xC3", "a" + r},                    // truncated two-byte sequence
      {"\xE4\xB8", r},                       // truncated three-byte sequence: one replacement
      {"\xE4\xB8z", r + "z"},
      {"\xC0\xAF", r + r},                   // overlong lead, lone continuation
      {"\xED\xA0\x80", r + r + r},           // surrogate: no valid prefix
      {"\xF4\x90\x80\x80", r + r + r + r},   // above U+10FFFF
      {"\xF0\x9F\x98", r},
      {"\x80\x80", r + r},
  };
  for (const Case& c : cases) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(c.input.data());
    EXPECT_EQ(tessarel::codecs::decode_utf8_lossy({data, c.input.size()}), c.expected)
        << testing::PrintToString(c.input);
  }
}

}  // namespace
