/*
 * Creates file system objects that can block or refuse an ordinary reader, and runs work against
 * them under a time limit. A test makes a FIFO, then passes its path to the timed runner, which
 * uses it to free a stuck reader.
 */
#include "support/special_files.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <future>
#include <stdexcept>
#include <thread>

namespace tessarel::testing_support {

void make_fifo(const std::filesystem::path& path) {
  if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
}

void make_unix_socket(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The >= keeps one byte for the terminating null that the copy below includes.
  if (path.native().size() >= sizeof address.sun_path) throw std::runtime_error("socket path too long");
  std::memcpy(address.sun_path, path.c_str(), path.native().size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 1) != 0) {
    throw std::runtime_error("cannot make a Unix socket");
  }
}

bool finishes_within(const std::function<void()>& work, std::chrono::milliseconds limit,
                     const std::filesystem::path& fifo) {
  std::packaged_task<void()> task(work);
  // Must be taken before the task is moved into the thread.
  auto done = task.get_future();
  std::thread runner(std::move(task));
  // Settled before the release loop, so work freed by that loop still counts as late.
  const bool finished = done.wait_for(limit) == std::future_status::ready;
  while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
    // A reader blocked in open() or read() on the FIFO gets a writer and then end of file.
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    // With O_NONBLOCK the open fails at once when nobody is reading, so this round simply passes.
    if (writer >= 0) ::close(writer);
  }
  runner.join();
  return finished;
}

}  // namespace tessarel::testing_support
