// Results files written under a temporary name and renamed when complete.
#include "results/output_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "io/session.h"
#include "io/stop.h"

namespace corvane {

namespace {

// "<what> the results file <path>: <reason>".
[[noreturn]] void fail(const std::string& what, const std::string& path) {
  throw Fatal{what + " the results file " + shown_path(path) + ": " + std::strerror(errno)};
}

}  // namespace

OutputFile::OutputFile(const Platform& io, std::string name) : path_(io.path(name)) {
  if (io.results_in_memory != nullptr) {
    memory_ = &(*io.results_in_memory)[name];
    memory_->clear();
  }
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(temp_.c_str());
  }
}

void OutputFile::open() {
  if (memory_ != nullptr) return;
  std::string tmpl = path_ + ".XXXXXX";
  // mkostemp creates the file with O_EXCL: never through a link, never an existing file.
  const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) fail("cannot create", path_);
  // The permissions the other output files get: rw-r--r-- less the process's umask.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0644 & ~mask);
  fd_ = fd;
  temp_ = tmpl;
}

void OutputFile::flush() {
  if (memory_ != nullptr) {
    *memory_ += buf_;
    buf_.clear();
    return;
  }
  if (write_all(fd_, buf_.data(), buf_.size()) < buf_.size()) {
    fail("error during write to", path_);
  }
  buf_.clear();
}

void OutputFile::append(std::string_view bytes) {
  if (buf_.size() + bytes.size() < (1u << 20)) {
    buf_ += bytes;
    return;
  }
  flush();
  if (memory_ != nullptr) {
    *memory_ += bytes;
    return;
  }
  if (write_all(fd_, bytes.data(), bytes.size()) < bytes.size()) {
    fail("error during write to", path_);
  }
}

void OutputFile::complete() {
  flush();
  if (memory_ != nullptr) return;
  if (::close(fd_) != 0) {
    fd_ = -1;
    ::unlink(temp_.c_str());
    fail("error during close of", path_);
  }
  fd_ = -1;
  // The name is taken only when nothing has it: renameat2 refuses to replace a file; where
  // the file system cannot do that, a hard link under the name does the same.
  int rc = ::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE);
  if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) {
    rc = ::link(temp_.c_str(), path_.c_str());
    if (rc == 0) ::unlink(temp_.c_str());
  }
  if (rc != 0) {
    const int saved = errno;
    ::unlink(temp_.c_str());
    errno = saved;
    fail("cannot give its name to", path_);
  }
  named_ = true;
}

void OutputFile::withdraw() {
  if (named_) ::unlink(path_.c_str());
  named_ = false;
}

std::string first_existing(const Platform& io, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    struct stat st;
    const std::string p = io.path(name);
    if (::lstat(p.c_str(), &st) == 0) return p;
  }
  return "";
}

}  // namespace corvane
