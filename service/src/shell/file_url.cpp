/*
 * Opens a local file named by a "file" URL: the scheme, the host and the decoded path are each
 * checked before open_regular_file sees the path, and any failure returns an error text.
 */
#include "shell/file_url.hpp"

#include <boost/url/parse.hpp>
#include <boost/url/url.hpp>

#include "shell/regular_file.hpp"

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
  // The checks run on the decoded path, because "%00" in the URL only becomes a zero byte after
  // decoding and would end a C path string early.
  if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos) {
    return std::unexpected(std::string("invalid file URL"));
  }
  return open_regular_file(path);
}

}  // namespace tessarel::shell
