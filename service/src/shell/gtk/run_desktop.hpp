#pragma once

#include "shell/gtk/gtk_shell.hpp"

namespace tessarel::shell::gtk {

// `run` with the WebKitGTK shell; the test host passes its hooks.
void run_desktop(DesktopTestHooks hooks);

}  // namespace tessarel::shell::gtk
