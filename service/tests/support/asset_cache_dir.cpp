/*
 * Builds a throwaway directory tree for tests: the constructor makes a unique root, the write
 * methods put files under it or under its versioned cache, and the destructor deletes it. Both
 * write methods share one helper that creates parent directories and replaces an existing file.
 */
#include "support/asset_cache_dir.hpp"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "pipeline/cache_paths.hpp"

namespace tessarel::testing_support {

namespace fs = std::filesystem;

namespace {

fs::path write_file(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
  return path;
}

}  // namespace

AssetCacheDir::AssetCacheDir() {
  std::string pattern = (fs::temp_directory_path() / "tessarel-assets-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so pattern holds the real path afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
}

AssetCacheDir::~AssetCacheDir() {
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(root_, ec);
}

fs::path AssetCacheDir::cache() const { return pipeline::versioned_cache_dir(root_); }

fs::path AssetCacheDir::write_in_cache(const fs::path& relative, std::string_view bytes) const {
  return write_file(cache() / relative, bytes);
}

fs::path AssetCacheDir::write_in_root(const fs::path& relative, std::string_view bytes) const {
  return write_file(root_ / relative, bytes);
}

}  // namespace tessarel::testing_support
