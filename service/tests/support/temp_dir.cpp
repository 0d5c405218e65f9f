/*
 * Gives a test its own directory, created under the system's temporary path and deleted with the
 * object. Files written through it live inside that directory, so paths it returns are valid only
 * while the object exists.
 */
#include "support/temp_dir.hpp"

#include <fcntl.h>
#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tessarel::testing_support {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tessarel-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so the pattern holds the real name only after this
  // call.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overloads keep file system errors from throwing out of the destructor.
  std::error_code ec;
  // Tests may leave read-only directories behind; make them removable first.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // Runs before the iterator advances, since advancing is what opens a subdirectory.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write_file(std::string_view name,
                                          const std::vector<std::uint8_t>& bytes) const {
  const std::filesystem::path file = path_ / name;
  // Lets `name` contain subdirectories, such as "a/b.bin".
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return file;
}

shell::ReadOnlyFile open_read_only(const std::filesystem::path& path) {
  return shell::ReadOnlyFile(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

}  // namespace tessarel::testing_support
