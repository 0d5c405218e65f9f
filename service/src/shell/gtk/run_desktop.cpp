/*
 * Fills the seams of `run_with` with the GTK shell builder, the generated context, the command
 * dispatcher and the asset handler, and ends the process with the status that `run_with` returns,
 * if it returns one.
 */
#include "shell/gtk/run_desktop.hpp"

#include <cstdlib>
#include <iostream>

#include "lib/command_dispatch.hpp"
#include "lib/local_asset_handler.hpp"
#include "lib/run.hpp"
#include "shell/context_data.hpp"

namespace tessarel::shell::gtk {

void run_desktop(DesktopTestHooks hooks) {
  RunSeams seams;
  // Mutable and for one call: the hooks are moved out on the first.
  seams.make_builder = [hooks = std::move(hooks)]() mutable { return make_gtk_shell_builder(std::move(hooks)); };
  seams.make_context = [] { return create_generated_context(generated::config_json(), generated::embedded_files()); };
  seams.dispatcher = dispatch_command;
  seams.asset_handler = handle_local_asset_request;
  seams.err = &std::cerr;
  if (auto status = run_with(std::move(seams))) {
    std::cerr.flush();
    std::_Exit(*status);
  }
}

}  // namespace tessarel::shell::gtk

namespace tessarel {

void run() { shell::gtk::run_desktop({}); }

}  // namespace tessarel
