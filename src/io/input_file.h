// The input channel (97): an existing plain file of the program's folder, read forward one
// line at a time. A line ends at LF; a CR right before the LF belongs to the line end; a last
// line without a line end is still a line. Only the first 80 characters of a line are kept
// (the rest is skipped without being stored), blank-padded to 80. A UTF-8 byte-order mark at
// the very start of the file, as some editors write it, is not part of the first line.
#pragma once

#include <cstdint>
#include <string>

#include "io/files.h"
#include "io/platform.h"

namespace corvane {

class InputFile {
 public:
  /// The file `file` of the program's folder; its messages give its shown name and channel.
  InputFile(Platform& io, const FileName& file) : io_(io), file_(file) {}
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  /// Opens the existing file for reading. Returns the outcome code (kOpened on success).
  /// After read_from() it opens nothing and always succeeds.
  int open();
  /// Appends every byte read from the file to `bytes` as well, so that a later reader can
  /// take the very bytes this one took (keep_bytes(nullptr) stops it).
  void keep_bytes(std::string* bytes) { kept_ = bytes; }
  /// Reads `bytes` (which must outlive this object) instead of the file.
  void read_from(const std::string* bytes) { source_ = bytes; }
  /// The file in the program's file table.
  const FileName& file() const { return file_; }
  /// Reads the next line as 80 blank-padded characters into `line`; false at the end of the file.
  /// A failed read is a fatal error.
  bool read_a80(std::string& line);
  /// Closes the file. Returns 0 or an error number.
  int close();
  bool is_open() const { return open_; }
  /// The number of the line read last, counting every line of the file from 1 (comment lines
  /// too, as an editor counts them); 0 before the first.
  std::int64_t line_number() const { return lines_; }
  /// The line read last: its first 80 characters, blank-padded.
  const std::string& last_line() const { return last_; }
  /// Characters beyond column 80 on the line read last (they are never part of the line).
  bool last_line_was_cut() const { return cut_; }
  /// A line read so far held a CR that ends no line (one not followed by LF): the mark of a
  /// file whose lines end in CR alone, which reads as one long line.
  bool saw_lone_cr() const { return lone_cr_; }

 private:
  bool fill();  // reads the next block; false at the end of the file

  Platform& io_;
  FileName file_;
  int fd_ = -1;
  bool open_ = false;
  std::string* kept_ = nullptr;          // where the bytes read are kept too, or null
  const std::string* source_ = nullptr;  // the bytes read instead of the file, or null
  std::size_t source_at_ = 0;            // how many of them have been read
  char buf_[1 << 16];
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  bool at_start_ = true;  // nothing has been read yet: a byte-order mark may follow
  std::int64_t lines_ = 0;
  std::string last_;
  bool cut_ = false;
  bool lone_cr_ = false;
};

}  // namespace corvane
