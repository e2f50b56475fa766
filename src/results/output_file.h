// A results file: written under a temporary name in the program's folder and given its own
// name only once it is complete, so that a run that ends half-way leaves nothing a reader
// could take for a finished file. The name is never given over an existing file or link.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "io/platform.h"

namespace corvane {

class OutputFile {
 public:
  /// `name` is the file's name in the program's folder.
  OutputFile(const Platform& io, std::string name);
  /// Removes the temporary file when the file was not completed.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  /// Creates the temporary file; a failure is fatal.
  void open();
  /// The bytes not yet written: append to it, then call written().
  std::string& text() { return buf_; }
  /// Hands the text to the file once enough of it has gathered.
  void written() {
    if (buf_.size() >= (1u << 20)) flush();
  }
  /// Appends `bytes` formed elsewhere: where they would make the text large, the text so far
  /// and then `bytes` go to the file at once, without a copy.
  void append(std::string_view bytes);
  /// Writes what is left, closes the file and gives it its name; a failure is fatal (also
  /// when a file of that name has appeared in the meantime).
  void complete();
  /// Removes the file again when complete() gave it its name: the run's other results files
  /// could not be completed.
  void withdraw();

 private:
  void flush();

  std::string path_;  // the file's name in the folder
  std::string temp_;  // the temporary name while it is written
  std::string buf_;
  std::string* memory_ = nullptr;  // the text in memory instead of a file (results_in_memory)
  int fd_ = -1;
  bool named_ = false;  // complete() gave the file its name
};

/// The first of `names` that already exists in the program's folder (a link, even a dangling
/// one, counts), or "" when none does.
std::string first_existing(const Platform& io, std::initializer_list<const char*> names);

}  // namespace corvane
