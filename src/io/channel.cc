// Output channels: records to the console and to the program's files.
#include "io/channel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "io/process.h"
#include "io/stop.h"

namespace corvane {

int open_outcome(int error_number) {
  switch (error_number) {
    case 0: return kOpened;
    case EEXIST: return kOpenExists;
    case ENOENT:
    case ENOTDIR: return kOpenMissing;
    case EACCES:
    case EPERM:
    case EROFS: return kOpenDenied;
    case ENAMETOOLONG:
    case EINVAL: return kOpenBadName;
    default: return kOpenFailed;
  }
}

void Channel::warn_conversion(int records) {
  if (discarded()) return;  // records nobody sees
  for (int k = 0; k < records; ++k) {
    io_.error_line("corvane: warning: output conversion error, unit " + std::to_string(unit_) +
                   ", file " + name_);
  }
}

void Channel::put(const Layout& layout, std::initializer_list<Item> items) {
  put(layout, std::span<const Item>(items.begin(), items.size()));
}

void Channel::put(const Layout& layout, std::span<const Item> items) {
  buf_.clear();
  if (discarded()) {  // records nobody sees are not formed at all
    end_if_interrupted();
    return;
  }
  int bad = format_records(buf_, layout, items, true);
  emit(buf_);
  if (bad > 0) warn_conversion(bad);
  end_if_interrupted();
}

void Channel::list(std::initializer_list<Item> items) {
  buf_.clear();
  if (discarded()) {
    end_if_interrupted();
    return;
  }
  list_directed(buf_, items);
  buf_ += "\r\n";
  emit(buf_);
  end_if_interrupted();
}

void Channel::line(std::string_view text) {
  buf_.assign(text);
  buf_ += "\r\n";
  emit(buf_);
  end_if_interrupted();
}

std::string Channel::last_record() const {
  // buf_ still holds the bytes of the last write: one record or more, each ending with CR LF.
  std::string_view b = buf_;
  if (b.size() >= 2 && b.substr(b.size() - 2) == "\r\n") b.remove_suffix(2);
  const std::size_t p = b.rfind("\r\n");
  if (p != std::string_view::npos) b.remove_prefix(p + 2);
  return std::string(b);
}

void ConsoleChannel::put_open(const Layout& layout, std::initializer_list<Item> items) {
  buf_.clear();
  int bad = format_records(buf_, layout, items, false);
  emit(buf_);
  io_.console_flush();
  if (bad > 0) warn_conversion(bad);
}

void ConsoleChannel::end_open_record() { emit("\r\n"); }

FileChannel::~FileChannel() {
  if (held_ >= 0) ::close(held_);
  if (fd_ >= 0) {
    // The run is unwinding: keep what was written; a failure here can no longer be reported.
    try {
      flush();
    } catch (const Fatal&) {
    }
    ::close(fd_);
    fd_ = -1;
  }
}

int FileChannel::open_with(int flags) {
  if (fd_ >= 0 || sink_) return kOpenFailed;
  if (io_.no_files) {
    sink_ = true;
    return 0;
  }
  const std::string path = io_.path(file_name_);
  if ((flags & O_CREAT) == 0 && created_ && held_ >= 0) return reopen_held(path);
  // O_APPEND: what is written goes after the file's last record, also when something else has
  // added to the file while the run waited for the operator.
  int fd = ::open(path.c_str(), flags | O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return open_outcome(errno);
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return kOpenFailed;
  }
  if ((flags & O_CREAT) != 0) {
    created_ = true;
    dev_ = st.st_dev;
    ino_ = st.st_ino;
  }
  fd_ = fd;
  pending_.clear();
  block_written_ = 0;
  return 0;
}

int FileChannel::reopen_held(const std::string& path) {
  // The descriptor of the created file is kept between a close and the next open, so a report
  // that is reopened for every block costs no open and no close of its own, and whatever
  // happens to the folder, its blocks go to the file the run created and to no other. Where
  // someone may have touched the folder (after an operator pause, and before the last block)
  // the name is looked up as an open would look it up: only when it still names that same
  // file is the kept descriptor taken up again. The file's mode bits are not asked: the run
  // created the file and writes it on the descriptor of that creation, which may write it
  // whatever the mode (a umask of 0277 makes the report read-only from its first block on).
  if (check_name_) {
    struct stat st;
    if (::fstatat(AT_FDCWD, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      return open_outcome(errno);
    }
    // Another file (or a link, or a folder) has taken the place of the one this channel
    // created: it is not the run's to write.
    if (!S_ISREG(st.st_mode) || st.st_dev != dev_ || st.st_ino != ino_) return kOpenFailed;
    check_name_ = false;
  }
  fd_ = held_;
  held_ = -1;
  pending_.clear();
  block_written_ = 0;
  return 0;
}

bool FileChannel::holds_created_file() const {
  if (!created_) return false;
  struct stat st;
  const std::string path = io_.path(file_name_);
  return ::fstatat(AT_FDCWD, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISREG(st.st_mode) && st.st_dev == dev_ && st.st_ino == ino_;
}

int FileChannel::open_new() { return open_with(O_CREAT | O_EXCL); }

int FileChannel::open_append() { return open_with(0); }

int FileChannel::close() {
  if (sink_) {
    sink_ = false;
    return 0;
  }
  if (fd_ < 0) return EBADF;
  flush();
  if (created_ && held_ < 0) {
    // Kept for the next reopen; everything written is in the file already. Holding the
    // descriptor also keeps the file's number from passing to a file made anew under its
    // name after this one was removed.
    held_ = fd_;
    fd_ = -1;
    return 0;
  }
  int rc = ::close(fd_);
  fd_ = -1;
  return rc == 0 ? 0 : errno;
}

void FileChannel::emit(std::string_view bytes) {
  if (sink_) return;
  if (fd_ < 0) throw Fatal::on("write to a closed file", unit(), name());
  pending_ += bytes;
  if (pending_.size() >= (1u << 16)) flush();
}

void FileChannel::flush() {
  const std::size_t written = write_all(fd_, pending_.data(), pending_.size());
  block_written_ += static_cast<off_t>(written);
  const bool failed = written < pending_.size();
  pending_.clear();
  if (failed) {
    take_back_block();
    throw Fatal::on("error during write", unit(), name());
  }
}

void FileChannel::take_back_block() {
  // A write refused part-way (a file-size limit, a full disk) may have left the start of a
  // record in the file. What this block has handed to the file is taken back, so that the
  // file ends on its last whole block, as after a stop. The offset is the end of this
  // channel's last write, which the block's first write has set.
  if (block_written_ > 0) {
    const off_t end = ::lseek(fd_, 0, SEEK_CUR);
    if (end >= block_written_ && ::ftruncate(fd_, end - block_written_) != 0) {
      // Nothing more can be done: the write error itself is reported.
    }
  }
  block_written_ = 0;
}

}  // namespace corvane
