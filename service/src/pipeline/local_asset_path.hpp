#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

#include "error/rom_extractor_error.hpp"

namespace tessarel::pipeline {

// One file inside the versioned cache that a "local-asset" URL names.
struct LocalAssetPath {
  std::filesystem::path path;  // canonical (absolute, symbolic links resolved)
  std::string_view mime_type;  // static text: "audio/wav", "image/webp", "application/json"
                               // or "application/octet-stream"
};

// Maps a "local-asset://<any host>/<path>" or "http(s)://local-asset.localhost/<path>"
// URI to an existing path inside the canonical versioned cache directory under
// `app_data_root`. Query and fragment are ignored. Anything that would leave the
// cache is refused with PATH_TRAVERSAL_BLOCKED; a missing cache directory or file
// is an IO error.
Result<LocalAssetPath> resolve_sandboxed_local_asset_path(const std::filesystem::path& app_data_root,
                                                          std::string_view uri);

// PATH_TRAVERSAL_BLOCKED carrying a copy of `text`.
RomExtractorError path_traversal_blocked(std::string_view text);
// IO "rom-cache root unavailable: " followed by the I/O error's text.
RomExtractorError cache_root_unavailable_error(const std::error_code& io_error);
// IO "asset not found: " followed by the I/O error's text.
RomExtractorError asset_not_found_error(const std::error_code& io_error);

}  // namespace tessarel::pipeline
