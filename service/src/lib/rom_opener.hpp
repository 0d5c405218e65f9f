#pragma once

#include <string_view>

#include "error/rom_extractor_error.hpp"
#include "shell/app_handle.hpp"

namespace tessarel {

// Removes Unicode white space (UTF-8) from both ends of `text`.
std::string_view trim_unicode_whitespace(std::string_view text);

// Opens the ROM image named by a plain path, a "file" URI or a "content" URI for
// reading only. The caller owns and closes the returned file.
Result<shell::ReadOnlyFile> open_cross_platform_rom_reader(const shell::AppHandle& app,
                                                           std::string_view uri_or_path);

}  // namespace tessarel
