#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/app_handle.hpp"

namespace tessarel::shell {

// One call from the page to a program command. `resolve` and `reject` take the
// answer as JSON text; exactly one of them is called, once, from any thread.
struct Invoke {
  std::string command;
  nlohmann::json args = nlohmann::json::object();
  std::shared_ptr<const AppHandle> app;
  std::function<void(std::string json)> resolve;
  std::function<void(std::string json)> reject;
};

// HTTP-shaped request and response of a custom URI scheme.
struct SchemeRequest {
  std::string uri;
  std::string method = "GET";
};
struct SchemeResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

using CommandDispatcher = std::function<bool(Invoke)>;
using SchemeHandler =
    std::function<SchemeResponse(const AppHandle& app, const SchemeRequest& request)>;

}  // namespace tessarel::shell
