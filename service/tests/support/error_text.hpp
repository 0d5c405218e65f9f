#pragma once

#include <string>

#include "error/rom_extractor_error.hpp"

namespace tessarel::testing_support {

// "container: reason" of a CORRUPT_CONTAINER error, otherwise the error's code.
inline std::string container_failure(const RomExtractorError& error) {
  const auto* e = error.get_if<error::CorruptContainer>();
  return e != nullptr ? e->container + ": " + e->reason : std::string(error.code());
}

// The reason of a CORRUPT_COMPRESSION error, otherwise the error's code.
inline std::string compression_reason(const RomExtractorError& error) {
  const auto* e = error.get_if<error::CorruptCompression>();
  return e != nullptr ? e->message : std::string(error.code());
}

}  // namespace tessarel::testing_support
