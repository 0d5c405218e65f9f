#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace tessarel::shell {

// One front-end file of the built web client, stored Brotli-compressed.
struct EmbeddedFile {
  std::string_view path;  // absolute within the application origin, e.g. "/index.html"
  std::span<const unsigned char> compressed;
  std::size_t original_size = 0;
};

// Produced at build time from the configuration and the built client.
namespace generated {
std::string_view config_json();
std::span<const EmbeddedFile> embedded_files();
}  // namespace generated

}  // namespace tessarel::shell
