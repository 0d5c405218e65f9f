#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "shell/read_only_file.hpp"

namespace tessarel::shell {

// The desktop file-system layer's read-only open of a URL: only "file" URLs that
// name a local path open; anything else is refused with the layer's text.
std::expected<ReadOnlyFile, std::string> open_file_url_read_only(std::string_view url);

}  // namespace tessarel::shell
