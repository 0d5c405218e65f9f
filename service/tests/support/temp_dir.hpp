#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "shell/read_only_file.hpp"

namespace tessarel::testing_support {

// A fresh directory under the system's temporary directory, removed with
// everything in it on destruction.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

  // Writes `bytes` to `name` inside the directory (parents created) and returns
  // the file's path.
  std::filesystem::path write_file(std::string_view name, const std::vector<std::uint8_t>& bytes) const;

 private:
  std::filesystem::path path_;
};

// Opens `path` read-only; an unopened handle when that fails.
shell::ReadOnlyFile open_read_only(const std::filesystem::path& path);

}  // namespace tessarel::testing_support
