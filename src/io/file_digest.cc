// The size and FNV-1a digest of a file.
#include "io/file_digest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace corvane {

// Reads a plain file block by block into a byte count and a 64-bit digest, shown as fixed-width
// hexadecimal; a failure yields nothing, not a partial result.
std::string FileDigest::hex() const {
  static const char digits[] = "0123456789abcdef";
  std::string h(16, '0');
  // The lowest four bits go last: 0x2f gives fourteen zeros, then 2f.
  for (int i = 0; i < 16; ++i) h[static_cast<std::size_t>(15 - i)] = digits[(fnv1a >> (4 * i)) & 15];
  return h;
}

std::optional<FileDigest> digest_file(const std::string& path) {
  // Without O_NONBLOCK, opening a FIFO that has no writer would wait before fstat could refuse it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  FileDigest d;
  d.fnv1a = 0xcbf29ce484222325ULL;  // the FNV-1a offset basis
  static thread_local char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      // Where char is signed, an uncast 0x80 would sign-extend and flip the upper bits too.
      d.fnv1a ^= static_cast<unsigned char>(buf[i]);
      d.fnv1a *= 0x100000001b3ULL;  // the FNV prime
    }
    d.bytes += static_cast<std::uint64_t>(n);
  }
  ::close(fd);
  return d;
}

}  // namespace corvane
