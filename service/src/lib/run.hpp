#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "shell/shell_builder.hpp"

namespace tessarel {

inline constexpr std::size_t kContextThreadStackBytes = 8 * 1024 * 1024;

// What start-up needs from its surroundings; `run` fills it with the real shell.
struct RunSeams {
  std::function<std::unique_ptr<shell::ShellBuilder>()> make_builder;
  std::function<shell::GeneratedContext()> make_context;  // may throw: a fault of the build
  shell::CommandDispatcher dispatcher;
  shell::SchemeHandler asset_handler;
  std::ostream* err = nullptr;
  std::size_t context_stack_bytes = kContextThreadStackBytes;
};

// Runs the eight start-up steps. Returns the status the process must exit with at
// once (101 when the context thread cannot start or the context fails), or nothing
// when start-up ended normally (the event loop returned or the build failed).
std::optional<int> run_with(RunSeams seams);

// The program's entry after `main`: the WebKitGTK shell with the generated context.
void run();

}  // namespace tessarel
