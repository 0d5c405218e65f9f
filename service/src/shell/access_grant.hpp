#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessarel::shell {

// The shell facilities a window's page may call, as "facility:command" names.
struct AccessGrant {
  std::string window_label;
  std::vector<std::string> commands;

  [[nodiscard]] bool allows(std::string_view window, std::string_view command) const;
};

// The grant of the window `main`: the default sets of the built-in facilities, the
// full-screen switch, the file picker and the read of an opened file handle.
AccessGrant main_window_grant();

}  // namespace tessarel::shell
