// The command --check.
#include "main/check.h"

#include <new>
#include <string>
#include <vector>

#include "input/lint.h"
#include "input/read_input.h"
#include "io/files.h"
#include "io/session.h"

namespace corvane {

namespace {

// The findings, one a line, then `count_line` after their count ("2 findings in
// corvane_inp.txt<count_line>"), on the console. False when the console fails.
bool list_findings(Platform& io, const std::vector<Finding>& found, const std::string& tail) {
  std::string out;
  for (const Finding& f : found) {
    out += std::string(kInputFile.file) + ":" + std::to_string(f.line) + ": " + f.message +
           ": \"" + escaped(f.text) + "\"\n";
  }
  if (found.empty()) {
    out += "no findings in ";
  } else {
    out += std::to_string(found.size()) + (found.size() == 1 ? " finding in " : " findings in ");
  }
  out += std::string(kInputFile.file) + tail + "\n";
  try {
    io.console_write(out);
    io.console_flush();
  } catch (const Fatal& f) {
    io.error_line(f.line());
    return false;
  }
  return true;
}

}  // namespace

int run_check(Platform& io) {
  // The run's side of the check shows nothing; its errors go to the check's error stream.
  SilentPlatform quiet(io, &io);
  Session s(quiet);
  s.keep_input = true;  // the check walks the very bytes the reading read
  std::vector<Finding> found;
  try {
    read_input(s);
    found = check_input(s);
  } catch (const Stop& st) {
    // What the lines before the stop hold, then the stop, and how it follows from them.
    std::string line = st.line();
    if (st.lines_read > 0) {
      try {
        const EarlyEnd e = check_read_part(s, st.lines_read, st.what);
        if (!e.cause.empty()) line += "; " + e.cause;
        if (!list_findings(io, e.found, " before line " + std::to_string(st.lines_read) +
                                            ", where the run stops")) {
          return 2;
        }
      } catch (const std::bad_alloc&) {
        // The stop says what matters; the findings before it are left out.
      }
    }
    io.error_line(line);
    return 1;
  } catch (const Fatal& f) {
    // An input that ends early: what its lines hold, then the end.
    if (!f.note.empty()) {
      try {
        const EarlyEnd e = check_read_part(s, 0, "");
        if (!list_findings(io, e.found, ", which ends before the model does")) return 2;
      } catch (const std::bad_alloc&) {
      }
    }
    io.error_line(f.line());
    if (!f.note.empty()) io.error_line("corvane: " + f.note);
    return f.status;  // 2, or 128 + the number of a signal that ended the check
  } catch (const std::bad_alloc&) {
    io.error_line(Fatal::memory().line());
    return 2;
  }
  if (!list_findings(io, found, "")) return 2;
  return found.empty() ? 0 : 1;
}

}  // namespace corvane
