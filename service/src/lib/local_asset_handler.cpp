#include "lib/local_asset_handler.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <optional>
#include <string>

#include "lib/app_data_root.hpp"
#include "pipeline/local_asset_path.hpp"

namespace tessarel {
namespace {

shell::SchemeResponse plain_answer(int status, std::string body) {
  return shell::SchemeResponse{status, {}, std::move(body)};
}

// The whole content of a regular file, or nothing when it cannot be opened or read
// (a directory, no permission, removed meanwhile, too large for memory). Opening
// without blocking and refusing non-regular files keeps a FIFO from stalling the thread.
std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
  shell::ReadOnlyFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!file.is_open()) return std::nullopt;
  struct stat info {};
  if (::fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  try {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[64 * 1024];
    while (true) {
      const ssize_t n = ::read(file.fd(), chunk, sizeof chunk);
      if (n == 0) return bytes;
      if (n < 0) {
        if (errno == EINTR) continue;
        return std::nullopt;
      }
      bytes.append(chunk, static_cast<std::size_t>(n));
    }
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  } catch (const std::length_error&) {
    return std::nullopt;
  }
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

  auto bytes = read_whole_file(asset->path);
  if (!bytes) return plain_answer(404, "Asset not found");
  return shell::SchemeResponse{200,
                               {{"Content-Type", std::string(asset->mime_type)},
                                {"Access-Control-Allow-Origin", "*"},
                                {"Cache-Control", "public, max-age=31536000, immutable"}},
                               std::move(*bytes)};
}

}  // namespace tessarel
