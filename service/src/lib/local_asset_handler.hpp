#pragma once

#include "shell/app_handle.hpp"
#include "shell/invoke.hpp"

namespace tessarel {

// Answers one "local-asset" request from the versioned cache: 200 with the file's
// bytes, 403 "Forbidden path", 404 "Asset unavailable" or "Asset not found", or 500
// with the error's display text when the application-data root cannot be resolved.
// Runs synchronously on the calling thread, keeps nothing between requests and
// never fails.
shell::SchemeResponse handle_local_asset_request(const shell::AppHandle& app,
                                                 const shell::SchemeRequest& request);

}  // namespace tessarel
