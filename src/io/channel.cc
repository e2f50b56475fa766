// Output channels: records to the console and to the program's files.
#include "io/channel.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "io/process.h"
#include "io/stop.h"

namespace corvane {

namespace {

constexpr std::size_t kWriteBytes = std::size_t{1} << 16;   // a block's records a write
constexpr std::size_t kGatherBytes = std::size_t{1} << 20;  // whole blocks a write

}  // namespace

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
  if (io_.held == this) io_.held = nullptr;
  // The run is unwinding: keep what was written; a failure here can no longer be reported.
  if (descriptor() >= 0 && !pending_.empty() && !failed_) {
    try {
      write_pending(pending_.size());
    } catch (const Fatal&) {
    }
  }
  if (held_ >= 0) ::close(held_);
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int FileChannel::open_with(int flags) {
  if (fd_ >= 0 || sink_) return kOpenFailed;
  if (io_.held != nullptr && io_.held != this) io_.held->write_out_held(true);  // shares the disk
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
  block_start_ = pending_.size();
  since_write_ = 0;
  block_written_ = 0;
  if (gather_) measure_room();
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
  block_start_ = pending_.size();
  since_write_ = 0;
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
  raise_kept_failure();
  if (tight()) {
    // The blocks held before this one fit; this one is written as a channel that writes
    // every block writes it, and fails where that one would.
    if (block_start_ > 0) write_now(block_start_);
    if (tight()) write_now(pending_.size());
  }
  ends_.push_back(pending_.size());
  block_start_ = pending_.size();
  if (pending_.size() >= kGatherBytes) write_now(pending_.size());
  if (created_ && held_ < 0) {
    // Kept for the next reopen; everything written is in the file already, or held back for
    // it. Holding the descriptor also keeps the file's number from passing to a file made
    // anew under its name after this one was removed.
    held_ = fd_;
    fd_ = -1;
    return 0;
  }
  if (!pending_.empty()) write_now(pending_.size());
  int rc = ::close(fd_);
  fd_ = -1;
  return rc == 0 ? 0 : errno;
}

void FileChannel::emit(std::string_view bytes) {
  if (sink_) return;
  if (fd_ < 0) throw Fatal::on("write to a closed file", unit(), name());
  raise_kept_failure();
  pending_ += bytes;
  since_write_ += bytes.size();
  if (since_write_ >= kWriteBytes) {
    // Where a channel that writes every block writes within one.
    since_write_ = 0;
    if (tight() && block_start_ > 0) write_now(block_start_);
    if (tight()) write_now(pending_.size());
  }
  if (pending_.size() >= kGatherBytes) write_now(pending_.size());
}

void FileChannel::gather() {
  gather_ = true;
  io_.held = this;
}

void FileChannel::check_name() {
  write_out();
  check_name_ = true;
}

void FileChannel::write_out() {
  raise_kept_failure();
  if (!pending_.empty() && descriptor() >= 0) write_now(pending_.size());
}

void FileChannel::write_out_held(bool another_file) noexcept {
  if (another_file) room_ = 0;  // it may take room before the next block: measured then
  if (failed_ || block_start_ == 0 || descriptor() < 0) return;
  try {
    write_now(block_start_);
  } catch (const Fatal&) {
    failed_ = true;  // the block was taken back; the next write says so
  }
  if (another_file) room_ = 0;
}

void FileChannel::raise_kept_failure() {
  if (!failed_) return;
  failed_ = false;
  throw Fatal::on("error during write", unit(), name());
}

void FileChannel::write_now(std::size_t upto) {
  write_pending(upto);
  if (gather_) measure_room();
}

void FileChannel::measure_room() {
  // The bytes the file takes for sure: below its size limit, and in the blocks free to
  // anyone on its file system, less a few for the file system's own records, and in the rest
  // of its last block. Quotas are not asked.
  constexpr std::int64_t kSpareBlocks = 16;
  room_ = 0;
  struct stat st;
  struct statvfs fs;
  const int fd = descriptor();
  if (fd < 0 || ::fstat(fd, &st) != 0 || ::fstatvfs(fd, &fs) != 0) return;
  const std::int64_t size = st.st_size;
  const std::int64_t unit = fs.f_frsize != 0 ? static_cast<std::int64_t>(fs.f_frsize)
                                             : static_cast<std::int64_t>(fs.f_bsize);
  if (unit <= 0) return;
  const std::int64_t free_units = static_cast<std::int64_t>(fs.f_bavail) - kSpareBlocks;
  std::int64_t room = (free_units > 0 ? free_units * unit : 0) + (unit - size % unit) % unit;
  struct rlimit limit;
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    room = std::min(room, static_cast<std::int64_t>(limit.rlim_cur) - size);
  }
  room_ = std::max<std::int64_t>(room, 0);
}

void FileChannel::write_pending(std::size_t upto) {
  const int fd = descriptor();
  const std::size_t written = write_all(fd, pending_.data(), upto);
  if (written < upto) {
    // A write refused part-way (a file-size limit, a full disk) may have left the start of a
    // record in the file. What the open block has handed to the file is taken back (or, were
    // the write to fail within a block held back, what is past that block's last whole
    // predecessor), so that the file ends on its last whole block, as after a stop. The
    // offset is the end of this channel's last write.
    off_t cut = 0;
    if (written >= block_start_) {
      cut = block_written_ + static_cast<off_t>(written - block_start_);
    } else {
      std::size_t whole = 0;
      for (const std::size_t e : ends_) {
        if (e <= written) whole = e;
      }
      cut = static_cast<off_t>(written - whole);
    }
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    if (cut > 0 && end >= cut && ::ftruncate(fd, end - cut) != 0) {
      // Nothing more can be done: the write error itself is reported.
    }
    pending_.clear();
    ends_.clear();
    block_start_ = 0;
    block_written_ = 0;
    since_write_ = 0;
    throw Fatal::on("error during write", unit(), name());
  }
  if (upto > block_start_) block_written_ += static_cast<off_t>(upto - block_start_);
  pending_.erase(0, upto);
  block_start_ = block_start_ > upto ? block_start_ - upto : 0;
  std::size_t kept = 0;
  for (const std::size_t e : ends_) {
    if (e > upto) ends_[kept++] = e - upto;
  }
  ends_.resize(kept);
}

}  // namespace corvane
