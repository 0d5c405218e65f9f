#pragma once

#include <string>

#include "codecs/bytes.hpp"

namespace tessarel::codecs {

// Decodes UTF-8, replacing each maximal invalid subsequence with U+FFFD.
std::string decode_utf8_lossy(ByteSpan bytes);

}  // namespace tessarel::codecs
