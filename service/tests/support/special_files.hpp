#pragma once

#include <chrono>
#include <filesystem>
#include <functional>

namespace tessarel::testing_support {

// Makes a FIFO at `path`; nothing ever writes to it.
void make_fifo(const std::filesystem::path& path);

// Binds a listening Unix socket at `path` (closed again when the test ends the process).
void make_unix_socket(const std::filesystem::path& path);

// Runs `work` on its own thread and answers whether it finished within `limit`.
// A call still blocked on the FIFO `fifo` is released by opening its writing end,
// so a test that fails does not hang.
bool finishes_within(const std::function<void()>& work, std::chrono::milliseconds limit,
                     const std::filesystem::path& fifo);

}  // namespace tessarel::testing_support
