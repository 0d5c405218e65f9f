#pragma once

#include <filesystem>
#include <string_view>

#include "error/rom_extractor_error.hpp"

namespace tessarel::pipeline {

// Creates the parent directories of `path` (permission bits 0777 before the
// process's mask) and then writes `bytes`, creating or truncating the file.
Result<void> write_file_creating_parents(const std::filesystem::path& path, std::string_view bytes);

// Writes `bytes` to `path`, creating or truncating the file; the directory must exist.
Result<void> write_whole_file(const std::filesystem::path& path, std::string_view bytes);

// The same, and the file's data is on the disk before it is closed.
Result<void> write_whole_file_synced(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tessarel::pipeline
