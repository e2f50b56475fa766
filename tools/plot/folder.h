// The files of a run's folder as corvane-plot reads and writes them: a whole plain file read
// into memory, and the pictures and page of one call written as new files that appear under
// their names all together, complete, or not at all.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "io/platform.h"
#include "plot/plot_error.h"

namespace corvane::plot {

enum class Read { ok, missing };

/// Reads a whole file of the folder; a file that is not there is `missing`, any other
/// failure a PlotError. Only a plain file (or a link to one) is read: the open never waits
/// (a FIFO without a writer would hold it for ever), and a FIFO, a device (/dev/zero never
/// ends), a socket or a folder is refused. At most the size the file has when it is opened
/// is read; a file that grows or shrinks meanwhile is refused as changed while read.
Read read_whole(Platform& io, const char* name, std::string& text);

/// Why the folder's file `name` is refused for reading when it is a FIFO, a device or a
/// socket (or a link to one): "cannot read <path>: it is a FIFO, not a plain file"; "" when
/// it is anything else or not there.
std::string not_plain(Platform& io, const char* name);

/// The message of a failed create (an open outcome of FileChannel::open_new) of `path`.
std::string open_failure(int outcome, const std::string& path);

/// True when the folder holds something of that name (a file, a folder, a link).
bool exists_in_folder(Platform& io, std::string_view name);

/// Why the folder's `name` may not be written: "" when nothing has the name, or when
/// `replace` is set and it is a plain file (not a link); else the message that refuses it.
std::string in_the_way(Platform& io, std::string_view name, bool replace);

/// The new files of one call. Each document is written under a temporary name beside its own
/// (`<name>.XXXXXX`, created new, never through a link), each LF-ended line as a record ending
/// with CR LF like every file corvane writes; commit() gives every one its name, never over an
/// existing file or link. Until commit() has named them all, a failure (a full disk, a name
/// taken meanwhile, a signal that asks the program to end, running out of memory) leaves
/// nothing behind: the destructor removes every temporary, and the files this call had named
/// already are removed again, so that the folder holds either every file asked for or none.
/// Throws PlotError, naming the file and the system's reason; a signal is the Fatal of
/// end_if_interrupted(), looked at between pieces of every file.
///
/// With `replace`, a name may be taken from a plain file that has it: the new file and the old
/// one swap their names in one step (the old one then has the temporary name), so that the name
/// is never missing; what the swap brought to the temporary name is looked at, and anything but
/// a plain file (a link, a folder, a FIFO put there meanwhile) gets its name back and the call
/// is refused. The old files are removed only once every file has its name; a failure before
/// that gives each old file its name again.
class NewFiles {
 public:
  explicit NewFiles(Platform& io, bool replace = false) : io_(io), replace_(replace) {}
  ~NewFiles();
  NewFiles(const NewFiles&) = delete;
  NewFiles& operator=(const NewFiles&) = delete;

  /// Writes `doc` completely under a temporary name for the folder's file `name`.
  void add(std::string_view name, std::string_view doc);
  /// Gives every file written its own name.
  void commit();

 private:
  struct File {
    std::string path;  // its name in the folder
    std::string temp;  // the temporary name while it is not named; then the old file's, if any
    bool named = false;
    bool replaced = false;  // named, and `temp` holds the file that had the name
  };
  /// Gives `f` its name in the place of the plain file that has it; false when nothing has it.
  bool swap_in(File& f);
  Platform& io_;
  bool replace_;
  std::vector<File> files_;
  bool committed_ = false;
};

}  // namespace corvane::plot
