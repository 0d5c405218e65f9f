#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/shell_builder.hpp"

namespace tessarel::shell::gtk {

// Hooks only the test host sets: a probe script run in the page once it has
// loaded (its result printed on standard output, then the application quits),
// answers for the file picker, WebDriver automation, and a folder the probe may
// write PNG snapshots of the window's page into.
struct DesktopTestHooks {
  std::string probe_script;
  std::string start_script;  // run in the page before any of its own scripts
  std::vector<std::string> dialog_answers;  // "" answers a cancelled picker
  bool allow_automation = false;
  std::string snapshot_dir;  // empty: no snapshots
};

// The WebKitGTK backend of the shell.
std::unique_ptr<ShellBuilder> make_gtk_shell_builder(DesktopTestHooks hooks = {});

}  // namespace tessarel::shell::gtk
