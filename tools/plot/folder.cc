// Reading and creating the files of a run's folder.
#include "plot/folder.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "io/channel.h"
#include "io/process.h"
#include "io/session.h"
#include "io/stop.h"

namespace corvane::plot {

namespace {

/// "cannot read <path>: it is a FIFO, not a plain file" for a FIFO, device or socket; "".
std::string refusal(const std::string& path, mode_t mode) {
  const char* kind = S_ISFIFO(mode)                    ? "a FIFO"
                     : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                     : S_ISSOCK(mode)                 ? "a socket"
                                                      : nullptr;
  if (kind == nullptr) return "";
  return "cannot read " + shown_path(path) + ": it is " + kind + ", not a plain file";
}

/// Closes the descriptor when it goes out of scope.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  /// Closes it now; 0, or the error number of a failed close (a late write error).
  int close() {
    const int rc = ::close(fd);
    fd = -1;
    return rc == 0 ? 0 : errno;
  }
};

/// The bytes read at most at one time: a signal is looked at between them.
constexpr std::size_t kPiece = std::size_t{1} << 20;

}  // namespace

Read read_whole(Platform& io, const char* name, std::string& text) {
  const std::string path = io.path(name);
  const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (file.fd < 0) {
    if (errno == ENOENT) return Read::missing;
    throw PlotError{"cannot open " + shown_path(path) + ": " + std::strerror(errno)};
  }
  struct stat st {};
  if (::fstat(file.fd, &st) != 0) {
    throw PlotError{"cannot read " + shown_path(path) + ": " + std::strerror(errno)};
  }
  if (S_ISDIR(st.st_mode)) {
    throw PlotError{"cannot read " + shown_path(path) + ": " + std::strerror(EISDIR)};
  }
  if (!S_ISREG(st.st_mode)) {
    const std::string why = refusal(path, st.st_mode);
    throw PlotError{why.empty() ? "cannot read " + shown_path(path) + ": not a plain file" : why};
  }
  const std::size_t size = static_cast<std::size_t>(st.st_size);
  text.clear();
  text.resize(size);
  std::size_t got = 0;
  char probe = 0;
  for (;;) {
    end_if_interrupted();
    // Past the size: one byte more, to see whether the file has grown.
    char* into = got < size ? text.data() + got : &probe;
    const std::size_t want = got < size ? std::min(kPiece, size - got) : 1;
    const ssize_t n = ::read(file.fd, into, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw PlotError{"cannot read " + shown_path(path) + ": " + std::strerror(errno)};
    if (n == 0 || got >= size) {
      if (n != 0 || got < size) {
        text = std::string();
        throw PlotError{"cannot read " + shown_path(path) + ": it changed while it was read"};
      }
      return Read::ok;
    }
    got += static_cast<std::size_t>(n);
  }
}

std::string not_plain(Platform& io, const char* name) {
  const std::string path = io.path(name);
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? refusal(path, st.st_mode) : "";
}

std::string open_failure(int outcome, const std::string& path) {
  switch (outcome) {
    case kOpenExists:
      return shown_path(path) +
             " exists already; corvane-plot never overwrites a file without --replace: remove it "
             "first";
    case kOpenMissing: return "cannot create " + shown_path(path) + ": the folder does not exist";
    case kOpenDenied: return "cannot create " + shown_path(path) + ": access denied";
    default:
      return "cannot create " + shown_path(path) + " (outcome " + std::to_string(outcome) + ")";
  }
}

bool exists_in_folder(Platform& io, std::string_view name) {
  // lstat does not follow links, so a link whose target is gone still counts as present.
  struct stat st {};
  return ::lstat(io.path(name).c_str(), &st) == 0;
}

namespace {

/// What the thing of `mode` is, for a message: "a symbolic link", "a folder"; "" plain file.
const char* kind_of(mode_t mode) {
  return S_ISREG(mode)    ? ""
         : S_ISLNK(mode)  ? "a symbolic link"
         : S_ISDIR(mode)  ? "a folder"
         : S_ISFIFO(mode) ? "a FIFO"
         : S_ISSOCK(mode) ? "a socket"
                          : "a device";
}

/// The refusal to replace `path`, which is `kind`.
std::string not_replaced(const std::string& path, const char* kind) {
  return shown_path(path) + " is " + kind +
         ", not a plain file; --replace replaces only plain files: remove it first";
}

/// A new empty file `<path>.XXXXXX` whose name a rename may then take.
std::string reserved_name(const std::string& path) {
  std::string name = path + ".XXXXXX";
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) throw PlotError{"cannot create " + shown_path(path) + ": " + std::strerror(errno)};
  ::close(fd);
  return name;
}

}  // namespace

std::string in_the_way(Platform& io, std::string_view name, bool replace) {
  const std::string path = io.path(name);
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return "";
  if (!replace) return open_failure(kOpenExists, path);
  return S_ISREG(st.st_mode) ? "" : not_replaced(path, kind_of(st.st_mode));
}

NewFiles::~NewFiles() {
  // Undone in the opposite order: each old file gets its name back from the temporary one.
  for (auto f = files_.rbegin(); f != files_.rend(); ++f) {
    if (f->named && !committed_) {
      if (f->replaced) {
        // Should that fail, the old file stays under its temporary name rather than be lost.
        if (::rename(f->temp.c_str(), f->path.c_str()) == 0) f->temp.clear();
        else continue;
      } else {
        ::unlink(f->path.c_str());
      }
    }
    if (!f->temp.empty()) ::unlink(f->temp.c_str());
  }
}

void NewFiles::add(std::string_view name, std::string_view doc) {
  end_if_interrupted();
  File& f = files_.emplace_back();
  f.path = io_.path(name);
  std::string temp = f.path + ".XXXXXX";
  // mkostemp creates the file with O_EXCL: never through a link, never an existing file.
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    const int e = errno;
    if (e == ENOENT) throw PlotError{open_failure(kOpenMissing, f.path)};
    if (e == EACCES || e == EPERM || e == EROFS) throw PlotError{open_failure(kOpenDenied, f.path)};
    throw PlotError{"cannot create " + shown_path(f.path) + ": " + std::strerror(e)};
  }
  f.temp = temp;
  Descriptor file{fd};
  // The permissions of the files corvane writes: rw-r--r-- less the process's umask.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0644 & ~mask);

  // The document in pieces of whole records: its LF-ended lines, each a record with CR LF
  // (text after the last LF is a record too).
  std::string piece;
  std::size_t start = 0;
  while (start < doc.size()) {
    piece.clear();
    while (start < doc.size() && piece.size() < kPiece) {
      std::size_t end = doc.find('\n', start);
      if (end == std::string_view::npos) end = doc.size();
      piece += doc.substr(start, end - start);
      piece += "\r\n";
      start = end + 1;
    }
    if (write_all(fd, piece.data(), piece.size()) < piece.size()) {
      throw PlotError{"cannot write " + shown_path(f.path) + ": " + std::strerror(errno)};
    }
    end_if_interrupted();
  }
  if (const int e = file.close(); e != 0) {
    throw PlotError{"cannot write " + shown_path(f.path) + ": " + std::strerror(e)};
  }
}

bool NewFiles::swap_in(File& f) {
  int rc = ::renameat2(AT_FDCWD, f.temp.c_str(), AT_FDCWD, f.path.c_str(), RENAME_EXCHANGE);
  if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
    // No swap on this file system: the old file is moved to the temporary name (over the new
    // one's place, which is first given up to a name of its own) in two steps.
    const std::string aside = reserved_name(f.path);
    if (::rename(f.temp.c_str(), aside.c_str()) != 0) {
      const int e = errno;
      ::unlink(aside.c_str());
      throw PlotError{"cannot give its name to " + shown_path(f.path) + ": " + std::strerror(e)};
    }
    f.temp = aside;  // the new file
    const std::string old = reserved_name(f.path);
    if (::rename(f.path.c_str(), old.c_str()) != 0) {
      const int e = errno;
      ::unlink(old.c_str());
      if (e == ENOENT) return false;
      throw PlotError{"cannot give its name to " + shown_path(f.path) + ": " + std::strerror(e)};
    }
    if (::rename(f.temp.c_str(), f.path.c_str()) != 0) {
      const int e = errno;
      ::rename(old.c_str(), f.path.c_str());
      throw PlotError{"cannot give its name to " + shown_path(f.path) + ": " + std::strerror(e)};
    }
    f.temp = old;
  } else if (rc != 0) {
    if (errno == ENOENT) return false;  // nothing has the name (any more)
    throw PlotError{"cannot give its name to " + shown_path(f.path) + ": " + std::strerror(errno)};
  }
  f.named = true;
  f.replaced = true;
  // What had the name must have been a plain file: anything else gets it back.
  struct stat st {};
  if (::lstat(f.temp.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    const char* kind = ::lstat(f.temp.c_str(), &st) == 0 ? kind_of(st.st_mode) : "gone";
    if (::renameat2(AT_FDCWD, f.temp.c_str(), AT_FDCWD, f.path.c_str(), RENAME_EXCHANGE) == 0) {
      f.replaced = false;  // the temporary name holds the new file again
      f.named = false;
    }
    throw PlotError{not_replaced(f.path, kind)};
  }
  return true;
}

void NewFiles::commit() {
  end_if_interrupted();
  for (File& f : files_) {
    if (replace_ && swap_in(f)) continue;
    // The name is taken only when nothing has it: renameat2 refuses to replace a file; where
    // the file system cannot do that, a hard link under the name does the same.
    int rc = ::renameat2(AT_FDCWD, f.temp.c_str(), AT_FDCWD, f.path.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
      rc = ::link(f.temp.c_str(), f.path.c_str());
      if (rc == 0) ::unlink(f.temp.c_str());
    }
    if (rc != 0) {
      if (errno == EEXIST) throw PlotError{open_failure(kOpenExists, f.path)};
      throw PlotError{"cannot give its name to " + shown_path(f.path) + ": " +
                      std::strerror(errno)};
    }
    f.temp.clear();
    f.named = true;
  }
  // A signal while the names were given takes them back as well: the call ends by the signal
  // and leaves nothing.
  end_if_interrupted();
  committed_ = true;
  // Every file has its name: the old files they replaced go.
  for (File& f : files_) {
    if (!f.temp.empty()) ::unlink(f.temp.c_str());
    f.temp.clear();
  }
}

}  // namespace corvane::plot
