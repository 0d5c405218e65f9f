/*
 * Writes whole files through POSIX calls, with one shared loop behind the plain, flushed and
 * parent-creating variants, and turns failures into error results.
 */
#include "pipeline/cache_files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace tessarel::pipeline {
namespace {

RomExtractorError last_os_error() {
  return RomExtractorError::from(std::error_code(errno, std::system_category()));
}

Result<void> write_file(const std::filesystem::path& path, std::string_view bytes, bool synced) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return fail(last_os_error());
  std::size_t written = 0;
  // A write may take fewer bytes than asked, so the loop goes on from `written`; with empty input
  // it does not run and the file is left empty.
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      // A signal came before anything was written, so the same range is tried again.
      if (errno == EINTR) continue;
      // Taken before the close, which may change errno.
      auto error = last_os_error();
      ::close(fd);
      return fail(std::move(error));
    }
    written += static_cast<std::size_t>(n);
  }
  if (synced && ::fsync(fd) != 0) {
    auto error = last_os_error();
    ::close(fd);
    return fail(std::move(error));
  }
  // A close can report a delayed write error, so its result counts too.
  if (::close(fd) != 0) return fail(last_os_error());
  return {};
}

}  // namespace

Result<void> write_whole_file(const std::filesystem::path& path, std::string_view bytes) {
  return write_file(path, bytes, false);
}

Result<void> write_whole_file_synced(const std::filesystem::path& path, std::string_view bytes) {
  return write_file(path, bytes, true);
}

Result<void> write_file_creating_parents(const std::filesystem::path& path, std::string_view bytes) {
  if (path.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return fail(RomExtractorError::from(ec));
  }
  return write_whole_file(path, bytes);
}

}  // namespace tessarel::pipeline
