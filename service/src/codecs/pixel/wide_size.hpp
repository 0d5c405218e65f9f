#pragma once

#include <string>

namespace tessarel::codecs::pixel {

// Products of caller-given dimensions, wide enough never to overflow.
__extension__ using WideSize = unsigned __int128;

inline std::string to_decimal(WideSize value) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  } while (value != 0);
  return digits;
}

}  // namespace tessarel::codecs::pixel
