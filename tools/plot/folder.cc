// Reading and creating the files of a run's folder.
#include "plot/folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "io/channel.h"
#include "io/stop.h"

namespace corvane::plot {

// Moves whole files between a run's folder and memory, with the Platform turning a bare name into
// a path. Reading treats a file that is not there as an ordinary answer and other failures as
// exceptions. Writing goes through a FileChannel that must create the file itself, so there is no
// separate existence test to race with. Once created, the file either ends up complete or is
// removed before the exception leaves.
Read read_whole(Platform& io, const char* name, std::string& text) {
  const std::string path = io.path(name);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return Read::missing;
    throw PlotError{"cannot open " + path + ": " + std::strerror(errno)};
  }
  // Cleared only after the open succeeded, so a missing file leaves the caller's text as it was.
  text.clear();
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved first because close may change errno before the message is built.
      const int e = errno;
      ::close(fd);
      throw PlotError{"cannot read " + path + ": " + std::strerror(e)};
    }
    if (n == 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return Read::ok;
}

std::string open_failure(int outcome, const std::string& path) {
  switch (outcome) {
    case kOpenExists:
      return path + " exists already; corvane-plot never overwrites a file: remove it first";
    case kOpenMissing: return "cannot create " + path + ": the folder does not exist";
    case kOpenDenied: return "cannot create " + path + ": access denied";
    default: return "cannot create " + path + " (outcome " + std::to_string(outcome) + ")";
  }
}

bool exists_in_folder(Platform& io, std::string_view name) {
  // lstat does not follow links, so a link whose target is gone still counts as present.
  struct stat st {};
  return ::lstat(io.path(name).c_str(), &st) == 0;
}

void write_new(Platform& io, std::string_view name, std::string_view doc) {
  const std::string path = io.path(name);
  FileChannel file(io, 0, std::string(name), path);
  const int outcome = file.open_new();
  // Thrown before the try block, so a file that was there already is never unlinked.
  if (outcome != kOpened) throw PlotError{open_failure(outcome, path)};
  int closed = 0;
  try {
    std::size_t start = 0;
    while (start < doc.size()) {
      // A last line without LF is written too: "a\nb" and "a\nb\n" both give the records "a" and
      // "b".
      std::size_t end = doc.find('\n', start);
      if (end == std::string_view::npos) end = doc.size();
      file.line(doc.substr(start, end - start));
      start = end + 1;
    }
    closed = file.close();
  } catch (const Fatal&) {
    file.close();
    ::unlink(path.c_str());
    throw PlotError{"cannot write " + path};
  }
  // Closing can report a failure that no line() call raised, so its result decides too whether the
  // file stays.
  if (closed != 0) {
    ::unlink(path.c_str());
    throw PlotError{"cannot write " + path + ": " + std::strerror(closed)};
  }
}

}  // namespace corvane::plot
