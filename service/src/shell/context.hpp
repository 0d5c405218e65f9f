#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/access_grant.hpp"
#include "shell/context_data.hpp"

namespace tessarel::shell {

struct WindowConfig {
  std::string label;
  std::string url;
  std::string title;
  int width = 800;
  int height = 600;
};

struct AppConfig {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::string dev_url;
  std::string frontend_dist;
  std::vector<WindowConfig> windows;
  std::string csp;
  std::vector<std::string> bundle_icons;
  std::string package_name;
  std::string package_description;
};

inline constexpr int kDefaultIconSize = 32;
using RgbaIcon = std::array<std::uint8_t, kDefaultIconSize * kDefaultIconSize * 4>;

// Everything the shell receives at start-up; built once and never changed.
struct GeneratedContext {
  AppConfig config;
  RgbaIcon default_window_icon{};
  std::span<const EmbeddedFile> files;
  AccessGrant grant;

  // The decompressed bytes of an embedded file, or nothing when absent or damaged.
  [[nodiscard]] std::optional<std::string> read_file(std::string_view path) const;
};

// Builds the context from the embedded configuration text and files. A malformed
// configuration (bad JSON, a development URL that does not parse, a version that is
// not a semantic version) is a fault of the build: it throws std::runtime_error.
GeneratedContext create_generated_context(std::string_view config_json,
                                          std::span<const EmbeddedFile> files);

// The compiled-in 32 x 32 default window icon.
RgbaIcon default_window_icon();

// True for a semantic version "MAJOR.MINOR.PATCH[-pre][+build]".
bool is_semantic_version(std::string_view text);

}  // namespace tessarel::shell
