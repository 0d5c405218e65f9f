#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "shell/read_only_file.hpp"

namespace tessarel::shell {

// Opens `path` read-only, but only when it is a regular file, so that a FIFO, a
// socket or a device never blocks the caller: those are refused before they are
// opened ("not a regular file: a FIFO"), and the open itself does not wait. Other
// failures carry the system's text ("Is a directory (os error 21)" for a directory).
std::expected<ReadOnlyFile, std::string> open_regular_file(const std::filesystem::path& path);

// The whole content of the regular file at `path`, or nothing when it cannot be
// opened or read, is not a regular file, or holds more than `max_bytes`.
std::optional<std::string> read_regular_file(const std::filesystem::path& path, std::size_t max_bytes);

}  // namespace tessarel::shell
