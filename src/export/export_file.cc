// Opening and closing an export file, with its console records and stops.
#include "export/export_file.h"

#include <string>

namespace corvane {

void open_export(Session& s, FileChannel& channel, const FileName& file,
                 std::string_view failure, std::string_view after) {
  const int code = channel.open_new();
  if (code != kOpened) {
    s.con.list({code, naming(failure, file, after)});
    // Set before the stop, so that the failure is on record when the run ends.
    s.output_failed = true;
    stop_without_message(s, std::string(file.what) + " cannot be created",
                         file_place(s, file, code));
  }
  // Recorded only once the file has been created, so a name whose creation failed never enters the
  // list here.
  s.created_files.push_back(file.file);
  s.con.list({naming(" opened: ", file)});
}

void close_export(Session& s, FileChannel& channel, const FileName& file,
                  std::string_view failure) {
  // The close result counts as a write result: output still buffered may fail only now, so "
  // closed: " is shown only after success.
  if (channel.close() != 0) {
    s.con.list({naming(failure, file)});
    s.output_failed = true;
    stop_without_message(s, std::string(file.what) + " cannot be written to its end",
                         real_path(s, file) + ": is the disk full?");
  }
  s.con.list({naming(" closed: ", file)});
}

}  // namespace corvane
