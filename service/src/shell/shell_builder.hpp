#pragma once

#include <expected>
#include <memory>
#include <string>

#include "shell/context.hpp"
#include "shell/invoke.hpp"

namespace tessarel::shell {

// A built application: the event loop runs on the calling (main) thread and ends
// the process when the application quits.
class ShellApp {
 public:
  virtual ~ShellApp() = default;
  virtual void run_event_loop() = 0;
};

// Assembles the desktop shell. Registrations happen in call order before `build`.
class ShellBuilder {
 public:
  virtual ~ShellBuilder() = default;
  virtual void register_dialog_plugin() = 0;
  virtual void register_file_system_plugin() = 0;
  virtual void register_uri_scheme_protocol(std::string scheme, SchemeHandler handler) = 0;
  virtual void set_invoke_handler(CommandDispatcher dispatcher) = 0;
  virtual std::expected<std::unique_ptr<ShellApp>, std::string> build(GeneratedContext context) = 0;
};

}  // namespace tessarel::shell
