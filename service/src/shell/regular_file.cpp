/*
 * Opens and reads files by path and refuses what is not a regular file. `open_regular_file` checks
 * the kind by name, opens, then checks the open descriptor again; `read_regular_file` reads from
 * that descriptor up to a byte limit. The first reports failures as text, the second reduces them
 * all to nothing.
 */
#include "shell/regular_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <stdexcept>
#include <system_error>

#include "error/rom_extractor_error.hpp"

namespace tessarel::shell {
namespace {

std::string system_text(int error_number) {
  return error::os_error_text(std::error_code(error_number, std::system_category()));
}

// The refusal of a file that is neither regular nor a directory, naming its kind.
std::optional<std::string> special_file_refusal(mode_t mode) {
  if (S_ISFIFO(mode)) return "not a regular file: a FIFO";
  if (S_ISSOCK(mode)) return "not a regular file: a socket";
  if (S_ISCHR(mode)) return "not a regular file: a character device";
  if (S_ISBLK(mode)) return "not a regular file: a block device";
  // Directories pass here, so that the opener can answer them with the system's EISDIR text.
  if (!S_ISREG(mode) && !S_ISDIR(mode)) return "not a regular file";
  return std::nullopt;
}

}  // namespace

std::expected<ReadOnlyFile, std::string> open_regular_file(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::unexpected(system_text(errno));
  if (auto refusal = special_file_refusal(info.st_mode)) return std::unexpected(std::move(*refusal));

  // The name may have been replaced since: open without waiting and look again.
  ReadOnlyFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!file.is_open()) return std::unexpected(system_text(errno));
  if (::fstat(file.fd(), &info) != 0) return std::unexpected(system_text(errno));
  if (auto refusal = special_file_refusal(info.st_mode)) return std::unexpected(std::move(*refusal));
  if (S_ISDIR(info.st_mode)) return std::unexpected(system_text(EISDIR));
  // O_NONBLOCK was needed for the open alone; clearing it gives the caller a descriptor with
  // ordinary blocking reads.
  const int flags = ::fcntl(file.fd(), F_GETFL);
  if (flags < 0 || ::fcntl(file.fd(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    return std::unexpected(system_text(errno));
  }
  return file;
}

std::optional<std::string> read_regular_file(const std::filesystem::path& path, std::size_t max_bytes) {
  auto file = open_regular_file(path);
  if (!file) return std::nullopt;
  try {
    std::string bytes;
    struct stat info {};
    if (::fstat(file->fd(), &info) == 0 && info.st_size > 0) {
      // The size is a hint, capped by the limit: the loop below reads to the end of the file,
      // whatever size was reported.
      bytes.reserve(std::min(static_cast<std::size_t>(info.st_size), max_bytes));
    }
    char chunk[64 * 1024];
    while (true) {
      const ssize_t n = ::read(file->fd(), chunk, sizeof chunk);
      if (n == 0) return bytes;
      if (n < 0) {
        if (errno == EINTR) continue;
        return std::nullopt;
      }
      // `bytes` never outgrows `max_bytes`, so the subtraction cannot wrap. With a limit of 10 and
      // 8 bytes held, a read of 2 fits and a read of 3 gives nothing.
      if (static_cast<std::size_t>(n) > max_bytes - bytes.size()) return std::nullopt;
      bytes.append(chunk, static_cast<std::size_t>(n));
    }
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  } catch (const std::length_error&) {
    return std::nullopt;
  }
}

}  // namespace tessarel::shell
