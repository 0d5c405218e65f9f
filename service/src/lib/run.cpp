/*
 * Puts the application shell together from supplied parts, builds it with a generated context and
 * runs its event loop. The context is made on a separate thread, which hands back either the
 * context or a failure text through a struct on the caller's stack.
 */
#include "lib/run.hpp"

#include <pthread.h>

#include <cstring>
#include <exception>
#include <string>

namespace tessarel {
namespace {

struct ContextThreadState {
  const std::function<shell::GeneratedContext()>* make_context = nullptr;
  std::optional<shell::GeneratedContext> context;
  std::string panic;
};

void* build_context_on_thread(void* raw) {
  auto* state = static_cast<ContextThreadState*>(raw);
  // Linux limits a thread name to 15 characters plus the terminator; a longer one is refused.
  pthread_setname_np(pthread_self(), "gen-context");
  // An exception that left the thread's start function would end the process, so its text is
  // stored for the joining thread to print.
  try {
    state->context = (*state->make_context)();
  } catch (const std::exception& e) {
    state->panic = e.what();
  } catch (...) {
    state->panic = "unknown panic";
  }
  return nullptr;
}

}  // namespace

std::optional<int> run_with(RunSeams seams) {
  std::ostream& err = *seams.err;
  // 1-5: builder, plugins, scheme, dispatcher.
  auto builder = seams.make_builder();
  builder->register_dialog_plugin();
  builder->register_file_system_plugin();
  builder->register_uri_scheme_protocol("local-asset", std::move(seams.asset_handler));
  builder->set_invoke_handler(std::move(seams.dispatcher));

  // 6: the generated context on its own named thread with an 8 MiB stack, joined.
  ContextThreadState state;
  state.make_context = &seams.make_context;
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // The pthread calls return the error number instead of setting errno. A refused stack size skips
  // thread creation and reaches the same report through `rc`.
  int rc = pthread_attr_setstacksize(&attr, seams.context_stack_bytes);
  pthread_t thread{};
  if (rc == 0) rc = pthread_create(&thread, &attr, build_context_on_thread, &state);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    err << "thread 'main' panicked: unable to create thread with 8MiB stack: " << std::strerror(rc)
        << " (os error " << rc << ")\n";
    return 101;
  }
  // The join must come before `state` is read: it makes the thread's writes visible here and keeps
  // the thread from outliving the locals it points to.
  pthread_join(thread, nullptr);
  if (!state.context) {
    err << "thread 'gen-context' panicked: " << state.panic << "\n";
    err << "generated context panicked during creation\n";
    return 101;
  }

  // 7: build.
  auto app = builder->build(std::move(*state.context));
  if (!app) {
    err << "[service/src/lib] fatal application error: " << app.error() << "\n";
    return std::nullopt;
  }
  // 8: the event loop.
  (*app)->run_event_loop();
  return std::nullopt;
}

}  // namespace tessarel
