#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tessarel::containers::gba {

// Lossless WebP files keyed by the name they are stored under, in name order.
using NamedWebpFiles = std::map<std::string, std::vector<std::uint8_t>>;

}  // namespace tessarel::containers::gba
