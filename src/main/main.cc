// corvane: linear static analysis of plane frames and trusses by the stiffness method.
// The model is read from corvane_inp.txt in the program's folder (-C DIR, else $CORVANE_DIR,
// else the current folder); the report and the requested export files are written beside it.
//
// --help and --version answer and end; an argument the command line does not know is refused
// with the usage line before the run starts.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "io/platform.h"
#include "io/process.h"
#include "main/check.h"
#include "main/options.h"
#include "main/run_analysis.h"

#ifndef CORVANE_VERSION
#define CORVANE_VERSION "unknown"
#endif

int main(int argc, char** argv) {
  if (!corvane::prepare_process()) {
    std::fputs("corvane: fatal: /dev/null cannot be opened on a closed standard descriptor\n",
               stderr);
    return 2;
  }
  corvane::Options options;
  std::string error;
  if (!corvane::parse_options(std::vector<std::string_view>(argv + 1, argv + argc), options,
                              error)) {
    std::fputs(("corvane: " + error + "\n" + corvane::usage_line() + "\n").c_str(), stderr);
    return 2;
  }
  if (options.help) {
    std::fputs(corvane::help_text().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::fputs("corvane " CORVANE_VERSION " (<corvane> Ver 18August2008 for 2D Frame Structures)\n",
               stdout);
    return 0;
  }
  // -C wins over $CORVANE_DIR. A folder that cannot be entered is taken as the run's folder
  // all the same, as $CORVANE_DIR's would be: the run then stops at the input file's open and
  // says what is wrong with the folder, whichever of the two named it.
  const bool entered = !options.folder.empty() && ::chdir(options.folder.c_str()) == 0;
  corvane::SystemPlatform io;
  if (!options.folder.empty()) io.folder = entered ? std::string() : options.folder;
  io.batch = options.batch;
  if (options.check) return corvane::finish_process(corvane::run_check(io));
  return corvane::finish_process(corvane::run_program(io, options));
}
