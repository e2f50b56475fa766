// The input channel (97): an existing text file of the program's folder, read forward one
// line at a time. A line ends at LF; a CR right before the LF belongs to the line end; a last
// line without a line end is still a line. Only the first 80 characters of a line are kept
// (the rest is skipped without being stored), blank-padded to 80.
#pragma once

#include <string>

#include "io/platform.h"

namespace corvane {

class InputFile {
 public:
  InputFile(Platform& io, std::string file_name) : io_(io), file_name_(std::move(file_name)) {}
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  /// Opens the existing file for reading. Returns the outcome code (0 success).
  int open();
  /// Reads the next line as 80 blank-padded characters into `line`; false at the end of the file.
  /// A failed read is a fatal error.
  bool read_a80(std::string& line);
  /// Closes the file. Returns 0 or an error number.
  int close();
  bool is_open() const { return fd_ >= 0; }

 private:
  bool fill();  // reads the next block; false at the end of the file

  Platform& io_;
  std::string file_name_;
  int fd_ = -1;
  char buf_[1 << 16];
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
};

}  // namespace corvane
