// The input channel: forward line reading with the 80-column rule.
#include "io/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "io/channel.h"
#include "io/stop.h"

namespace corvane {

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

int InputFile::open() {
  if (fd_ >= 0) return kOpenFailed;
  const std::string path = io_.path(file_.file);
  // Opened without waiting (a FIFO without a writer would block the open for ever) and then
  // taken only when it is a plain file: a FIFO, a device (/dev/zero reads for ever), a
  // socket or a folder is refused. A link to a plain file is followed as any open follows it.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return open_outcome(errno);
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return kOpenFailed;
  }
  fd_ = fd;
  pos_ = len_ = 0;
  at_start_ = true;
  lines_ = 0;
  return kOpened;
}

bool InputFile::fill() {
  for (;;) {
    ssize_t n = ::read(fd_, buf_, sizeof buf_);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw Fatal::on("error during read", file_.unit, file_.shown);
    }
    pos_ = 0;
    len_ = static_cast<std::size_t>(n);
    if (at_start_) {
      at_start_ = false;
      if (len_ >= 3 && std::memcmp(buf_, "\xEF\xBB\xBF", 3) == 0) pos_ = 3;  // the BOM
      if (pos_ == len_ && n > 0) continue;  // nothing but the mark in this block
    }
    return n > 0;
  }
}

bool InputFile::read_a80(std::string& line) {
  line.clear();
  if (fd_ < 0) throw Fatal::on("read from a closed file", file_.unit, file_.shown);
  bool any = false;
  cut_ = false;
  bool cr = false;  // the last byte taken was a CR that may belong to the line end
  // The line ends at a LF or at the end of the file.
  for (;;) {
    if (pos_ == len_ && !fill()) break;
    any = true;
    char c = buf_[pos_++];
    if (c == '\n') {
      cr = false;  // it belonged to the line end
      break;
    }
    if (cr) {
      if (line.size() < 80) line += '\r';
      else cut_ = true;
    }
    cr = false;
    if (c == '\r') {
      cr = true;
    } else if (line.size() < 80) {
      line += c;
    } else if (c != ' ') {
      cut_ = true;
    }
  }
  if (!any) return false;
  // A last line without a line end: a CR at its very end is a character of the line (after a
  // LF, cr is false).
  if (cr) {
    if (line.size() < 80) line += '\r';
    else cut_ = true;
  }
  line.resize(80, ' ');
  ++lines_;
  last_ = line;
  return true;
}

int InputFile::close() {
  if (fd_ < 0) return EBADF;
  int rc = ::close(fd_);
  fd_ = -1;
  return rc == 0 ? 0 : errno;
}

}  // namespace corvane
