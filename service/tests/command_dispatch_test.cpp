/*
 * Sends commands by name with JSON arguments through dispatch_command and compares the exact text
 * that comes back. The call helper builds an Invoke whose two callbacks append to a shared
 * Answers, and resolved_only or rejected_only then demands exactly one answer, on the expected
 * side. Scripted applications supply the data directory and the runtime, so a test decides whether
 * a task runs at once, later, on its own thread or not at all. The two checking helpers read the
 * answers without locking, so the tasks involved must have finished or been dropped by then.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "lib/cache_commands.hpp"
#include "lib/command_args.hpp"
#include "lib/command_dispatch.hpp"
#include "pipeline/cache_paths.hpp"
#include "support/fake_app.hpp"
#include "support/sample_records.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using tessarel::testing_support::FakeApp;
using tessarel::testing_support::InlineRuntime;
using tessarel::testing_support::TempDir;

// Every answer one call received.
struct Answers {
  // Guards both lists, as the callbacks may run on worker threads.
  std::mutex mutex;
  std::vector<std::string> resolved;
  std::vector<std::string> rejected;

  // Adds both sides, so a second answer is noticed whichever callback it comes through.
  std::size_t count() {
    std::lock_guard lock(mutex);
    return resolved.size() + rejected.size();
  }
};

// The callbacks share ownership of the answers, so a task that runs late still has somewhere to
// write after the Call is gone.
struct Call {
  bool dispatched = false;
  std::shared_ptr<Answers> answers = std::make_shared<Answers>();
};

Call call(std::shared_ptr<const tessarel::shell::AppHandle> app, std::string command, json args = json::object()) {
  Call c;
  auto answers = c.answers;
  tessarel::shell::Invoke invoke{std::move(command), std::move(args), std::move(app),
                                 [answers](std::string text) {
                                   std::lock_guard lock(answers->mutex);
                                   answers->resolved.push_back(std::move(text));
                                 },
                                 [answers](std::string text) {
                                   std::lock_guard lock(answers->mutex);
                                   answers->rejected.push_back(std::move(text));
                                 }};
  // False means the name is unknown; in that case neither callback is used and the caller has to
  // report it.
  c.dispatched = tessarel::dispatch_command(std::move(invoke));
  return c;
}

// The message after the second check is evaluated only when that check fails, so front() is not
// called on an empty list. The checks do not end the test, which is why the return handles an
// answer that never came.
std::string resolved_only(const Call& c) {
  EXPECT_TRUE(c.dispatched);
  EXPECT_TRUE(c.answers->rejected.empty()) << c.answers->rejected.front();
  EXPECT_EQ(c.answers->resolved.size(), 1u);
  return c.answers->resolved.empty() ? std::string() : c.answers->resolved.front();
}

// Mirror of resolved_only, with the same need for the task to be over.
std::string rejected_only(const Call& c) {
  EXPECT_TRUE(c.dispatched);
  EXPECT_TRUE(c.answers->resolved.empty()) << c.answers->resolved.front();
  EXPECT_EQ(c.answers->rejected.size(), 1u);
  return c.answers->rejected.empty() ? std::string() : c.answers->rejected.front();
}

// Argument rejections are plain JSON strings, unlike failures of a command body, which are objects
// with a code and a message. Dumping adds the quotes and escapes.
std::string json_string(const std::string& text) { return json(text).dump(); }

// An application handle with a scripted data directory and a chosen runtime.
class ScriptedApp final : public tessarel::shell::AppHandle {
 public:
  // The runtime is held by reference and must outlive the application. The function may throw or
  // block, which is how tests make a command body fail or wait.
  ScriptedApp(std::function<fs::path()> data_dir, tessarel::shell::AsyncRuntime& runtime)
      : data_dir_(std::move(data_dir)), runtime_(runtime) {}
  std::expected<fs::path, std::string> app_local_data_dir() const override { return data_dir_(); }
  void emit_event(std::string_view, std::string) const override {}
  std::expected<tessarel::shell::ReadOnlyFile, std::string> open_url_read_only(std::string_view) const override {
    return std::unexpected(std::string("unused"));
  }
  tessarel::shell::AsyncRuntime& runtime() const override { return runtime_; }

 private:
  std::function<fs::path()> data_dir_;
  tessarel::shell::AsyncRuntime& runtime_;
};

// Keeps tasks until told to run or drop them.
class QueueRuntime final : public tessarel::shell::AsyncRuntime {
 public:
  // Tasks keep the order of dispatch, so a test can pick one by index. There is no lock here, so
  // commands must be dispatched from a single thread.
  void spawn_blocking(std::function<void()> task) override { tasks.push_back(std::move(task)); }
  std::vector<std::function<void()>> tasks;
};

// Runs each task on a thread of its own.
class ThreadRuntime final : public tessarel::shell::AsyncRuntime {
 public:
  void spawn_blocking(std::function<void()> task) override { threads_.emplace_back(std::move(task)); }
  // Clearing the list lets the destructor call this again with nothing left to join. Without a
  // join, destroying a running std::thread would end the whole program.
  void join_all() {
    for (auto& t : threads_) t.join();
    threads_.clear();
  }
  ~ThreadRuntime() override { join_all(); }

 private:
  std::vector<std::thread> threads_;
};

// ---- names ------------------------------------------------------------------

TEST(Dispatcher, NamesMatchExactly) {
  TempDir root;
  auto app = std::make_shared<FakeApp>(root.path());
  // Near misses of real names: a space at either end, other letter case, a trailing newline, a
  // shortened name and none at all. Names are neither trimmed nor folded, and an unmatched one
  // gets no answer.
  for (const std::string name : {"get_rom_cache_state ", " get_rom_cache_state", "Get_rom_cache_state",
                                 "GET_ROM_CACHE_STATE", "clear_rom_cache\n", "get_rom_cache", ""}) {
    const Call c = call(app, name);
    EXPECT_FALSE(c.dispatched) << '"' << name << '"';
    EXPECT_EQ(c.answers->count(), 0u);
  }
  // The two spaces before "not found" are the name's own trailing one and the one belonging to the
  // sentence.
  EXPECT_EQ(tessarel::command_not_found_text("get_rom_cache_state "), "Command get_rom_cache_state  not found");
  EXPECT_EQ(tessarel::command_not_found_rejection("a\"b"), R"("Command a\"b not found")");
}

// ---- argument rejections ----------------------------------------------------

const std::string kSlotNames =
    "`slot1_firered`, `slot2_emerald`, `slot3_black_white`, `slot4_heartgold_soulsilver`, "
    "`slot5_platinum`";

// The paths need not exist, because the requests that use them are rejected while their arguments
// are decoded.
json five_slot_uris() {
  return {{"slot1_firered", "/r/1.gba"}, {"slot2_emerald", "/r/2.gba"}, {"slot3_black_white", "/r/3.nds"},
          {"slot4_heartgold_soulsilver", "/r/4.nds"}, {"slot5_platinum", "/r/5.nds"}};
}

// The text is the bare message; the test wraps it as a JSON string before comparing.
struct RejectCase {
  std::string name;
  std::string command;
  json args;
  std::string text;
};

class ArgumentRejectionTest : public testing::TestWithParam<RejectCase> {};

TEST_P(ArgumentRejectionTest, RejectsWithTheShellText) {
  const auto& c = GetParam();
  TempDir root;
  auto app = std::make_shared<FakeApp>(root.path());
  EXPECT_EQ(rejected_only(call(app, c.command, c.args)), json_string(c.text));
  EXPECT_TRUE(fs::is_empty(root.path()));  // no body ran
}

// Five good keys plus one unknown. A decoder that only looked up the slots it knows would miss the
// sixth, so the keys themselves have to be checked.
json bad_key_request() {
  json uris = five_slot_uris();
  uris["slot0_red"] = "/r/0.gb";
  return {{"request", {{"slotUris", uris}}}};
}

// The slot is decoded before the path: with both missing, or with slotId 1 and no path, the
// message speaks of slotId. A null path is a wrong type, not a missing key. Slots given at the top
// level do not stand in for the request object. A request may also be an array holding its single
// field, so an empty array is reported as length 0 where 1 is expected.
INSTANTIATE_TEST_SUITE_P(
    Commands, ArgumentRejectionTest,
    testing::Values(
        RejectCase{"VerifyWithoutArgs", "verify_single_rom_slot", json::object(),
                   "invalid args `slotId` for command `verify_single_rom_slot`: "
                   "command verify_single_rom_slot missing required key slotId"},
        RejectCase{"VerifyWithoutPath", "verify_single_rom_slot", {{"slotId", "slot1_firered"}},
                   "invalid args `uriOrPath` for command `verify_single_rom_slot`: "
                   "command verify_single_rom_slot missing required key uriOrPath"},
        RejectCase{"VerifySlotNotAmongFive", "verify_single_rom_slot", {{"slotId", "slot6_crystal"}, {"uriOrPath", "/r"}},
                   "invalid args `slotId` for command `verify_single_rom_slot`: unknown variant `slot6_crystal`, "
                   "expected one of " + kSlotNames},
        RejectCase{"VerifySlotFirstInTableOrder", "verify_single_rom_slot", {{"slotId", 1}},
                   "invalid args `slotId` for command `verify_single_rom_slot`: "
                   "invalid type: integer `1`, expected string or map"},
        RejectCase{"VerifyPathAsNumber", "verify_single_rom_slot", {{"slotId", "slot1_firered"}, {"uriOrPath", 5}},
                   "invalid args `uriOrPath` for command `verify_single_rom_slot`: "
                   "invalid type: integer `5`, expected a string"},
        RejectCase{"VerifyPathNull", "verify_single_rom_slot", {{"slotId", "slot1_firered"}, {"uriOrPath", nullptr}},
                   "invalid args `uriOrPath` for command `verify_single_rom_slot`: invalid type: null, expected a string"},
        RejectCase{"BakeWithoutRequest", "bake_all_rom_slots", {{"slotUris", five_slot_uris()}},
                   "invalid args `request` for command `bake_all_rom_slots`: "
                   "command bake_all_rom_slots missing required key request"},
        RejectCase{"BakeBadKeyBesideAllFive", "bake_all_rom_slots", bad_key_request(),
                   "invalid args `request` for command `bake_all_rom_slots`: unknown variant `slot0_red`, "
                   "expected one of " + kSlotNames},
        RejectCase{"BakeEmptyArray", "bake_all_rom_slots", {{"request", json::array()}},
                   "invalid args `request` for command `bake_all_rom_slots`: "
                   "invalid length 0, expected struct BakeAllSlotsRequest with 1 element"}),
    [](const auto& info) { return info.param.name; });

// A slot may also be written as an object with the slot name as its only key and null as the
// value. Unknown argument keys, such as extra, are ignored.
TEST(CommandArgs, SlotIdAsSingleKeyObjectIsAccepted) {
  const auto args = tessarel::decode_verify_single_rom_slot_args(
      {{"slotId", {{"slot2_emerald", nullptr}}}, {"uriOrPath", "content://media/rom"}, {"extra", 1}});
  ASSERT_TRUE(args.has_value()) << args.error();
  EXPECT_EQ(args->slotId, tessarel::pipeline::RomSlotId::slot2_emerald);
  EXPECT_EQ(args->uriOrPath, "content://media/rom");
}

TEST(CommandArgs, BakeRequestTakesAnySubsetOfSlots) {
  // The request is given here as an array, whose one element is the slot map. Decoding does not
  // insist on five slots: a map with only slot three passes.
  const auto request = tessarel::decode_bake_all_rom_slots_args(
      {{"request", json::array({{{"slot3_black_white", "/r/3.nds"}}})}});
  ASSERT_TRUE(request.has_value()) << request.error();
  EXPECT_EQ(request->slotUris.size(), 1u);
  EXPECT_EQ(request->slotUris.at(tessarel::pipeline::RomSlotId::slot3_black_white), "/r/3.nds");
}

// ---- cache commands -----------------------------------------------------------

TEST(GetRomCacheState, NeverBakedRootAnswersNullLockAndCreatesNothing) {
  TempDir tmp;
  // Neither of the two lower directories exists, so the final check would catch even a parent made
  // in passing.
  const fs::path root = tmp.path() / "data-home" / "app.id";
  auto app = std::make_shared<FakeApp>(root);
  EXPECT_EQ(resolved_only(call(app, "get_rom_cache_state")),
            R"({"cacheProtocolVersion":1,"cacheRootDir":")" + (root / "rom-cache/v1").string() +
                R"(","existingLock":null})");
  EXPECT_TRUE(fs::is_empty(tmp.path()));
}

TEST(GetRomCacheState, ValidLockIsAnsweredCompact) {
  TempDir root;
  const fs::path cache = tessarel::pipeline::versioned_cache_dir(root.path());
  const auto manifest = tessarel::testing_support::sample_manifest();
  fs::create_directories(cache / "maps/kanto");
  // Without this marker the lock would be treated as absent and the answer would carry null.
  std::ofstream(cache / "maps/kanto/general__pallet_town_bottom.webp") << "RIFF";
  std::ofstream(cache / "cache-lock.json") << *manifest.to_pretty_json();
  auto app = std::make_shared<FakeApp>(root.path());
  // The file holds the indented form while the answer carries the compact one, so the lock is
  // written out anew and not copied through.
  EXPECT_EQ(resolved_only(call(app, "get_rom_cache_state")),
            R"({"cacheProtocolVersion":1,"cacheRootDir":")" + cache.string() + R"(","existingLock":)" +
                *manifest.to_json_body() + "}");
}

TEST(GetRomCacheState, PathThatIsNotUtf8IsReportedWithReplacements) {
  InlineRuntime runtime;
  // Byte FF cannot occur in UTF-8. It comes back as the three bytes EF BF BD, the replacement
  // character, so the answer can still be encoded as JSON.
  const ScriptedApp app([] { return fs::path("/no-such-\xff-root"); }, runtime);
  const auto state = tessarel::get_rom_cache_state_blocking(app);
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->cacheRootDir, "/no-such-\xEF\xBF\xBD-root/rom-cache/v1");
  EXPECT_FALSE(state->existingLock.has_value());
}

TEST(CacheCommands, UnavailableDataRootIsAnIoError) {
  auto app = std::make_shared<FakeApp>("/unused");
  // The failure is set before either call; both commands resolve the data root and must report its
  // failure in the same words.
  app->fail_path_service("no data home");
  const std::string expected = R"({"code":"IO","message":"unable to resolve AppLocalData dir: no data home"})";
  EXPECT_EQ(rejected_only(call(app, "get_rom_cache_state")), expected);
  EXPECT_EQ(rejected_only(call(app, "clear_rom_cache")), expected);
}

// Having nothing to remove counts as success, and the missing root is not created on the way.
TEST(ClearRomCache, AbsentDirectoryAnswersNull) {
  TempDir root;
  auto app = std::make_shared<FakeApp>(root.path() / "never-made");
  EXPECT_EQ(resolved_only(call(app, "clear_rom_cache")), "null");
  EXPECT_FALSE(fs::exists(root.path() / "never-made"));
}

TEST(ClearRomCache, RemovesOnlyTheVersionedDirectory) {
  TempDir root;
  const fs::path cache = tessarel::pipeline::versioned_cache_dir(root.path());
  fs::create_directories(cache / "sprites/battle");
  std::ofstream(cache / "sprites/battle/25_front.webp") << "RIFF";
  std::ofstream(cache / "cache-lock.json") << "{}";
  // A neighbouring version directory, which has to survive: the removal stops at the versioned
  // directory and leaves its parent alone.
  fs::create_directories(root.path() / "rom-cache/v0");
  auto app = std::make_shared<FakeApp>(root.path());
  EXPECT_EQ(resolved_only(call(app, "clear_rom_cache")), "null");
  EXPECT_FALSE(fs::exists(cache));
  EXPECT_TRUE(fs::is_directory(root.path() / "rom-cache/v0"));
}

// ---- the blocking task ----------------------------------------------------------

TEST(CommandTask, ExceptionInTheBodyIsAJoinError) {
  InlineRuntime runtime;
  // The exception starts in the data directory lookup, inside the command body. It must become a
  // rejection carrying its own text rather than escape into the runtime or leave the caller
  // waiting.
  auto app = std::make_shared<ScriptedApp>([]() -> fs::path { throw std::runtime_error("boom"); }, runtime);
  for (const std::string name : {"get_rom_cache_state", "clear_rom_cache"}) {
    EXPECT_EQ(rejected_only(call(app, name)), R"({"code":"IO","message":"worker join error: boom"})");
  }
}

TEST(CommandTask, TaskDroppedByTheRuntimeIsRejectedOnce) {
  QueueRuntime runtime;
  auto app = std::make_shared<ScriptedApp>([] { return fs::path("/unused"); }, runtime);
  const Call c = call(app, "clear_rom_cache");
  ASSERT_EQ(runtime.tasks.size(), 1u);
  EXPECT_EQ(c.answers->count(), 0u);
  // Destroying the task without running it is what sends the rejection. Until then the call is
  // merely pending, as the count of 0 shows.
  runtime.tasks.clear();
  EXPECT_EQ(rejected_only(c), R"({"code":"IO","message":"worker join error: task was cancelled"})");
}

TEST(CommandTask, DispatchReturnsBeforeTheBodyAndCallsAnswerIndependently) {
  TempDir root;
  QueueRuntime runtime;
  // Copied out so that the lambda holds a path of its own.
  const fs::path dir = root.path();
  auto app = std::make_shared<ScriptedApp>([dir] { return dir; }, runtime);
  const Call state = call(app, "get_rom_cache_state");
  const Call bad = call(app, "verify_single_rom_slot", json::object());
  ASSERT_EQ(runtime.tasks.size(), 2u);  // one pool task per call, arguments decoded there
  EXPECT_EQ(state.answers->count() + bad.answers->count(), 0u);
  // Run in reverse order of dispatch: the bad arguments are rejected only now, and the earlier
  // call is still without an answer.
  runtime.tasks[1]();
  EXPECT_EQ(bad.answers->rejected.size(), 1u);
  EXPECT_EQ(state.answers->count(), 0u);
  runtime.tasks[0]();
  EXPECT_EQ(state.answers->resolved.size(), 1u);
  // Destroying a task rejects one that never ran, so a finished task has to remember that it has
  // answered.
  runtime.tasks.clear();  // ran already: no second answer
  EXPECT_EQ(state.answers->count(), 1u);
  EXPECT_EQ(bad.answers->count(), 1u);
}

TEST(CommandTask, OverlappingCallsRunConcurrently) {
  TempDir root;
  std::mutex mutex;
  std::condition_variable all_inside;
  int inside = 0;
  const fs::path dir = root.path();
  // Each body waits until both are inside: a runtime that ran them one after
  // the other would time out here and answer without both being present.
  auto rendezvous = [&, dir] {
    // The first body raises the count to 1 and waits, which releases the mutex; the second raises
    // it to 2, wakes the first and passes straight through. The count never goes down, so a body
    // that wakes late still sees 2.
    std::unique_lock lock(mutex);
    ++inside;
    all_inside.notify_all();
    all_inside.wait_for(lock, std::chrono::seconds(20), [&] { return inside == 2; });
    // Thrown inside a command body, this turns into a rejection, so the checks on resolved answers
    // at the end fail.
    if (inside != 2) throw std::runtime_error("calls did not overlap");
    return dir;
  };
  // Declared after the mutex, the condition variable and the counter, so it is destroyed before
  // them and its threads are joined while those still exist.
  ThreadRuntime runtime;
  auto app = std::make_shared<ScriptedApp>(rendezvous, runtime);
  const Call first = call(app, "get_rom_cache_state");
  const Call second = call(app, "clear_rom_cache");
  // The answers are read without a lock below, so both threads have to be over first.
  runtime.join_all();
  EXPECT_EQ(first.answers->resolved.size(), 1u);
  EXPECT_EQ(resolved_only(second), "null");
}

}  // namespace
