/*
 * Closes the held descriptor at most once; a repeated `reset` does nothing.
 */
#include "shell/read_only_file.hpp"

#include <unistd.h>

namespace tessarel::shell {

void ReadOnlyFile::reset() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

}  // namespace tessarel::shell
