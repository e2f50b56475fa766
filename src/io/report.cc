// The report file's open and close.
#include "io/report.h"

#include <string>

namespace corvane {

// NOPOUT picks the branch: 0 creates the report, any other value appends to it. Both failure
// branches leave by the exception that stop_without_message throws.
void open_outfile(Session& s) {
  Model& m = s.m;
  if (m.NOPOUT == 0) {
    int code = s.out.open_new();
    if (code == kOpened) {
      s.created_files.push_back(kReportFile.file);
      s.con.list({naming(" first opened: ", kReportFile)});
    } else {
      // Written before the stop because stop_without_message takes the console's last record as
      // the stop message when none is set yet.
      s.con.list({code, naming(" error: cannot open ", kReportFile)});
      s.output_failed = true;
      stop_without_message(s, std::string(kReportFile.what) + " cannot be created",
                           file_place(s, kReportFile, code));
    }
  } else {
    int code = s.out.open_append();
    if (code == kOpened) {
      static const std::string reopened = naming(" re-opened: ", kReportFile);  // every block
      s.con.list({reopened});
    } else {
      s.con.list({code, naming(" error: can not open  ", kReportFile)});
      s.output_failed = true;
      // The place given is not empty, so the stop names the report's path rather than the input
      // line in hand.
      stop_without_message(s, std::string(kReportFile.what) +
                                  " cannot be reopened to append the next block",
                           real_path(s, kReportFile) +
                               ": it was removed, replaced or made read-only during the run");
    }
  }
  // Reached only after a successful open: the first call takes 0 to 1, so the next one appends.
  m.NOPOUT += 1;
}

// Any nonzero result from close() ends the run.
void close_outfile(Session& s) {
  if (s.out.close() == 0) {
    static const std::string closed = naming("    closed: ", kReportFile);  // every block
    s.con.list({closed});
  } else {
    s.con.list({naming("    error: cannot close ", kReportFile)});
    s.output_failed = true;
    stop_without_message(s, std::string(kReportFile.what) + " cannot be written to its end",
                         real_path(s, kReportFile) + ": is the disk full?");
  }
}

}  // namespace corvane
