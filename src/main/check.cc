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

// The run's side of the check: the folder of `outer`, a console that shows nothing, a
// keyboard that is never waited for and no output file; errors go to `outer`.
class QuietPlatform : public Platform {
 public:
  explicit QuietPlatform(Platform& outer) : outer_(outer) {
    folder = outer.folder;
    batch = true;
    no_files = true;
    no_console = true;
  }
  void console_write(std::string_view) override {}
  void console_flush() override {}
  bool keyboard_discard_line() override { return true; }
  bool keyboard_is_terminal() const override { return false; }
  void error_line(std::string_view line) override { outer_.error_line(line); }

 private:
  Platform& outer_;
};

}  // namespace

int run_check(Platform& io) {
  std::vector<Finding> found;
  try {
    QuietPlatform quiet(io);
    Session s(quiet);
    s.keep_input = true;  // the check walks the very bytes the reading read
    read_input(s);
    found = check_input(s);
  } catch (const Stop& st) {
    io.error_line(st.line());
    return 1;
  } catch (const Fatal& f) {
    io.error_line(f.line());
    return f.status;  // 2, or 128 + the number of a signal that ended the check
  } catch (const std::bad_alloc&) {
    io.error_line(Fatal::memory().line());
    return 2;
  }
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
  out += std::string(kInputFile.file) + "\n";
  try {
    io.console_write(out);
    io.console_flush();
  } catch (const Fatal& f) {
    io.error_line(f.line());
    return 2;
  }
  return found.empty() ? 0 : 1;
}

}  // namespace corvane
