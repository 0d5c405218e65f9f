#include "lib/local_asset_handler.hpp"

#include <limits>
#include <string>

#include "lib/app_data_root.hpp"
#include "pipeline/local_asset_path.hpp"
#include "shell/regular_file.hpp"

namespace tessarel {
namespace {

shell::SchemeResponse plain_answer(int status, std::string body) {
  return shell::SchemeResponse{status, {}, std::move(body)};
}

}  // namespace

shell::SchemeResponse handle_local_asset_request(const shell::AppHandle& app,
                                                 const shell::SchemeRequest& request) {
  const auto root = resolve_app_local_data_root(app);
  if (!root) return plain_answer(500, root.error().display());

  const auto asset = pipeline::resolve_sandboxed_local_asset_path(*root, request.uri);
  if (!asset) {
    if (asset.error().get_if<error::PathTraversalBlocked>()) return plain_answer(403, "Forbidden path");
    return plain_answer(404, "Asset unavailable");
  }

  // Nothing for a directory, no permission, a file removed meanwhile or too large
  // for memory; a FIFO or device is refused without waiting on it.
  auto bytes = shell::read_regular_file(asset->path, std::numeric_limits<std::size_t>::max());
  if (!bytes) return plain_answer(404, "Asset not found");
  return shell::SchemeResponse{200,
                               {{"Content-Type", std::string(asset->mime_type)},
                                {"Access-Control-Allow-Origin", "*"},
                                {"Cache-Control", "public, max-age=31536000, immutable"}},
                               std::move(*bytes)};
}

}  // namespace tessarel
