// corvane: linear static analysis of plane frames and trusses by the stiffness method.
// The model is read from corvane_inp.txt in the program's folder ($CORVANE_DIR, or the
// current folder); the report and the requested export files are written beside it.
//
// The run itself takes no arguments; --version and --help answer and end, anything else is
// refused before the run starts.
#include <cstdio>
#include <cstring>

#include "io/platform.h"
#include "main/run_analysis.h"

#ifndef CORVANE_VERSION
#define CORVANE_VERSION "unknown"
#endif

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::fputs("corvane " CORVANE_VERSION " (<corvane> Ver 18August2008 for 2D Frame Structures)\n",
               stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(
        "usage: corvane\n"
        "Linear static analysis of a plane frame or truss. Reads corvane_inp.txt and writes\n"
        "corvane_out.txt (and, when the input asks, corvane_ini.dat, corvane_def.dat and\n"
        "corvane_xls.xls) in $CORVANE_DIR when set, else in the current folder. Existing output\n"
        "files are never overwritten. Waits for Enter at its start and end: yes '' | corvane.\n"
        "Exit status: 0 done; 1 stopped (an error in the model, a file missing or in the way,\n"
        "a singular or indefinite stiffness); 2 fatal error.\n"
        "See man corvane, docs/input-format.md; draw the result with corvane-plot.\n",
        stdout);
    return 0;
  }
  if (argc > 1) {
    std::fputs("usage: corvane [--help | --version] (the run itself takes no arguments)\n",
               stderr);
    return 2;
  }
  corvane::SystemPlatform io;
  return corvane::run_program(io);
}
