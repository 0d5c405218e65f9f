#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "shell/read_only_file.hpp"

namespace tessarel::shell {

// Runs blocking work off the main thread. `task` runs on one pool thread; the
// runtime never runs two copies of one task.
class AsyncRuntime {
 public:
  virtual ~AsyncRuntime() = default;
  virtual void spawn_blocking(std::function<void()> task) = 0;
};

// What the service sees of the desktop shell: the application handle passed to
// every command and to the scheme handler. All members are safe to call from any thread.
class AppHandle {
 public:
  virtual ~AppHandle() = default;

  // The per-user local application-data directory (data home + identifier), or
  // the path service's error text. Nothing on disk is created or examined.
  [[nodiscard]] virtual std::expected<std::filesystem::path, std::string> app_local_data_dir()
      const = 0;

  // Sends an event with a JSON payload to the page. Fire and forget.
  virtual void emit_event(std::string_view event, std::string payload_json) const = 0;

  // The file-system layer's read-only open of an already parsed absolute URL
  // (serialised). On desktop only "file" URLs naming a local path open.
  [[nodiscard]] virtual std::expected<ReadOnlyFile, std::string> open_url_read_only(
      std::string_view url) const = 0;

  // The async runtime with its blocking pool.
  [[nodiscard]] virtual AsyncRuntime& runtime() const = 0;
};

}  // namespace tessarel::shell
