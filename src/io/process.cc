// Start-up of the process: the standard descriptors, the file-size signal and the signals
// that end a run.
#include "io/process.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>
#include <thread>

#include "io/stop.h"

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

// The signal caught first; a lock-free atomic, so the handler may set it and any thread read it.
std::atomic<int> caught{0};
static_assert(std::atomic<int>::is_always_lock_free);

struct EndingSignal {
  int number;
  const char* name;
};
constexpr EndingSignal kEndingSignals[] = {
    {SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};

extern "C" void on_ending_signal(int sig) {
  int none = 0;
  if (caught.compare_exchange_strong(none, sig)) return;  // the run ends at its next record
  // A second signal while the run ends: the process ends at once, as by the signal's default
  // action (the signal is blocked while its handler runs and is taken right after it).
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

}  // namespace

bool prepare_process() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (!fill_if_closed(fd)) return false;
  }
  ::signal(SIGXFSZ, SIG_IGN);
  for (const EndingSignal& e : kEndingSignals) {
    struct sigaction old {};
    if (::sigaction(e.number, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction act {};
    act.sa_handler = on_ending_signal;
    sigemptyset(&act.sa_mask);
    act.sa_flags = 0;  // no SA_RESTART: a wait for the keyboard returns at the signal
    ::sigaction(e.number, &act, nullptr);
  }
  return true;
}

int ending_signal() { return caught.load(std::memory_order_relaxed); }

void end_if_interrupted() {
  const int sig = ending_signal();
  if (sig == 0) return;
  const char* name = "";
  for (const EndingSignal& e : kEndingSignals) {
    if (e.number == sig) name = e.name;
  }
  throw Fatal{std::string("interrupted by signal ") + name, 128 + sig};
}

int finish_process(int status) {
  const int sig = ending_signal();
  if (sig != 0 && status == 128 + sig) {
    ::signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(sig);
  }
  return status;
}

int usable_processors() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace corvane
