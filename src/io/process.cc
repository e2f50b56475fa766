// Start-up of the process: the standard descriptors and the file-size signal.
#include "io/process.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace corvane {

namespace {

// Opens /dev/null on descriptor `fd` when it is closed. The lowest free number is taken by an
// open, and 0 … fd - 1 are open by now, so the new descriptor is `fd` itself.
bool fill_if_closed(int fd) {
  if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) return true;
  const int got = ::open("/dev/null", O_RDONLY);
  if (got == fd) return true;
  if (got >= 0) ::close(got);
  return false;
}

}  // namespace

bool prepare_process() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (!fill_if_closed(fd)) return false;
  }
  ::signal(SIGXFSZ, SIG_IGN);
  return true;
}

}  // namespace corvane
