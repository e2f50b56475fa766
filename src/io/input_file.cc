// The input channel: forward line reading with the 80-column rule.
#include "io/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "io/channel.h"
#include "io/stop.h"

namespace corvane {

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

int InputFile::open() {
  if (open_) return kOpenFailed;
  pos_ = len_ = 0;
  at_start_ = true;
  lines_ = 0;
  lone_cr_ = false;
  if (source_ != nullptr) {
    source_at_ = 0;
    open_ = true;
    return kOpened;
  }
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
  open_ = true;
  return kOpened;
}

bool InputFile::fill() {
  for (;;) {
    ssize_t n;
    if (source_ != nullptr) {
      n = static_cast<ssize_t>(std::min(sizeof buf_, source_->size() - source_at_));
      std::memcpy(buf_, source_->data() + source_at_, static_cast<std::size_t>(n));
      source_at_ += static_cast<std::size_t>(n);
    } else {
      n = ::read(fd_, buf_, sizeof buf_);
      if (n < 0) {
        if (errno == EINTR) continue;
        throw Fatal::on("error during read", file_.unit, file_.shown);
      }
    }
    if (kept_ != nullptr) kept_->append(buf_, static_cast<std::size_t>(n));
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
  if (!open_) throw Fatal::on("read from a closed file", file_.unit, file_.shown);
  cut_ = false;
  // Most lines end inside the block in hand: found at once and taken in one piece. A CR right
  // before the LF belongs to the line end; any other CR is a character of the line.
  if (pos_ < len_) {
    const char* const start = buf_ + pos_;
    const auto* lf = static_cast<const char*>(std::memchr(start, '\n', len_ - pos_));
    if (lf != nullptr) {
      std::size_t n = static_cast<std::size_t>(lf - start);
      pos_ += n + 1;
      if (n > 0 && start[n - 1] == '\r') --n;
      const std::size_t kept = n < 80 ? n : 80;
      line.assign(start, kept);
      for (std::size_t i = kept; i < n && !cut_; ++i) cut_ = start[i] != ' ';
      line.resize(80, ' ');
      ++lines_;
      last_ = line;
      return true;
    }
  }
  bool any = false;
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
      lone_cr_ = true;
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
    lone_cr_ = true;
    if (line.size() < 80) line += '\r';
    else cut_ = true;
  }
  line.resize(80, ' ');
  ++lines_;
  last_ = line;
  return true;
}

int InputFile::close() {
  if (!open_) return EBADF;
  open_ = false;
  if (fd_ < 0) return 0;  // the bytes of read_from()
  int rc = ::close(fd_);
  fd_ = -1;
  return rc == 0 ? 0 : errno;
}

}  // namespace corvane
