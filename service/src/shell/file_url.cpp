#include "shell/file_url.hpp"

#include <fcntl.h>

#include <cerrno>
#include <system_error>

#include <boost/url/parse.hpp>
#include <boost/url/url.hpp>

#include "error/rom_extractor_error.hpp"

namespace tessarel::shell {

std::expected<ReadOnlyFile, std::string> open_file_url_read_only(std::string_view url) {
  auto parsed = boost::urls::parse_absolute_uri(url);
  if (!parsed) return std::unexpected(std::string("invalid file URL"));
  std::string scheme = parsed->scheme();
  for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "file") {
    return std::unexpected(std::string("cannot use a URL to load files on desktop and iOS"));
  }
  // A local path needs an empty host or "localhost" and an absolute path.
  std::string host = parsed->encoded_host().decode();
  for (auto& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!(host.empty() || host == "localhost")) return std::unexpected(std::string("invalid file URL"));
  std::string path = parsed->path();  // percent-decoded
  if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos) {
    return std::unexpected(std::string("invalid file URL"));
  }
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::unexpected(error::os_error_text(std::error_code(errno, std::system_category())));
  return ReadOnlyFile(fd);
}

}  // namespace tessarel::shell
