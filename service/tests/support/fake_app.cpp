/*
 * Passes read-only URL opening straight to the shell's file-URL opener, adding no fake behaviour.
 */
#include "support/fake_app.hpp"

#include "shell/file_url.hpp"

namespace tessarel::testing_support {

std::expected<shell::ReadOnlyFile, std::string> FakeApp::open_url_read_only(
    std::string_view url) const {
  return shell::open_file_url_read_only(url);
}

}  // namespace tessarel::testing_support
