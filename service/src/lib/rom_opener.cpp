#include "lib/rom_opener.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include <boost/url/parse.hpp>

#include "shell/regular_file.hpp"

namespace tessarel {
namespace {

// Length of the Unicode white-space character encoded at the start of `s`, or 0.
std::size_t leading_space_length(std::string_view s) {
  if (s.empty()) return 0;
  auto b0 = static_cast<unsigned char>(s[0]);
  if (b0 == ' ' || (b0 >= 0x09 && b0 <= 0x0D)) return 1;
  // In UTF-8, C2 85 is U+0085 (next line) and C2 A0 is U+00A0 (no-break space).
  if (s.size() >= 2 && b0 == 0xC2) {
    auto b1 = static_cast<unsigned char>(s[1]);
    if (b1 == 0x85 || b1 == 0xA0) return 2;
  }
  if (s.size() >= 3) {
    auto b1 = static_cast<unsigned char>(s[1]);
    auto b2 = static_cast<unsigned char>(s[2]);
    // Joins the payload bits of a three-byte sequence: E3 80 80 gives 0x3000, the ideographic
    // space. The value means something only once the lead and continuation bytes pass the test
    // below.
    std::uint32_t cp = ((b0 & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
    if ((b0 & 0xF0) == 0xE0 && (b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80) {
      if (cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 ||
          cp == 0x202F || cp == 0x205F || cp == 0x3000) {
        return 3;
      }
    }
  }
  return 0;
}

// Length of the Unicode white-space character encoded at the end of `s`, or 0.
std::size_t trailing_space_length(std::string_view s) {
  // Tries the last one, two and three bytes, and accepts a tail only if one white-space character
  // fills it. For E2 80 83 the first two tries fail and the third finds U+2003. Without the
  // equality test, " a" would match at two bytes and lose its letter.
  for (std::size_t n = 1; n <= 3 && n <= s.size(); ++n) {
    auto tail = s.substr(s.size() - n);
    if (leading_space_length(tail) == n) return n;
  }
  return 0;
}

// Percent-encodes the bytes that an RFC 3986 parser refuses but a WHATWG URL
// parser encodes silently (spaces, non-ASCII, a few delimiters).
std::string encode_for_rfc3986(std::string_view text) {
  // The percent sign is not in this list, so text that is already encoded, such as "%20", is not
  // encoded twice.
  static constexpr std::string_view kEncode = " \"<>`{}|^";
  static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (u >= 0x80 || kEncode.find(c) != std::string_view::npos) {
      // The high and low halves of the byte each pick a hex digit: a space, 0x20, becomes "%20",
      // and the bytes C3 A9 become "%C3%A9".
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 0x0F];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string_view trim_unicode_whitespace(std::string_view text) {
  while (auto n = leading_space_length(text)) text.remove_prefix(n);
  while (auto n = trailing_space_length(text)) text.remove_suffix(n);
  return text;
}

Result<shell::ReadOnlyFile> open_cross_platform_rom_reader(const shell::AppHandle& app,
                                                           std::string_view uri_or_path) {
  const std::string_view trimmed = trim_unicode_whitespace(uri_or_path);
  if (trimmed.starts_with("content://") || trimmed.starts_with("file://")) {
    const std::string encoded = encode_for_rfc3986(trimmed);
    // The parsed result is a view into `encoded`, which must therefore live until the file has
    // been opened.
    auto parsed = boost::urls::parse_absolute_uri(encoded);
    if (!parsed) {
      return fail(RomExtractorError::io("invalid SAF/file URI: " + parsed.error().message()));
    }
    auto file = app.open_url_read_only(parsed->buffer());
    if (!file) return fail(RomExtractorError::io("SAF stream open failed: " + file.error()));
    return std::move(*file);
  }
  auto file = shell::open_regular_file(std::filesystem::path(std::string(trimmed)));
  if (!file) return fail(RomExtractorError::io(std::move(file.error())));
  return std::move(*file);
}

}  // namespace tessarel
