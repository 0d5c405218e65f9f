#pragma once

#include <filesystem>
#include <string_view>

namespace tessarel::testing_support {

// A fresh application-data root in the system's temporary directory, removed on
// destruction. The versioned cache under it exists only once a file is written.
class AssetCacheDir {
 public:
  AssetCacheDir();
  ~AssetCacheDir();
  AssetCacheDir(const AssetCacheDir&) = delete;
  AssetCacheDir& operator=(const AssetCacheDir&) = delete;

  [[nodiscard]] const std::filesystem::path& root() const { return root_; }
  [[nodiscard]] std::filesystem::path cache() const;

  // Writes `bytes` to `relative` inside the cache (or beside it, under the root),
  // creating parent directories; returns the file's path.
  std::filesystem::path write_in_cache(const std::filesystem::path& relative,
                                       std::string_view bytes) const;
  std::filesystem::path write_in_root(const std::filesystem::path& relative,
                                      std::string_view bytes) const;

 private:
  std::filesystem::path root_;
};

}  // namespace tessarel::testing_support
