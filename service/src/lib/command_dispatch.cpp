/*
 * Routes a named call to its command body on the blocking pool and sends back a JSON answer. The
 * dispatcher picks a lambda by name, and start_command moves the answer functions into a shared
 * PendingCall and queues a task that decodes, runs and answers. Results, rejections and exceptions
 * all become an Answer first, so they leave by one path. If the task is destroyed without running,
 * the last reference to the PendingCall goes with it and its destructor rejects the call.
 */
#include "lib/command_dispatch.hpp"

#include <atomic>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "error/rom_extractor_error.hpp"
#include "lib/cache_commands.hpp"
#include "lib/command_args.hpp"
#include "pipeline/bake.hpp"
#include "pipeline/verify_slot.hpp"

namespace tessarel {
namespace {

// Quotes and escapes the text as a JSON string. Invalid UTF-8 is replaced with U+FFFD instead of
// making the dump throw.
std::string json_string(std::string_view text) {
  return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The one answer of a call: resolved or rejected with JSON text.
struct Answer {
  bool resolved = false;
  std::string json;
};

Answer rejection_text(std::string_view text) { return {false, json_string(text)}; }

Answer join_error(std::string_view what) {
  return {false, RomExtractorError::io("worker join error: " + std::string(what)).to_json_text()};
}

template <class T>
Answer answer_of(const Result<T>& result) {
  if (!result) return {false, result.error().to_json_text()};
  // A void result has no body to serialize, so success is sent as JSON null.
  if constexpr (std::is_void_v<T>) {
    return {true, "null"};
  } else {
    // Writing the body can fail after the command has succeeded; the call is then rejected with
    // the writer's text.
    auto body = result->to_json_body();
    if (!body) return rejection_text(body.error());
    return {true, std::move(*body)};
  }
}

// Holds the call's answer functions and answers exactly once. A call dropped
// by the runtime without running is rejected as cancelled.
class PendingCall {
 public:
  explicit PendingCall(shell::Invoke& invoke)
      : resolve_(std::move(invoke.resolve)), reject_(std::move(invoke.reject)) {}
  // A copy would carry its own flag and destructor, and could answer the same call a second time.
  PendingCall(const PendingCall&) = delete;
  PendingCall& operator=(const PendingCall&) = delete;
  // After a normal answer the flag is already set, so this sends nothing.
  ~PendingCall() {
    try {
      answer(join_error("task was cancelled"));
    } catch (...) {  // the shell's answer functions must not end the process from here
    }
  }

  void answer(Answer answer) {
    // The exchange sets the flag and returns its old value in one atomic step, so of two threads
    // answering at once only one sees false and sends.
    if (answered_.exchange(true)) return;
    auto& send = answer.resolved ? resolve_ : reject_;
    if (send) send(std::move(answer.json));
  }

 private:
  std::function<void(std::string)> resolve_;
  std::function<void(std::string)> reject_;
  std::atomic<bool> answered_ = false;
};

// Hands the call to one blocking-pool task. `command` decodes the arguments
// and runs the body: (const nlohmann::json& args, const AppHandle& app) -> Answer.
template <class Command>
void start_command(shell::Invoke invoke, Command command) {
  // Shared because the catch around spawn_blocking still needs the call after the task has been
  // moved away.
  auto call = std::make_shared<PendingCall>(invoke);
  auto app = std::move(invoke.app);
  // `app` is captured by copy, since the handle is used once more below to reach the runtime. The
  // lambda is mutable so that the command can be called as a non-const object.
  auto task = [call, app, args = std::move(invoke.args), command = std::move(command)]() mutable {
    Answer answer;
    // Whatever the body throws is turned into a rejection here, so it does not reach the pool's
    // thread and the caller still gets the cause.
    try {
      answer = command(args, *app);
    } catch (const std::exception& e) {
      answer = join_error(e.what());
    } catch (...) {
      answer = join_error("task panicked");
    }
    call->answer(std::move(answer));
  };
  try {
    app->runtime().spawn_blocking(std::move(task));
  } catch (const std::exception& e) {
    call->answer(join_error(e.what()));
  }
}

}  // namespace

std::string command_not_found_text(std::string_view command) {
  return "Command " + std::string(command) + " not found";
}

std::string command_not_found_rejection(std::string_view command) {
  return json_string(command_not_found_text(command));
}

bool dispatch_command(shell::Invoke invoke) {
  // This view points into `invoke`, which each matching branch moves away. The name must not be
  // read after that, so each branch returns straight after start_command.
  const std::string_view name = invoke.command;
  if (name == kGetRomCacheStateCommand) {
    start_command(std::move(invoke), [](const nlohmann::json&, const shell::AppHandle& app) {
      return answer_of(get_rom_cache_state_blocking(app));
    });
    return true;
  }
  if (name == kBakeAllRomSlotsCommand) {
    start_command(std::move(invoke), [](const nlohmann::json& args, const shell::AppHandle& app) {
      auto request = decode_bake_all_rom_slots_args(args);
      if (!request) return rejection_text(request.error());
      return answer_of(pipeline::bake_all_rom_slots_blocking(app, std::move(*request)));
    });
    return true;
  }
  if (name == kClearRomCacheCommand) {
    start_command(std::move(invoke), [](const nlohmann::json&, const shell::AppHandle& app) {
      return answer_of(clear_rom_cache_blocking(app));
    });
    return true;
  }
  if (name == kVerifySingleRomSlotCommand) {
    start_command(std::move(invoke), [](const nlohmann::json& args, const shell::AppHandle& app) {
      auto decoded = decode_verify_single_rom_slot_args(args);
      if (!decoded) return rejection_text(decoded.error());
      return answer_of(pipeline::verify_single_rom_slot_blocking(app, decoded->slotId,
                                                                 std::move(decoded->uriOrPath)));
    });
    return true;
  }
  return false;
}

}  // namespace tessarel
