// The system and the in-memory platforms.
#include "io/platform.h"

#include <sys/stat.h>
#include <unistd.h>

#if defined(__linux__)
#include <linux/kcmp.h>
#include <sys/syscall.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "io/process.h"
#include "io/stop.h"

namespace corvane {

std::size_t write_all(int fd, const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::string Platform::path(std::string_view file_name) const {
  if (folder.empty()) return std::string(file_name);
  std::string p = folder;
  if (p.back() != '/') p += '/';
  p += file_name;
  return p;
}

SystemPlatform::SystemPlatform() {
  const char* dir = std::getenv("CORVANE_DIR");
  if (dir != nullptr && dir[0] != '\0') folder = dir;
  stdin_tty_ = isatty(STDIN_FILENO) == 1;
  stdout_tty_ = isatty(STDOUT_FILENO) == 1;
  errors_ = errors_meet_console();
}

SystemPlatform::Errors SystemPlatform::errors_meet_console() {
#if defined(__linux__)
  // Standard output and error are one open file (2>&1) when the kernel says so; where it
  // cannot tell, they count as two.
  const pid_t self = getpid();
  if (syscall(SYS_kcmp, self, self, KCMP_FILE, STDOUT_FILENO, STDERR_FILENO) == 0) {
    return Errors::in_console;
  }
#endif
  // A terminal shows the error lines as they come, and two opens of one file (or one pipe, or
  // one terminal) put them among the console's bytes: there the console goes first.
  struct stat out_st {};
  struct stat err_st {};
  if (isatty(STDERR_FILENO) == 1) return Errors::after_flush;
  if (::fstat(STDOUT_FILENO, &out_st) != 0 || ::fstat(STDERR_FILENO, &err_st) != 0 ||
      (out_st.st_dev == err_st.st_dev && out_st.st_ino == err_st.st_ino)) {
    return Errors::after_flush;
  }
  return Errors::buffered;
}

SystemPlatform::~SystemPlatform() {
  try {
    console_flush();
  } catch (const Fatal&) {
    // Too late to report: the run has ended.
  }
}

void SystemPlatform::console_write(std::string_view bytes) {
  out_ += bytes;
  // A terminal shows each record as it is complete; a file or a pipe takes large blocks, for
  // a large model writes millions of console records.
  if (stdout_tty_ ? (!bytes.empty() && bytes.back() == '\n') : out_.size() >= kConsoleBlock) {
    console_flush();
  }
}

void SystemPlatform::console_flush() {
  bool failed = false;
  if (!console_failed_ && write_all(STDOUT_FILENO, out_.data(), out_.size()) < out_.size()) {
    // The console cannot take the run's records: that ends the run as a fatal error, once;
    // whatever comes after has nowhere to go and is dropped.
    console_failed_ = true;
    failed = true;
  }
  out_.clear();
  // The error lines gathered since the last flush, after the console's bytes.
  write_all(STDERR_FILENO, err_.data(), err_.size());  // a failure has nowhere to be reported
  err_.clear();
  if (failed) throw Fatal::on("error during write", 6, "stdout");
}

bool SystemPlatform::keyboard_discard_line() {
  bool any = false;
  for (;;) {
    char c;
    end_if_interrupted();  // a signal ends the wait, whether it came before or during the read
    ssize_t n = ::read(STDIN_FILENO, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw Fatal::on("error during read", 5, "stdin");
    if (n == 0) return any;  // a last line without its line end is still a line
    any = true;
    if (c == '\n') return true;
  }
}

bool SystemPlatform::keyboard_is_terminal() const { return stdin_tty_; }

void SystemPlatform::error_line(std::string_view line) {
  write_out_held();  // the report holds every block written before the line
  if (errors_ == Errors::in_console && !console_failed_) {
    // Where both streams are one file, the line takes its place among the console's bytes:
    // the same bytes in the same order as a flush and a write of its own would give.
    out_ += line;
    out_ += '\n';
    if (stdout_tty_ || out_.size() >= kConsoleBlock) console_flush();
    return;
  }
  if (errors_ == Errors::buffered) {
    // Where the two streams are files of their own, neither shows the order of the other's
    // lines: the error lines wait for the console's next flush and follow its bytes.
    err_ += line;
    err_ += '\n';
    if (err_.size() < kConsoleBlock) return;
  }
  try {
    console_flush();  // the console records come first
  } catch (const Fatal&) {
    // A console that fails here drops its records; the error line still goes out.
  }
  if (errors_ == Errors::buffered) return;  // written by the flush
  std::string l(line);
  l += '\n';
  write_all(STDERR_FILENO, l.data(), l.size());  // a failure has nowhere to be reported
}

MemoryPlatform::MemoryPlatform(std::string folder_path, std::deque<std::string> lines,
                               bool terminal)
    : keyboard(std::move(lines)), terminal_(terminal) {
  folder = std::move(folder_path);
}

bool MemoryPlatform::keyboard_discard_line() {
  if (keyboard.empty()) {
    if (!endless_keyboard) return false;
    ++lines_read;
    return true;
  }
  keyboard.pop_front();
  ++lines_read;
  return true;
}

void MemoryPlatform::error_line(std::string_view line) {
  write_out_held();
  errors += line;
  errors += '\n';
}

}  // namespace corvane
