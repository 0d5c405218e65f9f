#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "lib/run.hpp"

namespace {

using tessarel::RunSeams;
using tessarel::run_with;
namespace shell = tessarel::shell;

// Outlives the builder and app, which hold references to it, so the steps can still be read after
// run_with has destroyed them. A non-empty build_error makes build fail after its step is
// recorded.
struct Recorder {
  std::vector<std::string> steps;
  std::string build_error;
};

class RecordingApp final : public shell::ShellApp {
 public:
  explicit RecordingApp(Recorder& r) : r_(r) {}
  void run_event_loop() override { r_.steps.push_back("event-loop"); }

 private:
  Recorder& r_;
};

class RecordingBuilder final : public shell::ShellBuilder {
 public:
  explicit RecordingBuilder(Recorder& r) : r_(r) {}
  void register_dialog_plugin() override { r_.steps.push_back("dialog"); }
  void register_file_system_plugin() override { r_.steps.push_back("fs"); }
  void register_uri_scheme_protocol(std::string scheme, shell::SchemeHandler h) override {
    // An empty handler leaves ":null" in the step, so a missing handler breaks the comparison of
    // the lists.
    r_.steps.push_back("scheme:" + scheme + (h ? "" : ":null"));
  }
  void set_invoke_handler(shell::CommandDispatcher d) override {
    r_.steps.push_back(d ? "dispatcher" : "dispatcher:null");
  }
  std::expected<std::unique_ptr<shell::ShellApp>, std::string> build(shell::GeneratedContext ctx) override {
    r_.steps.push_back("build:" + ctx.config.product_name);
    if (!r_.build_error.empty()) return std::unexpected(r_.build_error);
    return std::make_unique<RecordingApp>(r_);
  }

 private:
  Recorder& r_;
};

// The result keeps references to r and err, so both must live until run_with returns.
RunSeams seams(Recorder& r, std::ostream& err, std::function<shell::GeneratedContext()> ctx) {
  RunSeams s;
  s.make_builder = [&r] { return std::make_unique<RecordingBuilder>(r); };
  s.make_context = std::move(ctx);
  s.dispatcher = [](shell::Invoke) { return false; };
  s.asset_handler = [](const shell::AppHandle&, const shell::SchemeRequest&) { return shell::SchemeResponse{}; };
  s.err = &err;
  return s;
}

shell::GeneratedContext good_context() {
  shell::GeneratedContext c;
  c.config.product_name = "tessarel";
  return c;
}

TEST(Run, RunsTheEightStepsInOrder) {
  Recorder r;
  std::ostringstream err;
  std::vector<std::string> seen_before_context;
  auto s = seams(r, err, [&] {
    // This copy, taken while the context is being made, proves that the four registrations come
    // before it. The final list alone could not show that, as making the context records no step.
    seen_before_context = r.steps;
    return good_context();
  });
  EXPECT_EQ(run_with(std::move(s)), std::nullopt);
  EXPECT_EQ(seen_before_context,
            (std::vector<std::string>{"dialog", "fs", "scheme:local-asset", "dispatcher"}));
  EXPECT_EQ(r.steps, (std::vector<std::string>{"dialog", "fs", "scheme:local-asset", "dispatcher",
                                               "build:tessarel", "event-loop"}));
  EXPECT_EQ(err.str(), "");
}

TEST(Run, ContextIsBuiltOnAThreadWithTheLargeStack) {
  Recorder r;
  std::ostringstream err;
  // Starting at zero makes the check below fail if the factory is never called.
  std::size_t stack = 0;
  auto s = seams(r, err, [&] {
    pthread_attr_t attr;
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &stack);
    pthread_attr_destroy(&attr);
    return good_context();
  });
  run_with(std::move(s));
  EXPECT_GE(stack, tessarel::kContextThreadStackBytes);
}

TEST(Run, ContextPanicExits101WithOneReport) {
  Recorder r;
  std::ostringstream err;
  // The return type must be spelled out: a lambda that only throws would be deduced to return
  // void.
  auto s = seams(r, err, []() -> shell::GeneratedContext { throw std::runtime_error("invalid version: x"); });
  EXPECT_EQ(run_with(std::move(s)), 101);
  EXPECT_EQ(err.str(),
            "thread 'gen-context' panicked: invalid version: x\n"
            "generated context panicked during creation\n");
  EXPECT_EQ(std::count(r.steps.begin(), r.steps.end(), "event-loop"), 0);
}

TEST(Run, ThreadThatCannotStartExits101) {
  Recorder r;
  std::ostringstream err;
  auto s = seams(r, err, good_context);
  s.context_stack_bytes = 1;  // below the system minimum: the thread cannot be configured
  EXPECT_EQ(run_with(std::move(s)), 101);
  // Only the start is compared, since the rest is the reason for the failure. The text says 8MiB
  // even though this run asks for one byte.
  EXPECT_TRUE(err.str().starts_with("thread 'main' panicked: unable to create thread with 8MiB stack: "))
      << err.str();
}

TEST(Run, BuildFailureWritesOneLineAndReturnsNormally) {
  Recorder r;
  r.build_error = "no display";
  std::ostringstream err;
  EXPECT_EQ(run_with(seams(r, err, good_context)), std::nullopt);
  EXPECT_EQ(err.str(), "[service/src/lib] fatal application error: no display\n");
  // With build as the last step, the event loop was never entered. Unlike the two panics above,
  // this failure yields no exit code.
  EXPECT_EQ(r.steps.back(), "build:tessarel");
}

}  // namespace
