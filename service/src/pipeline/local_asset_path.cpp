#include "pipeline/local_asset_path.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include <boost/url/parse.hpp>
#include <boost/url/url_view.hpp>

#include "pipeline/cache_paths.hpp"

namespace tessarel::pipeline {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kAcceptedHttpHost = "local-asset.localhost";

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string ascii_lowered(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(), ascii_lower);
  return out;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_percent_triplet(std::string_view text, std::size_t i) {
  return i + 2 < text.size() && text[i] == '%' && hex_value(text[i + 1]) >= 0 &&
         hex_value(text[i + 2]) >= 0;
}

// Characters RFC 3986 allows literally in a path: unreserved, sub-delims, ":", "@" and "/".
bool is_literal_path_char(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("-._~!$&'()*+,;=:@/").find(static_cast<char>(c)) != std::string_view::npos;
}

void append_percent_encoded(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '%';
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

bool is_special_scheme(std::string_view lowered_scheme) {
  return lowered_scheme == "http" || lowered_scheme == "https";
}

// Boost.URL parses by RFC 3986, which refuses some texts that the WHATWG parser
// reads. This brings the text into a form both read alike, for what the resolver
// uses of it: surrounding C0 controls and spaces are trimmed, tabs and line breaks
// removed, the query and fragment cut off (they are never used), any run of
// slashes after "http:" or "https:" read as "//", and path bytes that RFC 3986
// does not allow literally (a lone "%" among them) percent-encoded. Decoding the
// path later gives the same text either way.
std::string prepare_for_rfc3986(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.remove_suffix(1);

  std::string cleaned;
  cleaned.reserve(text.size());
  for (char c : text) {
    if (c == '?' || c == '#') break;
    if (c != '\t' && c != '\n' && c != '\r') cleaned += c;
  }

  const std::size_t colon = cleaned.find(':');
  if (colon == std::string::npos) return cleaned;  // no scheme: the parser refuses it
  const std::string scheme = ascii_lowered(std::string_view(cleaned).substr(0, colon));
  std::string_view rest = std::string_view(cleaned).substr(colon + 1);

  std::string out = cleaned.substr(0, colon + 1);
  bool has_authority = false;
  if (is_special_scheme(scheme)) {
    while (rest.starts_with('/')) rest.remove_prefix(1);
    has_authority = true;
  } else if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    has_authority = true;
  }
  if (has_authority) {
    const std::size_t authority_end = std::min(rest.find('/'), rest.size());
    out += "//";
    out += rest.substr(0, authority_end);
    rest.remove_prefix(authority_end);
  }

  out.reserve(out.size() + rest.size() * 3);
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const auto c = static_cast<unsigned char>(rest[i]);
    if (c == '%' ? is_percent_triplet(rest, i) : is_literal_path_char(c)) {
      out += static_cast<char>(c);
    } else {
      append_percent_encoded(out, c);
    }
  }
  return out;
}

// The WHATWG path state's handling of "." segments in a path that begins with "/":
// an inner "." drops out, a final "." leaves the path ending in "/". (".." never
// reaches here: the screen refuses it.)
std::string drop_single_dot_segments(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  std::size_t pos = 0;  // path[pos] == '/'
  while (true) {
    const std::size_t next = path.find('/', pos + 1);
    const bool last = next == std::string_view::npos;
    const std::string_view segment = path.substr(pos + 1, last ? std::string_view::npos : next - pos - 1);
    if (segment != ".") {
      out += '/';
      out += segment;
    } else if (last) {
      out += '/';
    }
    if (last) return out;
    pos = next;
  }
}

bool port_in_range(std::string_view port) {
  std::uint32_t value = 0;
  for (char c : port) {
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
    if (value > 65535) return false;
  }
  return true;
}

struct AssetUrl {
  std::string scheme;  // lower-cased
  std::string host;    // decoded, lower-cased
  std::string path;    // percent-encoded
};

// True when the authority is one the WHATWG parser takes: the parser ran to the
// end of it (a port of anything but digits leaves the rest as a path without a
// leading "/"), and a host is present wherever user information or a port stands.
bool authority_parses(const boost::urls::url_view& url) {
  if (!url.has_authority()) return true;
  if (!url.encoded_path().empty() && !url.encoded_path().starts_with('/')) return false;
  if (url.has_port() && !port_in_range(url.port())) return false;
  return !(url.encoded_host().empty() && (url.has_userinfo() || url.has_port()));
}

// Parses an absolute URL with the WHATWG normalisation the resolver relies on:
// scheme and host lower-cased, the authority checked, an empty host of a special
// scheme refused, "." path segments removed.
std::optional<AssetUrl> parse_asset_url(std::string_view text) {
  const std::string prepared = prepare_for_rfc3986(text);
  auto parsed = boost::urls::parse_uri(prepared);
  if (!parsed) return std::nullopt;
  const boost::urls::url_view& url = *parsed;
  if (!authority_parses(url)) return std::nullopt;

  AssetUrl out{ascii_lowered(url.scheme()), ascii_lowered(url.host()), std::string(url.encoded_path())};
  if (is_special_scheme(out.scheme) && out.host.empty()) return std::nullopt;
  if (out.path.starts_with('/')) out.path = drop_single_dot_segments(out.path);
  return out;
}

bool accepts_scheme_and_host(const AssetUrl& url) {
  if (url.scheme == "local-asset") return true;
  return is_special_scheme(url.scheme) && url.host == kAcceptedHttpHost;
}

// "%" and two hexadecimal digits become the character U+0000..U+00FF of that byte
// value (written as UTF-8); everything else is copied unchanged.
std::string percent_decode_latin1(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!is_percent_triplet(text, i)) {
      out += text[i];
      continue;
    }
    const auto byte = static_cast<unsigned char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
    if (byte < 0x80) {
      out += static_cast<char>(byte);
    } else {
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
    i += 2;
  }
  return out;
}

// True when every "/"-separated component is an ordinary name: no root, no
// leading ".", no "..". Empty components and inner "." components drop out.
bool has_only_normal_components(std::string_view text) {
  if (text.starts_with('/')) return false;
  bool first = true;
  std::size_t start = 0;
  while (true) {
    const std::size_t next = text.find('/', start);
    const std::string_view component =
        text.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start);
    if (component == ".." || (first && component == ".")) return false;
    first = false;
    if (next == std::string_view::npos) return true;
    start = next + 1;
  }
}

bool starts_with_components(const fs::path& path, const fs::path& prefix) {
  return std::mismatch(prefix.begin(), prefix.end(), path.begin(), path.end()).first == prefix.end();
}

std::string_view mime_type_for(const fs::path& path) {
  const std::string extension = path.extension().native();
  if (extension == ".wav") return "audio/wav";
  if (extension == ".webp") return "image/webp";
  if (extension == ".json") return "application/json";
  return "application/octet-stream";
}

}  // namespace

RomExtractorError path_traversal_blocked(std::string_view text) {
  return RomExtractorError::path_traversal_blocked(std::string(text));
}

RomExtractorError cache_root_unavailable_error(const std::error_code& io_error) {
  return RomExtractorError::io("rom-cache root unavailable: " + error::os_error_text(io_error));
}

RomExtractorError asset_not_found_error(const std::error_code& io_error) {
  return RomExtractorError::io("asset not found: " + error::os_error_text(io_error));
}

Result<LocalAssetPath> resolve_sandboxed_local_asset_path(const fs::path& app_data_root,
                                                          std::string_view uri) {
  const std::string lowered = ascii_lowered(uri);
  for (std::string_view needle : {"..", "%2e", "%5c"}) {
    if (lowered.find(needle) != std::string::npos) return fail(path_traversal_blocked(uri));
  }
  if (uri.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos) {
    return fail(path_traversal_blocked(uri));
  }

  const std::optional<AssetUrl> url = parse_asset_url(uri);
  if (!url) return fail(path_traversal_blocked(uri));
  if (!accepts_scheme_and_host(*url)) {
    return fail(path_traversal_blocked("unexpected scheme/host in " + std::string(uri)));
  }

  std::string_view encoded_path = url->path;
  while (encoded_path.starts_with('/')) encoded_path.remove_prefix(1);
  const std::string decoded = percent_decode_latin1(encoded_path);
  if (decoded.find_first_of(std::string_view("\\\0", 2)) != std::string::npos ||
      !has_only_normal_components(decoded)) {
    return fail(path_traversal_blocked(decoded));
  }

  std::error_code ec;
  const fs::path cache_dir = fs::canonical(versioned_cache_dir(app_data_root), ec);
  if (ec) return fail(cache_root_unavailable_error(ec));
  const fs::path file = fs::canonical(cache_dir / decoded, ec);
  if (ec) return fail(asset_not_found_error(ec));
  if (!starts_with_components(file, cache_dir)) return fail(path_traversal_blocked(decoded));

  const std::string_view mime_type = mime_type_for(file);
  return LocalAssetPath{file, mime_type};
}

}  // namespace tessarel::pipeline
