#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "shell/app_handle.hpp"

namespace tessarel::testing_support {

// Runs blocking tasks inline on the calling thread.
class InlineRuntime final : public shell::AsyncRuntime {
 public:
  void spawn_blocking(std::function<void()> task) override { task(); }
};

// An application handle for tests: a fixed data directory (or a path-service
// failure), recorded events, and the desktop file-URL opener.
class FakeApp final : public shell::AppHandle {
 public:
  explicit FakeApp(std::filesystem::path data_dir) : data_dir_(std::move(data_dir)) {}

  std::expected<std::filesystem::path, std::string> app_local_data_dir() const override {
    if (!path_error_.empty()) return std::unexpected(path_error_);
    return data_dir_;
  }
  void emit_event(std::string_view event, std::string payload_json) const override {
    std::lock_guard lock(mutex_);
    events_.emplace_back(std::string(event), std::move(payload_json));
  }
  std::expected<shell::ReadOnlyFile, std::string> open_url_read_only(
      std::string_view url) const override;
  shell::AsyncRuntime& runtime() const override { return runtime_; }

  void fail_path_service(std::string text) { path_error_ = std::move(text); }
  std::vector<std::pair<std::string, std::string>> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  std::filesystem::path data_dir_;
  std::string path_error_;
  mutable std::mutex mutex_;
  mutable std::vector<std::pair<std::string, std::string>> events_;
  mutable InlineRuntime runtime_;
};

}  // namespace tessarel::testing_support
