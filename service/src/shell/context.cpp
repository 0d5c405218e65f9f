/*
 * Turns a JSON configuration into the application's context, adding the window icon, the embedded
 * files and the main window's grant, and unpacks embedded files on request. Creation throws on a
 * missing key, a wrong type, a bad development URL or a malformed version, so no partly filled
 * context is returned. Looking up a file reports failure through an empty result instead.
 */
#include "shell/context.hpp"

#include <brotli/decode.h>

#include <regex>
#include <stdexcept>

#include <boost/url/parse.hpp>
#include <nlohmann/json.hpp>

namespace tessarel::shell {

bool is_semantic_version(std::string_view text) {
  // Compiled once, on the first call. "1.2.0-rc.1+5" matches, while "1.2" lacks a number and
  // "1.02.0" has a leading zero.
  static const std::regex kSemver(
      R"(^(0|[1-9]\d*)\.(0|[1-9]\d*)\.(0|[1-9]\d*)(-[0-9A-Za-z-]+(\.[0-9A-Za-z-]+)*)?(\+[0-9A-Za-z-]+(\.[0-9A-Za-z-]+)*)?$)");
  return std::regex_match(text.begin(), text.end(), kSemver);
}

GeneratedContext create_generated_context(std::string_view config_json,
                                          std::span<const EmbeddedFile> files) {
  const auto j = nlohmann::json::parse(config_json);  // throws on malformed JSON
  GeneratedContext ctx;
  AppConfig& c = ctx.config;
  // `at` throws when a key is absent and `get` when the type does not fit, which makes each key
  // read here mandatory.
  c.product_name = j.at("productName").get<std::string>();
  c.version = j.at("version").get<std::string>();
  c.identifier = j.at("identifier").get<std::string>();
  c.dev_url = j.at("build").at("devUrl").get<std::string>();
  c.frontend_dist = j.at("build").at("frontendDist").get<std::string>();
  for (const auto& w : j.at("app").at("windows")) {
    c.windows.push_back(WindowConfig{w.at("label").get<std::string>(), w.at("url").get<std::string>(),
                                     w.at("title").get<std::string>(), w.at("width").get<int>(),
                                     w.at("height").get<int>()});
  }
  c.csp = j.at("app").at("security").at("csp").get<std::string>();
  c.bundle_icons = j.at("bundle").at("icon").get<std::vector<std::string>>();
  c.package_name = j.at("package").at("name").get<std::string>();
  c.package_description = j.at("package").at("description").get<std::string>();

  // The URL needs a scheme and may not carry a fragment, so a bare path such as "/app" is refused.
  if (!boost::urls::parse_absolute_uri(c.dev_url)) {
    throw std::runtime_error("invalid development URL: " + c.dev_url);
  }
  if (!is_semantic_version(c.version)) throw std::runtime_error("invalid version: " + c.version);

  ctx.default_window_icon = default_window_icon();
  ctx.files = files;
  ctx.grant = main_window_grant();
  return ctx;
}

std::optional<std::string> GeneratedContext::read_file(std::string_view path) const {
  for (const auto& f : files) {
    if (f.path != path) continue;
    std::string out(f.original_size, '\0');
    // Goes in as the buffer's capacity and comes back as the number of bytes produced. A stream
    // that is too long fails to decode, and one that is too short fails the size comparison.
    size_t out_size = out.size();
    if (BrotliDecoderDecompress(f.compressed.size(), f.compressed.data(), &out_size,
                                reinterpret_cast<uint8_t*>(out.data())) != BROTLI_DECODER_RESULT_SUCCESS ||
        out_size != f.original_size) {
      return std::nullopt;
    }
    return out;
  }
  return std::nullopt;
}

RgbaIcon default_window_icon() {
  // A dark rounded tile carrying a 2 x 2 tessellation of coloured diamonds.
  RgbaIcon icon{};
  constexpr int n = kDefaultIconSize;
  const std::uint8_t colours[4][3] = {{0x38, 0xBD, 0xF8}, {0xF4, 0x72, 0xB6}, {0xFA, 0xCC, 0x15}, {0x4A, 0xDE, 0x80}};
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      std::uint8_t* p = &icon[static_cast<std::size_t>((y * n + x) * 4)];
      // The two columns beside the centre line both get 0, which makes the tile symmetrical.
      const int cx = x < n / 2 ? n / 2 - 1 - x : x - n / 2;  // distance from the centre lines
      const int cy = y < n / 2 ? n / 2 - 1 - y : y - n / 2;
      // Beyond 12 on both axes, a pixel is cut when it lies outside a circle of radius 3: (15, 15)
      // gives 18 and is cut, (14, 14) gives 8 and stays.
      const bool corner = cx > 12 && cy > 12 && (cx - 12) * (cx - 12) + (cy - 12) * (cy - 12) > 9;
      if (corner) continue;  // transparent rounded corner
      p[0] = 0x1E, p[1] = 0x29, p[2] = 0x3B, p[3] = 0xFF;
      const int lx = x % (n / 2), ly = y % (n / 2);
      // Steps along both axes from (7, 7) within the quadrant, which draws a diamond: (7, 2) is 5
      // away and coloured, (3, 5) is 6 away and keeps the tile colour.
      const int d = std::abs(lx - 7) + std::abs(ly - 7);
      if (d <= 5 && lx != 15 && ly != 15) {
        // Quadrants are numbered row by row, so the lower left one takes colour 1 * 2 + 0 = 2.
        // Alpha stays opaque from the tile fill.
        const auto& c = colours[(y / (n / 2)) * 2 + (x / (n / 2))];
        p[0] = c[0], p[1] = c[1], p[2] = c[2];
      }
    }
  }
  return icon;
}

}  // namespace tessarel::shell
