// The output files of an earlier run, removed for --replace.
#include "main/earlier_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "io/files.h"
#include "io/session.h"
#include "results/results_file.h"

namespace corvane {

// Gathers the fixed names and those of the results files into one list, then tests and unlinks
// each in turn, so that a name that cannot be removed does not keep the later ones from being
// tried.
void remove_earlier_outputs(Platform& io) {
  std::vector<const char*> names = {kReportFile.file, kInitialCgFile.file, kDeformedCgFile.file,
                                    kTableFile.file};
  names.insert(names.end(), results_file_names().begin(), results_file_names().end());
  for (const char* name : names) {
    const std::string path = io.path(name);
    struct stat st {};
    // lstat describes a link itself, not its target, so a link fails the regular-file test.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(path.c_str()) != 0) {
      io.error_line("corvane: --replace: " + shown_path(path) + " cannot be removed: " +
                    std::strerror(errno));
    }
  }
}

}  // namespace corvane
