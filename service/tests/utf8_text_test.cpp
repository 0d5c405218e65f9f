/*
 * Checks the pipeline's lossy UTF-8 conversion and its validity test against one shared table, so
 * the two cannot disagree about what is well formed.
 */
#include <gtest/gtest.h>

#include <string>

#include "pipeline/utf8_text.hpp"

namespace {

using tessarel::pipeline::is_valid_utf8;
using tessarel::pipeline::to_utf8_lossy;

const std::string kFffd = "\xEF\xBF\xBD";

TEST(Utf8Lossy, ReplacesEachMaximalIllFormedSubpart) {
  // The row with a NUL gives its length of 3, because a plain literal would end at the NUL and
  // test just "a".
  const std::pair<std::string, std::string> cases[] = {
      {"plain/ascii", "plain/ascii"},
      {"é漢😀", "é漢😀"},
      {"\xff", kFffd},
      {"a\x80z", "a" + kFffd + "z"},
      {"\xE6\xBC", kFffd},                      // truncated 3-byte sequence: one replacement
      {"\xF0\x9F\x98z", kFffd + "z"},           // truncated 4-byte sequence
      {"\xC0\xAF", kFffd + kFffd},              // overlong: lead byte never valid
      {"\xE0\x80\xAF", kFffd + kFffd + kFffd},  // overlong 3-byte form
      {"\xED\xA0\x80", kFffd + kFffd + kFffd},  // surrogate
      {"\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},  // past U+10FFFF
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(to_utf8_lossy(input), expected);
    // Conversion leaves a string unchanged exactly when it is well formed, so the expected column
    // also tells the validity.
    EXPECT_EQ(is_valid_utf8(input), input == expected);
  }
}

}  // namespace
