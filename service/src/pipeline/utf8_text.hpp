#pragma once

#include <string>
#include <string_view>

namespace tessarel::pipeline {

// True when every byte of `text` belongs to a well-formed UTF-8 sequence.
bool is_valid_utf8(std::string_view text);

// `text` with every ill-formed byte sequence replaced by U+FFFD, one
// replacement per maximal ill-formed subpart.
std::string to_utf8_lossy(std::string_view text);

}  // namespace tessarel::pipeline
